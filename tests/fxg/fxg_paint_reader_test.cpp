// The FXG readers of fills, strokes, gradients, gradient entries, matrices,
// filters and colour transforms, each read into a recording event table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "fxg/fxg_test_support.h"

namespace orvl::test {
namespace {

using Codes = std::vector<uint64_t>;
using Args = std::vector<std::pair<const char*, double>>;

// Marks an argument that must arrive as NaN, which is how an absent coordinate is sent. NaN is
// unequal to itself, so Check has to test for it separately.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Widens integer arguments to double so that one table column can hold colours, flags and real
// numbers alike.
double ValueOf(const RecordedArg& a) {
    return a.kind == RecordedArg::kInt ? static_cast<double>(a.integer) : a.real;
}

// The element read inside an unknown element (which accepts every paint and
// filter; its own code 8 is left out of the codes).
struct Case {
    // The element, the table entry that must be called exactly once for it, the report codes in
    // the order they are raised, and the arguments to compare. Arguments not named in a row are
    // not checked.
    const char* xml;
    const char* entry;
    Codes codes;
    Args args;
};

// Reads one element and compares what reached the host. The read itself must succeed even where
// codes are expected: these reports do not stop the reader.
void Check(const Case& c) {
    FXGRead r;
    EXPECT_EQ(r.Read(Doc(std::string("<Foo>") + c.xml + "</Foo>")), nullptr) << c.xml;
    Codes codes = r.fxg.Codes();
    // Guards front() and erase() below, which need an element. A failed ASSERT leaves only this
    // function, so the caller's loop goes on with the next row.
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), 8u);
    // Code 8 belongs to the wrapping element and comes first, since that element is begun before
    // its child; without this step each row would have to list it.
    codes.erase(codes.begin());
    EXPECT_EQ(codes, c.codes) << c.xml;
    const auto calls = r.fxg.Calls(c.entry);
    // Also keeps calls[0] below from being read when the entry was not called.
    ASSERT_EQ(calls.size(), 1u) << c.xml;
    for (const auto& [name, expected] : c.args) {
        const double sent = ValueOf(calls[0]->Get(name));
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(sent)) << c.xml << " " << name;
        } else {
            EXPECT_EQ(sent, expected) << c.xml << " " << name;
        }
    }
}

// A number out of range is reported with code 12 and still sent, as alpha 1.5 is, but text that is
// not a number leaves the default. Decimal colours count too: 65280 is 255 times 256, hence pure
// green. Keywords must match in case, so "Square" is reported and caps stays 0, and "1" does not
// count as true.
TEST(FXGPaintReaders, SolidColorAndStroke) {
    const Case cases[] = {
        {"<SolidColor/>", "WriteSolidColor", {}, {{"red", 0}, {"green", 0}, {"blue", 0}, {"alpha", 1}}},
        {"<SolidColor color=\"#ff8000\" colorReferenceID=\"7\"/>", "WriteSolidColor", {},
         {{"red", 255}, {"green", 128}, {"blue", 0}}},
        {"<SolidColor color=\"65280\"/>", "WriteSolidColor", {}, {{"green", 255}}},
        // The "0x" form is not an FXG colour: black, whatever was there.
        {"<SolidColor color=\"0xFF0000\"/>", "WriteSolidColor", {4}, {{"red", 0}}},
        {"<SolidColor alpha=\"1.5\"/>", "WriteSolidColor", {12}, {{"alpha", 1.5}}},
        {"<SolidColor alpha=\"half\" size=\"3\"/>", "WriteSolidColor", {12, 9}, {{"alpha", 1}}},
        {"<SolidColorStroke/>", "WriteSolidColorStroke", {},
         {{"weight", 1}, {"scaleMode", 1}, {"caps", 0}, {"pixelHinting", 0}, {"joints", 0},
          {"miterLimit", 3}, {"alpha", 1}}},
        {"<SolidColorStroke weight=\"300\" miterLimit=\"0.5\" caps=\"square\" joints=\"bevel\" "
         "pixelHinting=\"true\" scaleMode=\"vertical\" color=\"#0000FF\" dash1=\"4\"/>",
         "WriteSolidColorStroke", {12, 12},
         {{"weight", 300}, {"miterLimit", 0.5}, {"caps", 1}, {"joints", 2}, {"pixelHinting", 1},
          {"scaleMode", 2}, {"blue", 255}}},
        {"<SolidColorStroke caps=\"Square\" pixelHinting=\"1\"/>", "WriteSolidColorStroke", {12, 12},
         {{"caps", 0}, {"pixelHinting", 0}}},
    };
    for (const Case& c : cases) Check(c);
}

