// The steps of the TLF writer suite's element entries, on records: which
// checks each makes, which attribute groups it writes against which
// comparison record, what it pushes on or pops from the three format stacks
// and how it moves the TLF markup mode. The suite's entries rebuild the
// records from their flat arguments (tlf_writer_flat.h) and call these
// inside the entry frame (tlf_writer_core.h); failures are thrown.
//
// Comparison: TextFlow writes against the defaults; every other element
// against the innermost entries of the format stacks, so that only what
// differs from the enclosing element is written. lineHeight,
// backgroundAlpha and backgroundColor never pass from an element to its
// children (CompTLFTextLeafAttrs assignment) and are always compared with
// the defaults.
#pragma once

#include "frame/context/context.h"
#include "frame/records/attribute_records.h"
#include "frame/records/priv_attrs.h"
#include "frame/records/tlf_records.h"
#include "tlf/tlf_context.h"

namespace orvl {

// The two sides of an img dimension: kind 0 a number or percentage, kind 1
// "auto".
struct TLFImageDimension {
    uint32_t kind = 1;
    const TaggedReal* value = nullptr;
    bool percent = false;
};

// ---- Format stacks ---------------------------------------------------------------
//
// An element's entry on each stack: for the container and character stacks
// the record it inherits from (`base`) with the element's own values of the
// inherited rows, for the paragraph stack its own record; reals without
// their texts, texts owned. When that entry is the innermost one already
// (every member the same, reals to the bit, texts by content) the innermost
// entry is pushed again, which copies nothing.
void PushTLFContainer(OrvalisTLFData& tlf, const CTLFTextFlowAttrs& base,
                      const CTLFTextFlowAttrs& record);
void PushTLFParagraph(OrvalisTLFData& tlf, const CTLFParagraphAttrs& record);
void PushTLFCharacter(OrvalisTLFData& tlf, const CompTLFTextLeafAttrs& base,
                      const CTLFTextLeafAttrs& record);
// Pops one entry off each of the three stacks (never the first).
void PopTLFFormats(OrvalisTLFData& tlf);

void WriteTLFBeginTextFlow(OrvalisTLFWriterData& w, const CFXGGroupAttributes& group,
                           CTLFTextFlowAttrs container, const CTLFParagraphAttrs& paragraph,
                           CTLFTextLeafAttrs character, OVPrivAttrs* priv);
void WriteTLFEndTextFlow(OrvalisTLFWriterData& w);
void WriteTLFBegindiv(OrvalisTLFWriterData& w, const CTLFTextFlowAttrs& container,
                      const CTLFParagraphAttrs& paragraph, const CTLFTextLeafAttrs& character,
                      OVPrivAttrs* priv);
void WriteTLFEnddiv(OrvalisTLFWriterData& w);
void WriteTLFBeginp(OrvalisTLFWriterData& w, const CTLFParagraphAttrs& paragraph,
                    const CTLFTextLeafAttrs& character, OVPrivAttrs* priv);
void WriteTLFEndp(OrvalisTLFWriterData& w);
void WriteTLFBeginspan(OrvalisTLFWriterData& w, const CTLFTextLeafAttrs& character,
                       OVPrivAttrs* priv);
void WriteTLFEndspan(OrvalisTLFWriterData& w);
void WriteTLFBegina(OrvalisTLFWriterData& w, const CTLFTextLeafAttrs& character,
                    const char* href, const char* target, OVPrivAttrs* priv);
void WriteTLFEnda(OrvalisTLFWriterData& w);
void WriteTLFBegintcy(OrvalisTLFWriterData& w, const CTLFTextLeafAttrs& character,
                      OVPrivAttrs* priv);
void WriteTLFEndtcy(OrvalisTLFWriterData& w);
void WriteTLFTextLayoutFormat(OrvalisTLFWriterData& w, const CTLFTextLeafAttrs& character,
                              OVPrivAttrs* priv);
// k: 7 linkNormalFormat, 8 linkHoverFormat, 9 linkActiveFormat.
void WriteTLFBeginLinkFormat(OrvalisTLFWriterData& w, uint32_t k, OVPrivAttrs* priv);
void WriteTLFEndLinkFormat(OrvalisTLFWriterData& w, uint32_t k);
// k: 10 br, 11 tab.
void WriteTLFEmptyElement(OrvalisTLFWriterData& w, uint32_t k, OVPrivAttrs* priv);
void WriteTLFImage(OrvalisTLFWriterData& w, const CTLFTextLeafAttrs& character,
                   const TLFImageDimension& width, const TLFImageDimension& height,
                   const char* source, OVPrivAttrs* priv);
void WriteTLFCharacters(OrvalisTLFWriterData& w, const char* text);
void WriteTLFRawText(OrvalisTLFWriterData& w, const char* text);
void WriteTLFBeginUnknownElement(OrvalisTLFWriterData& w, const char* name, OVPrivAttrs* priv);
void WriteTLFEndUnknownElement(OrvalisTLFWriterData& w, const char* name);

}  // namespace orvl
