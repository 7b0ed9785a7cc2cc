/*
 * Keeps text values per entry path in two layers and moves some of them to and from an XML entry
 * of the package. The map current_ answers first; the header table, one block of bytes with a hash
 * index, answers for paths the map lacks. The first value set on a path copies its table texts
 * into the map, which hides the row from then on. Stored values are read through the parser's
 * event handler on first use and written back at commit. BeginUpdate must precede setting a stored
 * value; AbortUpdate restores the map and cuts the table back.
 */
#include "package/pkg_properties.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "package/package.h"
#include "package/package_exception.h"
#include "package/pkg_stream.h"
#include "package/pkg_text.h"
#include "package/pkg_xml_parser.h"

namespace pkg {
namespace {

struct StoredKeyName {
    int32_t key;
    std::string_view name;
};
// Must stay in enum order without gaps, since StoredKeyName indexes it by key - 2000: key 2001
// reads row 1, "mac_type".
constexpr StoredKeyName kStoredKeys[] = {
    {kPropDateTime, "datetime"},
    {kPropMacType, "mac_type"},
    {kPropMacCreator, "mac_creator"},
};

bool IsStoredKey(int32_t key) { return key >= kPropDateTime && key <= kPropMacCreator; }
bool IsRoot(std::string_view path) { return path == kPackageRootPath; }

int32_t StoredKeyOf(std::string_view name) {
    for (const StoredKeyName& k : kStoredKeys) {
        if (k.name == name) return k.key;
    }
    // No key is negative, so the reader can tell an unknown name by key < 0.
    return -1;
}

// The key must have passed IsStoredKey, as nothing is checked here. From here on the function
// hides the struct of the same name.
std::string_view StoredKeyName(int32_t key) {
    return kStoredKeys[key - kPropDateTime].name;
}

void CheckStoredKey(std::string_view path, int32_t key) {
    if (!IsStoredKey(key) || IsRoot(path)) ThrowPackageError(kPkgErrBadArgument);
}

// The two bounds differ exactly when a key from 2000 to 2002 is present. With keys 0, 1 and 1000
// both are end(); with 0 and 2001 the lower one points at 2001 and the upper one is end().
bool HasStoredProperty(const PkgPropertyValues& values) {
    return values.lower_bound(kPropDateTime) != values.upper_bound(kPropMacCreator);
}

// The array alternates names and values and ends with a null name, hence the step of 2. A null
// array counts as having no attributes.
const char* FindAttribute(const char** attributes, const char* name) {
    for (const char** a = attributes; a != nullptr && *a != nullptr; a += 2) {
        if (std::strcmp(a[0], name) == 0) return a[1];
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- header table

void PkgHeaderTable::Reserve(size_t paths, size_t bytes) {
    // The byte count covers paths and texts together, as both share one block.
    rows_.reserve(paths);
    bytes_.reserve(bytes);
}

void PkgHeaderTable::Add(std::string_view path, size_t hash, std::string_view date, std::string_view time,
                         std::string_view field, std::string_view added[3]) {
    // The limits are those of the Row fields. The row limit keeps a row's number plus one within
    // the 32-bit index slots, where 0 means empty.
    if (path.size() > UINT16_MAX || date.size() > UINT8_MAX || time.size() > UINT8_MAX ||
        field.size() > UINT8_MAX || rows_.size() >= UINT32_MAX - 1) {
        ThrowPackageError(kPkgErrBadArgument);
    }
    // The offset is taken before the append below, so it is where this row's path will start.
    Row row{bytes_.size(), hash, static_cast<uint16_t>(path.size()),
            {static_cast<uint8_t>(date.size()), static_cast<uint8_t>(time.size()), static_cast<uint8_t>(field.size())}};
    bytes_.append(path).append(date).append(time).append(field);
    rows_.push_back(row);
    // The views point into bytes_, so they are taken only after the append, which may move the
    // block.
    if (added != nullptr) TextsOf(rows_.back(), added);
    // A row added while the index is in use goes into it now, where a failed
    // look-up of its path has just read the slots it takes: indexed later,
    // it would cost a miss of its own.
    if (indexed_ + 1 == rows_.size() && 2 * rows_.size() <= slots_.size()) {
        // Reached only while the index is complete and stays at most half full: 16 slots take 8
        // rows. The ninth leaves indexed_ behind, and the next Find builds a larger index. Before
        // the first look-up there are no slots, so mere adding costs no indexing.
        IndexRow(indexed_);
        ++indexed_;
    }
}

void PkgHeaderTable::TextsOf(const Row& row, std::string_view texts[3]) const {
    // The texts follow the path without separators. With at 0, a path of 5 bytes and lengths 4, 4
    // and 0, they start at 5, 9 and 13. Their order is that of keys 0 to 2, so callers index the
    // result by key.
    size_t at = row.at + row.pathLength;
    for (int k = 0; k < 3; ++k) {
        texts[k] = std::string_view(bytes_).substr(at, row.lengths[k]);
        at += row.lengths[k];
    }
}

void PkgHeaderTable::Truncate(size_t count) {
    if (count >= rows_.size()) return;
    // Rows lie in bytes_ in the order they were added, so the first dropped row's offset is where
    // the kept bytes end.
    bytes_.resize(rows_[count].at);
    rows_.resize(count);
    // A dropped row may have replaced an earlier one of its path.
    slots_.clear();
    // The next Find sees that no row is indexed and rebuilds from the kept rows, which brings a
    // replaced earlier row back into view.
    indexed_ = 0;
}

void PkgHeaderTable::MakeIndex() const {
    // Doubling from 16 keeps the size a power of two, which the mask needs, and at least half the
    // slots empty, which ends each probe. 100 rows need 200 slots and get 256.
    size_t size = 16;
    while (size < 2 * rows_.size()) size *= 2;
    if (slots_.size() < size) {
        slots_.assign(size, 0);
        // The slots were wiped, so the rows go in again from the first; without growth only the
        // new ones are added.
        indexed_ = 0;
    }
    for (; indexed_ < rows_.size(); ++indexed_) IndexRow(indexed_);
}

void PkgHeaderTable::IndexRow(size_t index) const {
    const size_t mask = slots_.size() - 1;
    const Row& row = rows_[index];
    const std::string_view path = PathOf(row);
    for (size_t i = row.hash & mask;; i = (i + 1) & mask) {
        uint32_t& slot = slots_[i];
        // Comparing the stored hash first spares most byte comparisons of paths that merely share
        // a probe run.
        if (slot == 0 || (rows_[slot - 1].hash == row.hash && PathOf(rows_[slot - 1]) == path)) {
            // A later row of a path replaces the earlier one.
            slot = static_cast<uint32_t>(index + 1);
            return;
        }
    }
}

// Leaves texts untouched when it answers false. Although const, it may rebuild the mutable index,
// so threads sharing a table must treat it as a write.
bool PkgHeaderTable::Find(std::string_view path, size_t hash, std::string_view texts[3]) const {
    if (rows_.empty()) return false;
    if (indexed_ != rows_.size()) MakeIndex();
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint32_t slot = slots_[i];
        // Single rows are never removed from the index, so an empty slot ends the probe run and
        // proves the path absent.
        if (slot == 0) return false;
        const Row& row = rows_[slot - 1];
        if (row.hash != hash || PathOf(row) != path) continue;
        TextsOf(row, texts);
        return true;
    }
}

// ---------------------------------------------------------------- manager

PkgPropertyValues& PkgPropertyMgr::ValuesOf(std::string_view path) {
    if (auto p = current_.find(path); p != current_.end()) return p->second;
    PkgPropertyValues values;
    std::string_view texts[3];
    // The table's texts must come along: once a path is in the map, look-ups no longer ask the
    // table, and an uncopied date would seem to vanish when another value is set.
    if (headerTable_.Find(path, texts)) {
        values.reserve(3);
        for (int32_t key = kPropDosDate; key <= kPropZipExtra; ++key) {
            // An empty text means the row has none, so the key stays absent instead of being
            // present and empty.
            if (!texts[key].empty()) values[key] = PkgPropertyValue{0, std::string(texts[key])};
        }
    }
    return current_.emplace(std::string(path), std::move(values)).first->second;
}

void PkgPropertyMgr::CheckHeaderKey(std::string_view path, int32_t key) {
    const bool entryKey = key >= kPropDosDate && key <= kPropZipExtra;
    // Key 1 passes for an entry but throws for "/"; key 1000 passes with either.
    if (!(entryKey && !IsRoot(path)) && key != kPropComment) ThrowPackageError(kPkgErrBadArgument);
}

// Reads the properties file: pkgProperties at depth 1 holds at most one
// package and one entries element; entries holds entry elements (path
// attribute), entry and package hold prop elements (key attribute) whose text
// is the value. Other element names are ignored. A rule broken clears goOn,
// and every later event answers -1.
class PkgPropertyMgr::MyEventHandler : public IXMLParser_EventHandler {
public:
    explicit MyEventHandler(PkgPropertyMgr& manager) : manager_(manager) {}

    bool GoOn() const { return goOn_; }

    int StartElement(const char* name, const char** attributes) override {
        if (!goOn_) return -1;
        // Elements of unknown names count too, so a prop wrapped in one inside an entry sits at
        // depth 5 and is refused.
        ++depth_;
        const std::string_view n(name);
        bool ok = true;
        if (n == "pkgProperties") {
            ok = depth_ == 1 && !seenPkgProperties_;
            seenPkgProperties_ = inPkgProperties_ = ok;
        } else if (n == "package") {
            ok = depth_ == 2 && inPkgProperties_ && !seenPackage_;
            if (ok) {
                seenPackage_ = inPackage_ = true;
                path_ = kPackageRootPath;
            }
        } else if (n == "entries") {
            ok = depth_ == 2 && inPkgProperties_ && !seenEntries_;
            if (ok) seenEntries_ = inEntries_ = true;
        } else if (n == "entry") {
            ok = depth_ == 3 && inEntries_;
            if (ok) {
                inEntry_ = true;
                const char* path = FindAttribute(attributes, "path");
                path_ = path != nullptr ? path : "";
                // A missing path attribute and an empty one fail alike.
                ok = !path_.empty();
            }
        } else if (n == "prop") {
            ok = (depth_ == 3 && inPackage_) || (depth_ == 4 && inEntry_);
            if (ok) {
                inProp_ = true;
                const char* key = FindAttribute(attributes, "key");
                key_ = key != nullptr ? key : "";
                // Pieces are collected per prop; without this the text of the previous prop would
                // lead the new value.
                value_.clear();
                ok = !key_.empty();
            }
        }
        return Answer(ok);
    }

    int EndElement(const char* name) override {
        if (!goOn_) return -1;
        const std::string_view n(name);
        bool ok = true;
        if (n == "pkgProperties") {
            ok = depth_ == 1 && inPkgProperties_;
            inPkgProperties_ = false;
        } else if (n == "package") {
            ok = depth_ == 2 && inPackage_;
            inPackage_ = false;
            path_.clear();
        } else if (n == "entries") {
            ok = depth_ == 2 && inEntries_;
            inEntries_ = false;
        } else if (n == "entry") {
            ok = depth_ == 3 && inEntry_;
            inEntry_ = false;
            path_.clear();
        } else if (n == "prop") {
            ok = ((depth_ == 3 && inPackage_) || (depth_ == 4 && inEntry_)) && inProp_;
            inProp_ = false;
            // With the key empty, the white space between elements matches no stored key and
            // Characters ignores it.
            key_.clear();
        }
        if (depth_ < 1) ok = false;
        // The checks above use the depth of the element being closed, so the count drops only
        // after them.
        --depth_;
        return Answer(ok);
    }

    // A value may arrive in several pieces; each piece extends it, and the
    // whole value so far is stored.
    int Characters(const char* text, uint32_t length) override {
        if (!goOn_) return -1;
        const int32_t key = StoredKeyOf(key_);
        // Text outside a prop and props with unknown keys are skipped without failing the file.
        if (key < 0) return 0;
        value_.append(text, length);
        // Pieces "20" and "24" store "20" and then "2024". The true marks the reader, which may
        // set values outside an update.
        manager_.SetStoredProperty(path_, key, value_, true);
        return 0;
    }

    int ProcessingInstruction(const char*, const char*) override { return goOn_ ? 0 : -1; }
    int Comment(const char*) override { return goOn_ ? 0 : -1; }

private:
    int Answer(bool ok) {
        // goOn_ is never set again, so one broken rule refuses the rest of the file, and Load sees
        // it through GoOn().
        if (!ok) goOn_ = false;
        return ok ? 0 : -1;
    }

    PkgPropertyMgr& manager_;
    int32_t depth_ = 0;
    // The seen flags stay set after the element ends, which refuses a second one; the in flags
    // below are cleared at its end.
    bool seenPkgProperties_ = false, seenPackage_ = false, seenEntries_ = false;
    bool inPkgProperties_ = false, inPackage_ = false, inEntries_ = false, inEntry_ = false,
         inProp_ = false;
    bool goOn_ = true;
    std::string path_;
    std::string key_;
    std::string value_;
};

void PkgPropertyMgr::GetProperty(std::string& out, std::string_view path, int32_t key, uint8_t* flag) {
    CheckHeaderKey(path, key);
    out.clear();
    if (flag != nullptr) *flag = 0;
    const auto p = current_.find(path);
    if (p == current_.end()) {
        std::string_view texts[3];
        // The table holds keys 0 to 2 only, so the bound also keeps the comment key 1000 from
        // indexing texts.
        if (key <= kPropZipExtra && headerTable_.Find(path, texts)) out = texts[key];
        return;
    }
    const auto v = p->second.find(key);
    // The table need not be asked here, because ValuesOf copied its texts when the path entered
    // the map.
    if (v == p->second.end()) return;
    out = v->second.text;
    if (flag != nullptr) *flag = v->second.flag;
}

void PkgPropertyMgr::SetProperty(std::string_view path, int32_t key, std::string_view value, uint8_t flag) {
    CheckHeaderKey(path, key);
    ValuesOf(path)[key] = PkgPropertyValue{flag, std::string(value)};
}

void PkgPropertyMgr::GetHeaderTexts(std::string_view path, std::string_view texts[3]) const {
    // Find writes nothing for an unknown path, so the views must be emptied first.
    texts[0] = texts[1] = texts[2] = std::string_view();
    const auto p = current_.find(path);
    if (p == current_.end()) {
        headerTable_.Find(path, texts);
        return;
    }
    for (const auto& [key, value] : p->second) {
        // Values are in key order, so none of the following ones can be a header text.
        if (key > kPropZipExtra) break;
        if (key >= kPropDosDate) texts[key] = value.text;
    }
}

void PkgPropertyMgr::SetHeaderTexts(std::string_view path, std::string_view date, std::string_view time) {
    // One check serves both keys, as date and time follow the same rule: any path but "/".
    CheckHeaderKey(path, kPropDosDate);
    PkgPropertyValues& values = ValuesOf(path);
    values[kPropDosDate] = PkgPropertyValue{0, std::string(date)};
    values[kPropDosTime] = PkgPropertyValue{0, std::string(time)};
}

void PkgPropertyMgr::SetStoredProperty(std::string_view path, int32_t key, std::string_view value,
                                       bool fromReader) {
    if (package_->GetXMLParser() == nullptr) ThrowPackageError(kPkgErrUnsupported);
    if (!inUpdate_ && !fromReader) ThrowPackageError(kPkgErrNotInUpdate);
    CheckStoredKey(path, key);
    if (!fromReader) {
        // The properties file must stay well-formed XML.
        if (!IsXmlText(path) || !IsXmlText(value)) ThrowPackageError(kPkgErrBadArgument);
        // Loading must come first. A later load would put the file's value over the new one, and a
        // commit without it would write the entry without its older values. The reader skips this:
        // loaded_ is still false while parsing, so it would start Load again.
        LoadOnFirstUse();
        storedChanged_ = true;
    }
    ValuesOf(path)[key] = PkgPropertyValue{1, std::string(value)};
}

void PkgPropertyMgr::GetStoredProperty(std::string& out, std::string_view path, int32_t key, uint8_t* flag) {
    if (package_->GetXMLParser() == nullptr) ThrowPackageError(kPkgErrUnsupported);
    CheckStoredKey(path, key);
    // Reading also works outside an update, and the header table is not asked, as it holds no
    // stored keys.
    LoadOnFirstUse();
    out.clear();
    if (flag != nullptr) *flag = 0;
    const auto p = current_.find(path);
    if (p == current_.end()) return;
    const auto v = p->second.find(key);
    if (v == p->second.end()) return;
    out = v->second.text;
    if (flag != nullptr) *flag = v->second.flag;
}

void PkgPropertyMgr::BeginUpdate() {
    // The map is copied whole because its values can change in place; the table only gains rows,
    // so their count is enough. Updates do not nest: a second call would replace the rollback
    // point.
    saved_ = current_;
    headerRowsBefore_ = headerTable_.size();
    inUpdate_ = true;
    storedChanged_ = false;
    loadedInUpdate_ = false;
}

void PkgPropertyMgr::AbortUpdate() {
    if (!inUpdate_) return;
    current_ = std::move(saved_);
    saved_.clear();
    headerTable_.Truncate(headerRowsBefore_);
    inUpdate_ = false;
    storedChanged_ = false;
    // Values read from the file during the update went with the rollback; the
    // next use reads them again.
    if (loadedInUpdate_) loaded_ = false;
    loadedInUpdate_ = false;
}

void PkgPropertyMgr::CommitUpdate() {
    if (!inUpdate_) return;
    // Runs before the snapshot is dropped, so if writing throws, inUpdate_ and saved_ are intact
    // and AbortUpdate can still roll back.
    if (storedChanged_) WritePackageProperties();
    saved_.clear();
    inUpdate_ = false;
    storedChanged_ = false;
    loadedInUpdate_ = false;
}

void PkgPropertyMgr::LoadOnFirstUse() {
    if (!loaded_) Load();
}

void PkgPropertyMgr::Load() {
    IXMLParser* parser = package_->GetXMLParser();
    // loaded_ stays false here, so the next use looks for the entry again.
    if (parser == nullptr || package_->GetEntryType(kPackagePropertiesEntry) != kPkgEntryFile) return;
    std::shared_ptr<IPkgFile> file;
    package_->OpenFile(file, kPackagePropertiesEntry, true);
    std::shared_ptr<IPkgStream> stream;
    file->OpenStream(stream, kPkgModeIn, false);
    // Read failures of the entry pass to the caller.
    stream->exceptions(std::ios::badbit);

    // The handler sets values straight into current_ while parsing, so a file refused halfway
    // needs this copy to be undone.
    PkgPropertyMap kept = current_;
    MyEventHandler handler(*this);
    // Declared after the handler and the stream, so it is destroyed before them: the parser lets
    // go of both pointers while they are still valid, even when Parse throws.
    struct Unbind {
        IXMLParser* parser;
        ~Unbind() {
            parser->SetEventHandler(nullptr);
            parser->SetInputStream(nullptr);
        }
    } unbind{parser};
    parser->SetEventHandler(&handler);
    parser->SetInputStream(stream.get());
    const bool wellFormed = parser->Parse();
    // Both are needed, since well-formed XML can still break the handler's rules on nesting and
    // repeats.
    if (wellFormed && handler.GoOn()) {
        loaded_ = true;
        // A load inside an update is missing from saved_, so AbortUpdate must know to have it
        // repeated.
        loadedInUpdate_ = inUpdate_;
    } else {
        current_ = std::move(kept);
    }
}

std::string PkgPropertyMgr::FormatPackageProperties() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pkgProperties xmlns=\"";
    AppendXmlEscaped(out, kPackagePropertiesNamespace);
    // The package element is always empty, as CheckStoredKey refuses stored values for "/".
    out += "\">\n<package/>\n";
    // Entries in the order of their paths.
    std::vector<const PkgPropertyMap::value_type*> stored;
    for (const auto& item : current_) {
        if (!IsRoot(item.first) && HasStoredProperty(item.second)) stored.push_back(&item);
    }
    // The map's own order depends on hashing; sorting gives the same text for the same values. The
    // pointers stay valid because nothing here changes the map.
    std::sort(stored.begin(), stored.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    std::string entries;
    for (const auto* item : stored) {
        const std::string& path = item->first;
        const PkgPropertyValues& values = item->second;
        entries += "<entry path=\"";
        AppendXmlEscaped(entries, path);
        entries += "\">\n";
        // The bounds skip header values and keep each key within what StoredKeyName accepts.
        for (auto v = values.lower_bound(kPropDateTime); v != values.upper_bound(kPropMacCreator); ++v) {
            entries += "<prop key=\"";
            entries += StoredKeyName(v->first);
            entries += "\">";
            AppendXmlEscaped(entries, v->second.text);
            entries += "</prop>\n";
        }
        entries += "</entry>\n";
    }
    out += entries.empty() ? "<entries/>\n" : "<entries>\n" + entries + "</entries>\n";
    out += "</pkgProperties>\n";
    return out;
}

void PkgPropertyMgr::WritePackageProperties() {
    if (package_->GetXMLParser() == nullptr) return;
    bool any = false;
    for (const auto& [path, values] : current_) {
        if (!IsRoot(path) && HasStoredProperty(values)) any = true;
    }
    std::shared_ptr<IPkgFile> file;
    // With no stored value left, an existing entry is deleted, so old values cannot come back at
    // the next load.
    if (!any) {
        if (package_->GetEntryType(kPackagePropertiesEntry) == kPkgEntryFile) {
            package_->OpenFile(file, kPackagePropertiesEntry, true);
            file->Delete();
        }
        return;
    }
    // Built in full first, so either way of writing gets the whole text and its length in one
    // call.
    const std::string text = FormatPackageProperties();
    package_->OpenFile(file, kPackagePropertiesEntry, false);
    std::shared_ptr<IPkgStream> stream;
    file->OpenStream(stream, kPkgModeCreate, false);
    if (stream->SupportsDirectWrite()) {
        stream->DirectWrite(text.data(), text.size());
    } else {
        stream->write(text.data(), static_cast<std::streamsize>(text.size()));
        // A failed write only shows in the stream's state, so it is turned into an exception that
        // stops the commit.
        if (!*stream) ThrowPackageError(kPkgErrWritingFile);
    }
    stream->Close();
}

}  // namespace pkg
