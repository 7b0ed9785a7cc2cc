/*
 * Writes the tags and text of a JSX document into the output buffer of a DKM writer context,
 * leaning on the DKM writer core for shared steps. A start call checks its id, deals with the
 * parent's start tag, writes the name and pushes an ElementRecord; the end call must name the id
 * on top of that stack. The text calls share writerState with them, which tells whether a start
 * tag still waits for its closing bracket. Path data pending for such a tag has to be written
 * before that bracket.
 */
#include "jsx/jsx_writer_core.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <typeinfo>

#include "dkm/writer/character_data.h"
#include "dkm/writer/dkm_writer_core.h"
#include "frame/context/element_stack.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "frame/vocabulary/namespaces.h"
#include "frame/xmlwriter/xml_text.h"
#include "jsx/jsx_writer_state.h"
#include "tlf/tlf_writer_core.h"

namespace orvl {

JSXWriterState& JSXState(OrvalisDKMWriterData& w) {
    // The state class is final: its exact type is compared (cheaper than a
    // cast search, and asked on every compact path command).
    if (DKMWriterExtension* extension = w.extension.get();
        extension != nullptr && typeid(*extension) == typeid(JSXWriterState))
        return static_cast<JSXWriterState&>(*extension);
    auto made = std::make_unique<JSXWriterState>();
    // The reference is taken before the move, which leaves made null. An extension of another type
    // is replaced here and its state is lost.
    JSXWriterState& state = *made;
    w.extension = std::move(made);
    return state;
}

namespace {

constexpr int32_t kLastEndId = 1073741823;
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
    // The sign test must come before the cast, which would turn -1 into 4294967295.
    return id >= 0 && std::find(ids, ids + N, static_cast<uint32_t>(id)) != ids + N;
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

// Closes an open start tag (after its pending path data) without a line break.
void CloseOpenStartTag(OrvalisDKMWriterData& w) {
    if (w.writerState != kStateStartTagOpen) return;
    // The pending data belongs inside the start tag, so it has to go out before the bracket.
    FlushJSXPathData(w);
    w.OutputBuffer() += '>';
    w.writerState = kStateAfterEndTag;
}

std::string_view TextOf(const char* text, int32_t length) {
    // Without a positive length the text is read up to its NUL, so callers must rule out null
    // first.
    return length < 1 ? std::string_view(text)
                      : std::string_view(text, static_cast<std::size_t>(length));
}

}  // namespace

void FlushJSXPathData(OrvalisDKMWriterData& w) { WriteDKMPendingPathData(w); }

void WriteJSXStartElement(OrvalisDKMWriterData& w, int32_t id) {
    CheckId(id);
    // The id, place and name checks stand ahead of the tag output, so an element they refuse
    // leaves no partial tag behind.
    CheckDKMContentPlace(w, id);
    const char* name = ElementName(id);
    PrepareDKMStartTag(w);
    OpenStartTag(w, name, DKMTagWantsLineBreak(w, id, false));
    // While suppression is on, rootBegun is not set here, so a later start with suppression off
    // can still declare the namespaces.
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
    // Both names are looked up before any output, because an empty one raises an error.
    const char* name = ElementName(elementId);
    const char* type = ElementName(static_cast<int32_t>(typeId));
    const ElementRecord* parent = TopOpenElement(w);
    const bool fill = static_cast<uint32_t>(elementId) == kJSXPaintId && parent != nullptr &&
                      Holds(kFillParents, parent->id);
    PrepareDKMStartTag(w);
    std::string& out = w.OutputBuffer();
    // The wrapper gets no ElementRecord of its own, so its depth is raised by hand and only the
    // flag on the Paint record remembers it. A Paint directly in a Path gives a Fill line, then
    // the Paint start tag one level deeper.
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
    // Read before CloseDKMElement, which ends the element that top describes. The flag slot is the
    // one of kFlagFill, so the id test keeps other elements that use it from writing a Fill end
    // tag.
    const bool closesFill = top->flags[kFlagOpenedFill] != 0 &&
                            static_cast<uint32_t>(id) == kJSXPaintId;
    CloseDKMElement(w, id, &ElementName);
    if (closesFill) {
        // Lowering the depth first lines the Fill end tag up with its start tag.
        w.DecrementDepth();
        std::string& out = w.OutputBuffer();
        out += w.lineBreak;
        AppendIndentation(w, out);
        out += "</Fill>";
        w.MaybeFlushOutput();
    }
}

// Unlike the by-id pair below, the row pair leaves rawXml as it is.
void BeginJSXRowElement(OrvalisDKMWriterData& w, int32_t id) { WriteJSXStartElement(w, id); }
void EndJSXRowElement(OrvalisDKMWriterData& w, int32_t id) { WriteJSXEndElement(w, id); }

void BeginJSXElementById(OrvalisDKMWriterData& w, int32_t id) {
    ThrowIf(id <= 0, kCodeInvalidElement);
    WriteJSXStartElement(w, id);
    // The switch changes only after the start has succeeded, so a refused container leaves it
    // alone.
    if (Holds(kXmlValuedContainers, id)) w.rawXml = 1;
}

void EndJSXElementById(OrvalisDKMWriterData& w, int32_t id) {
    // This range is wider than the known ids: 0 fails here with kCodeInvalidElement, while 380
    // passes and is refused by CheckId with kCodeInvalidAttribute.
    ThrowIf(id < 1 || id > kLastEndId, kCodeInvalidElement);
    WriteJSXEndElement(w, id);
    if (Holds(kXmlValuedContainers, id)) w.rawXml = 0;
}

void WriteJSXCharacters(OrvalisDKMWriterData& w, const char* text, int32_t length) {
    if (text == nullptr) return;
    const std::string_view view = TextOf(text, length);
    std::string escaped;
    // Escaping goes into a local string first, so a refused text leaves the output and an open
    // start tag untouched.
    const EscapeStatus status = AppendEscaped(escaped, view, false, w.textEscape != 0,
                                              QuoteChoice::kEscapeBoth, w.lineBreak);
    if (status != EscapeStatus::kOk) ThrowEscapeFailure(w, status);
    CloseOpenStartTag(w);
    w.Write(escaped);
    // Set again because CloseOpenStartTag changes the state only when a start tag was open.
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
    // Only this call can change writerState here; with no start tag open, raw text leaves the
    // state as it was.
    CloseOpenStartTag(w);
    w.Write(TextOf(text, length));
}

void BeginJSXNamespacedElement(OrvalisDKMWriterData& w, const char* name,
                               OrvalisPrivAttrs* attributes, const char* namespaceUri,
                               const char* prefix) {
    if (w.writerState == kStateStartTagOpen) FlushJSXPathData(w);
    // The DKM call takes the prefix before the URI, the reverse of this function's order; both are
    // C strings, so a mix-up would still compile.
    BeginDKMNamespacedElement(w, name, attributes, prefix, namespaceUri);
}

void EndJSXNamespacedElement(OrvalisDKMWriterData& w, const char* name, const char* namespaceUri,
                             const char* prefix) {
    ThrowUnless(name != nullptr, kCodeInvalidParameter);
    EndDKMNamespacedElement(w, name, prefix, namespaceUri);
}

}  // namespace orvl
