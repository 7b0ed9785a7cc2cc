/*
 * Connects host streams and writer handles to the FXG reader and writer. The two read entries wrap
 * the host's input table in stack objects and hand them to the parser for the length of the call.
 * A writer is created, then found again through its handle by the later calls, and finally flushed
 * and deleted by the release entry. A null return means success, and exceptions from creation, the
 * last flush or name mangling become error records. Mangling keeps its counter, result text and
 * registered names in the writer, so a result depends on earlier calls.
 */
#include "fxg/fxg_core_entries.h"

#include <memory>
#include <string>
#include <string_view>

#include "frame/io/host_streams.h"
#include "frame/static_records.h"
#include "fxg/fxg_reader.h"
#include "fxg/fxg_writer_core.h"

namespace orvl {

namespace {

// A host input stream as the parser's source.
class StreamSource final : public XmlInputSource {
public:
    explicit StreamSource(vtrs::ITRSInputStream& s) : stream_(s) {}
    size_t Read(char* buffer, size_t size) override {
        return static_cast<size_t>(stream_.Read(buffer, size));
    }

private:
    vtrs::ITRSInputStream& stream_;
};

}  // namespace

vtrs::TRSError* ReadFXGDocument(const void* fxgEvents, void* fxgHandle, const void* tlfEvents,
                                void* tlfHandle, void* inputHandle,
                                const OrvalisInputStreamTable* inputTable, uint32_t flags) {
    PrivateOrvalisITRSInputStream stream(inputHandle, inputTable, false);
    StreamSource source(stream);
    return ReadFXG(fxgEvents, fxgHandle, tlfEvents, tlfHandle, source, flags);
}

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n";

// Uses a static record because no writer may exist yet to hold one; MangleFailed fills the
// writer's own record instead.
vtrs::TRSError* CreationFailed() {
    return StaticRecord<ORVALIS_DOMAIN_WRITER, kCodeCreateRootWriter, ORVALIS_SEVERITY_FATAL>();
}

}  // namespace

vtrs::TRSError* CreateFXGWriterOnStream(OrvalisWriter** out, void* outputHandle,
                                        const OrvalisOutputStreamTable* outputTable) {
    if (out == nullptr || outputHandle == nullptr) return CreationFailed();
    OrvalisFXGWriterData* writer = nullptr;
    try {
        // The unique_ptr owns the writer until every setting is made, so an exception on the way
        // frees it.
        auto made = std::make_unique<OrvalisFXGWriterData>();
        made->BindHostOutput(outputHandle, outputTable, false);
        made->tlf.startElement = &BeginFXGElementForTLF;
        made->tlf.endElement = &EndFXGElementForTLF;
        made->tlf.baseId = kFXGTLFBaseId;
        made->supportedMajor = 2.0;
        made->supportedMinor = 4.0;
        writer = made.release();
    } catch (...) {
        return CreationFailed();
    }
    *out = WriterHandle(writer);
    // The handle is already stored, so a failure here returns an error while *out holds a live
    // writer that still has to be released.
    try {
        writer->Write(kDeclaration);
        writer->FlushOutput();
    } catch (...) {
        return CreationFailed();
    }
    return nullptr;
}