// Position and scale that are not given arrive as NaN, so the host can tell them from 0. A refused
// attribute gives code 9 and its value is parsed regardless: caps="bad" on a LinearGradient
// therefore yields 9 and then 12, and the two refused numbers after it one 9 each.
TEST(FXGPaintReaders, GradientsTakeTheAttributesOfTheirKind) {
    const Case cases[] = {
        {"<LinearGradient/>", "BeginLinearGradient", {},
         {{"x", kNaN}, {"y", kNaN}, {"scaleX", kNaN}, {"rotation", 0}, {"spreadMethod", 0},
          {"interpolationMethod", 0}}},
        {"<LinearGradient x=\"5\" spreadMethod=\"repeat\" interpolationMethod=\"linearRGB\" "
         "colorReferenceID=\"1\"/>",
         "BeginLinearGradient", {}, {{"x", 5}, {"spreadMethod", 2}, {"interpolationMethod", 1}}},
        // Attributes of other gradients are refused and read all the same.
        {"<LinearGradient caps=\"bad\" scaleY=\"2\" focalPointRatio=\"0.5\"/>",
         "BeginLinearGradient", {9, 12, 9, 9}, {}},
        {"<RadialGradient scaleY=\"2\" focalPointRatio=\"-2\" weight=\"3\"/>",
         "BeginRadialGradient", {12, 9}, {{"scaleY", 2}, {"focalPointRatio", -2}}},
        {"<LinearGradientStroke weight=\"2\" caps=\"none\" scaleY=\"1\"/>",
         "BeginLinearGradientStroke", {9}, {{"weight", 2}, {"caps", 2}, {"miterLimit", 3}}},
        {"<RadialGradientStroke weight=\"256\" miterLimit=\"4\" focalPointRatio=\"1\" "
         "joints=\"miter\" spreadMethod=\"reflect\"/>",
         "BeginRadialGradientStroke", {12},
         {{"weight", 256}, {"miterLimit", 4}, {"focalPointRatio", 1}, {"joints", 1},
          {"spreadMethod", 1}}},
    };
    for (const Case& c : cases) Check(c);
}

// The ratio has no default. A ratio of 2 is reported and kept, but an entry without a usable ratio
// ends the read.
TEST(FXGPaintReaders, GradientEntryRatioIsRequired) {
    const Case cases[] = {
        {"<GradientEntry ratio=\"0.25\" color=\"#00FF00\" alpha=\"0.5\"/>", "WriteGradientEntry",
         {}, {{"ratio", 0.25}, {"green", 255}, {"alpha", 0.5}}},
        // Out of bounds: reported, kept and sent.
        {"<GradientEntry ratio=\"2\"/>", "WriteGradientEntry", {12}, {{"ratio", 2}}},
    };
    for (const Case& c : cases) Check(c);

    // An unreadable ratio ends like a missing one, with code 3 naming the attribute. The
    // SolidColor behind the entry shows that nothing more is read after that.
    for (const char* entry : {"<GradientEntry color=\"#FFFFFF\"/>", "<GradientEntry ratio=\"x\"/>"}) {
        FXGRead r;
        // ASSERT, because the lines below follow the result pointer.
        ASSERT_NE(r.Read(Doc(std::string("<Foo>") + entry + "<SolidColor/></Foo>")), nullptr);
        EXPECT_EQ(r.result->code, 3u) << entry;
        EXPECT_STREQ(r.result->attributeName, "ratio");
        EXPECT_TRUE(r.fxg.Calls("WriteGradientEntry").empty()) << entry;
        EXPECT_TRUE(r.fxg.Calls("WriteSolidColor").empty()) << entry;
    }
}

