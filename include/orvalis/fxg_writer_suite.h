/* Suite 3, the FXG writer suite, and the FXG event-table layout.
 *
 * A host writes an FXG graphics document (Graphic, Library and Definitions,
 * groups, shapes, path data, fills, strokes, gradients, filters, bitmaps,
 * rich text, Private and foreign elements) by calling one entry per element
 * begin, end or whole element, in document order, on an FXG writer handle.
 * Every entry returns null for success or the writer's error record.
 *
 * The table is also the layout of the FXG event table through which the
 * FXG reader (core suite entry 3) delivers what it reads: the reader calls
 * entry k of the host's table with the host's handle in place of the writer
 * handle, so that a writer's own table can be passed to the reader to copy
 * a document. The reader accepts only a table whose count word is exactly
 * ORVALIS_FXG_WRITER_SUITE_WORDS. Entry 1 carries the reader's diagnostics
 * (a non-null answer asks the reader to stop) and entry 2 its parser; the
 * writer ignores both and returns null.
 *
 * Arguments: reals as TaggedReal addresses (BeginGraphic's version is the
 * address of a TaggedReal too, read as its leading double); colours as three
 * channels red, green, blue (the low 8 bits count); enumerations as 32-bit
 * indexes of their words; flags as 32-bit words of which exactly 1 is true;
 * texts as UTF-8 pointers, null for absent; the private attributes last. The
 * display attributes of an element are the twelve group attributes of the
 * TLF suite's TextFlow; BeginRichText takes the 80 arguments of TLF
 * BeginTextFlow, then width, height and the private attributes.
 *
 * Property kinds (BeginPropertyElement, EndPropertyElement): 1 colorTransform,
 * 2 fill, 3 filters, 4 mask, 5 matrix, 7 stroke, 8 transform, 9 content,
 * 10 states, 11 linkNormalFormat, 12 linkHoverFormat, 13 linkActiveFormat.
 *
 * BeginVariantContent may answer ORVALIS_FXG_DECLINED (all bits set, not a
 * record): the reader then declares no namespace for the element and sends
 * no EndVariantContent for it. */
#ifndef ORVALIS_FXG_WRITER_SUITE_H
#define ORVALIS_FXG_WRITER_SUITE_H

#include "orvalis/orvalis.h"
#include "orvalis/tlf_writer_suite.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ORVALIS_FXG_WRITER_SUITE_WORDS 72

/* The answer of BeginVariantContent that declines the element. */
#define ORVALIS_FXG_DECLINED ((TRSError*)~(uintptr_t)0)

/* The display attributes: rotation, scaleX, scaleY, x, y, blendMode, alpha,
 * id, maskType, visible, luminosityInvert, luminosityClip. */
#define ORVALIS_FXG_GROUP_PARAMS ORVALIS_TLF_GROUP_PARAMS

/* Stroke attributes. */
#define ORVALIS_FXG_STROKE_PARAMS                                                         \
    const TaggedReal *weight, uint32_t scaleMode, uint32_t caps, uint32_t pixelHinting,   \
        uint32_t joints, const TaggedReal *miterLimit

/* Filter attributes shared by the filters. */
#define ORVALIS_FXG_FILTER_PARAMS                                                         \
    const TaggedReal *blurX, const TaggedReal *blurY, uint32_t quality, uint32_t knockout, \
        const TaggedReal *strength

#define ORVALIS_SUITE_LIST "orvalis/fxg_writer_suite.def"
#define ORVALIS_SUITE_PREFIX OrvFXG_
#define ORVALIS_SUITE_STRUCT OrvalisFXGWriterSuite
#include "orvalis/suite_layout.h"

#ifdef __cplusplus
}
#endif

#endif
