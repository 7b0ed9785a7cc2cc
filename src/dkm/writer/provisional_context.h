// PROVISIONAL: a stand-in for the shared writer contexts, element stack, XML
// output and shared attribute writers, with the names and behaviour of the
// shared frame, so that the DKM writer can be built and tested before those
// land. Removed when they do; nothing outside the DKM writer uses it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dkm/writer/dkm_version.h"
#include "frame/context.h"
#include "frame/io/host_streams.h"
#include "frame/xmlwriter/number_text.h"

namespace orvl {

// Holds the state that a writer keeps between calls: open elements, namespace scopes, output,
// formatting settings and text still being built. The DKM and FXG contexts derive from one common
// writer context, and the free functions below work on that base, so both can use them. Path data
// grows in the common part, while edges and cubics strings have their own buffers in the DKM part.
// Attributes go straight to the output or wait in pendingAttributes, as the caller chooses.
struct ElementRecord {
    uint32_t id = 0xFFFFFFFFu;
    std::string name;
    // The first flag starts as 1, the other eleven as 0.
    uint8_t flags[12] = {1};
};

using NamespaceScope = std::map<std::string, std::string>;

using TLFElementCallback = void (*)(class OrvalisWriterUserData* writer, int32_t id);

class OrvalisWriterUserData : public OrvalisUserData {
public:
    OrvalisWriterUserData() = default;
    ~OrvalisWriterUserData() override = default;

    std::vector<ElementRecord> elementStack;
    std::vector<NamespaceScope> namespaceScopes;
    // Starts with one entry, the empty prefix, rather than as an empty list.
    std::vector<std::string> prefixList{""};
    uint8_t contentCheck = 1;
    uint8_t rootBegun = 0;
    // Nonzero suppresses indentation and the line break after a start tag.
    uint8_t preserveSpace = 0;
    DKMDocumentVersion documentVersion;
    uint32_t textEscape = 0;
    // Also shortens the lines of long values: AppendWrappedValueText breaks after more than 247 -
    // precision bytes, 232 at the default.
    int32_t precision = 15;
    uint32_t subtreeHashMode = 0;
    std::string mxmlSubsetPrefix;

    PrivateOrvalisITRSOutputStream output;
    NumberBuffer number;
    std::string pendingAttributes;
    std::string pendingText;
    std::string pathBuffer;
    // 18 lies outside the command codes 0 to 16, so no letter counts as a repeat of it.
    uint32_t lastPathCommand = 18;
    // An offset rather than a pointer, so it survives reallocation of the growing text.
    uint64_t pathLineStart = 0;
    // BeginPath sets 1, BeginPathData needs 1 and sets 2, EndPathData needs 2 and returns to 0.
    uint32_t pathState = 0;
    uint32_t writerState = 0;
    int32_t depth = 0;
    // Change it through SetIndentWidth, which rebuilds indentUnit; setting it alone leaves the old
    // spaces in use.
    int32_t indentWidth = 2;
    // Nonzero makes the attribute writers write values equal to their default too.
    uint32_t defaultsWritten = 0;
    uint32_t blendModeDefaults = 0;
    std::string indentUnit = "  ";
    std::string lineBreak = "\r\n";
    uint8_t jsxVerbosePath = 0;
    uint8_t jsxGuideOverride = 0;
    uint8_t jsxSuppressNamespaces = 0;

    int32_t tlfMarkupMode = 0;
    uint32_t whiteSpaceMode = 0;
    TLFElementCallback tlfStart = nullptr;
    TLFElementCallback tlfEnd = nullptr;
    uint32_t tlfBaseId = 0;

    // Separate from the attribute scratch because the escaped value is read while the attribute is
    // put together.
    std::string escaped;    // escaping scratch
    std::string attribute;  // attribute text scratch
};

class OrvalisDKMWriterData : public OrvalisWriterUserData {
public:
    // The flag can only turn the check off; the base class starts it at 1.
    explicit OrvalisDKMWriterData(bool contentCheckFlag) {
        if (!contentCheckFlag) contentCheck = 0;
    }
    ~OrvalisDKMWriterData() override = default;

    uint32_t pointCount = 0;
    uint32_t envelopePointCount = 8;
    uint32_t gradientEntryCount = 0;
    uint32_t widthPointCount = 0;
    std::string edgesText;
    // Each wrapped value has its own line start, so edges, cubics and path data can wrap
    // independently.
    uint64_t edgesLineStart = 0;
    uint32_t edgesState = 0;
    std::string cubicsText;
    uint64_t cubicsLineStart = 0;
    uint32_t cubicsState = 0;
    uint8_t rawXml = 0;
    uint8_t gradientOpen = 0;
};

class OrvalisFXGWriterData : public OrvalisWriterUserData {
public:
    ~OrvalisFXGWriterData() override = default;
};

// Output.
void WriteOutput(OrvalisWriterUserData& writer, std::string_view text);
int32_t AppendIndentation(OrvalisWriterUserData& writer, std::string& text);
// Gives 0 while white space is preserved, without changing the stored width.
int32_t IndentWidthInEffect(const OrvalisWriterUserData& writer);
void SetIndentWidth(OrvalisWriterUserData& writer, int32_t value);
std::string_view StartTagEnd(const OrvalisWriterUserData& writer, bool wantLineBreak);

// Element stack and scopes.
void PushOpenElement(OrvalisUserData& context, uint32_t id);
void PopOpenElement(OrvalisUserData& context);
ElementRecord* TopOpenElement(OrvalisUserData& context);
void PopNamespaceScope(OrvalisUserData& context);

// Escaping and shared attribute writers.
vtrs::TRSError* EscapeXmlText(OrvalisUserData& context, const char* text, std::string& out,
                              bool& useApostrophes, bool attributeMode);
void WriteBoolAttribute(OrvalisWriterUserData& writer, const char* name, bool value,
                        const uint8_t* defaultValue);
void WriteStringAttribute(OrvalisWriterUserData& writer, const char* name, const char* value,
                          const char* defaultValue);
// With toPending set, the attribute is added to pendingAttributes and nothing is output.
void WriteEscapedStringAttribute(OrvalisWriterUserData& writer, const char* name,
                                 const char* value, const char* defaultValue, bool toPending);
bool RealsNearlyEqual(double a, double b);
void CheckWriterCondition(bool condition, OrvalisUserData& context, uint32_t code);
bool BlendModeName(uint32_t mode, const char*& name);

}  // namespace orvl
