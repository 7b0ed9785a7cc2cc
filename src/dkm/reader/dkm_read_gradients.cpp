// The gradients, their entries and the three swatches. The dispatcher
// counts the entries (it opens the count with each gradient and raises it
// with each GradientEntry).
#include "dkm/reader/dkm_element_handlers.h"
#include "dkm/reader/dkm_read_element.h"

namespace orvl {

namespace {

// Calling one of these tables with an attribute's spelling yields the name a row is built on. The
// row tables below are constexpr, so each such call has to work in constant evaluation.
constexpr DKMNames kGradient{GradientAttrName};
constexpr DKMNames kEntry{GradientEntryAttrName};
constexpr DKMNames kSwatch{DKMSwatchItemAttrName};
// Stands where an argument number would, for a value that no argument of the event takes. In a
// SentBy list it can do so for one element and not for another: focalPointRatio is argument 3 of
// the radial event and is not sent in the linear one.
constexpr uint8_t kUnsent = kDKMNotSent;

// Each table serves its elements in this order.
enum GradientForm : uint8_t { kLinear, kRadial };
using GradientRow = DKMSharedRow<2>;

// Accepted and not read.
constexpr GradientRow Unread(const char* name) { return OnEvery<2>(ReadText(name, kUnsent)); }

// A colour-reference id above 65535 read as unsigned (a negative one too)
// is reported (21) and not taken.
constexpr GradientRow kGradientRows[] = {
    Unread(kGradient("x")),
    Unread(kGradient("y")),
    Unread(kGradient("scaleX")),
    Unread(kGradient("scaleY")),
    Unread(kGradient("rotation")),
    OnEvery<2>(ReadKeyword(kGradient("spreadMethod"), 1, SpreadMethodName).Default(0)),
    OnEvery<2>(ReadKeyword(kGradient("interpolationMethod"), 2, InterpolationMethodName).Default(0)),
    SentBy<2>(ReadReal(kGradient("focalPointRatio"), 0).Default(0.0).Bounds(-1.0, 1.0),
              {kUnsent, 3}),
    Unread(kGradient("scaleMode")),
    Unread(kGradient("caps")),
    Unread(kGradient("weight")),
    Unread(kGradient("pixelHinting")),
    Unread(kGradient("joints")),
    Unread(kGradient("miterLimit")),
    SentBy<2>(ReadInt(kGradient("colorReferenceID"), 0)
                  .Default(0)
                  .Bounds(0.0, 65535.0, DKMBound::kDropped),
              {3, 4}),
};
// Picks one number from each SentBy list, so the position in the braces has to follow the enum.
// The linear event gets spreadMethod, interpolationMethod and colorReferenceID as 1, 2 and 3; in
// the radial one focalPointRatio takes 3 and colorReferenceID moves to 4.
constexpr auto kLinearRows = DKMRowsOfForm(kGradientRows, kLinear);
constexpr auto kRadialRows = DKMRowsOfForm(kGradientRows, kRadial);
using LinearElement = DKMReadElement<dkm::entry::BeginLinearGradient, kLinearRows>;
using RadialElement = DKMReadElement<dkm::entry::BeginRadialGradient, kRadialRows>;

// Table order is not argument order here: ratio is argument 1, the colour starts at 2 and alpha is
// 5, which leaves 2 to 4 to the colour. Moving a row does not change what the event receives;
// changing its number does.
constexpr DKMReadRow kEntryRows[] = {
    ReadColour(kEntry("color"), 2).DefaultColour("#000000"),
    ReadReal(kEntry("alpha"), 5).Default(1.0).Bounds(0.0, 1.0),
    ReadReal(kEntry("ratio"), 1).Default(0.0).Bounds(0.0, 1.0),
};
using EntryElement = DKMReadElement<dkm::entry::WriteGradientEntry, kEntryRows>;

// These values select the column of the lists in kSwatchRows. For id, {8, 3, 4} means argument 8
// for solid, 3 for linear and 4 for radial, so a new form put between them would shift the columns
// after it.
enum SwatchForm : uint8_t { kSolidSwatch, kLinearSwatch, kRadialSwatch };
using SwatchRow = DKMSharedRow<3>;

// Hue, saturation and brightness outside 0..255 are reported (18) and
// kept; an id above 65535 read as unsigned is reported (18) and not taken;
// a missing name is sent as "".
constexpr DKMReadRow Channel(const char* name) {
    // The argument number given here is only a placeholder. The SentBy list around each call
    // supplies the real one, such as 5 for hue in the solid swatch.
    return ReadReal(name, kUnsent).Default(0.0).Bounds(0.0, 255.0, DKMBound::kInvalidKept);
}
// Read down a column, the numbers fill the event without a gap: the solid swatch has the colour
// from 1, alpha at 4, then 5 to 9; the linear one has 1 to 4 and the radial one 1 to 5. A new
// argument in the middle means renumbering that column alone.
constexpr SwatchRow kSwatchRows[] = {
    SentBy<3>(ReadColour(kSwatch("color"), 0).DefaultColour("#000000"), {1, kUnsent, kUnsent}),
    SentBy<3>(ReadReal(kSwatch("alpha"), 0).Default(1.0).Bounds(0.0, 1.0), {4, kUnsent, kUnsent}),
    SentBy<3>(Channel(kSwatch("hue")), {5, kUnsent, kUnsent}),
    SentBy<3>(Channel(kSwatch("saturation")), {6, kUnsent, kUnsent}),
    SentBy<3>(Channel(kSwatch("brightness")), {7, kUnsent, kUnsent}),
    SentBy<3>(ReadKeyword(kSwatch("spreadMethod"), 0, SpreadMethodName).Default(0),
              {kUnsent, 1, 1}),
    SentBy<3>(ReadKeyword(kSwatch("interpolationMethod"), 0, InterpolationMethodName).Default(0),
              {kUnsent, 2, 2}),
    SentBy<3>(ReadReal(kSwatch("focalPointRatio"), 0).Default(0.0).Bounds(-1.0, 1.0),
              {kUnsent, kUnsent, 3}),
    SentBy<3>(ReadInt(kSwatch("id"), 0).Default(0).Bounds(0.0, 65535.0, DKMBound::kInvalid),
              {8, 3, 4}),
    SentBy<3>(ReadText(kSwatch("name"), 0).Default(""), {9, 4, 5}),
};
// A default or bound changed in the shared table reaches all three swatches, while an argument
// number changes only the form whose column holds it.
constexpr auto kSolidSwatchRows = DKMRowsOfForm(kSwatchRows, kSolidSwatch);
constexpr auto kLinearSwatchRows = DKMRowsOfForm(kSwatchRows, kLinearSwatch);
constexpr auto kRadialSwatchRows = DKMRowsOfForm(kSwatchRows, kRadialSwatch);
using SolidSwatch = DKMReadElement<dkm::entry::BeginSolidSwatchItem, kSolidSwatchRows>;
using LinearSwatch = DKMReadElement<dkm::entry::BeginLinearGradientSwatchItem, kLinearSwatchRows>;
using RadialSwatch = DKMReadElement<dkm::entry::BeginRadialGradientSwatchItem, kRadialSwatchRows>;

}  // namespace

::TRSError* ReadGradient(OrvalisDKMReaderData& reader, const char** attributes, uint32_t id) {
    // Only the radial id is tested. Whatever else is routed here is read as a linear gradient, so
    // a further gradient element would need its own test before the last return.
    if (id == DKMElementId("RadialGradient")) return RadialElement::Read(reader, attributes);
    return LinearElement::Read(reader, attributes);
}

::TRSError* ReadGradientEntry(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    return EntryElement::Read(reader, attributes);
}

::TRSError* ReadSwatchItem(OrvalisDKMReaderData& reader, const char** attributes, uint32_t id) {
    // The two gradient swatches are picked out by id and the rest falls through to the solid
    // swatch, the only one of the three events that receives colour, alpha and the hue, saturation
    // and brightness values.
    if (id == DKMElementId("LinearGradientSwatchItem")) return LinearSwatch::Read(reader, attributes);
    if (id == DKMElementId("RadialGradientSwatchItem")) return RadialSwatch::Read(reader, attributes);
    return SolidSwatch::Read(reader, attributes);
}

}  // namespace orvl