// Defaults leave things unchanged: the identity matrix, multipliers of 1 and offsets of 0. The
// unreadable d keeps its 1 and is reported. Of the three values in the last row only the offset of
// 300 is reported, yet it is sent as it stands; a multiplier of 5 and an offset of -255 are
// accepted.
TEST(FXGPaintReaders, MatrixAndColorTransform) {
    const Case cases[] = {
        {"<Matrix a=\"2\"/>", "WriteMatrix", {},
         {{"a", 2}, {"b", 0}, {"c", 0}, {"d", 1}, {"tx", 0}, {"ty", 0}}},
        {"<Matrix tx=\"-3.5\" ty=\"1e2\" d=\"x\"/>", "WriteMatrix", {12},
         {{"tx", -3.5}, {"ty", 100}, {"d", 1}}},
        {"<ColorTransform/>", "WriteColorTransform", {},
         {{"alphaMultiplier", 1}, {"greenMultiplier", 1}, {"alphaOffset", 0}, {"greenOffset", 0}}},
        {"<ColorTransform alphaOffset=\"300\" redMultiplier=\"5\" blueOffset=\"-255\"/>",
         "WriteColorTransform", {12}, {{"alphaOffset", 300}, {"redMultiplier", 5}, {"blueOffset", -255}}},
    };
    for (const Case& c : cases) Check(c);
}

TEST(FXGFilterReaders, OneTableWithElementMasks) {
    const Case cases[] = {
        {"<BlurFilter/>", "WriteBlurFilter", {}, {{"blurX", 4}, {"blurY", 4}, {"quality", 1}}},
        {"<BlurFilter quality=\"3\"/>", "WriteBlurFilter", {}, {{"quality", 3}}},
        {"<BlurFilter quality=\"2.5\"/>", "WriteBlurFilter", {}, {{"quality", 2}}},
        {"<BlurFilter quality=\"0\"/>", "WriteBlurFilter", {12}, {{"quality", 1}}},
        {"<BlurFilter quality=\"4\"/>", "WriteBlurFilter", {12}, {{"quality", 1}}},
        {"<BlurFilter quality=\"high\"/>", "WriteBlurFilter", {12}, {{"quality", 1}}},
        // Saturated at 32 bits, never an overflow.
        {"<BlurFilter quality=\"99999999999\"/>", "WriteBlurFilter", {12}, {{"quality", 1}}},
        {"<BlurFilter angle=\"400\" knockout=\"true\"/>", "WriteBlurFilter", {9, 12, 9}, {}},
        {"<GlowFilter/>", "WriteGlowFilter", {},
         {{"red", 255}, {"green", 0}, {"blue", 0}, {"alpha", 1}, {"inner", 0}, {"strength", 1}}},
        {"<GlowFilter color=\"#00FF00\" inner=\"true\" angle=\"1\"/>", "WriteGlowFilter", {9},
         {{"red", 0}, {"green", 255}, {"inner", 1}}},
        // A bad colour is black, not the red default.
        {"<GlowFilter color=\"red\"/>", "WriteGlowFilter", {4}, {{"red", 0}}},
        {"<DropShadowFilter color=\"#00FF00\" distance=\"40\" hideObject=\"true\" "
         "alpha=\"0.5\" strength=\"2\"/>",
         "WriteDropShadowFilter", {12},
         {{"green", 255}, {"distance", 40}, {"hideObject", 1}, {"alpha", 0.5}, {"strength", 2},
          {"angle", 45}}},
        {"<DropShadowFilter type=\"outer\" highlightAlpha=\"0.5\"/>", "WriteDropShadowFilter",
         {9, 9}, {}},
        {"<BevelFilter/>", "WriteBevelFilter", {},
         {{"highlightRed", 255}, {"highlightBlue", 255}, {"shadowRed", 0}, {"type", 0},
          {"highlightAlpha", 1}, {"shadowAlpha", 1}, {"distance", 4}}},
        {"<BevelFilter type=\"Outer\" highlightColor=\"#12\" color=\"#FF0000\" inner=\"true\"/>",
         "WriteBevelFilter", {12, 4, 9, 9}, {{"type", 0}, {"highlightRed", 0}, {"highlightBlue", 0}}},
        {"<BevelFilter type=\"full\" shadowColor=\"#FF0000\" shadowAlpha=\"0\"/>",
         "WriteBevelFilter", {}, {{"type", 2}, {"shadowRed", 255}, {"shadowAlpha", 0}}},
        {"<GradientBevelFilter type=\"outer\" angle=\"90\" ratios=\"1,2\"/>",
         "BeginGradientBevelFilter", {}, {{"type", 1}, {"angle", 90}}},
        {"<GradientGlowFilter inner=\"true\" distance=\"-33\" type=\"inner\"/>",
         "BeginGradientGlowFilter", {12, 9}, {{"inner", 1}, {"distance", -33}}},
    };
    // Rows do not influence one another, because Check makes a new reader and recorder for each.
    for (const Case& c : cases) Check(c);
}

