/* Suite 10, the TLF writer suite, and the TLF event-table layout.
 *
 * A host writes TLF text-layout markup (TextFlow, div, p, span, a, tcy, the
 * link formats, br, tab, img, text and unknown elements) by calling one
 * entry per element begin, end or whole element, in document order, on a
 * writer handle: a TLF writer of its own, or a DKM or FXG writer, inside
 * which the same entries write the TLF markup of text objects. Entries 3 to
 * 28 return null for success or the writer's error record. A failure of
 * severity 2 or 3 stays in the record: every later call returns the record
 * at once, without writing. A warning (severity 1) is returned by the call
 * that recorded it and cleared by the next call. A failure that ends a call
 * (a refused element, a failing output stream, a value without a keyword)
 * also closes the writer's output stream and leaves its code in the
 * record's caughtCode field; the writer then refuses every later call. An
 * invalid argument (such as a null real) is code 9, severity 3.
 *
 * The table is also the layout of the TLF event table through which the TLF
 * reader (and the DKM and FXG readers for embedded markup) deliver TLF
 * events: the reader calls entry k of the host's table with the host's
 * handle in place of the writer handle, so a writer's own table can be
 * passed as an event table to copy markup. Entries 1 and 2 carry the
 * reader's diagnostics and its parser; the writer ignores both and returns
 * null. A non-null answer of entry 1 asks the reader to stop.
 *
 * Format groups travel flattened, member by member, as the macros below
 * list them: reals as TaggedReal addresses, colours as three channels (red,
 * green, blue; the low 8 bits count), kinds and keyword indexes as 32-bit
 * words, flags as 32-bit words of which exactly 1 is true, texts as UTF-8
 * pointers (null for absent). A number-or-percent value is its TaggedReal
 * address followed by its percent flag, except baselineShift, whose kind
 * word carries the flag: ORVALIS_TLF_BASELINE_SHIFT_PERCENT is a number with
 * the percent flag set. */
#ifndef ORVALIS_TLF_WRITER_SUITE_H
#define ORVALIS_TLF_WRITER_SUITE_H

#include "orvalis/orvalis.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ORVALIS_TLF_WRITER_SUITE_WORDS 29

/* The baselineShift kind word of a number with the percent flag set. */
#define ORVALIS_TLF_BASELINE_SHIFT_PERCENT 0x3FFFFFFFu

/* G: the display attributes of a TextFlow (the first twelve FXG group
 * attributes). */
#define ORVALIS_TLF_GROUP_PARAMS                                                          \
    const TaggedReal *rotation, const TaggedReal *scaleX, const TaggedReal *scaleY,       \
        const TaggedReal *x, const TaggedReal *y, uint32_t blendMode,                     \
        const TaggedReal *alpha, const char *id, uint32_t maskType, uint32_t visible,     \
        uint32_t luminosityInvert, uint32_t luminosityClip

/* F: container attributes (TextFlow, div). */
#define ORVALIS_TLF_CONTAINER_PARAMS                                                      \
    uint32_t blockProgression, uint32_t paddingLeftKind, const TaggedReal *paddingLeft,   \
        uint32_t paddingRightKind, const TaggedReal *paddingRight,                        \
        uint32_t paddingTopKind, const TaggedReal *paddingTop,                            \
        uint32_t paddingBottomKind, const TaggedReal *paddingBottom, uint32_t lineBreak,  \
        uint32_t columnGapKind, const TaggedReal *columnGap, uint32_t columnCountKind,    \
        uint32_t columnCount, uint32_t columnWidthKind, const TaggedReal *columnWidth,    \
        uint32_t firstBaselineOffsetKind, const TaggedReal *firstBaselineOffset,          \
        uint32_t verticalAlign

/* P: paragraph attributes (TextFlow, div, p). */
#define ORVALIS_TLF_PARAGRAPH_PARAMS                                                      \
    uint32_t textAlign, uint32_t textAlignLast, const TaggedReal *textIndent,             \
        const TaggedReal *paragraphStartIndent, const TaggedReal *paragraphEndIndent,     \
        const TaggedReal *paragraphSpaceBefore, const TaggedReal *paragraphSpaceAfter,    \
        uint32_t direction, uint32_t justificationRule, uint32_t justificationStyle,      \
        uint32_t textJustify, uint32_t leadingModel, const char *tabStops

/* L: character attributes, after one reserved word (pass null). lineHeight
 * is a number or a percentage. */
#define ORVALIS_TLF_CHARACTER_PARAMS                                                      \
    const void *reserved, const char *fontFamily, const TaggedReal *fontSize,             \
        uint32_t fontStyle, uint32_t fontWeight, uint32_t kerning,                        \
        const TaggedReal *lineHeight, uint32_t lineHeightIsPercent,                       \
        uint32_t textDecoration, uint32_t lineThrough, uint16_t colorRed,                 \
        uint16_t colorGreen, uint16_t colorBlue, const TaggedReal *textAlpha,             \
        uint32_t whiteSpaceCollapse, uint32_t backgroundAlphaKind,                        \
        const TaggedReal *backgroundAlpha, uint32_t backgroundColorKind,                  \
        uint16_t backgroundColorRed, uint16_t backgroundColorGreen,                       \
        uint16_t backgroundColorBlue, uint32_t baselineShiftKind,                         \
        const TaggedReal *baselineShift, uint32_t breakOpportunity, uint32_t digitCase,   \
        uint32_t digitWidth, uint32_t dominantBaseline, uint32_t alignmentBaseline,       \
        uint32_t ligatureLevel, const char *locale, uint32_t typographicCase,             \
        const TaggedReal *trackingLeft, uint32_t trackingLeftIsPercent,                   \
        const TaggedReal *trackingRight, uint32_t trackingRightIsPercent,                 \
        uint32_t textRotation

#define ORVALIS_SUITE_LIST "orvalis/tlf_writer_suite.def"
#define ORVALIS_SUITE_PREFIX OrvTLF_
#define ORVALIS_SUITE_STRUCT OrvalisTLFWriterSuite
#include "orvalis/suite_layout.h"

#ifdef __cplusplus
}
#endif

#endif
