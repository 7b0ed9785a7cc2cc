// The odd rules of the FXG writer entries that rows name as hooks: property
// elements, Library and Definition, Private, the elements whose tags the
// writer writes by hand (placed objects, namespaced and unknown elements),
// VariantContent, rich text and character content. Each reads its entry's
// arguments by their numbers in the suite list (argument 1 is the first one
// after the writer handle) and raises failures through RequireTLF.
#pragma once

#include <string_view>

#include "fxg/fxg_writer_rows.h"

namespace orvl::fxg_hooks {

// BeginPropertyElement (kind, priv) / EndPropertyElement (kind).
void BeginProperty(FXGRowCall& c);
void EndProperty(FXGRowCall& c);

void BeginLibraryChecks(FXGRowCall& c);
void LibraryOpened(FXGRowCall& c);
void LibraryClosed(FXGRowCall& c);

// BeginDefinition (name, priv): the name check before the element, the name
// attribute and the name's listing after it.
void DefinitionNameCheck(FXGRowCall& c);
void DefinitionName(FXGRowCall& c);
void EndDefinitionCheck(FXGRowCall& c);

// BeginPlaceObject (name, group, priv): the checks and the start tag.
void PlaceObjectStart(FXGRowCall& c);
void PlaceObjectEnd(FXGRowCall& c);

void BeginPrivateCheck(FXGRowCall& c);
void PrivateOpened(FXGRowCall& c);
void PrivateClosing(FXGRowCall& c);
void PrivateClosed(FXGRowCall& c);

void BeginNamespaced(FXGRowCall& c);
void EndNamespaced(FXGRowCall& c);
void BeginUnknown(FXGRowCall& c);
void EndUnknown(FXGRowCall& c);
void BeginVariant(FXGRowCall& c);
void EndVariant(FXGRowCall& c);

// BeginRichText: the text formats after the group attributes; EndRichText
// pops what they pushed.
void RichTextFormats(FXGRowCall& c);
void RichTextPops(FXGRowCall& c);

void Characters(FXGRowCall& c);
void RawText(FXGRowCall& c);

}  // namespace orvl::fxg_hooks

namespace orvl {

// A bitmap source of the embedded form: "@Embed(" then a file name between
// two single or two double quotes, then ")".
bool IsEmbeddedSourceForm(std::string_view source);

// The source attribute of a bitmap element and its checksum feed.
void WriteEmbeddedSource(OrvalisFXGWriterData& writer, const char* source);

}  // namespace orvl