// The filter has to enclose its entries in the event stream: the entry is sent between its Begin
// and End calls, and the filters element around it appears as a property element.
TEST(FXGFilterReaders, GradientFiltersHoldTheirEntries) {
    FXGRead r;
    EXPECT_EQ(r.Read(Doc("<Group><filters><GradientGlowFilter><GradientEntry ratio=\"0\"/>"
                         "</GradientGlowFilter></filters></Group>")),
              nullptr);
    // Unlike the rows above, this document uses permitted parents throughout, so not even the code
    // 8 of a wrapper is raised.
    EXPECT_TRUE(r.fxg.Codes().empty());
    EXPECT_EQ(r.fxg.Names(),
              (std::vector<std::string>{"BeginGraphic", "BeginGroup", "BeginPropertyElement",
                                        "BeginGradientGlowFilter", "WriteGradientEntry",
                                        "EndGradientGlowFilter", "EndPropertyElement", "EndGroup",
                                        "EndGraphic"}));
}

// The colour matrix goes as the address of its twenty values: read in the
// call itself.
std::vector<double> gMatrix;
::TRSError* CaptureMatrix(OrvalisWriter*, const double* matrix, OrvalisPrivAttrs*) {
    // The pointer carries no length; twenty is the count agreed for this entry. Copying here keeps
    // the values for comparison after the read has ended.
    gMatrix.assign(matrix, matrix + 20);
    return nullptr;
}

// The matrix arrives as a bare address, which the recorder cannot keep, so one table slot is
// replaced by a function that copies the values.
TEST(FXGFilterReaders, ColorMatrixFilter) {
    std::vector<double> identity(20, 0.0);
    // Ones at 0, 6, 12 and 18 are the diagonal of four rows of five values, a matrix that changes
    // no colour.
    for (int i : {0, 6, 12, 18}) identity[static_cast<size_t>(i)] = 1;
    std::string full;
    for (int i = 0; i < 20; ++i) full += (i ? "," : "") + std::to_string(i);
    std::vector<double> counted(20);
    for (int i = 0; i < 20; ++i) counted[static_cast<size_t>(i)] = i;
    // A list that is too short replaces just the values it has. "2,3" overwrites the first two and
    // the other eighteen stay those of the identity, with one report.
    std::vector<double> shortList = identity;
    shortList[0] = 2;
    shortList[1] = 3;

    struct MatrixCase {
        std::string attributes;
        Codes codes;
        std::vector<double> values;
    };
    const MatrixCase cases[] = {
        {"", {}, identity},
        {"matrix=\"" + full + "\"", {}, counted},
        {"matrix=\"2,3\"", {12}, shortList},
        {"color=\"1\"", {9}, identity},
    };
    for (const MatrixCase& c : cases) {
        FXGRecorder fxg;
        TLFRecorder tlf;
        // A private copy of the table's 73 words, so that the recorder's own table keeps its
        // entry. The handle still belongs to the recorder, which is why the other events and the
        // reports are recorded as usual.
        std::vector<uint64_t> table(static_cast<const uint64_t*>(fxg.Table()),
                                    static_cast<const uint64_t*>(fxg.Table()) + 73);
        // Entries are held as plain 64-bit words, hence the cast. This slot is the one the reader
        // calls for a ColorMatrixFilter; with another index gMatrix would stay empty.
        table[52] = reinterpret_cast<uint64_t>(&CaptureMatrix);
        // The vector is shared by all rows, and without clearing it a row whose call never came
        // would compare the values of the row before.
        gMatrix.clear();
        const std::string doc =
            Doc("<Group><filters><ColorMatrixFilter " + c.attributes + "/></filters></Group>");
        MemorySource source(doc);
        EXPECT_EQ(ReadFXG(table.data(), fxg.Handle(), tlf.Table(), tlf.Handle(), source, 0),
                  nullptr);
        EXPECT_EQ(fxg.Codes(), c.codes) << c.attributes;
        EXPECT_EQ(gMatrix, c.values) << c.attributes;
        // Only a report about the value carries the list text; the row with the refused attribute
        // has code 9 and is passed over.
        if (!c.codes.empty() && c.codes[0] == 12) {
            EXPECT_EQ(fxg.First("OnError").Get("report").value, "2,3");
        }
    }
}

}  // namespace
}  // namespace orvl::test
