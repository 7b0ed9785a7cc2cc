// The common core of every reader and writer context.
//
//   OrvalisUserData          error record, element stack and digests,
//   |                        namespace lists and scopes, formatting settings
//   +- OrvalisWriterUserData buffered output, indentation, text buffers
//   +- OrvalisReaderUserData owned file, parser, pending character data
//
// Each format keeps its own state in its own folder and adds it to a core by
// composition: tlf/tlf_context.h (OrvalisTLFData, the TLF writer and reader),
// fxg/fxg_context.h, dkm/writer/dkm_writer_context.h.
//
// A context owns everything it holds (streams, buffers, stacks, tables,
// records); it does not own the host's event tables or handles, nor the host
// stream behind its output adapter. Every class has a virtual destructor, so
// deleting a context through any base destroys the whole object. A context is
// used by one thread at a time.
//
// Output buffering. Writers never hand single tags or attributes to the
// stream: everything goes into the context's output buffer (Write), which is
// handed to the stream in one write whenever it holds kOutputFlushSize bytes
// or more, by FlushOutput, and by the destructor (which cannot report a
// failure). Whoever releases a writer, closes the stream behind it, or lets
// anything else write to or look at that stream calls FlushOutput first; a
// stream failure then surfaces as the orvl::error of that call.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/base/number_text.h"
#include "frame/context/checksum_stream.h"
#include "frame/context/element_record.h"
#include "frame/context_states.h"
#include "frame/error.h"
#include "frame/io/file_system.h"
#include "frame/io/host_streams.h"
#include "frame/io/streams.h"
#include "orvalis/core_suite.h"

namespace orvl {

// The namespace bindings of one element: prefix to URI, prefixes sorted
// byte-wise (the empty prefix first).
using NamespaceScope = std::map<std::string, std::string, std::less<>>;

inline constexpr int32_t kDefaultPrecision = 15;
inline constexpr int32_t kMaxIndentWidth = 32767;

// Writer states.
enum WriterState : uint32_t {
    kStateNothingPending = 0,  // the next tag follows without a line break
    kStateStartTagOpen = 1,    // a start tag's ">" is not yet written
    kStateAfterEndTag = 2,
    kStateAfterNamespacedText = 3,  // after text inside an FXG namespaced element
};

class OrvalisUserData {
public:
    OrvalisUserData();
    OrvalisUserData(const OrvalisUserData&) = delete;
    OrvalisUserData& operator=(const OrvalisUserData&) = delete;
    virtual ~OrvalisUserData();

    uint64_t ErrorCode() const { return record.code; }
    bool HasNoError() const { return record.code == 0; }
    // An error or a fatal failure recorded: the context refuses further work.
    bool HasFailed() const { return record.severity >= ORVALIS_SEVERITY_ERROR; }

    void ResetElementCounters() { elementCounter = counterCopy = 0; }
    void CopyElementCounter() { counterCopy = elementCounter; }

    vtrs::TRSError record;  // returned by every suite call on this context on failure

    // Texts the record or the core suite hands out.
    std::string errorElementName;
    std::string errorAttributeName;
    std::string errorAttributeValue;
    std::string errorText1;
    std::string errorText2;
    std::string checksumText;  // 32 hexadecimal digits of the element-checksum entries

    uint32_t maskSaveFlag = 0;
    uint32_t privateElementState = kPrivateNone;  // PrivateElementState
    uint64_t elementCounter = 0;
    uint64_t counterCopy = 0;
    uint64_t savedCounter = 0;
    uint64_t savedCounterCopy = 0;

    ElementStack elementStack;
    ElementRecord recordTemplate;
    OrvalisBinBufferedOStream checksumStream;
    std::vector<NamespaceScope> namespaceScopes;  // one per element that declared

    uint8_t contentCheck = 1;
    uint8_t rootBegun = 0;
    uint8_t preserveSpace = 0;

    double documentVersion = 0.0;
    double documentMajor = 1.0;
    double documentMinor = 0.0;
    double supportedMajor = 2.0;
    double supportedMinor = 4.0;

    std::vector<std::string> uriList;     // starts with the FXG namespace URI
    std::vector<std::string> prefixList;  // starts with the empty prefix

    uint32_t textEscape = 0;
    int32_t precision = kDefaultPrecision;  // 0 also means 15
    uint32_t subtreeHashMode = kHashOff;  // HashMode
    uint8_t namespaceDeclarationPending = 0;
    std::array<uint8_t, kMD5DigestSize> lastDigest{};

