// Bitmap sources, rich text and character content of the FXG writer.
#include <string>
#include <string_view>

#include "frame/context/element_stack.h"
#include "frame/context/writer_errors.h"
#include "frame/records/attribute_group.h"
#include "frame/records/attribute_group_fields.h"
#include "frame/xmlwriter/attribute_writers.h"
#include "frame/xmlwriter/xml_text.h"
#include "fxg/fxg_reader.h"
#include "fxg/fxg_writer_core.h"
#include "fxg/fxg_writer_hooks.h"
#include "tlf/tlf_writer_core.h"
#include "tlf/tlf_writer_elements.h"
#include "tlf/tlf_writer_flat.h"

namespace orvl {

using namespace fxg;
using Writer = OrvalisFXGWriterData;

// Accepts @Embed('...') or @Embed("..."), with nothing before or after it. The path between the
// quotes is not checked, so an empty one passes.
bool IsEmbeddedSourceForm(std::string_view source) {
    // The opening quote and the closing one are two characters.
    if (source.size() < 10 || source.substr(0, 7) != "@Embed(") return false;
    const char quote = source[7];
    if (quote != '\'' && quote != '"') return false;
    return source[source.size() - 2] == quote && source.back() == ')';
}

// The attribute keeps the source as given, while the checksum takes the attribute name and then
// the form ParseEmbedSource produces, so the hashed text can differ from the written text.
void WriteEmbeddedSource(Writer& w, const char* source) {
    AppendEscapedAttribute(w, "source", source, nullptr);
    if (w.checksumStream.IsHashing()) {
        const std::string_view text(source);
        std::string normalised;
        ParseEmbedSource(text.data(), text.size(), normalised);
        w.checksumStream.WriteString("source");
        w.checksumStream.WriteString(normalised.c_str());
    }
}

namespace fxg_hooks {
namespace {

void Require(bool condition, Writer& w, int32_t code) { RequireTLF(condition, w, code); }

// Only the innermost open element counts; with no element open the answer is false.
bool InsideNamespacedElement(const Writer& w) {
    const ElementRecord* top = TopOpenElement(w);
    return top != nullptr && top->id == kPrivElement;
}

bool InRichText(const Writer& w) { return w.tlfMarkupMode == kInsideTLFMarkup; }

// An empty string is blank too, and only these four ASCII characters count as white space.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Where the text formats of BeginRichText start.
constexpr uint8_t kContainerArg = 1 + kTLFGroupWords;
constexpr uint8_t kParagraphArg = kContainerArg + kTLFContainerWords;
constexpr uint8_t kCharacterArg = kParagraphArg + kTLFParagraphWords;

}  // namespace

// The formats are built as a TextFlow's are and written against the
// defaults; the stacks then hold what the rich text elements inside inherit.
void RichTextFormats(FXGRowCall& c) {
    Writer& w = c.writer;
    OrvalisTLFData& tlf = w.tlf;
    CTLFTextFlowAttrs container =
        ContainerFromArgs(ArgsFromWords<TLFContainerArgs>(c.args, kContainerArg));
    const CTLFParagraphAttrs paragraph =
        ParagraphFromArgs(ArgsFromWords<TLFParagraphArgs>(c.args, kParagraphArg));
    CTLFTextLeafAttrs character =
        CharacterFromArgs(ArgsFromWords<TLFCharacterArgs>(c.args, kCharacterArg));
    // Runs before the writing and the pushing, so that attributes and stacks see the same
    // container and character values. The paragraph format is used as built.
    ResetInheritKeywords(kTLFContainerFields, container, tlf.defaultTextFlow);
    ResetInheritKeywords(kTLFCharacterFields, character, tlf.defaultCharacter);
    WriteTLFContainerAttributes(w, container, tlf.defaultTextFlow);
    WriteTLFParagraphAttributes(w, paragraph, tlf.defaultParagraph);
    WriteTLFCharacterAttributes(w, character, tlf.defaultCharacter);
    tlf.whiteSpaceMode = character.whiteSpaceCollapse;

    PushTLFContainer(tlf, tlf.defaultTextFlow, container);
    PushTLFParagraph(tlf, paragraph);
    PushTLFCharacter(tlf, tlf.defaultCharacter, character);
}

// Counterpart of the three pushes in RichTextFormats.
void RichTextPops(FXGRowCall& c) { PopTLFFormats(c.writer.tlf); }

// Null or empty text is rejected. Rich text and namespaced elements take any other text, escaped;
// elsewhere only blanks are accepted.
void Characters(FXGRowCall& c) {
    Writer& w = c.writer;
    const char* text = c.Arg<const char*>(1);
    Require(text != nullptr && *text != '\0', w, kCodeInvalidParameter);
    if (InRichText(w) || InsideNamespacedElement(w)) {
        WriteEscapedText(w, text);
        return;
    }
    Require(IsBlank(text), w, kCodeInvalidParameter);
    if (w.preserveSpace != 0) {
        // Held back rather than written, since a start tag may still be open; RawText puts it out
        // after the closing '>'.
        w.pendingText += text;
        return;
    }
    // Without preserve-space blanks stand only outside the root.
    Require(w.graphicOpen == 0, w, kCodeInvalidParameter);
    w.Write(text);
}

void RawText(FXGRowCall& c) {
    Writer& w = c.writer;
    const char* text = c.Arg<const char*>(1);
    const bool richText = InRichText(w);
    Require(richText || InsideNamespacedElement(w), w, kCodeWrongChild);
    // The start tag must be closed before any content, and the held blanks come before the new
    // text to keep document order. This happens even when the text is null or empty.
    if (w.writerState == kStateStartTagOpen) {
        std::string& out = w.OutputBuffer();
        out += '>';
        if (w.preserveSpace != 0) {
            out += w.pendingText;
            w.pendingText.clear();
        }
    }
    if (text != nullptr && *text != '\0') {
        const std::string_view view(text);
        // The checksum covers the bare text, without the CDATA wrapping.
        if (w.checksumStream.IsHashing()) w.checksumStream.WriteBytes(view.data(), view.size());
        WriteCDataSection(w, view.data(), view.size());
    }
    // Set even if no text was written; rich text takes precedence when both conditions hold.
    w.writerState = richText ? kStateAfterEndTag : kStateAfterNamespacedText;
}

}  // namespace fxg_hooks
}  // namespace orvl
