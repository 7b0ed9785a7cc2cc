// The seven strokes on one attribute table, the paint brush definition and
// the width marker.
#include "dkm/reader/dkm_element_handlers.h"
#include "dkm/reader/dkm_read_element.h"
#include "dkm/reader/dkm_reader_internal.h"

namespace orvl {

using namespace dkm_reader;

namespace {

// Reads the strokes through one shared attribute table in which each row holds an argument
// position for each stroke. DKMRowsOfForm cuts it at compile time into a table per stroke, and
// kStrokes ties each of those to an element id and a Send. ReadStroke finds the stroke by id,
// walks its attributes, checks the weight, whose limits depend on another attribute, and then
// sends. The paint brush definition and the width marker have tables and handlers of their own.
// StrokeForm, the position lists and kStrokes must keep the same order.
constexpr DKMNames kStroke{StrokeAttrName};
constexpr DKMNames kBrush{DKMPaintBrushDefinitionAttrName};
constexpr DKMNames kMarker{DKMWidthMarkerAttrName};

// The stroke elements, in the order of the argument lists below.
enum StrokeForm : uint8_t { kSolid, kDashed, kDotted, kHatched, kRagged, kStipple, kBrushStroke };
// Sizes the position list of each shared row, so it must grow with StrokeForm.
constexpr std::size_t kStrokeForms = 7;
using StrokeRow = DKMSharedRow<kStrokeForms>;

// The weight sits at this position on every stroke, so ReadStroke can fetch it without knowing
// which stroke it has.
constexpr uint8_t kWeightArg = 1;
// Position 8 belongs to solidStyle on the solid stroke only; on a dashed stroke it is dash1. Check
// the stroke before reading it as a style.
constexpr uint8_t kSolidStyleArg = 8;
// kNo refuses the attribute on a stroke, while kUnsent lets it be read and checked but keeps it
// out of the call.
constexpr uint8_t kNo = kDKMNotAccepted, kUnsent = kDKMNotSent;

constexpr StrokeRow Every(const DKMReadRow& row) { return OnEvery<kStrokeForms>(row); }
// Accepted on every stroke, sent by one at `arg`.
constexpr StrokeRow SentByOne(const DKMReadRow& row, StrokeForm form, uint8_t arg) {
    // Starts as unsent everywhere and then opens one slot. For dash1, kDashed is 1, so the list is
    // unsent, 8 and five more unsent: a dash1 on a solid stroke is checked but goes nowhere.
    std::array<uint8_t, kStrokeForms> args{};
    args.fill(kUnsent);
    args[form] = arg;
    return SentBy(row, args);
}
// Accepted on one stroke alone (code 15 on the others).
constexpr StrokeRow OnlyOn(const DKMReadRow& row, StrokeForm form, uint8_t arg) {
    // Same steps as SentByOne, but filled with kNo, so a curve on a solid stroke is an error
    // instead of being quietly accepted.
    std::array<uint8_t, kStrokeForms> args{};
    args.fill(kNo);
    args[form] = arg;
    return SentBy(row, args);
}
// value is an index into words, not a text, so reordering a name table changes what the defaults
// mean.
constexpr DKMReadRow Word(const char* name, uint8_t arg, const NameTable& words, int value) {
    return ReadKeyword(name, arg, words).Default(value);
}

// Color and alpha are checked and no entry takes them. The weight's bounds
// are checked after the walk (they depend on solidStyle).
constexpr StrokeRow kStrokeRows[] = {
    Every(ReadColour(kStroke("color"), kUnsent).DefaultColour("#000000")),
    Every(ReadReal(kStroke("alpha"), kUnsent).Default(1.0).Bounds(0.0, 1.0)),
    Every(Word(kStroke("scaleMode"), 2, FXGScaleModeName, 0)),
    Every(Word(kStroke("caps"), 3, FXGCapsName, 0)),
    Every(ReadReal(kStroke("weight"), kWeightArg).Default(1.0)),
    Every(ReadBool(kStroke("pixelHinting"), 4).Default(false)),
    Every(Word(kStroke("joints"), 5, FXGJointsName, 0)),
    Every(ReadReal(kStroke("miterLimit"), 6).Default(3.0).Bounds(1.0, 60.0)),
    SentByOne(ReadReal(kStroke("dash1"), 0).Default(6.0).Bounds(0.25, 300.0), kDashed, 8),
    SentByOne(ReadReal(kStroke("dash2"), 0).Default(6.0).Bounds(0.25, 300.0), kDashed, 9),
    SentByOne(ReadReal(kStroke("dotSpace"), 0).Default(2.0).Bounds(0.0, 300.0), kDotted, 8),
    SentByOne(Word(kStroke("pattern"), 0, DKMRaggedPatternName, 1), kRagged, 8),
    SentByOne(Word(kStroke("waveHeight"), 0, DKMRaggedWaveHeightName, 1), kRagged, 9),
    SentByOne(Word(kStroke("waveLength"), 0, DKMRaggedWaveLengthName, 1), kRagged, 10),
    SentByOne(Word(kStroke("dotSize"), 0, DKMStippleDotSizeName, 1), kStipple, 9),
    SentByOne(Word(kStroke("variation"), 0, DKMStippleVariationName, 2), kStipple, 10),
    SentByOne(Word(kStroke("density"), 0, DKMStippleDensityName, 2), kStipple, 8),
    OnlyOn(Word(kStroke("curve"), 0, DKMHatchCurveName, 0), kHatched, 8),
    OnlyOn(Word(kStroke("hatchThickness"), 0, DKMHatchThicknessName, 0), kHatched, 9),
    OnlyOn(Word(kStroke("jiggle"), 0, DKMHatchJiggleName, 0), kHatched, 10),
    OnlyOn(Word(kStroke("length"), 0, DKMHatchLengthName, 0), kHatched, 11),
    OnlyOn(Word(kStroke("rotate"), 0, DKMHatchRotateName, 0), kHatched, 12),
    OnlyOn(Word(kStroke("space"), 0, DKMHatchSpaceName, 3), kHatched, 13),
    OnlyOn(Word(kStroke("solidStyle"), 0, DKMSolidStyleName, 0), kSolid, kSolidStyleArg),
    Every(ReadBool(kStroke("sharpCorners"), 7).Default(false)),
    OnlyOn(ReadInt(kStroke("paintBrushDefinition"), 0).Default(0), kBrushStroke, 8),
};

// Each table holds the rows as one stroke sees them. The position, not the row order, decides the
// argument: for the stipple stroke dotSize goes to 9, variation to 10 and density to 8, although
// density is listed last.
constexpr auto kSolidRows = DKMRowsOfForm(kStrokeRows, kSolid);
constexpr auto kDashedRows = DKMRowsOfForm(kStrokeRows, kDashed);
constexpr auto kDottedRows = DKMRowsOfForm(kStrokeRows, kDotted);
constexpr auto kHatchedRows = DKMRowsOfForm(kStrokeRows, kHatched);
constexpr auto kRaggedRows = DKMRowsOfForm(kStrokeRows, kRagged);
constexpr auto kStippleRows = DKMRowsOfForm(kStrokeRows, kStipple);
constexpr auto kBrushStrokeRows = DKMRowsOfForm(kStrokeRows, kBrushStroke);

using StrokeCall = ::TRSError* (*)(OrvalisDKMReaderData&, const DKMReadValues&);
// Keeps the table and the send step apart instead of storing a single Read, because ReadStroke has
// to check the weight between them.
struct StrokeElement {
    uint32_t id;
    const DKMReadTable* table;
    StrokeCall send;
};

// Takes both members from the same E, so the table that fills the slots always matches the Send
// that uses them.
template <typename E>
constexpr StrokeElement Form(uint32_t id) {
    return {id, &E::kTable, &E::Send};
}

// By StrokeForm.
constexpr StrokeElement kStrokes[] = {
    Form<DKMReadElement<dkm::entry::BeginSolidStroke, kSolidRows>>(DKMElementId("SolidStroke")),
    Form<DKMReadElement<dkm::entry::BeginDashedStroke, kDashedRows>>(DKMElementId("DashedStroke")),
    Form<DKMReadElement<dkm::entry::BeginDottedStroke, kDottedRows>>(DKMElementId("DottedStroke")),
    Form<DKMReadElement<dkm::entry::BeginHatchedStroke, kHatchedRows>>(DKMElementId("HatchedStroke")),
    Form<DKMReadElement<dkm::entry::BeginRaggedStroke, kRaggedRows>>(DKMElementId("RaggedStroke")),
    Form<DKMReadElement<dkm::entry::BeginStippleStroke, kStippleRows>>(DKMElementId("StippleStroke")),
    Form<DKMReadElement<dkm::entry::BeginPaintBrushStroke, kBrushStrokeRows>>(DKMElementId("PaintBrushStroke")),
};
// Checks the count only. The order must be kept by hand, since ReadStroke recognises the solid
// stroke by its place, &kStrokes[kSolid].
static_assert(std::size(kStrokes) == kStrokeForms);

// Looked up by name at compile time, so the comparison in ReadStroke still holds if the style
// names are reordered.
constexpr int32_t kHairline = IndexOf(DKMSolidStyleName, "hairline");
// Lies below kMinWeight, so the ordinary range would turn it down; hairlines therefore get their
// own test.
constexpr double kHairlineWeight = 0.05;
constexpr double kMinWeight = 0.1, kMaxWeight = 200.0;

constexpr DKMReadRow kBrushRows[] = {
    ReadInt(kBrush("index"), 1).Default(-1),
    ReadText(kBrush("brushParam"), 2).Required(),
};
using BrushElement = DKMReadElement<dkm::entry::Beginpaintbrushdefinition, kBrushRows>;

// All three fractions required; each counts when its value is a number.
constexpr DKMReadRow kMarkerRows[] = {
    ReadReal(kMarker("position"), 1).Bounds(0.0, 1.0).With(kDKMReadCountsWhenValid),
    ReadReal(kMarker("left"), 2).Bounds(0.0, 1.0).With(kDKMReadCountsWhenValid),
    ReadReal(kMarker("right"), 3).Bounds(0.0, 1.0).With(kDKMReadCountsWhenValid),
    ReadKeyword(kMarker("type"), 4, DKMWidthMarkerTypeName).Default(0),
};
using MarkerElement = DKMReadElement<dkm::entry::BeginWidthMarker, kMarkerRows,
                                     DKMUnknownAttribute::kReport, false, true>;

}  // namespace

::TRSError* ReadStroke(OrvalisDKMReaderData& reader, const char** attributes, uint32_t id) {
    const StrokeElement* stroke = nullptr;
    for (const StrokeElement& s : kStrokes)
        if (s.id == id) stroke = &s;
    // An id that is not in kStrokes ends here, with no report and no call.
    if (stroke == nullptr) return nullptr;
    DKMReadValues v;
    // Every stroke row has a default, so the weight slot is filled even when the attribute is
    // absent, and the code below can dereference it without a null test.
    ReadDKMAttributes(reader, *stroke->table, attributes, v);

    // The weight: exactly the hairline weight on a hairline solid stroke,
    // else within its bounds; reported and sent unchanged.
    const TaggedReal& weight = *DKMArgAs<const TaggedReal*>(v.words[kWeightArg]);
    // The stroke is compared first so that the style slot is read only where it holds a style
    // index.
    const bool hairline = stroke == &kStrokes[kSolid] &&
                          DKMArgAs<int32_t>(v.words[kSolidStyleArg]) == kHairline;
    // A hairline passes with 0.05 only, so one left at the default weight of 1 is reported. On
    // other strokes 0.05 fails, while 0.1 and 200 both pass. A NaN fails either way, since
    // comparisons with it are false.
    const bool fits = hairline ? weight.value == kHairlineWeight
                               : weight.value >= kMinWeight && weight.value <= kMaxWeight;
    // The report carries the weight as written in the document, or an empty string when there is
    // no text for it.
    if (!fits) {
        ReportDKMError(reader, kDKMReaderOutOfRange, "weight",
                       weight.text != nullptr ? weight.text : "", ORVALIS_DOMAIN_DKM_READER,
                       nullptr);
    }
    return stroke->send(reader, v);
}

// A missing brushParam is fatal (code 6); an empty one is reported (18) and
// the element sends nothing, neither its Begin nor its End.
::TRSError* Readpaintbrushdefinition(OrvalisDKMReaderData& reader, const char** attributes,
                                     uint32_t) {
    DKMReadValues v;
    // Fails when brushParam is missing, so past this point its pointer can be read without a null
    // test.
    if (!BrushElement::Walk(reader, attributes, v)) return nullptr;
    const char* brushParam = DKMArgAs<const char*>(v.words[2]);
    // Required() is met by an empty text, so this case is caught here, before Send can open the
    // element.
    if (*brushParam == '\0') {
        ReportDKMError(reader, kDKMReaderInvalidValue, "brushParam", "",
                       ORVALIS_DOMAIN_DKM_READER, nullptr);
        return nullptr;
    }
    return BrushElement::Send(reader, v);
}

::TRSError* ReadWidthMarker(OrvalisDKMReaderData& reader, const char** attributes, uint32_t) {
    // The three fractions are not marked Required(). Their rule rests on the
    // kDKMReadCountsWhenValid flags and the last template arguments of MarkerElement, so change
    // those together.
    return MarkerElement::Read(reader, attributes);
}

}  // namespace orvl
