#include "jsx/jsx_writer_core.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "dkm/writer/character_data.h"
#include "frame/context/element_stack.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "frame/vocabulary/namespaces.h"
#include "frame/xmlwriter/xml_text.h"
#include "jsx/jsx_writer_state.h"
#include "tlf/tlf_writer_core.h"

namespace orvl {

JSXWriterState& JSXState(OrvalisDKMWriterData& w) {
    if (auto* state = dynamic_cast<JSXWriterState*>(w.extension.get())) return *state;
    auto made = std::make_unique<JSXWriterState>();
    JSXWriterState& state = *made;
    w.extension = std::move(made);
    return state;
}

namespace {

constexpr int32_t kFirstTLFChild = 354;  // div
constexpr int32_t kLastTLFChild = 365;   // img
constexpr int32_t kBreakId = 363;        // br
constexpr int32_t kTabId = 364;          // tab
constexpr int32_t kLastEndId = 1073741823;
constexpr uint32_t kCharactersId = DKMContainerId("characters");
constexpr uint32_t kScriptId = DKMContainerId("script");
// The Paint's record marks that its start opened a Fill wrapper.
constexpr int kFlagOpenedFill = kFlagFill;

constexpr std::string_view kNamespaceDeclarations =
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"" ORVALIS_NS_JSX "\"";

constexpr uint32_t kFillParents[] = {
    JSXElementId("DOMRectangleObject"),
    JSXElementId("DOMOvalObject"),
    kJSXPathId,
};
constexpr uint32_t kXmlValuedContainers[] = {
    DKMContainerId("dataBindingXML"),  DKMContainerId("motionObjectXML"),
    DKMContainerId("parametersAsXML"), DKMContainerId("markup"),
    DKMContainerId("classProperties"), DKMContainerId("privateData"),
    DKMContainerId("threeDSceneXML"),  DKMContainerId("gradientMeshXML"),
};

template <std::size_t N>
bool Holds(const uint32_t (&ids)[N], int64_t id) {
    return id >= 0 && std::find(ids, ids + N, static_cast<uint32_t>(id)) != ids + N;
}

bool WantsLineBreak(const OrvalisDKMWriterData& w, int32_t id, bool endTag) {
    if (id >= kFirstTLFChild && id <= kLastTLFChild) {
        if (id == kBreakId || id == kTabId || !TakesTLFLayout(w)) return false;
        return w.tlf.whiteSpaceMode == kWhiteSpaceCollapse;
    }
    if (endTag && (static_cast<uint32_t>(id) == kCharactersId ||
                   static_cast<uint32_t>(id) == kScriptId || w.rawXml != 0))
        return false;
    return true;
}

const char* ElementName(int32_t id) {
    const char* name = JSXElementNameById(static_cast<uint32_t>(id));
    // 256 and 379 name the empty word: there is no tag to write for them.
    if (*name == '\0') ThrowError(kCodeInvalidParameter);
    return name;
}

void CheckId(int32_t id) {
    ThrowUnless(id >= 1 && id <= kJSXLastElementId, kCodeInvalidAttribute);
}

// What every start does before its tag: an element between BeginPath and
// BeginPathData ends the path phase; an open Path start tag takes its data.
void BeforeStartTag(OrvalisDKMWriterData& w) {
    if (w.pathState == kPathTagOpen) w.pathState = kPathIdle;
    if (w.writerState == kStateStartTagOpen) FlushJSXPathData(w);
}

// Closes an open start tag (after its pending path data) without a line break.
void CloseOpenStartTag(OrvalisDKMWriterData& w) {
    if (w.writerState != kStateStartTagOpen) return;
    FlushJSXPathData(w);
    w.OutputBuffer() += '>';
    w.writerState = kStateAfterEndTag;
}

std::string_view TextOf(const char* text, int32_t length) {
    return length < 1 ? std::string_view(text)
                      : std::string_view(text, static_cast<std::size_t>(length));
}

}  // namespace

void FlushJSXPathData(OrvalisDKMWriterData& w) {
    const ElementRecord* top = TopOpenElement(w);
    if (top == nullptr || top->id != kJSXPathId || w.pathBuffer.empty() ||
        w.writerState != kStateStartTagOpen)
        return;
    std::string& out = w.OutputBuffer();
    out += " data=\"";
    out += w.pathBuffer;
    out += '"';
    w.pathBuffer.clear();
    w.lastPathCommand = kNoPathCommand;
    w.MaybeFlushOutput();
}

void WriteJSXStartElement(OrvalisDKMWriterData& w, int32_t id) {
    CheckId(id);
    if (w.contentCheck != 0) {
        ElementRecord* top = TopOpenElement(w);
        DKMContentPlace place;
        place.contentCheck = true;
        place.rootBegun = w.rootBegun != 0;
        place.elementOpen = top != nullptr;
        place.parentId = top != nullptr ? top->id : 0;
        place.parentFlags = top != nullptr ? top->flags.data() : nullptr;
        ThrowIf(CheckDKMContentModel(static_cast<uint32_t>(id), place, 0), kCodeWrongChild);
    }
    const char* name = ElementName(id);
    BeforeStartTag(w);
    OpenStartTag(w, name, WantsLineBreak(w, id, false));
    const bool declares = w.rootBegun == 0 && w.jsxSuppressNamespaceDecls == 0;
    if (declares) {
        w.Write(kNamespaceDeclarations);
        w.rootBegun = 1;
    }
    ElementRecord record;
    record.id = static_cast<uint32_t>(id);
    PushOpenElement(w, std::move(record));
    // The declarations are the element's own scope, so that the elements
    // inside it know the default namespace in force.
    if (declares)
        PushNamespaceScope(w, NamespaceScope{{"", ORVALIS_NS_JSX}, {"xsi", kXsiNamespaceURI}});
}

void WriteJSXTypedStart(OrvalisDKMWriterData& w, uint32_t typeId, int32_t elementId) {
    CheckId(elementId);
    const char* name = ElementName(elementId);
    const char* type = ElementName(static_cast<int32_t>(typeId));
    const ElementRecord* parent = TopOpenElement(w);
    const bool fill = static_cast<uint32_t>(elementId) == kJSXPaintId && parent != nullptr &&
                      Holds(kFillParents, parent->id);
    BeforeStartTag(w);
    std::string& out = w.OutputBuffer();
    if (fill) {
        OpenStartTag(w, "Fill", true);
        out += '>';
        out += w.lineBreak;
        ++w.depth;
        AppendIndentation(w, out);
        out += '<';
        out += name;
    } else {
        OpenStartTag(w, name, true);
    }
    out += " type=\"";
    out += type;
    out += '"';
    w.writerState = kStateStartTagOpen;
    w.MaybeFlushOutput();
    ElementRecord record;
    record.id = static_cast<uint32_t>(elementId);
    record.flags[kFlagOpenedFill] = fill ? 1 : 0;
    PushOpenElement(w, std::move(record));
}

void WriteJSXEndElement(OrvalisDKMWriterData& w, int32_t id) {
    CheckId(id);
    const ElementRecord* top = TopOpenElement(w);
    ThrowUnless(top != nullptr && top->id == static_cast<uint32_t>(id), kCodeMismatchedTag);
    const bool closesFill = top->flags[kFlagOpenedFill] != 0 &&
                            static_cast<uint32_t>(id) == kJSXPaintId;
    if (w.writerState == kStateStartTagOpen) FlushJSXPathData(w);
    const char* name = w.writerState == kStateStartTagOpen ? "" : ElementName(id);
    CloseElementTag(w, name, WantsLineBreak(w, id, true));
    PopElementNamespaceScopes(w);
    if (w.subtreeHashMode != kHashOff)
        PopOpenElement(w);
    else
        w.elementStack.pop_back();
    if (closesFill) {
        w.DecrementDepth();
        std::string& out = w.OutputBuffer();
        out += w.lineBreak;
        AppendIndentation(w, out);
        out += "</Fill>";
        w.MaybeFlushOutput();
    }
}

void BeginJSXRowElement(OrvalisDKMWriterData& w, int32_t id) { WriteJSXStartElement(w, id); }
void EndJSXRowElement(OrvalisDKMWriterData& w, int32_t id) { WriteJSXEndElement(w, id); }

void BeginJSXElementById(OrvalisDKMWriterData& w, int32_t id) {
    ThrowIf(id <= 0, kCodeInvalidElement);
    WriteJSXStartElement(w, id);
    if (Holds(kXmlValuedContainers, id)) w.rawXml = 1;
}

void EndJSXElementById(OrvalisDKMWriterData& w, int32_t id) {
    ThrowIf(id < 1 || id > kLastEndId, kCodeInvalidElement);
    WriteJSXEndElement(w, id);
    if (Holds(kXmlValuedContainers, id)) w.rawXml = 0;
}

void WriteJSXCharacters(OrvalisDKMWriterData& w, const char* text, int32_t length) {
    if (text == nullptr) return;
    const std::string_view view = TextOf(text, length);
    std::string escaped;
    const EscapeStatus status = AppendEscaped(escaped, view, false, w.textEscape != 0,
                                              QuoteChoice::kEscapeBoth, w.lineBreak);
    if (status != EscapeStatus::kOk) ThrowEscapeFailure(w, status);
    CloseOpenStartTag(w);
    w.Write(escaped);
    w.writerState = kStateAfterEndTag;
}

void WriteJSXCData(OrvalisDKMWriterData& w, const char* text, int32_t length) {
    CloseOpenStartTag(w);
    if (text == nullptr) return;
    const std::string_view view = TextOf(text, length);
    WriteCDataSection(w, view.data(), view.size());
    w.writerState = kStateAfterEndTag;
}

void WriteJSXRawText(OrvalisDKMWriterData& w, const char* text, int32_t length) {
    if (text == nullptr || *text == '\0') return;
    CloseOpenStartTag(w);
    w.Write(TextOf(text, length));
}

void BeginJSXNamespacedElement(OrvalisDKMWriterData& w, const char* name,
                               OrvalisPrivAttrs* attributes, const char* namespaceUri,
                               const char* prefix) {
    if (w.writerState == kStateStartTagOpen) FlushJSXPathData(w);
    BeginDKMNamespacedElement(w, name, attributes, prefix, namespaceUri);
}

void EndJSXNamespacedElement(OrvalisDKMWriterData& w, const char* name, const char* namespaceUri,
                             const char* prefix) {
    ThrowUnless(name != nullptr, kCodeInvalidParameter);
    EndDKMNamespacedElement(w, name, prefix, namespaceUri);
}

}  // namespace orvl
