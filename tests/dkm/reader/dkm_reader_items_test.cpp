// The readers of library items, timelines, instances, shape objects, text,
// colours, fills, eases, bitmaps and IK elements: values, defaults, bounds,
// required attributes and the older or newer entry by table size.
#include <gtest/gtest.h>

#include <utility>

#include "dkm_reader_fixture.h"

namespace {

using dkmreadtest::kNs;
using dkmreadtest::Reading;
using Codes = std::vector<uint64_t>;
using Args = std::vector<std::pair<size_t, std::string>>;

// One row of the tables below. Rows fill it by position in braces, so the order of the fields
// matters: a new field belongs at the end with a default, or existing rows take the wrong values.
// `what` is streamed into the failure messages because the parameterised tests themselves are told
// apart only by suite prefix and index.
struct Case {
    const char* what;
    std::string xml;
    // The first event of this name is the one checked. Other elements in the same row still count
    // through their reports.
    const char* event;  // the entry expected; null: none of `absent`
    // Texts are compared exactly as the recorder prints them: a string in double quotes, a pointer
    // as ptr or null, a real with six decimals. A real read from an attribute also carries its
    // source text, so quality of detail matters: 1.000000 is a default, while 1.000000'1' was
    // written in the document.
    Args args;          // argument index (from 0) and its recorded text
    // The complete list of report codes in the order they arrive. An empty list therefore demands
    // that nothing is reported, and is not a wildcard.
    Codes reports;
    // How many words the event table claims to hold. Entries count from 0, so the entry at index
    // 200 needs 201 words. Rows about older and newer entries come in pairs for this reason, one
    // just below the limit and one on it.
    uint64_t words = 236;
    size_t argCount = 0;       // 0: not checked
    const char* missing = "";  // the attribute a code 6 names
    // Checked whether or not `event` is set, and skipped when null.
    const char* absent = nullptr;
};

// Carries no state of its own. Each instantiation below feeds its rows to the one test body, so a
// new check in that body applies to the rows of all of them.
class DKMReaderItems : public ::testing::TestWithParam<Case> {};

// Reads one row's XML and compares reports first, then forbidden events, then the balance of Begin
// and End, and last the arguments of the expected event. ExpectClean is not used here because many
// rows expect reports.
TEST_P(DKMReaderItems, EventsAndReports) {
    const Case& c = GetParam();
    Reading r;
    // This has to come before Read, which fetches the table from the recorder and parses in the
    // same call. A count set afterwards would leave the row tested with the wrong table size.
    r.recorder.SetDKMCount(c.words);
    // The wrapper lets a row hold several sibling elements and gives them the DKM namespace. Rows
    // put layers, frames or fills straight under it, without their usual parents, so contentCheck
    // is passed as false. No TLF table is handed over.
    r.Read("<any xmlns='" + kNs + "'>" + c.xml + "</any>", false, false);
    EXPECT_EQ(r.recorder.ReportCodes(), c.reports) << c.what;
    // Only the last expected code decides whether the attribute name is compared. In the rows
    // below a code 6 stands alone in its list. An empty `missing` is a real expectation too: a
    // BitmapFill with no attributes must report code 6 with no attribute name.
    if (!c.reports.empty() && c.reports.back() == 6) {
        EXPECT_EQ(r.recorder.reports.back().attributeName, c.missing) << c.what;
    }
    for (const auto& e : r.recorder.events) {
        if (c.absent != nullptr) {
            EXPECT_NE(e.name, c.absent) << c.what;
        }
    }
    // Placed before the early return so that rows whose element is stopped are held to it as well:
    // leaving out a Begin must not let a stray End through.
    EXPECT_TRUE(r.recorder.unbalanced.empty()) << c.what;
    // Rows made by Stops end here, since they have no event whose arguments could be compared.
    if (c.event == nullptr) return;
    const orvl::test::RecordedEvent* found = nullptr;
    // The first match is kept and later ones are ignored. In the row with innerRadius 99 and then
    // 99.5, the arguments come from the first oval, while the expected code 21 comes from the
    // second.
    for (const auto& e : r.recorder.events)
        if (e.name == c.event && found == nullptr) found = &e;
    // An ASSERT, because the lines after it dereference the pointer.
    ASSERT_NE(found, nullptr) << c.what;
    // The argument count tells an older entry from its newer form even when the arguments listed
    // in the row are the same in both.
    if (c.argCount != 0) {
        EXPECT_EQ(found->args.size(), c.argCount) << c.what;
    }
    for (const auto& [index, text] : c.args) {
        // Guards the index below. A list that is too short ends the test at this point, where the
        // EXPECT checks above let it go on.
        ASSERT_LT(index, found->args.size()) << c.what;
        EXPECT_EQ(found->args[index], text) << c.what << " argument " << index;
    }
}

// Builds a row for an element that must not reach its Begin. `event` stays null, so the row is
// judged by its report codes, the attribute named by a code 6, and the absence of the `absent`
// event. The table size stays at the default of 236 words.
Case Stops(const char* what, std::string xml, Codes reports, const char* missing,
           const char* absent) {
    Case c{what, std::move(xml), nullptr, {}, std::move(reports)};
    c.missing = missing;
    c.absent = absent;
    return c;
}
// Sets the table size and argument count on a finished row, which spares spelling out the fields
// in between. Some rows also give the word count inside their braces; the value passed here
// overwrites it, so change both together.
Case Sized(Case c, uint64_t words, size_t argCount) {
    c.words = words;
    c.argCount = argCount;
    return c;
}

// Sixteen numbers in rows of four: the identity, but with 5, 6 and 7 in places thirteen to
// fifteen. The shorter matrix in the Instances rows is its first twelve numbers.
const std::string kSixteen = "1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1";

// Centre points are sent in 256ths: 115200 * 256 = 29491200 is accepted, and 115201 * 256 =
// 29491456 is sent as well but reported with 21. An attribute without room in the older entry is
// not handled alike everywhere: with 200 words the font's bitmapSize is reported with 18, while
// with 218 words the symbol's sourceItemID vanishes without a report. When several required
// attributes are missing, only one is named, so the Stops rows pin the order of the checks. In the
// compiled clip, a negative requiredMinimumPlayerVersion becomes 1 with code 18, but a negative
// playerVersion is kept with 21.
INSTANTIATE_TEST_SUITE_P(
    LibraryItems, DKMReaderItems,
    ::testing::Values(
        Case{"folder: export in first frame true, other linkage flags false",
             "<DOMFolderItem name='f'/>", "BeginDOMFolderItem",
             {{0, "\"f\""}, {1, "0"}, {4, "1"}, {15, "0"}}, {}},
        Case{"empty item name reported and sent", "<DOMFolderItem name=''/>",
             "BeginDOMFolderItem", {{0, "\"\""}}, {18}},
        Case{"bitmap quality beyond 100 kept", "<DOMBitmapItem name='b' quality='101'/>",
             "BeginDOMBitmapItem", {{22, "101"}, {23, "1"}, {26, "\"\""}}, {21}},
        Case{"bitmap quality below 0 kept", "<DOMBitmapItem name='b' quality='-1'/>",
             "BeginDOMBitmapItem", {{22, "-1"}}, {21}},
        Case{"video item defaults", "<DOMVideoItem name='v'/>", "BeginDOMVideoItem",
             {{15, "\"\""}, {26, "1.000000"}, {27, "160"}, {28, "120"}}, {}},
        Sized(Case{"deprecated video checks what it does not send",
                   "<DOMVideoDeprecatedItem name='v' href='h' videoType='film'/>",
                   "BeginDOMVideoDeprecatedItem", {{20, "\"h\""}}, {18}},
              236, 21),
        Stops("font without id and font names id", "<DOMFontItem name='f'/>", {6}, "id",
              "BeginDOMFontItem2"),
        Stops("font without font names font", "<DOMFontItem name='f' id='1'/>", {6}, "font",
              "BeginDOMFontItem2"),
        Stops("font without name", "<DOMFontItem font='Sans' id='1'/>", {6}, "name",
              "BeginDOMFontItem2"),
        Case{"empty font reported and sent", "<DOMFontItem name='f' font='' id='2'/>",
             "BeginDOMFontItem2", {{15, "\"\""}, {16, "2"}, {20, "12.000000"}, {26, "-1"}}, {18}},
        Sized(Case{"font with 200 words: older entry, bitmapSize refused",
                   "<DOMFontItem name='f' font='Sans' id='1' bitmapSize='7'/>",
                   "BeginDOMFontItem", {}, {18}},
              200, 26),
        Sized(Case{"font with 201 words: newer entry with bitmapSize",
                   "<DOMFontItem name='f' font='Sans' id='1' bitmapSize='7'/>",
                   "BeginDOMFontItem2", {{26, "7"}}, {}},
              201, 27),
        Sized(Case{"symbol with 218 words drops sourceItemID silently",
                   "<DOMSymbolItem name='s' sourceItemID='x'/>", "BeginDOMSymbolItem",
                   {{15, "2"}}, {}},
              218, 27),
        Sized(Case{"symbol with 219 words", "<DOMSymbolItem name='s' sourceItemID='x'/>",
                   "BeginDOMSymbolItem2", {{27, "\"x\""}}, {}},
              219, 28),
        Case{"transform centre point at the stage's edge",
             "<DOMSymbolItem name='s' transformCenterPoint='115200, 0'/>", "BeginDOMSymbolItem2",
             {{25, "29491200"}}, {}},
        Case{"transform centre point beyond it kept",
             "<DOMSymbolItem name='s' transformCenterPoint='115201, 0'/>", "BeginDOMSymbolItem2",
             {{25, "29491456"}}, {21}},
        Case{"scale grid: malformed default, beyond bounds kept",
             "<DOMSymbolItem name='s' scaleGridLeft='x' scaleGridTop='120000'/>",
             "BeginDOMSymbolItem2", {{16, "0.000000"}, {17, "120000.000000'120000'"}}, {18, 21}},
        Sized(Case{"component with 220 words",
                   "<DOMComponentItem name='c' requiredMinimumPlayerVersion='-3' "
                   "requiredMinimumASVersion='2' sourceItemID='x'/>",
                   "BeginDOMComponentItem", {{44, "1"}, {45, "2"}}, {18}},
              220, 48),
        Sized(Case{"component with 221 words",
                   "<DOMComponentItem name='c' requiredMinimumPlayerVersion='3' "
                   "requiredMinimumASVersion='2' sourceItemID='x'/>",
                   "BeginDOMComponentItem2", {{48, "\"x\""}}, {}},
              221, 49),
        Stops("component names the script version first", "<DOMComponentItem name='c'/>", {6},
              "requiredMinimumASVersion", "BeginDOMComponentItem2"),
        Stops("compiled clip names actionscriptVersion first",
              "<DOMCompiledClipItem requiredMinimumPlayerVersion='1' "
              "requiredMinimumASVersion='1' playerVersion='1'/>",
              {6}, "actionscriptVersion", "BeginDOMCompiledClipItem"),
        Case{"compiled clip: negative versions",
             "<DOMCompiledClipItem name='c' requiredMinimumPlayerVersion='-1' "
             "requiredMinimumASVersion='1' playerVersion='-1' actionscriptVersion='3'/>",
             "BeginDOMCompiledClipItem", {{37, "1"}, {41, "-1"}, {42, "3"}}, {18, 21}}));

// A colour that fails to parse does not fall back to the layer's default of 79, 79, 255: it is
// sent as 0, 0, 0 with code 7. A malformed required attribute differs from a missing one:
// index='x' still gives a Begin, with index 0 and code 18, whereas no index at all gives code 6
// and no Begin. With 203 words the timeline goes out with three arguments and hrefDataBindingsFile
// is dropped; one word more gives the entry with a fourth.
INSTANTIATE_TEST_SUITE_P(
    Timelines, DKMReaderItems,
    ::testing::Values(
        Sized(Case{"timeline with 203 words drops hrefDataBindingsFile silently",
                   "<DOMTimeline name='t' hrefDataBindingsFile='b.xml'/>", "BeginDOMTimeline",
                   {{2, "\"\""}}, {}},
              203, 3),
        Sized(Case{"timeline with 204 words", "<DOMTimeline name='t' hrefDataBindingsFile='b'/>",
                   "BeginDOMTimeline2", {{3, "\"b\""}}, {}, 204},
              204, 4),
        Stops("timeline without name", "<DOMTimeline currentFrame='2'/>", {6}, "name",
              "BeginDOMTimeline2"),
        Case{"layer defaults", "<DOMLayer/>", "BeginDOMLayer",
             {{0, "\"\""}, {1, "79"}, {2, "79"}, {3, "255"}, {4, "-1"}, {5, "1"}, {8, "1"},
              {12, "1.000000"}, {13, "-1.000000"}, {14, "1"}, {19, "50"}},
             {}},
        Case{"layer colour that fails is sent black", "<DOMLayer color='blue'/>", "BeginDOMLayer",
             {{1, "0"}, {2, "0"}, {3, "0"}}, {7}},
        Case{"frame defaults", "<DOMFrame index='5'/>", "BeginDOMFrame",
             {{0, "5"}, {1, "1"}, {8, "1"}, {9, "1"}, {18, "1"}, {20, "1536"}, {26, "1"},
              {28, "1073741823"}, {29, "-1"}},
             {}},
        Case{"frame acceleration beyond 100 kept", "<DOMFrame index='0' acceleration='150'/>",
             "BeginDOMFrame", {{21, "150.000000'150'"}}, {21}},
        Case{"malformed frame index counts as present", "<DOMFrame index='x'/>", "BeginDOMFrame",
             {{0, "0"}}, {18}},
        Stops("frame without index", "<DOMFrame duration='2'/>", {6}, "index",
              "BeginDOMFrame")));

// A newer entry need not append its arguments at the end. For the component instance, uniqueID is
// argument 31 of 32 with 213 words, but 34 of 35 with 214, because the three new arguments stand
// before it. Expected indexes must therefore be read against the entry the row's table size
// selects. A matrix3D with too few numbers still passes a pointer and adds code 18; with a bad
// token as well there are two such reports. A malformed referenceID on a bitmap instance, by
// contrast, is sent as null. An empty loop gives 0 without a report.
INSTANTIATE_TEST_SUITE_P(
    Instances, DKMReaderItems,
    ::testing::Values(
        Sized(Case{"symbol instance with 211 words",
                   "<DOMSymbolInstance libraryItemName='s' exportAsBitmap='true' bits32='false' "
                   "uniqueID='4'/>",
                   "BeginDOMSymbolInstance", {{6, "null"}, {13, "0"}}, {}},
              211, 31),
        Sized(Case{"symbol instance with 212 words",
                   "<DOMSymbolInstance libraryItemName='s' exportAsBitmap='true' bits32='false' "
                   "selected='true'/>",
                   "BeginDOMSymbolInstance2", {{19, "1"}, {20, "0"}, {21, "1"}, {30, "1"}}, {}},
              212, 34),
        Sized(Case{"component instance with 213 words",
                   "<DOMComponentInstance libraryItemName='c' uniqueID='4'/>",
                   "BeginDOMComponentInstance", {{31, "4"}}, {}},
              213, 32),
        Sized(Case{"component instance with 214 words",
                   "<DOMComponentInstance libraryItemName='c' uniqueID='4'/>",
                   "BeginDOMComponentInstance2", {{34, "4"}}, {}},
              214, 35),
        Case{"empty loop word", "<DOMSymbolInstance libraryItemName='s' loop=''/>",
             "BeginDOMSymbolInstance2", {{13, "0"}}, {}},
        Case{"rotation and centre beyond bounds kept",
             "<DOMSymbolInstance libraryItemName='s' rotationY='400' centerPoint3DX='-115201'/>",
             "BeginDOMSymbolInstance2", {{8, "400.000000'400'"}, {10, "-115201.000000'-115201'"}},
             {21, 21}},
        Case{"blend modes", "<DOMSymbolInstance libraryItemName='s' blendMode='multiply'/>"
                            "<DOMSymbolInstance libraryItemName='t' blendMode='odd'/>",
             "BeginDOMSymbolInstance2", {{4, "10"}}, {18}},
        Case{"matrix3D with sixteen numbers", "<DOMSymbolInstance libraryItemName='s' matrix3D='" +
                                                  kSixteen + "'/>",
             "BeginDOMSymbolInstance2", {{6, "ptr"}}, {}},
        Case{"matrix3D with twelve numbers", "<DOMSymbolInstance libraryItemName='s' "
                                             "matrix3D='1 0 0 0 0 1 0 0 0 0 1 0'/>",
             "BeginDOMSymbolInstance2", {{6, "ptr"}}, {18}},
        Case{"matrix3D with a bad third token and twelve in all",
             "<DOMSymbolInstance libraryItemName='s' matrix3D='1 0 z 0 0 1 0 0 0 0 1 0'/>",
             "BeginDOMSymbolInstance2", {}, {18, 18}},
        Stops("instance without library item name", "<DOMSymbolInstance name='n'/>", {6},
              "libraryItemName", "BeginDOMSymbolInstance2"),
        Case{"bitmap instance with a malformed reference id",
             "<DOMBitmapInstance libraryItemName='b' referenceID='nope'/>",
             "BeginDOMBitmapInstance", {{0, "\"b\""}, {6, "null"}}, {18}},
        Sized(Case{"deprecated video instance checks its frame",
                   "<DOMVideoDeprecatedInstance libraryItemName='v' frameLeft='200000'/>",
                   "BeginDOMVideoDeprecatedInstance", {}, {21}},
              236, 8),
        Case{"video instance defaults", "<DOMVideoInstance libraryItemName='v'/>",
             "BeginDOMVideoInstance", {{8, "1"}, {9, "0"}}, {}},
        Case{"compiled clip instance", "<DOMCompiledClipInstance libraryItemName='c' "
                                       "uniqueID='3' isVisible='false' accName='a'/>",
             "BeginDOMCompiledClipInstance", {{3, "\"a\""}, {16, "3"}, {17, "11"}, {18, "0"}},
             {}}));

// A malformed width counts as present: it is sent as 0.000000, with no source text, and reported
// with 18, so the oval still begins. With both sizes missing, objectHeight is the one named. The
// same referenceID='nope' passes through the gradient mesh as a string without a report, but the
// 3D object sends null and reports 18. Its rotationX of 720 is accepted, although a symbol
// instance's rotationY of 400 is reported with 21. Negative corner radii are accepted too.
INSTANTIATE_TEST_SUITE_P(
    ShapeObjects, DKMReaderItems,
    ::testing::Values(
        Case{"oval defaults", "<DOMOvalObject objectWidth='10' objectHeight='5'/>",
             "BeginDOMOvalObject",
             {{6, "1"}, {7, "0.000000"}, {8, "360.000000"}, {9, "0.000000"}}, {}},
        Case{"inner radius 99 accepted, 99.5 kept",
             "<DOMOvalObject objectWidth='1' objectHeight='1' innerRadius='99'/>"
             "<DOMOvalObject objectWidth='1' objectHeight='1' innerRadius='99.5'/>",
             "BeginDOMOvalObject", {{9, "99.000000'99'"}}, {21}},
        Case{"malformed width counts as present", "<DOMOvalObject objectWidth='x' objectHeight='1'/>",
             "BeginDOMOvalObject", {{0, "0.000000"}}, {18}},
        Stops("oval without either size names objectHeight", "<DOMOvalObject x='1'/>", {6},
              "objectHeight", "BeginDOMOvalObject"),
        Stops("rectangle without width", "<DOMRectangleObject objectHeight='1'/>", {6},
              "objectWidth", "BeginDOMRectangleObject"),
        Case{"negative corner radii", "<DOMRectangleObject objectWidth='1' objectHeight='1' "
                                      "topLeftRadius='-4'/>",
             "BeginDOMRectangleObject", {{7, "-4.000000'-4'"}}, {}},
        Case{"group and mesh take any reference id",
             "<DOMGroup referenceID='nope'/><DOMGradientMesh referenceID='nope' top='3'/>",
             "BeginDOMGradientMesh", {{5, "\"nope\""}, {7, "3"}}, {}},
        Case{"3D object checks its reference id, not its rotations",
             "<DOMThreeDObject referenceID='nope' rotationX='720'/>", "BeginDOMThreeDObject",
             {{5, "null"}, {11, "11"}, {13, "720.000000'720'"}}, {18}},
        // Begin and End must both be held: 206 words hold the Begin (205)
        // but not the End (206).
        Sized(Case{"gradient mesh with 206 words goes namespaced", "<DOMGradientMesh top='3'/>",
                   "BeginNamespacedElement", {}, {}, 206},
              206, 4),
        Sized(Case{"gradient mesh with 207 words", "<DOMGradientMesh top='3'/>",
                   "BeginDOMGradientMesh", {}, {}, 207},
              207, 11),
        Sized(Case{"3D object with 210 words goes namespaced", "<DOMThreeDObject top='3'/>",
                   "BeginNamespacedElement", {}, {}, 210},
              210, 4)));

// Code 15 marks an attribute that this kind of text does not take; the argument keeps its default,
// as maxCharacters='3' on static text leaves argument 11 at 0. Code 18 is used instead when the
// table is too small: includeOutlines with 200 words is reported, and with 201 it becomes argument
// 30. The newer TLF text flags are dropped without a report at 215 words. In the bounds row the
// single 21 belongs to the height of -1, since a width of 230400 is still allowed. One malformed
// margin must not spoil the reals after it, which keep their own values and texts.
INSTANTIATE_TEST_SUITE_P(
    Text, DKMReaderItems,
    ::testing::Values(
        Case{"static text refuses maxCharacters", "<DOMStaticText maxCharacters='3'/>",
             "BeginDOMStaticText2", {{11, "0"}, {12, "1"}}, {15}},
        Case{"input text refuses orientation and isSelectable",
             "<DOMInputText orientation='vertical left to right' isSelectable='false'/>",
             "BeginDOMInputText2", {{7, "3"}}, {15, 15}},
        Sized(Case{"dynamic text with 200 words refuses includeOutlines",
                   "<DOMDynamicText includeOutlines='true'/>", "BeginDOMDynamicText", {}, {18},
                   200},
              200, 30),
        Sized(Case{"dynamic text with 201 words", "<DOMDynamicText includeOutlines='true'/>",
                   "BeginDOMDynamicText2", {{30, "1"}, {11, "1"}}, {}, 201},
              201, 31),
        Case{"text field width at and beyond its bounds",
             "<DOMStaticText width='230400' height='-1'/>", "BeginDOMStaticText2",
             {{0, "230400.000000'230400'"}, {1, "-1.000000'-1'"}}, {21}},
        Case{"text attributes defaults", "<DOMTextAttrs/>", "WriteDOMTextAttrs",
             {{0, "1"}, {2, "1"}, {5, "\"\""}, {6, "\"\""}, {7, "0"}, {10, "1.000000"},
              {15, "2.000000"}, {18, "12.000000"}, {19, "-1"}, {20, "\"\""}, {21, "\"\""}},
             {}},
        Case{"one malformed real, one report",
             "<DOMTextAttrs leftMargin='x' letterSpacing='1' lineSpacing='3' lineHeight='4' "
             "rightMargin='5'/>",
             "WriteDOMTextAttrs", {{13, "0.000000"}, {14, "1.000000'1'"}, {17, "5.000000'5'"}},
             {18}},
        Case{"text attributes beyond bounds kept", "<DOMTextAttrs size='-2' alpha='1.5'/>",
             "WriteDOMTextAttrs", {{10, "1.500000'1.5'"}, {18, "-2.000000'-2'"}}, {21, 21}},
        Sized(Case{"TLF text with 215 words drops the newer flags silently",
                   "<DOMTLFText exportAsBitmap='true' bits32='false'/>", "BeginDOMTLFText", {},
                   {}, 215},
              215, 21),
        Sized(Case{"TLF text with 216 words", "<DOMTLFText exportAsBitmap='true' bits32='false'/>",
                   "BeginDOMTLFText2", {{21, "1"}, {22, "0"}}, {}, 216},
              216, 23)));

// Out-of-range values do not share one code: an alphaMultiplier of 2 gives 21, a hue of 200 gives
// 18, and both are still sent. The three BitmapFill rows keep three failures apart: an empty path
// gives 18 and then 20, a missing path next to another attribute gives 6 naming bitmapPath, and no
// attributes at all gives 6 with an empty name. For CustomEase, target='scale' gives 2. Behind
// another attribute it is not looked at, and the default 5 goes out without a report, while an
// unknown word gives 5 with code 18.
INSTANTIATE_TEST_SUITE_P(
    ColoursAndBitmaps, DKMReaderItems,
    ::testing::Values(
        Case{"colour transform defaults", "<Color/>", "WriteColor",
             {{0, "0"}, {3, "0.000000"}, {4, "0.000000"}, {5, "1.000000"}, {12, "0.000000"}}, {}},
        Case{"multiplier beyond bounds kept, tint parsed",
             "<Color alphaMultiplier='2' tintColor='#00FF00'/>", "WriteColor",
             {{0, "0"}, {1, "255"}, {2, "0"}, {5, "2.000000'2'"}}, {21}},
        Case{"tint that is not a colour", "<Color tintColor='green'/>", "WriteColor",
             {{0, "0"}, {1, "0"}, {2, "0"}}, {7}},
        Case{"swatch colour alpha default", "<ColorItem color='#102030'/>", "WriteColorItem",
             {{0, "16"}, {3, "1.000000"}}, {}},
        Case{"adjust-colour value beyond bounds is invalid and sent",
             "<AdjustColorFilter hue='200'/>", "WriteAdjustColorFilter",
             {{3, "200.000000'200'"}, {4, "1"}}, {18}},
        Stops("bitmap fill with an empty path sends neither Begin nor End",
              "<BitmapFill bitmapPath=''/>", {18, 20}, "", "BeginBitmapFill"),
        Stops("bitmap fill without a path", "<BitmapFill bitmapIsClipped='true'/>", {6},
              "bitmapPath", "BeginBitmapFill"),
        Stops("bitmap fill without attributes", "<BitmapFill/>", {6}, "", "BeginBitmapFill"),
        Case{"custom ease target", "<CustomEase target='scale'><Point/><Point/></CustomEase>", "BeginCustomEase",
             {{0, "2"}}, {}},
        Case{"custom ease reads its first attribute only",
             "<CustomEase other='1' target='scale'><Point/><Point/></CustomEase>", "BeginCustomEase", {{0, "5"}}, {}},
        Case{"custom ease target not a word", "<CustomEase target='size'><Point/><Point/></CustomEase>", "BeginCustomEase",
             {{0, "5"}}, {18}},
        Case{"bitmap header", "<Bitmap colorDepth='24' width='0' rowByteCount='-4'/>",
             "BeginBitmap", {{0, "1"}, {1, "3"}, {2, "0"}, {3, "1"}}, {18, 18}},
        Case{"custom icon frame beyond bounds kept", "<CustomIcon frameTop='-200000'/>",
             "BeginCustomIcon", {{5, "-200000"}}, {21}}));

// Several rows put siblings together so that one list of codes covers them all. Both build ids,
// 10001 and -2, are reported, though only the ChildNode's argument is compared; the default of -1
// causes no report. The pose row expects three codes for the three values given, and the IKState
// still carries its -5 and 7.5. An unknown orientation is sent as 1 with code 18, and the two
// contours without one add nothing. A Pin whose point cannot be read goes out as 0, 0 with code
// 18, while the DataPoint beside it reads without a report.
INSTANTIATE_TEST_SUITE_P(
    InverseKinematics, DKMReaderItems,
    ::testing::Values(
        Case{"IK node defaults", "<IKNode/>", "BeginIKNode",
             {{1, "null"}, {5, "2"}, {10, "100.000000"}, {11, "1"}, {28, "-1"}}, {}},
        Case{"build ids beyond bounds kept",
             "<ChildNode buildID='10001'/><IKNode buildID='-2'/>", "BeginChildNode",
             {{28, "10001"}}, {21, 21}},
        Case{"pose durations", "<State duration='20000'/><IKState duration='-5' angle='7.5'/>",
             "WriteIKState", {{0, "-5"}, {3, "7.500000'7.5'"}}, {21, 21, 21}},
        Case{"contour orientation not a word",
             "<IKContour orientation='counterclockwise'/><NextContour/><IKContainedContour/>",
             "BeginIKContour", {{1, "1"}}, {18}},
        Case{"tree defaults", "<IKTree name='t'/>", "BeginIKTree", {{2, "1"}, {3, "0"}}, {}},
        Case{"pin that is not a point", "<Pin integerPoint='here'/><DataPoint integerPoint='1, 2'/>",
             "WritePin", {{0, "0"}, {1, "0"}}, {18}}));

}  // namespace
