// The structural entries of the FXG writer: property elements, Library and
// Definition, placed objects, Private, namespaced and unknown elements and
// VariantContent.
#include <string>
#include <string_view>

#include "frame/context/element_stack.h"
#include "frame/context/writer_errors.h"
#include "frame/records/priv_attrs.h"
#include "frame/vocabulary/namespaces.h"
#include "frame/vocabulary/tlf_fxg_names.h"
#include "frame/xmlwriter/attribute_writers.h"
#include "frame/xmlwriter/xml_text.h"
#include "fxg/fxg_writer_core.h"
#include "fxg/fxg_writer_hooks.h"
#include "tlf/tlf_writer_core.h"

namespace orvl::fxg_hooks {
namespace {

using namespace fxg;
using Writer = OrvalisFXGWriterData;

// Both arguments are evaluated before the call, so a condition must do its own null test first,
// and an expression that picks the code runs even when the condition holds. A failure raises, so
// the lines after a Require can rely on it.
void Require(bool condition, Writer& w, int32_t code) { RequireTLF(condition, w, code); }

// Null and "" look the same afterwards. Entries that must tell them apart, such as
// PlaceObjectStart, test the raw pointer instead.
std::string_view Text(const char* text) { return text != nullptr ? text : std::string_view(); }

// An empty stack gives kNone, so callers can compare the result with an element id without a null
// test.
uint32_t TopId(const Writer& w) {
    const ElementRecord* top = TopOpenElement(w);
    return top != nullptr ? top->id : kNone;
}

void WritePriv(Writer& w, OrvalisPrivAttrs* handle, const NamespaceScope* initial = nullptr) {
    WriteNamespaceAttributes(w, PrivAttrsFromHandle(handle), initial, false);
}

// The element of a property kind, or code 5.
uint32_t PropertyElement(Writer& w, uint32_t kind) {
    // The id is checked here, before BeginProperty or EndProperty changes any writer state with
    // it.
    const uint32_t id = PropertyKindToFXGElement(kind);
    Require(id <= kLastElement, w, kCodeInvalidElement);
    return id;
}

bool IsLinkFormat(uint32_t id) {
    return id == kLinkNormalFormat || id == kLinkHoverFormat || id == kLinkActiveFormat;
}

// The record of a hand-written element, on top of the stack.
void PushHandWritten(Writer& w, uint32_t id, std::string name) {
    // The template is shared by successive elements, so it is cleared first; otherwise flags of an
    // earlier element would carry over. The stack gets a copy.
    ResetElementRecord(w.recordTemplate);
    w.recordTemplate.id = id;
    w.recordTemplate.name = std::move(name);
    PushOpenElement(w, ElementRecord(w.recordTemplate));
    // Hand-written elements count too, since EndGraphicChecks finds elements after Private by
    // comparing this counter.
    ++w.elementCounter;
}

// The caller has already matched the top record and written the end tag, so the stack is not empty
// here.
void PopHandWritten(Writer& w) {
    if (w.subtreeHashMode != kHashOff)
        PopOpenElement(w);
    else
        w.elementStack.pop_back();
    w.writerState = kStateAfterEndTag;
    // One namespace scope is given back per hand-written element, so its start must have left
    // exactly one open.
    PopNamespaceScope(w);
}

// A namespaced element's record name keeps its three parts apart.
std::string NamespacedKey(std::string_view uri, std::string_view prefix, std::string_view local) {
    // The zero bytes cannot occur in the parts, which come from C strings. Prefix "a" with local
    // "bc" and prefix "ab" with local "c" therefore give different keys, and an end must repeat
    // all three parts of its start.
    std::string key;
    key.reserve(uri.size() + prefix.size() + local.size() + 2);
    key.append(uri).append(1, '\0').append(prefix).append(1, '\0').append(local);
    return key;
}

// An empty prefix gives the local name alone, without a colon.
std::string QualifiedName(std::string_view prefix, std::string_view local) {
    std::string name;
    if (!prefix.empty()) name.append(prefix).append(1, ':');
    name.append(local);
    return name;
}

// A prefix and namespace pair that namespaces allow: the prefix empty or an
// XML name, never xmlns, xml only for its own namespace (and that namespace
// only for xml), the xmlns namespace for nothing.
bool BindingAllowed(std::string_view prefix, std::string_view uri) {
    if (!prefix.empty() && !IsNCName(prefix)) return false;
    if (prefix == "xmlns" || uri == kXmlnsNamespaceURI) return false;
    // Both sides must agree: "xml" with another namespace fails, another prefix with the xml
    // namespace fails, and a pair that involves neither passes.
    return (prefix == "xml") == (uri == kXmlNamespaceURI);
}

}  // namespace

// ---- Property elements ------------------------------------------------------------

void BeginProperty(FXGRowCall& c) {
    Writer& w = c.writer;
    const uint32_t id = PropertyElement(w, c.Arg<uint32_t>(1));
    // Read before BeginFXGElement, which puts the property itself on top of the stack.
    const uint32_t parent = TopId(w);
    // The counter at 1 means that nothing but Graphic has been counted yet. The other case is a
    // mask written once Private has ended.
    if (id == kMaskProperty && parent == kGraphic &&
        (w.elementCounter == 1 || w.privateElementState == kPrivateClosed)) {
        // Such a mask and its content do not count as elements after Private.
        BeginGraphicMask(w);
        w.savedPrivateEndCount = w.privateEndCount;
    }
    // Set before the element begins and reset after it ends, so both tags of the content property
    // are written in this mode.
    if (id == kContentProperty) w.tlfMarkupMode = kInsideTLFMarkup;
    if (IsLinkFormat(id)) Require(parent == kRichText, w, kCodeInvalidElement);
    BeginFXGElement(w, id);
}

void EndProperty(FXGRowCall& c) {
    Writer& w = c.writer;
    const uint32_t id = PropertyElement(w, c.Arg<uint32_t>(1));
    EndFXGElement(w, id);
    // The end has popped the mask, so TopId now names its parent. Restoring privateEndCount lets
    // EndGraphicChecks compare with the value from before the mask.
    if (id == kMaskProperty && TopId(w) == kGraphic && w.maskSaveFlag != 0) {
        EndGraphicMask(w);
        w.privateEndCount = w.savedPrivateEndCount;
    }
    if (id == kContentProperty) w.tlfMarkupMode = kOutsideTLFMarkup;
}

// ---- Library and Definition ---------------------------------------------------------

void BeginLibraryChecks(FXGRowCall& c) {
    Writer& w = c.writer;
    // A counter of 1 also refuses a Library after a sibling that is already closed, because ending
    // an element does not lower the counter in these entries.
    Require(TopId(w) == kGraphic && w.elementCounter == 1, w, kCodeWrongChild);
}

// Runs as the last row of BeginLibrary, so a start that raises leaves the flag unset.
void LibraryOpened(FXGRowCall& c) { c.writer.insideLibrary = 1; }
void LibraryClosed(FXGRowCall& c) { c.writer.insideLibrary = 0; }

// A symbol name: a letter or '_', then letters, digits and '_'; never the
// name of an FXG element, whose placed objects would read back as that
// element.
void DefinitionNameCheck(FXGRowCall& c) {
    Writer& w = c.writer;
    const std::string_view name = Text(c.Arg<const char*>(1));
    auto letter = [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
    };
    // The empty test comes first because name[0] is read next. "_a1" passes; "1a", "a-b" and ""
    // fail.
    bool valid = !name.empty() && letter(name[0]);
    for (const char ch : name) valid = valid && (letter(ch) || (ch >= '0' && ch <= '9'));
    for (const char* element : FXGElementName) valid = valid && name != element;
    // A malformed or reserved name is reported with the same code as a missing one.
    Require(valid, w, kCodeRequiredAttributeMissing);
}

// Runs after the Open row, while the start tag still takes attributes. The name cannot be null
// here, because DefinitionNameCheck has refused that. Listing it is what lets PlaceObjectStart
// accept the name later.
void DefinitionName(FXGRowCall& c) {
    Writer& w = c.writer;
    const char* name = c.Arg<const char*>(1);
    WriteEscapedStringAttribute(w, "name", name, nullptr);
    AddDefinitionName(w.fxg, name);
}

// Two failures are told apart: a Definition without its Group gives the child code, any other top
// element or an empty stack gives the mismatch code. It must run before the element is closed,
// while the record is still there.
void EndDefinitionCheck(FXGRowCall& c) {
    Writer& w = c.writer;
    const ElementRecord* top = TopOpenElement(w);
    // The Definition's record keeps whether its Group was written (BeginGroup).
    Require(top != nullptr && top->id == kDefinition && top->flags[kFlagSingleChild] != 0, w,
            top != nullptr && top->id == kDefinition ? kCodeDefinitionsChild : kCodeMismatchedTag);
}

// ---- Placed objects ------------------------------------------------------------------

void PlaceObjectStart(FXGRowCall& c) {
    Writer& w = c.writer;
    const char* name = c.Arg<const char*>(1);
    // The checks come before the first byte is written, so a refused object leaves the output as
    // it was.
    Require(w.graphicOpen != 0, w, kCodeGraphicTagMissing);
    Require(w.privateElementState != kPrivateClosed, w, kCodePrivateElementNotLast);
    Require(name != nullptr, w, kCodeRequiredAttributeMissing);
    Require(w.pathState != kPathDataOpen, w, kCodePathDataState);
    Require(FindListedName(w.fxg, name), w, kCodeInvalidParameter);
    // A child has begun, so the enclosing Path can no longer start path data: RunPathDataBegin
    // accepts only kPathTagOpen.
    if (w.pathState == kPathTagOpen) w.pathState = kPathIdle;
    if (TopId(w) == kMaskProperty) {
        // A mask takes one child; a nonzero result means it already had one.
        Require(MarkSingleChildWritten(w, false) == 0, w, kCodePropertyChildCount);
    }
    // Kept in the element's record, so that PlaceObjectEnd lowers the depth exactly when it was
    // raised here, even if preserveSpace has changed in between.
    const bool formatted = w.preserveSpace == 0;
    WritePendingPathData(w);
    std::string& out = w.OutputBuffer();
    if (w.writerState == kStateStartTagOpen) {
        out += StartTagEnd(w, true);
        if (w.preserveSpace != 0) out += w.pendingText;
    } else if (w.writerState == kStateAfterEndTag) {
        out += w.preserveSpace != 0 ? std::string_view(w.pendingText) : w.lineBreak;
    }
    w.pendingText.clear();
    if (formatted) {
        // Indented before the depth goes up, so the tag stands at its parent's content level and
        // its own children one level deeper.
        AppendIndentation(w, out);
        ++w.depth;
    }
    out += '<';
    out += name;
    w.MaybeFlushOutput();
    w.writerState = kStateStartTagOpen;
    PushHandWritten(w, kPlaceObject, name);
    // Set after the push, because PushHandWritten clears the flags of the template it copies.
    w.elementStack.back().flags[0] = formatted ? 1 : 0;
    w.checksumStream.WriteString(name);
}

void PlaceObjectEnd(FXGRowCall& c) {
    Writer& w = c.writer;
    const char* name = c.Arg<const char*>(1);
    Require(name != nullptr, w, kCodeRequiredAttributeMissing);
    Require(FindListedName(w.fxg, name), w, kCodeInvalidParameter);
    const ElementRecord* top = TopOpenElement(w);
    Require(top != nullptr && top->id == kPlaceObject && top->name == name, w,
            kCodeMismatchedTag);
    // Read now, since PopHandWritten removes the record.
    const bool formatted = top->flags[0] != 0;
    std::string& out = w.OutputBuffer();
    // The start tag is still open when nothing was written inside, so the element closes itself
    // and needs no end tag.
    if (w.writerState == kStateStartTagOpen) {
        out += "/>";
        if (formatted) w.DecrementDepth();
        if (w.preserveSpace != 0) out += w.pendingText;
    } else {
        // Lowered before the indentation is written, which lines the end tag up with its start
        // tag.
        if (formatted) w.DecrementDepth();
        if (formatted && w.preserveSpace == 0) {
            out += w.lineBreak;
            AppendIndentation(w, out);
        } else {
            out += w.pendingText;
        }
        out += "</";
        out += name;
        out += '>';
    }
    w.pendingText.clear();
    w.MaybeFlushOutput();
    PopHandWritten(w);
}

// ---- Private ---------------------------------------------------------------------------

void BeginPrivateCheck(FXGRowCall& c) {
    Writer& w = c.writer;
    Require(w.privateElementState != kPrivateClosed, w, kCodePrivateElementDefined);
}

void PrivateOpened(FXGRowCall& c) { c.writer.privateElementState = kPrivateOpen; }
void PrivateClosing(FXGRowCall& c) { c.writer.privateElementState = kPrivateClosed; }
// Taken after the Private element has closed. If the counter is 7 here and an unknown element
// follows, it becomes 8 and EndGraphicChecks refuses the document.
void PrivateClosed(FXGRowCall& c) { c.writer.privateEndCount = c.writer.elementCounter; }

// ---- Namespaced and unknown elements -----------------------------------------------------

// The start of a namespaced or unknown element: its parent's start tag
// closed (the depth goes up only for a first child), "<" and the name.
void OpenHandWritten(Writer& w, std::string_view name) {
    // Must come before OpenStartTag, which closes the parent's tag; path data written later would
    // fall outside it.
    WritePendingPathData(w);
    OpenStartTag(w, name, true);
}

void BeginNamespaced(FXGRowCall& c) {
    Writer& w = c.writer;
    const std::string_view uri = Text(c.Arg<const char*>(1));
    const std::string_view prefix = Text(c.Arg<const char*>(2));
    const std::string_view local = Text(c.Arg<const char*>(3));
    Require(w.privateElementState == kPrivateOpen, w, kCodeWrongChild);
    Require(!uri.empty() && BindingAllowed(prefix, uri), w, kCodeInvalidNamespace);
    Require(IsNCName(local), w, kCodeInvalidParameter);
    // The element opens a scope of its own and pushes no namespace: FXG
    // elements inside keep their own prefix.
    NamespaceScope declarations;
    // The pair goes into a local scope that WritePriv receives, so the declaration is written on
    // this element together with the private attributes.
    DeclareNamespacePrefix(w, declarations, prefix, uri);
    OpenHandWritten(w, QualifiedName(prefix, local));
    PushHandWritten(w, kPrivElement, NamespacedKey(uri, prefix, local));
    WritePriv(w, c.Arg<OrvalisPrivAttrs*>(4), &declarations);
}

void EndNamespaced(FXGRowCall& c) {
    Writer& w = c.writer;
    const std::string_view uri = Text(c.Arg<const char*>(1));
    const std::string_view prefix = Text(c.Arg<const char*>(2));
    const std::string_view local = Text(c.Arg<const char*>(3));
    Require(!uri.empty(), w, kCodeInvalidNamespace);
    Require(!local.empty(), w, kCodeInvalidParameter);
    const ElementRecord* top = TopOpenElement(w);
    Require(top != nullptr && top->id == kPrivElement &&
                top->name == NamespacedKey(uri, prefix, local),
            w, kCodeMismatchedTag);
    Require(w.privateElementState == kPrivateOpen, w, kCodeWrongChild);
    CloseElementTag(w, QualifiedName(prefix, local), true);
    PopHandWritten(w);
}

void BeginUnknown(FXGRowCall& c) {
    Writer& w = c.writer;
    const char* name = c.Arg<const char*>(1);
    Require(w.graphicOpen != 0, w, kCodeGraphicTagMissing);
    Require(w.privateElementState != kPrivateClosed, w, kCodePrivateElementNotLast);
    // An NCName holds no colon, so a prefixed name such as "a:b" is refused here.
    Require(name != nullptr && IsNCName(name), w, kCodeInvalidNamespace);
    OpenHandWritten(w, name);
    w.checksumStream.WriteString(name);
    PushHandWritten(w, kUnknownElement, name);
    WritePriv(w, c.Arg<OrvalisPrivAttrs*>(2));
}

void EndUnknown(FXGRowCall& c) {
    Writer& w = c.writer;
    const char* name = c.Arg<const char*>(1);
    Require(name != nullptr, w, kCodeInvalidNamespace);
    Require(w.privateElementState != kPrivateClosed, w, kCodePrivateElementNotLast);
    const ElementRecord* top = TopOpenElement(w);
    Require(top != nullptr && top->id == kUnknownElement && top->name == name, w,
            kCodeMismatchedTag);
    CloseElementTag(w, name, true);
    PopHandWritten(w);
}

// ---- VariantContent ----------------------------------------------------------------------

inline constexpr std::string_view kVariantPrefix = "orvl";

void BeginVariant(FXGRowCall& c) {
    Writer& w = c.writer;
    const char* uriText = c.Arg<const char*>(1);
    const char* prefixText = c.Arg<const char*>(2);
    const std::string_view uri = Text(uriText);
    const std::string_view prefix = Text(prefixText);
    Require(w.privateElementState == kPrivateOpen, w, kCodeWrongChild);
    Require(!uri.empty(), w, kCodeInvalidNamespace);
    // IsNCName is tested as well because BindingAllowed accepts an empty prefix, which this
    // element cannot have.
    Require(IsNCName(prefix) && BindingAllowed(prefix, uri), w, kCodeInvalidParameter);
    // The element itself declares this prefix for ORVALIS_NS_ZPD below, so the caller may not bind
    // it to another namespace on the same tag.
    Require(prefix != kVariantPrefix || uri == ORVALIS_NS_ZPD, w, kCodeInvalidNamespace);
    // Pushed before the element begins, so that its own name carries this prefix.
    PushNamespacePrefix(w, kVariantPrefix);
    BeginFXGElement(w, kVariantContent);
    WriteEscapedStringAttribute(w, "opdNS", uriText, nullptr);
    WriteEscapedStringAttribute(w, "opdPRE", prefixText, nullptr);
    const NamespaceScope declarations{{std::string(prefix), std::string(uri)},
                                      {std::string(kVariantPrefix), ORVALIS_NS_ZPD}};
    WritePriv(w, c.Arg<OrvalisPrivAttrs*>(3), &declarations);
    // Pushed only after the start tag is done, so it applies to the content. EndVariant compares
    // its arguments with this pair.
    PushNamespaceDeclaration(w, uri, prefix);
}

void EndVariant(FXGRowCall& c) {
    Writer& w = c.writer;
    const std::string_view uri = Text(c.Arg<const char*>(1));
    const std::string_view prefix = Text(c.Arg<const char*>(2));
    Require(!uri.empty(), w, kCodeInvalidNamespace);
    Require(!prefix.empty(), w, kCodeInvalidParameter);
    Require(uri == CurrentNamespaceURI(w) && prefix == CurrentNamespacePrefix(w), w,
            kCodeInvalidParameter);
    Require(TopId(w) == kVariantContent, w, kCodeMismatchedTag);
    // Undone in reverse order: with the caller's declaration gone, the end tag carries the same
    // prefix as the start tag, and that prefix is dropped last.
    PopNamespaceDeclaration(w);
    EndFXGElement(w, kVariantContent);
    PopNamespacePrefix(w);
}

}  // namespace orvl::fxg_hooks
