/*
 * Writes TLF elements with their attributes and text, and keeps the formats that children inherit.
 * A begin call starts the tag through the context's callback, writes the attributes while the tag
 * is still open, comparing formats with the inherited ones, and then pushes its own format; the
 * matching end call writes the end tag before it pops. The format stacks, flags and white-space
 * mode live in w.tlf, while w.tlfMarkupMode decides where text and link formats are accepted. Text
 * is escaped, wrapped in a CDATA section or, outside text content, limited to blanks. Unknown
 * elements carry their own name and bypass the callbacks.
 */
#include "tlf/tlf_writer_elements.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/records/attribute_group_fields.h"
#include "frame/vocabulary/tlf_fxg_names.h"
#include "frame/xmlwriter/attribute_writers.h"
#include "frame/context/element_stack.h"
#include "frame/vocabulary/namespaces.h"
#include "frame/context/writer_errors.h"
#include "frame/xmlwriter/xml_text.h"
#include "tlf/tlf_content_model.h"
#include "tlf/tlf_writer_core.h"
#include "tlf/tlf_writer_flat.h"
#include "tlf/tlf_context.h"

namespace orvl {
namespace {

// ---- Format stacks -------------------------------------------------------------

const CTLFTextFlowAttrs& InheritedContainer(const OrvalisTLFWriterData& w) {
    // The result refers into the stack itself, so it has to be used before the next push or pop on
    // that stack.
    const auto& stack = w.tlf.textFlowStack;
    return stack.empty() ? w.tlf.defaultTextFlow : stack.back();
}
const CompTLFParagraphAttrs& InheritedParagraph(const OrvalisTLFWriterData& w) {
    const auto& stack = w.tlf.paragraphStack;
    return stack.empty() ? w.tlf.defaultParagraph : stack.back();
}
const CompTLFTextLeafAttrs& InheritedCharacter(const OrvalisTLFWriterData& w) {
    const auto& stack = w.tlf.characterStack;
    return stack.empty() ? w.tlf.defaultCharacter : stack.back();
}

bool SameMember(const CKTReal& a, const CKTReal& b) {
    // Compares bits, not values: 0.0 and -0.0 count as different, and a NaN equals a NaN with the
    // same bits, where == would say the opposite in both cases.
    return std::bit_cast<uint64_t>(a.GetValue()) == std::bit_cast<uint64_t>(b.GetValue());
}
bool SameMember(const CTLFDoublePercentUnion& a, const CTLFDoublePercentUnion& b) {
    return a.percent == b.percent && SameMember(a.value, b.value);
}
bool SameMember(const CKTColor& a, const CKTColor& b) { return a == b; }
// An entry owns its texts, an absent one as empty.
bool SameMember(const char* a, const char* b) {
    return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0;
}
template <class V>
bool SameMember(const V& a, const V& b) {
    return a == b;
}

// Whether the members of the rows are the same in both records.
template <class Fields, class A, class B>
bool SameMembers(const Fields& fields, const A& a, const B& b, AttrRows rows) {
    bool same = true;
    // Returning from the lambda ends one visit, not the loop, so after the first difference the
    // remaining visits just return at once. Where a field has a separate kind, that must match
    // too, since equal values of different kinds are different settings.
    ForEachField(fields, [&](const auto& f) ORVL_ATTR_INLINE {
        constexpr AttrKind K = std::remove_cvref_t<decltype(f)>::kKind;
        if constexpr (kAttrHasMember<K>) {
            if (!same || !TakesRow(f, rows)) return;
            same = SameMember(a.*f.member, b.*f.member);
            if constexpr (kAttrHasKind<K>) same = same && a.*f.kindMember == b.*f.kindMember;
        }
    });
    return same;
}

// Whether `base` with the inherited rows of `record` is the stack's
// innermost entry.
template <class Fields, class T, class Base, class R>
bool RepeatsTop(const Fields& fields, const FormatStack<T>& stack, const Base& base,
                const R& record) {
    // The base stands for the rows that are not inherited and the record for the others, so both
    // have to match the top. When the base is the top entry itself, its rows match by definition
    // and that comparison is skipped. PushTLFParagraph passes its record as both, so both groups
    // of rows are compared with the top.
    if (stack.empty()) return false;
    const T& top = stack.back();
    if (static_cast<const void*>(&base) != static_cast<const void*>(&top) &&
        !SameMembers(fields, base, top, AttrRows::NotInherited))
        return false;
    return SameMembers(fields, record, top, AttrRows::Inherited);
}

// Pops never remove the entry each stack starts with.
template <class Stack>
void PopFormat(Stack& stack) {
    if (stack.size() > 1) stack.pop_back();
}

void UpdateWhiteSpaceMode(OrvalisTLFWriterData& w) {
    // Reads whatever entry is on top now, so an end call must pop first. Without an entry the mode
    // is 0, which gives div, p and the like no line breaks.
    const auto* top = w.tlf.TopTextLeafAttrs();
    w.tlf.whiteSpaceMode = top != nullptr ? top->whiteSpaceCollapse : 0;
}

// ---- Attributes --------------------------------------------------------------

void WriteCharacterFormat(OrvalisTLFWriterData& w, const CTLFTextLeafAttrs& record,
                          const CTLFTextLeafAttrs& comparison) {
    WriteTLFCharacterAttributes(w, record, comparison);
    // From here on the mode is the element's own. Its start tag was already laid out under the
    // parent's mode; its children and its end tag use this one. With BeginTLFElement, a div of
    // mode 0 in a TextFlow of mode 2 can get a line break before its start tag, but its p children
    // and its end tag get none.
    w.tlf.whiteSpaceMode = record.whiteSpaceCollapse;
}

void WritePrivateAttributes(OrvalisTLFWriterData& w, OVPrivAttrs* priv,
                            const NamespaceScope* initial = nullptr) {
    WriteNamespaceAttributes(w, priv, initial, false);
}

void SetFlag(OrvalisTLFWriterData& w, TLFStateFlag flag, bool value) {
    w.tlf.stateFlags[flag] = value ? 1 : 0;
}
bool Flag(const OrvalisTLFWriterData& w, TLFStateFlag flag) { return w.tlf.stateFlags[flag] != 0; }

void RequireDKMNamespace(OrvalisTLFWriterData& w) {
    RequireTLF(CurrentNamespaceURI(w) == kDKMNamespaceURI, w, kCodeWrongChild);
}

void WriteImageDimension(OrvalisTLFWriterData& w, const char* name,
                         const TLFImageDimension& dimension) {
    if (dimension.kind == 0) {
        const CTLFDoublePercentUnion value(RealFromArgument(dimension.value), dimension.percent);
        WriteNumberOrPercentAttribute(w, name, value, nullptr);
        return;
    }
    // "auto" is the default: written only with the defaults-written switch.
    const char* word = TLFNumberAutoValue(static_cast<int32_t>(dimension.kind));
    WriteKeywordAttribute(w, name, word, dimension.kind, TLFNumberAutoValue(1));
}

bool IsBlankText(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// prefix:local or local, each an XML name without a colon.
bool IsQualifiedName(std::string_view name) {
    const auto colon = name.find(':');
    // The split is at the first colon, so a:b:c gives a and b:c, and the second part fails because
    // it still holds a colon.
    if (colon == std::string_view::npos) return IsNCName(name);
    return IsNCName(name.substr(0, colon)) && IsNCName(name.substr(colon + 1));
}

// Whether a scope binds the prefix to a namespace ("xml" always is).
bool IsPrefixBound(const OrvalisUserData& context, std::string_view prefix) {
    if (prefix == "xml") return true;
    // Goes from the innermost scope outwards and stops at the first one that names the prefix. An
    // empty URI there means unbound, even when an outer scope binds the same prefix.
    for (auto scope = context.namespaceScopes.rbegin(); scope != context.namespaceScopes.rend();
         ++scope) {
        const auto found = scope->find(prefix);
        if (found != scope->end()) return !found->second.empty();
    }
    return false;
}

void TakePendingText(OrvalisWriterUserData& w, std::string& out) {
    out += w.pendingText;
    w.pendingText.clear();
}

}  // namespace

void PushTLFContainer(OrvalisTLFData& tlf, const CTLFTextFlowAttrs& base,
                      const CTLFTextFlowAttrs& record) {
    auto& stack = tlf.textFlowStack;
    // Exactly one push happens on either path, so one pop undoes it.
    if (RepeatsTop(kTLFContainerFields, stack, base, record)) return stack.PushRepeat();
    CTLFTextFlowAttrs& entry = stack.PushCopy(base);
    // Rows that are not inherited keep the base's values, so the element's own settings for them
    // stay out of what its children are compared with.
    CopyAttrMembers(kTLFContainerFields, entry, record, AttrRows::Inherited);
    DropRealTexts(entry);
}

// Unlike the container and character formats, a paragraph format is taken from the record alone,
// with no base under it.
void PushTLFParagraph(OrvalisTLFData& tlf, const CTLFParagraphAttrs& record) {
    auto& stack = tlf.paragraphStack;
    if (RepeatsTop(kTLFParagraphFields, stack, record, record)) return stack.PushRepeat();
    DropRealTexts(stack.PushCopy(record));
}

void PushTLFCharacter(OrvalisTLFData& tlf, const CompTLFTextLeafAttrs& base,
                      const CTLFTextLeafAttrs& record) {
    auto& stack = tlf.characterStack;
    if (RepeatsTop(kTLFCharacterFields, stack, base, record)) return stack.PushRepeat();
    // The inherited rows over the base's: the others (lineHeight and the
    // background) never pass from an element to its children.
    CompTLFTextLeafAttrs& entry = stack.PushCopy(base);
    entry = record;
    DropRealTexts(entry);
}

// Undoes the three pushes of a TextFlow or div. A p has pushed two formats and a span, a or tcy
// one, so their ends pop the stacks themselves.
void PopTLFFormats(OrvalisTLFData& tlf) {
    PopFormat(tlf.characterStack);
    PopFormat(tlf.paragraphStack);
    PopFormat(tlf.textFlowStack);
}

// ---- Containers -------------------------------------------------------------------

void WriteTLFBeginTextFlow(OrvalisTLFWriterData& w, const CFXGGroupAttributes& group,
                           CTLFTextFlowAttrs container, const CTLFParagraphAttrs& paragraph,
                           CTLFTextLeafAttrs character, OVPrivAttrs* priv) {
    const OrvalisTLFData& tlf = w.tlf;
    // A TextFlow inherits nothing: an "inherit" keyword leaves the member at
    // its default.
    ResetInheritKeywords(kTLFContainerFields, container, tlf.defaultTextFlow);
    ResetInheritKeywords(kTLFCharacterFields, character, tlf.defaultCharacter);
    RequireDKMNamespace(w);
    StartTLFElementAt(w, kTLFIndexTextFlow);
    WriteGroupAttributes(w, group, false);
    WriteTLFContainerAttributes(w, container, tlf.defaultTextFlow);
    WriteTLFParagraphAttributes(w, paragraph, tlf.defaultParagraph);
    WriteCharacterFormat(w, character, tlf.defaultCharacter);
    // The empty prefix declares the default namespace, which puts unprefixed element names from
    // here down under kTLFNamespaceURI.
    const NamespaceScope declarations{{"", kTLFNamespaceURI}};
    WritePrivateAttributes(w, priv, &declarations);
    w.tlfMarkupMode = kInsideTLFMarkup;
    // Passing the defaults instead of the top entry makes RepeatsTop compare the rows that are not
    // inherited as well.
    PushTLFContainer(w.tlf, w.tlf.defaultTextFlow, container);
    PushTLFParagraph(w.tlf, paragraph);
    PushTLFCharacter(w.tlf, w.tlf.defaultCharacter, character);
}

void WriteTLFEndTextFlow(OrvalisTLFWriterData& w) {
    RequireDKMNamespace(w);
    EndTLFElementAt(w, kTLFIndexTextFlow);
    PopTLFFormats(w.tlf);
    w.tlfMarkupMode = kOutsideTLFMarkup;
}

void WriteTLFBegindiv(OrvalisTLFWriterData& w, const CTLFTextFlowAttrs& container,
                      const CTLFParagraphAttrs& paragraph, const CTLFTextLeafAttrs& character,
                      OVPrivAttrs* priv) {
    // When the callback refuses the element it throws here, before any format is pushed, so the
    // stacks still match the open elements.
    StartTLFElementAt(w, kTLFIndexDiv);
    // These refer to the tops of three separate stacks. Each push below changes one stack only,
    // and the reference into that stack is not read again afterwards.
    const CTLFTextFlowAttrs& inheritedContainer = InheritedContainer(w);
    const CompTLFParagraphAttrs& inheritedParagraph = InheritedParagraph(w);
    const CompTLFTextLeafAttrs& inheritedCharacter = InheritedCharacter(w);
    WriteTLFContainerAttributes(w, container, inheritedContainer);
    WriteTLFParagraphAttributes(w, paragraph, inheritedParagraph);
    WriteCharacterFormat(w, character, inheritedCharacter);
    WritePrivateAttributes(w, priv);
    PushTLFContainer(w.tlf, inheritedContainer, container);
    PushTLFParagraph(w.tlf, paragraph);
    PushTLFCharacter(w.tlf, inheritedCharacter, character);
}

void WriteTLFEnddiv(OrvalisTLFWriterData& w) {
    // The end tag is laid out with the div's own white-space mode, so the formats are popped after
    // it, and the mode is taken from the new top last.
    EndTLFElementAt(w, kTLFIndexDiv);
    PopTLFFormats(w.tlf);
    UpdateWhiteSpaceMode(w);
}

void WriteTLFBeginp(OrvalisTLFWriterData& w, const CTLFParagraphAttrs& paragraph,
                    const CTLFTextLeafAttrs& character, OVPrivAttrs* priv) {
    StartTLFElementAt(w, kTLFIndexParagraph);
    const CompTLFParagraphAttrs& inheritedParagraph = InheritedParagraph(w);
    const CompTLFTextLeafAttrs& inheritedCharacter = InheritedCharacter(w);
    WriteTLFParagraphAttributes(w, paragraph, inheritedParagraph);
    WriteCharacterFormat(w, character, inheritedCharacter);
    WritePrivateAttributes(w, priv);
    SetFlag(w, kTLFParagraphOpen, true);
    SetFlag(w, kTLFParagraphImplicit, false);
    PushTLFParagraph(w.tlf, paragraph);
    PushTLFCharacter(w.tlf, inheritedCharacter, character);
}

void WriteTLFEndp(OrvalisTLFWriterData& w) {
    EndTLFElementAt(w, kTLFIndexParagraph);
    // A p pushed no container format; popping that stack here would drop the format of the
    // enclosing div or TextFlow.
    PopFormat(w.tlf.characterStack);
    PopFormat(w.tlf.paragraphStack);
    SetFlag(w, kTLFParagraphOpen, false);
    UpdateWhiteSpaceMode(w);
}

// ---- Character runs -----------------------------------------------------------------

void WriteTLFBeginspan(OrvalisTLFWriterData& w, const CTLFTextLeafAttrs& character,
                       OVPrivAttrs* priv) {
    StartTLFElementAt(w, kTLFIndexSpan);
    const CompTLFTextLeafAttrs& inherited = InheritedCharacter(w);
    WriteCharacterFormat(w, character, inherited);
    WritePrivateAttributes(w, priv);
    SetFlag(w, kTLFSpanOpen, true);
    SetFlag(w, kTLFSpanImplicit, false);
    PushTLFCharacter(w.tlf, inherited, character);
}

// Ends a span, a or tcy: its character format leaves the stack and its open
// flag is cleared.
static void EndCharacterRun(OrvalisTLFWriterData& w, uint32_t index, TLFStateFlag open) {
    // If the callback refuses the end tag it throws, and the format and flag of the element that
    // is still open stay in place.
    EndTLFElementAt(w, index);
    PopFormat(w.tlf.characterStack);
    SetFlag(w, open, false);
    UpdateWhiteSpaceMode(w);
}

void WriteTLFEndspan(OrvalisTLFWriterData& w) { EndCharacterRun(w, kTLFIndexSpan, kTLFSpanOpen); }

void WriteTLFBegina(OrvalisTLFWriterData& w, const CTLFTextLeafAttrs& character,
                    const char* href, const char* target, OVPrivAttrs* priv) {
    // Links do not nest, not even with a span between them: the flag stays set until WriteTLFEnda.
    // Testing it before the tag means a refused link writes nothing.
    RequireTLF(!Flag(w, kTLFInLink), w, kCodeWrongChild);
    StartTLFElementAt(w, kTLFIndexLink);
    const CompTLFTextLeafAttrs& inherited = InheritedCharacter(w);
    WriteCharacterFormat(w, character, inherited);
    WriteEscapedStringAttribute(w, TLFLinkAttrName(0), href, nullptr);
    WriteEscapedStringAttribute(w, TLFLinkAttrName(1), target, nullptr);
    WritePrivateAttributes(w, priv);
    SetFlag(w, kTLFInLink, true);
    PushTLFCharacter(w.tlf, inherited, character);
}

void WriteTLFEnda(OrvalisTLFWriterData& w) { EndCharacterRun(w, kTLFIndexLink, kTLFInLink); }

void WriteTLFBegintcy(OrvalisTLFWriterData& w, const CTLFTextLeafAttrs& character,
                      OVPrivAttrs* priv) {
    RequireTLF(!Flag(w, kTLFInTcy), w, kCodeWrongChild);
    StartTLFElementAt(w, kTLFIndexTcy);
    const CompTLFTextLeafAttrs& inherited = InheritedCharacter(w);
    WriteCharacterFormat(w, character, inherited);
    WritePrivateAttributes(w, priv);
    SetFlag(w, kTLFInTcy, true);
    PushTLFCharacter(w.tlf, inherited, character);
}

void WriteTLFEndtcy(OrvalisTLFWriterData& w) { EndCharacterRun(w, kTLFIndexTcy, kTLFInTcy); }

// ---- Formats and whole elements ---------------------------------------------------------

void WriteTLFTextLayoutFormat(OrvalisTLFWriterData& w, const CTLFTextLeafAttrs& character,
                              OVPrivAttrs* priv) {
    StartTLFElementAt(w, kTLFIndexTextLayoutFormat);
    // Nothing is pushed: the element ends within this call, so no child can inherit the format.
    WriteCharacterFormat(w, character, InheritedCharacter(w));
    WritePrivateAttributes(w, priv);
    EndTLFElementAt(w, kTLFIndexTextLayoutFormat);
}

void WriteTLFBeginLinkFormat(OrvalisTLFWriterData& w, uint32_t k, OVPrivAttrs* priv) {
    // A link format inside another is refused, because the outer one has moved the mode to
    // kInsideLinkFormat. In that mode WriteTLFCharacters takes only blanks and WriteTLFRawText
    // refuses everything.
    RequireTLF(w.tlfMarkupMode == kInsideTLFMarkup, w, kCodeWrongChild);
    StartTLFElementAt(w, k);
    WritePrivateAttributes(w, priv);
    w.tlfMarkupMode = kInsideLinkFormat;
}

void WriteTLFEndLinkFormat(OrvalisTLFWriterData& w, uint32_t k) {
    EndTLFElementAt(w, k);
    w.tlfMarkupMode = kInsideTLFMarkup;
}

void WriteTLFEmptyElement(OrvalisTLFWriterData& w, uint32_t k, OVPrivAttrs* priv) {
    StartTLFElementAt(w, k);
    WritePrivateAttributes(w, priv);
    // Nothing but attributes has followed the start tag, so EndTLFElement, where it is the
    // callback, finds the tag still open and closes it as "/>".
    EndTLFElementAt(w, k);
}

void WriteTLFImage(OrvalisTLFWriterData& w, const CTLFTextLeafAttrs& character,
                   const TLFImageDimension& width, const TLFImageDimension& height,
                   const char* source, OVPrivAttrs* priv) {
    StartTLFElementAt(w, kTLFIndexImage);
    WriteCharacterFormat(w, character, InheritedCharacter(w));
    WriteImageDimension(w, TLFImgAttrName(0), width);
    WriteImageDimension(w, TLFImgAttrName(1), height);
    WriteEscapedStringAttribute(w, TLFImgAttrName(2), source, nullptr);
    WritePrivateAttributes(w, priv);
    EndTLFElementAt(w, kTLFIndexImage);
}

// ---- Text -------------------------------------------------------------------------

void WriteTLFCharacters(OrvalisTLFWriterData& w, const char* text) {
    // Empty text is an error here, whereas WriteTLFRawText accepts both null and empty text.
    RequireTLF(text != nullptr && *text != '\0', w, kCodeInvalidParameter);
    if (w.tlfMarkupMode == kInsideTLFMarkup) {
        WriteEscapedText(w, text);
        return;
    }
    // Outside text content only blanks may stand between elements.
    RequireTLF(IsBlankText(text), w, kCodeInvalidParameter);
    if (w.preserveSpace != 0) {
        w.pendingText += text;
        return;
    }
    // Without preserve-space there is no pending text to hold the blanks, so they are written
    // directly, and only while rootBegun is still 0.
    RequireTLF(w.rootBegun == 0, w, kCodeInvalidParameter);
    WriteCString(w, text);
}

void WriteTLFRawText(OrvalisTLFWriterData& w, const char* text) {
    RequireTLF(w.tlfMarkupMode == kInsideTLFMarkup, w, kCodeWrongChild);
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    // Raw text may hold markup characters (a copy delivers CDATA content
    // this way): it goes into a CDATA section, so the output stays
    // well-formed.
    std::string section;
    // The section is built before the buffer is touched, so a failure raised here leaves the
    // output as it was.
    if (length != 0) ThrowEscapeFailure(w, BuildCDataSection(section, text, length));
    std::string& out = w.OutputBuffer();
    bool wrote = false;
    // Empty raw text still finishes an open start tag. The state then becomes
    // kStateNothingPending, so a p holding only that gets a separate end tag instead of closing as
    // "/>".
    if (w.writerState == kStateStartTagOpen) {
        out += '>';
        if (w.preserveSpace != 0) TakePendingText(w, out);
        wrote = true;
    }
    if (length != 0) {
        out += section;
        if (w.checksumStream.IsHashing()) w.checksumStream.WriteBytes(text, length);
        wrote = true;
    }
    w.MaybeFlushOutput();
    // When nothing was written the state stays: empty text after an end tag does not stop the next
    // tag from getting its line break.
    if (wrote) w.writerState = kStateNothingPending;
}

// ---- Unknown elements ----------------------------------------------------------------

void WriteTLFBeginUnknownElement(OrvalisTLFWriterData& w, const char* name, OVPrivAttrs* priv) {
    RequireTLF(w.rootBegun != 0, w, kCodeGraphicTagMissing);
    RequireTLF(name != nullptr, w, kCodeInvalidNamespace);
    // The name is written as it is: it must be an XML name (a prefix, a colon
    // and a local name, or a local name), so that no markup gets in with it.
    const std::string_view qualified(name);
    RequireTLF(IsQualifiedName(qualified), w, kCodeInvalidElement);

    if (w.checksumStream.IsHashing()) w.checksumStream.WriteString(name);
    // Counted before WriteNamespaceAttributes adds the element's declarations. With 2 scopes
    // before and 3 after, the element's record gets 2, the number to go back to when it ends.
    const auto scopesBefore = static_cast<uint32_t>(w.namespaceScopes.size());
    // This has to come before the tag is put together: the prefix test below needs the element's
    // own declarations, and the attribute text waits in pendingAttributes until the name is
    // written.
    WriteNamespaceAttributes(w, priv, nullptr, true);
    // A prefix must be declared, here or by an enclosing element.
    const auto colon = qualified.find(':');
    if (colon != std::string_view::npos && !IsPrefixBound(w, qualified.substr(0, colon))) {
        // Both undo steps must come before RequireTLF, which throws: the scope and the attribute
        // text belong to an element that is never pushed.
        PopNamespaceScope(w);
        w.pendingAttributes.clear();
        RequireTLF(false, w, kCodeInvalidNamespace);
    }

    // Inside a paragraph the tag follows what came before it directly.
    const bool layout = TakesTLFLayout(w);
    std::string tag;
    // The white-space mode plays no part for an unknown element, unlike for div or p;
    // TakesTLFLayout alone decides whether its tags are laid out.
    if (w.writerState == kStateStartTagOpen) {
        tag += StartTagEnd(w, layout);
        if (w.preserveSpace != 0) TakePendingText(w, tag);
        if (layout) ++w.depth;
    } else if (w.preserveSpace != 0) {
        TakePendingText(w, tag);
    } else if (layout) {
        tag += w.lineBreak;
    }
    if (layout) AppendIndentation(w, tag);
    tag += '<';
    tag += qualified;
    tag += w.pendingAttributes;
    w.pendingAttributes.clear();
    w.Write(tag);

    w.writerState = kStateStartTagOpen;
    // The template is shared by all elements, so what the last one left in it is cleared before
    // the new id and name go in; the stack receives a copy.
    ResetElementRecord(w.recordTemplate);
    w.recordTemplate.id = kTLFWriterUnknownElementId;
    w.recordTemplate.name = qualified;
    PushOpenElement(w, ElementRecord(w.recordTemplate));
    // The scope of the declarations written above is the element's own.
    TopOpenElement(w)->scopesBefore = scopesBefore;
    ++w.elementCounter;
}

void WriteTLFEndUnknownElement(OrvalisTLFWriterData& w, const char* name) {
    RequireTLF(name != nullptr, w, kCodeInvalidNamespace);
    const ElementRecord* top = TopOpenElement(w);
    // The name is compared as it was given at the start, prefix included, so an element begun as
    // a:b cannot be ended as b. The id test keeps this call from ending a TLF element.
    RequireTLF(
        top != nullptr && top->id == kTLFWriterUnknownElementId && top->name == name, w,
        kCodeMismatchedTag);
    std::string tag;
    if (w.writerState == kStateStartTagOpen) {
        if (w.preserveSpace != 0) TakePendingText(w, tag);
        tag += "/>";
    } else {
        // After text the end tag follows directly; a break and indentation are added only when a
        // child's end tag came last.
        if (w.writerState == kStateAfterEndTag && TakesTLFLayout(w)) {
            w.DecrementDepth();
            if (w.preserveSpace != 0) TakePendingText(w, tag);
            else tag += w.lineBreak;
            AppendIndentation(w, tag);
        }
        tag += "</";
        tag += name;
        tag += '>';
    }
    w.Write(tag);
    PopElementNamespaceScopes(w);
    PopOpenElement(w);
    w.writerState = kStateAfterEndTag;
}

}  // namespace orvl
