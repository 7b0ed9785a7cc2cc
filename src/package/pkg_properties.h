// Package properties: text values per entry path, kept by each package.
// Header properties (the MS-DOS date and time and the package's own extra
// field value of each entry, and the archive comment) live in memory only;
// stored properties persist in the entry "/META-INF/pkgproperties.xml" and
// exist only for packages given an XML parser.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "package/pkg_path.h"
#include "package/pkg_path_map.h"
#include "orvalis/orvalis.h"

namespace pkg {

class BasePackage;

enum PkgPropertyKey : int32_t {
    kPropDosDate = 0,     // hex text of the 16-bit MS-DOS date
    kPropDosTime = 1,     // hex text of the 16-bit MS-DOS time
    kPropZipExtra = 2,    // hex text of the 8 bytes of the extra field 0x2705
    kPropComment = 1000,  // the archive comment, under "/"
    kPropDateTime = 2000,    // stored: "datetime"
    kPropMacType = 2001,     // stored: "mac_type"
    kPropMacCreator = 2002,  // stored: "mac_creator"
};

// The path that stands for the package itself.
inline constexpr std::string_view kPackageRootPath = "/";
// The package-properties entry and the namespace of its root element.
inline constexpr std::string_view kPackagePropertiesEntry = "/META-INF/pkgproperties.xml";
inline constexpr std::string_view kPackagePropertiesNamespace = ORVALIS_NS_PACKAGE_PROPERTIES;

struct PkgPropertyValue {
    uint8_t flag = 0;
    std::string text;
    bool operator==(const PkgPropertyValue&) const = default;
};
// The values of one path by key, in key order. A path has a few values (an
// entry its date and time), so they sit in one small sorted vector rather
// than a tree node each. Changing the values may move them.
class PkgPropertyValues {
public:
    using value_type = std::pair<int32_t, PkgPropertyValue>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    void reserve(size_t n) { items_.reserve(n); }

    // The first value whose key is not below (lower) or above (upper) key.
    const_iterator lower_bound(int32_t key) const { return begin() + Lower(key); }
    const_iterator upper_bound(int32_t key) const {
        return std::upper_bound(begin(), end(), key, [](int32_t k, const value_type& v) { return k < v.first; });
    }
    iterator find(int32_t key) {
        const size_t i = Lower(key);
        return i < items_.size() && items_[i].first == key ? begin() + static_cast<std::ptrdiff_t>(i) : end();
    }
    const_iterator find(int32_t key) const { return const_cast<PkgPropertyValues*>(this)->find(key); }
    // The value of the key, made empty when absent.
    PkgPropertyValue& operator[](int32_t key) {
        const size_t i = Lower(key);
        if (i == items_.size() || items_[i].first != key)
            items_.emplace(begin() + static_cast<std::ptrdiff_t>(i), key, PkgPropertyValue{});
        return items_[i].second;
    }
    const PkgPropertyValue& at(int32_t key) const {
        const auto it = find(key);
        if (it == end()) throw std::out_of_range("no property of that key");
        return it->second;
    }
    bool operator==(const PkgPropertyValues&) const = default;

private:
    size_t Lower(int32_t key) const {
        return static_cast<size_t>(
            std::lower_bound(items_.begin(), items_.end(), key,
                             [](const value_type& v, int32_t k) { return v.first < k; }) -
            items_.begin());
    }

    std::vector<value_type> items_;
};

// The header texts (date, time, package field) that many paths are given
// without being set one by one: those the records of an opened archive give
// and the time stamps of entries written since. Every path and text in one
// block of bytes and a row of offsets per path, with an index by path kept
// up on look-up. A package of many entries so costs no map node, key and
// value vector per entry until one of its values is set.
class PkgHeaderTable {
public:
    void Reserve(size_t paths, size_t bytes);
    // A path added again replaces its texts. Texts longer than 255 bytes
    // are refused with 22. added, when given, receives the texts as stored
    // (valid until the next change of the table).
    void Add(std::string_view path, std::string_view date, std::string_view time, std::string_view field,
             std::string_view added[3] = nullptr) {
        Add(path, HashOf(path), date, time, field, added);
    }
    // The same with the path's hash (HashOf) already known.
    void Add(std::string_view path, size_t hash, std::string_view date, std::string_view time,
             std::string_view field, std::string_view added[3] = nullptr);
    // The texts of the path (empty where it has none); false when it has no
    // row.
    bool Find(std::string_view path, std::string_view texts[3]) const { return Find(path, HashOf(path), texts); }
    bool Find(std::string_view path, size_t hash, std::string_view texts[3]) const;
    // The entry map's hash: a caller that has it for the map has it here.
    static size_t HashOf(std::string_view path) { return HashPackagePath(path); }
    // Starts loading the index slot a look-up of this hash reads first.
    // Inlined always: a call of its own would be dropped as free of effects.
    [[gnu::always_inline]] void Prefetch(size_t hash) const {
        if (!slots_.empty() && indexed_ == rows_.size()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    }
    bool empty() const { return rows_.empty(); }
    size_t size() const { return rows_.size(); }
    // Drops the rows added after the first count.
    void Truncate(size_t count);

private:
    struct Row {
        size_t at;    // the path, then the three texts
        size_t hash;  // of the path
        uint16_t pathLength;
        uint8_t lengths[3];
    };
    std::string_view PathOf(const Row& row) const { return std::string_view(bytes_).substr(row.at, row.pathLength); }
    void TextsOf(const Row& row, std::string_view texts[3]) const;
    void MakeIndex() const;
    // Puts the row into the index, which has room for it.
    void IndexRow(size_t row) const;

    std::string bytes_;
    std::vector<Row> rows_;
    // Open addressing: a row's number plus one, 0 where empty; a power of two
    // of at least twice the rows.
    mutable std::vector<uint32_t> slots_;
    mutable size_t indexed_ = 0;  // rows in the index
};

// The values of each path, looked up by path on every entry written; walks
// that write something out sort the paths first.
using PkgPropertyMap =
    std::unordered_map<std::string, PkgPropertyValues, PkgPathHash, std::equal_to<>>;

class PkgPropertyMgr {
public:
    explicit PkgPropertyMgr(BasePackage* package) : package_(package) {}