vtrs::TRSError* ReleaseFXGWriterHandle(OrvalisWriter* const* handle) {
    if (handle == nullptr) return nullptr;
    OrvalisFXGWriterData* writer = FXGWriterFromHandle(*handle);
    if (writer == nullptr) return nullptr;
    // The failure is only noted, so that the writer is deleted either way. The record returned
    // afterwards is static because the writer's own is gone by then.
    bool failed = false;
    try {
        writer->FlushOutput();
    } catch (...) {
        failed = true;
    }
    delete writer;
    if (failed) return StaticRecord<ORVALIS_DOMAIN_WRITER, kCodeCloseOutput, ORVALIS_SEVERITY_FATAL>();
    return nullptr;
}

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentifierCharacter(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

bool IsIdentifier(std::string_view name) {
    if (name.empty() || !IsLetter(name[0])) return false;
    for (char c : name)
        if (!IsIdentifierCharacter(c)) return false;
    return true;
}

// A script keyword (compared lower-cased) or an FXG element name (exactly).
bool IsReservedName(const OrvalisFXGWriterData& w, const char* name) {
    return w.fxg.keywordTable.Lookup(name) != kHashAbsent ||
           w.fxg.elementTable.Lookup(name) != kHashAbsent;
}

// The name's characters as identifier characters: a first character that
// cannot begin an identifier becomes "sym" and itself (a digit or '_') or
// "sym_", and every run of other characters one '_'.
void BuildSymbol(std::string_view name, std::string& out) {
    // Needs a non-empty name, which MangleFXGNameOnWriter checks. "9 a--b" becomes "sym9_a_b".
    const char first = name[0];
    if (IsLetter(first)) {
        out += first;
    } else {
        out += "sym";
        out += IsIdentifierCharacter(first) ? first : '_';
    }
    bool inRun = false;
    for (char c : name.substr(1)) {
        if (IsIdentifierCharacter(c)) {
            out += c;
            inRun = false;
        } else if (!inRun) {
            out += '_';
            inRun = true;
        }
    }
}

void AppendCounter(OrvalisFXGWriterData& w, std::string& out) {
    out += std::to_string(w.nextSymbolNumber);
    ++w.nextSymbolNumber;
}

void MangleInto(OrvalisFXGWriterData& w, const char* name, uint32_t registerName) {
    std::string& result = w.symbolResult;
    result.clear();
    const std::string_view text(name);
    const bool reserved = IsReservedName(w, name);
    if (IsIdentifier(text) || reserved) {
        if (reserved) result += '_';
        result += text;
    } else {
        BuildSymbol(text, result);
        // Too little of the name is left, so a number replaces it: a name of two non-ASCII bytes
        // gives "sym__" and then, with the counter at 1, "sym1".
        if (result == "sym_" || result == "sym__" || result.find("___") != std::string::npos) {
            result.assign("sym");
            AppendCounter(w, result);
        }
    }
    // Each collision adds another suffix: with "Box" registered and the counter at 1 the result is
    // "Box_1", and if that is taken too, "Box_1_2". The check also runs for names that won't be
    // registered.
    while (w.symbolNames.find(result) != w.symbolNames.end()) {
        result += '_';
        AppendCounter(w, result);
    }
    if (registerName == 1) w.symbolNames.insert(result);
}

vtrs::TRSError* MangleFailed(OrvalisFXGWriterData& w, const char* name) {
    vtrs::TRSError* record = FillRecord(&w.record, ORVALIS_DOMAIN_WRITER, kCodeMangleName,
                                        ORVALIS_SEVERITY_FATAL);
    // The record keeps only a pointer, so the caller's text is first copied into the writer.
    w.errorElementName = name != nullptr ? name : "";
    record->elementName = w.errorElementName.c_str();
    return record;
}

}  // namespace

vtrs::TRSError* MangleFXGNameOnWriter(OrvalisWriter* const* handle, const char* name,
                                      const char** out, uint32_t registerName) {
    OrvalisFXGWriterData* writer = handle != nullptr ? FXGWriterFromHandle(*handle) : nullptr;
    if (writer == nullptr) return GetUnknownErrorRecord();
    if (name == nullptr || *name == '\0' || out == nullptr) return MangleFailed(*writer, name);
    try {
        MangleInto(*writer, name, registerName);
    } catch (...) {
        return MangleFailed(*writer, name);
    }
    *out = writer->symbolResult.c_str();
    // *out points into symbolResult, so the next mangling call on this writer overwrites it and
    // releasing the writer ends it.
    return nullptr;
}

vtrs::TRSError* ReadFXGVersionDocument(void* inputHandle, const OrvalisInputStreamTable* inputTable,
                                       double* version) {
    PrivateOrvalisITRSInputStream stream(inputHandle, inputTable, false);
    StreamSource source(stream);
    return ReadFXGVersion(source, version);
}

}  // namespace orvl