    // While a reader reports a start tag: the tag's attributes as
    // (qualified name, value) pairs, ending with a null name. Null otherwise.
    const char* const* attributes = nullptr;
};

// Largest number of bytes the output buffer collects before it is handed to
// the stream (a writer may set its own; see SetOutputFlushSize).
inline constexpr std::size_t kOutputFlushSize = 64 * 1024;

class OrvalisWriterUserData : public OrvalisUserData {
public:
    OrvalisWriterUserData();
    // Hands what is still buffered to the stream; a failure is dropped.
    ~OrvalisWriterUserData() override;

    // Where the text goes. The host stream is bound into the context's own
    // adapter (owns: release the handle with the context); a library stream
    // (a package entry) is shared; a plain pointer stays the caller's and must
    // outlive the context. Binding flushes what was buffered for the old one.
    void BindHostOutput(void* handle, const OrvalisOutputStreamTable* table, bool owns);
    void BindOutput(std::shared_ptr<vtrs::ITRSOutputStream> stream);
    void BindOutput(vtrs::ITRSOutputStream* stream);
    vtrs::ITRSOutputStream* Output() const { return output_; }

    // Appends to the output buffer.
    void Write(std::string_view text) {
        outBuffer_.append(text);
        if (outBuffer_.size() >= flushSize_) FlushOutput();
    }
    void Write(const char* data, std::size_t size) { Write(std::string_view(data, size)); }
    // Hands the buffered bytes to the stream in one write; a short write or a
    // stream failure throws (orvl::error 2, or the stream's error).
    void FlushOutput();
    // Bytes written but not yet handed to the stream.
    std::string_view BufferedOutput() const { return outBuffer_; }
    // For appending in place (and taking back what a failed step appended):
    // the buffer itself; call MaybeFlushOutput when done.
    std::string& OutputBuffer() { return outBuffer_; }
    void MaybeFlushOutput() {
        if (outBuffer_.size() >= flushSize_) FlushOutput();
    }
    // The number of buffered bytes at which the buffer is handed to the
    // stream (kOutputFlushSize unless set); room for it is reserved.
    void SetOutputFlushSize(std::size_t size);

    void DecrementDepth() {
        if (depth > 0) --depth;
    }
    // Stores min(width, 32767) and rebuilds the indent unit (empty for 0 or less).
    void SetIndentWidth(int32_t width);
    // The indent width, or 0 while the preserve-space switch is on.
    int32_t IndentWidthInEffect() const { return preserveSpace ? 0 : indentWidth; }
    int32_t EffectivePrecision() const { return precision == 0 ? kDefaultPrecision : precision; }

    PrivateOrvalisITRSOutputStream hostOutput;  // unbound until a creator binds it
    NumberBuffer numbers;                       // reused by every number formatter
    std::string pendingAttributes;  // routed attributes, until their start tag is written
    std::string pendingText;        // blank text held back under preserve-space
    std::string pathBuffer;
    uint32_t lastPathCommand = kNoPathCommand;  // a command code or a PathCommandState
    uint64_t pathLineStart = 0;
    uint32_t pathState = kPathIdle;  // PathState
    uint32_t writerState = kStateNothingPending;
    int32_t depth = 0;
    int32_t indentWidth = 2;
    uint32_t defaultsWritten = 0;
    uint32_t blendModeDefaults = 0;
    std::string indentUnit = "  ";
    std::string lineBreak = "\r\n";
    std::string startTagEnd = ">\r\n";
    std::string mxmlSubsetPrefix;  // export property "mxml/subset/prefix"
    // Escaped character content may be written and private attributes
    // without a prefix are accepted while this is kInsideTLFMarkup.
    int32_t tlfMarkupMode = kOutsideTLFMarkup;  // TLFMarkupMode
    // A writer that tracks FXG content inside Private points this at its
    // flag; the namespace-attribute writer takes it (warning 25).
    uint8_t* fxgInsidePrivateFlag = nullptr;

private:
    std::shared_ptr<vtrs::ITRSOutputStream> sharedOutput_;
    vtrs::ITRSOutputStream* output_ = &hostOutput;
    std::string outBuffer_;
    std::size_t flushSize_ = kOutputFlushSize;
};

class OrvalisReaderUserData : public OrvalisUserData {
public:
    explicit OrvalisReaderUserData(std::unique_ptr<vtrs::ITRSFile> owned = nullptr);
    ~OrvalisReaderUserData() override;

    std::unique_ptr<vtrs::ITRSFile> ownedFile;
    uint8_t inCData = 0;
    void* parser = nullptr;  // the XML parser, set by the parse driver
    std::string pendingCharacterData;
};

// A writer handle, as the suites hand it to hosts, is the address of the
// writer context's common part.
inline OrvalisWriter* WriterHandle(OrvalisUserData* context) {
    return reinterpret_cast<OrvalisWriter*>(context);
}
inline OrvalisUserData* ContextFromWriterHandle(OrvalisWriter* handle) {
    return reinterpret_cast<OrvalisUserData*>(handle);
}

}  // namespace orvl