    // Header properties: keys 0 to 2 (not for "/") and 1000; any other key, or
    // keys 0 to 2 with "/", throw 22. An absent value is empty with flag 0.
    void GetProperty(std::string& out, std::string_view path, int32_t key, uint8_t* flag);
    void SetProperty(std::string_view path, int32_t key, std::string_view value, uint8_t flag);
    // The header values of one entry path (keys 0 to 2) by one look-up of the
    // path: each view set to the value's text, empty where there is none.
    // The texts are valid until the next change of the properties.
    void GetHeaderTexts(std::string_view path, std::string_view texts[3]) const;
    // Sets the MS-DOS date and time of an entry path (keys 0 and 1, flag 0)
    // by one look-up of the path.
    void SetHeaderTexts(std::string_view path, std::string_view date, std::string_view time);
    // GetHeaderTexts for an entry about to be written, by one look-up of the
    // path: when the date or the time is missing, both are first set (flag
    // 0) to the texts stamp() returns as a pair. Answers whether it set them.
    template <typename Stamp>
    bool GetOrStampHeaderTexts(std::string_view path, std::string_view texts[3], Stamp&& stamp);
    // The header texts of the entries of an opened archive and the time
    // stamps given since (keys 0 to 2, flag 0): the values of paths that
    // have none in the map. Stamps given during an update that is aborted go
    // with it.
    PkgHeaderTable& HeaderTable() { return headerTable_; }

    // Stored properties: keys 2000 to 2002 of entries (not "/"). Without an
    // XML parser they throw 23; setting outside an update (unless the reader
    // sets them) throws 28; other keys and "/" throw 22. The first use loads
    // the properties entry. A value or path that XML cannot hold throws 22.
    void SetStoredProperty(std::string_view path, int32_t key, std::string_view value, bool fromReader);
    void GetStoredProperty(std::string& out, std::string_view path, int32_t key, uint8_t* flag);

    // The update transaction, run by the package's update.
    void BeginUpdate();
    void AbortUpdate();
    // Writes the properties entry when stored properties changed during the
    // update and the package has an XML parser.
    void CommitUpdate();

    // Reads the properties entry when the package has an XML parser and the
    // entry exists. A broken or refused file leaves the properties as they
    // were and the manager not loaded.
    void Load();
    // Writes the properties entry, or removes it when no entry has stored
    // properties.
    void WritePackageProperties();
    // The text of the properties entry for the current properties.
    std::string FormatPackageProperties() const;


    bool IsLoaded() const { return loaded_; }
    bool InUpdate() const { return inUpdate_; }
    const PkgPropertyMap& Properties() const { return current_; }

    class MyEventHandler;

private:
    // Throws 22 unless the key is a header key of the path.
    static void CheckHeaderKey(std::string_view path, int32_t key);
    void LoadOnFirstUse();
    // The values of a path in the map, made (with the opened archive's
    // header texts of the path, when it has them) when absent.
    PkgPropertyValues& ValuesOf(std::string_view path);

    BasePackage* package_;
    bool loaded_ = false;
    bool inUpdate_ = false;
    bool storedChanged_ = false;
    bool loadedInUpdate_ = false;
    size_t headerRowsBefore_ = 0;  // the table's rows when the update began
    PkgPropertyMap current_;
    PkgPropertyMap saved_;
    // A value set is set in the map; the table only takes rows (an aborted
    // update drops those it added).
    PkgHeaderTable headerTable_;
};

template <typename Stamp>
bool PkgPropertyMgr::GetOrStampHeaderTexts(std::string_view path, std::string_view texts[3], Stamp&& stamp) {
    CheckHeaderKey(path, kPropDosDate);
    if (current_.find(path) == current_.end()) {
        // A path with no values set: the table answers, or takes the stamp.
        // One hash serves the look-up and the row added.
        const size_t hash = PkgHeaderTable::HashOf(path);
        const bool found = headerTable_.Find(path, hash, texts);
        if (found && !texts[kPropDosDate].empty() && !texts[kPropDosTime].empty()) return false;
        if (!found) {
            auto [dateText, timeText] = stamp();
            headerTable_.Add(path, hash, dateText, timeText, std::string_view(), texts);
            return true;
        }
    }
    PkgPropertyValues& values = ValuesOf(path);
    const auto date = values.find(kPropDosDate);
    const auto time = values.find(kPropDosTime);
    const bool stamped = date == values.end() || date->second.text.empty() || time == values.end() ||
                         time->second.text.empty();
    if (stamped) {
        auto [dateText, timeText] = stamp();
        values.reserve(values.size() + 2);
        values[kPropDosDate] = PkgPropertyValue{0, std::string(dateText)};
        values[kPropDosTime] = PkgPropertyValue{0, std::string(timeText)};
    }
    texts[0] = texts[1] = texts[2] = std::string_view();
    for (const auto& [key, value] : values) {
        if (key > kPropZipExtra) break;
        if (key >= kPropDosDate) texts[key] = value.text;
    }
    return stamped;
}

}  // namespace pkg
