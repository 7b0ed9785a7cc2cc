// The six filters on one attribute table: every name is accepted on every
// filter and each entry takes its own share. The gradient filters' colours
// come from their GradientEntry children.
#include "dkm/reader/dkm_element_handlers.h"
#include "dkm/reader/dkm_read_element.h"

namespace orvl {

namespace {

constexpr DKMNames kFilter{FilterAttrName};
// Stands in an argument list where a filter's entry has no place for the attribute. The row itself
// stays in that filter's table, so the name is still found there.
constexpr uint8_t kUnsent = kDKMNotSent;

// The filters, in the order of the argument lists below.
enum FilterForm : uint8_t { kDropShadow, kBlur, kBevel, kGlow, kGradientGlow, kGradientBevel };
// Also the length of each argument list below, which is indexed by FilterForm. For "angle" the
// list 11, unsent, 13, unsent, 7, 7 means argument 11 for the drop shadow, 13 for the bevel and 7
// for both gradient filters. The 0 in a row passed to SentBy is no real position; the list
// supplies it.
constexpr std::size_t kFilterForms = 6;
using FilterRow = DKMSharedRow<kFilterForms>;
using Args = std::array<uint8_t, kFilterForms>;

constexpr FilterRow Unread(const char* name) {
    // Keeps a name known to all six filters while none of them sends its value.
    return OnEvery<kFilterForms>(ReadText(name, kUnsent));
}

// quality outside 1..3 is a bad value (18), not taken. The drop shadow
// takes "color" and "alpha"; the bevel its highlight and shadow pairs.
constexpr FilterRow kFilterRows[] = {
    OnEvery<kFilterForms>(ReadReal(kFilter("blurX"), 1).Default(5.0).Bounds(0.0, 255.0)),
    OnEvery<kFilterForms>(ReadReal(kFilter("blurY"), 2).Default(5.0).Bounds(0.0, 255.0)),
    OnEvery<kFilterForms>(ReadInt(kFilter("quality"), 3).Default(1).Bounds(1.0, 3.0, DKMBound::kInvalid)),
    SentBy(ReadReal(kFilter("angle"), 0).Default(45.0).Bounds(0.0, 360.0),
           Args{11, kUnsent, 13, kUnsent, 7, 7}),
    SentBy(ReadReal(kFilter("distance"), 0).Default(5.0).Bounds(-255.0, 255.0),
           Args{12, kUnsent, 14, kUnsent, 8, 8}),
    SentBy(ReadReal(kFilter("highlightAlpha"), 0).Default(1.0).Bounds(0.0, 1.0),
           Args{kUnsent, kUnsent, 15, kUnsent, kUnsent, kUnsent}),
    SentBy(ReadColour(kFilter("highlightColor"), 0).DefaultColour("#FFFFFF"),
           Args{kUnsent, kUnsent, 7, kUnsent, kUnsent, kUnsent}),
    SentBy(ReadBool(kFilter("knockout"), 0).Default(false), Args{4, kUnsent, 4, 4, 4, 4}),
    SentBy(ReadReal(kFilter("shadowAlpha"), 0).Default(1.0).Bounds(0.0, 1.0),
           Args{kUnsent, kUnsent, 16, kUnsent, kUnsent, kUnsent}),
    SentBy(ReadColour(kFilter("shadowColor"), 0).DefaultColour("#000000"),
           Args{kUnsent, kUnsent, 10, kUnsent, kUnsent, kUnsent}),
    SentBy(ReadReal(kFilter("strength"), 0).Default(1.0).Bounds(0.0, 255.0),
           Args{5, kUnsent, 5, 5, 5, 5}),
    SentBy(ReadKeyword(kFilter("type"), 0, FilterTypeName).Default(0),
           Args{kUnsent, kUnsent, 17, kUnsent, 9, 9}),
    Unread(kFilter("ratio")),
    SentBy(ReadReal(kFilter("alpha"), 0).Default(1.0).Bounds(0.0, 1.0),
           Args{10, kUnsent, kUnsent, 10, kUnsent, kUnsent}),
    SentBy(ReadColour(kFilter("color"), 0).DefaultColour("#000000"),
           Args{7, kUnsent, kUnsent, 7, kUnsent, kUnsent}),
    SentBy(ReadBool(kFilter("inner"), 0).Default(false),
           Args{14, kUnsent, kUnsent, 11, kUnsent, kUnsent}),
    SentBy(ReadBool(kFilter("hideObject"), 0).Default(false),
           Args{13, kUnsent, kUnsent, kUnsent, kUnsent, kUnsent}),
    Unread(kFilter("ratios")),
    Unread(kFilter("alphas")),
    Unread(kFilter("colors")),
    SentBy(ReadBool(kFilter("isEnabled"), 0).Default(true), Args{6, 4, 6, 6, 6, 6}),
};
// Zero-based position of the "color" row in kFilterRows. Adding or removing a row above it shifts
// the position, and the assertion below then stops the build.
constexpr std::size_t kColorRow = 14;
static_assert(kFilterRows[kColorRow].row.name == kFilter("color"));

// A colour fills three consecutive words from its argument on, so "color" at 7 takes 7, 8 and 9
// and "alpha" follows at 10. A new argument list has to leave that gap.
constexpr auto kDropShadowRows = DKMRowsOfForm(kFilterRows, kDropShadow);
// The shortest call: blurX, blurY, quality, then isEnabled at 4, where the other five filters have
// it at 6.
constexpr auto kBlurRows = DKMRowsOfForm(kFilterRows, kBlur);
// Two colours in a row: the highlight takes 7 to 9 and the shadow 10 to 12, which is why the angle
// comes only at 13 and the type at 17.
constexpr auto kBevelRows = DKMRowsOfForm(kFilterRows, kBevel);
// The glow is red unless its color says otherwise.
constexpr auto kGlowRows = [] {
    // Works on the glow's own copy, so the drop shadow keeps the shared black default. Indexing by
    // kColorRow relies on the rows of a form keeping the order of kFilterRows, unsent ones
    // included.
    auto rows = DKMRowsOfForm(kFilterRows, kGlow);
    rows[kColorRow] = rows[kColorRow].DefaultColour("#FF0000");
    return rows;
}();
// Both gradient forms use the same positions in every row, 1 to 9, and differ only in the entry
// they are sent to.
constexpr auto kGradientGlowRows = DKMRowsOfForm(kFilterRows, kGradientGlow);
constexpr auto kGradientBevelRows = DKMRowsOfForm(kFilterRows, kGradientBevel);

using FilterCall = ::TRSError* (*)(OrvalisDKMReaderData&, const char**);
struct FilterElement {
    uint32_t id;
    FilterCall read;
};
// Ties each element id to its entry and its rows; the rows must be those of the same filter,
// because the argument positions differ between entries. The gradient filters use Begin entries
// since their children follow.
constexpr FilterElement kFilters[] = {
    {DKMElementId("DropShadowFilter"),
     &DKMReadElement<dkm::entry::WriteDropShadowFilter, kDropShadowRows>::Read},
    {DKMElementId("BlurFilter"), &DKMReadElement<dkm::entry::WriteBlurFilter, kBlurRows>::Read},
    {DKMElementId("BevelFilter"), &DKMReadElement<dkm::entry::WriteBevelFilter, kBevelRows>::Read},
    {DKMElementId("GlowFilter"), &DKMReadElement<dkm::entry::WriteGlowFilter, kGlowRows>::Read},
    {DKMElementId("GradientGlowFilter"),
     &DKMReadElement<dkm::entry::BeginGradientGlowFilter, kGradientGlowRows>::Read},
    {DKMElementId("GradientBevelFilter"),
     &DKMReadElement<dkm::entry::BeginGradientBevelFilter, kGradientBevelRows>::Read},
};
static_assert(std::size(kFilters) == kFilterForms);

}  // namespace

::TRSError* ReadFilter(OrvalisDKMReaderData& reader, const char** attributes, uint32_t id) {
    for (const FilterElement& f : kFilters)
        if (f.id == id) return f.read(reader, attributes);
    // An id outside the table gives the same null as a call without an error: no attribute is read
    // and nothing is sent.
    return nullptr;
}

}  // namespace orvl
