// The DKM reader's geometry, stroke, gradient, swatch, filter, settings and
// TLF object elements: the events they send and what they report.
#include <gtest/gtest.h>

#include <algorithm>

#include "dkm_reader_fixture.h"

namespace {

using dkmreadtest::Doc;
using dkmreadtest::Reading;
using Lines = std::vector<std::string>;
using Codes = std::vector<uint64_t>;

// A fragment inside the document's root and a namespaced element.
std::string InDoc(std::string_view xml) { return Doc("<any>" + std::string(xml) + "</any>"); }

// The events between the namespaced element's Begin and End.
Lines Inner(const Reading& r) {
    // The document and the <any> element each add one line at the front and one at the back, so
    // two lines go from either end. Exactly four lines leave an empty list, which the case with
    // brushParam='' expects. A shorter list is returned uncut, since the slice would otherwise run
    // its iterators past each other, and what was recorded then shows up in the failed comparison.
    Lines lines = r.Lines();
    if (lines.size() >= 4) lines = Lines(lines.begin() + 2, lines.end() - 2);
    return lines;
}

// Gives the first event with that name, or null if none was recorded, so the tests use it both to
// read arguments and to prove that a call was not made. The pointer leads into the vector of
// r.recorder and holds only while that Reading lives and records nothing more.
const orvl::test::RecordedEvent* Event(const Reading& r, std::string_view name) {
    for (const auto& e : r.recorder.events)
        if (e.name == name) return &e;
    return nullptr;
}

// One fragment with the exact calls it causes and the exact codes it reports, both in order. A
// value read from an attribute may carry its source text behind the number, as in 12.500000'12.5',
// while a default stands alone, as in 1.000000; the difference tells whether the attribute was
// taken.
struct Case {
    const char* xml;
    Lines events;
    // Codes in the order the reader meets the faults: curve and then pattern='wild' on a
    // RaggedStroke give 15 and 18. An empty list is a claim too, namely that nothing was reported.
    // A report does not mean that the value was dropped, so the event line has to be checked
    // beside it: a MorphHint point at 115201 gives 21 and is still sent.
    Codes reports;
};

// Each case gets its own Reading, so no event, report or host result carries over from the case
// before it. Both comparisons are on whole lists, which means that an extra call or report fails
// the case as surely as a missing one. The fragment is added to the message because all cases of a
// table fail at the same place.
void Check(const Case& c) {
    Reading r;
    r.Read(InDoc(c.xml));
    EXPECT_EQ(Inner(r), c.events) << c.xml;
    EXPECT_EQ(r.recorder.ReportCodes(), c.reports) << c.xml;
}

// Coordinates in the edges and cubics texts and in the morph points arrive multiplied by 256: "1
// 0" becomes (256, 0), and 115201 becomes 115201 * 256 = 29491456. Path data is not scaled and
// keeps its number texts, so "3.50" arrives as 3.500000'3.50'.
TEST(DKMReaderGeometry, EdgesAndPathsArriveWholeAndAsCommands) {
    // Enumerated words are matched with their case: winding='nonZero' sends 1, while 'NonZero' is
    // reported and sends 0. Path data has to open with a move, so "L1 1" adds a second 18 and
    // replays no command, yet BeginPathData and EndPathData still come as a pair. Without a data
    // attribute that pair is absent as well.
    const Case cases[] = {
        {"<Edge fillStyle1='1' edges='!0 0|1 0[2 2 3 3' cubics='!0 0(;1,1 2,2 3,3q4 4);'/>",
         {"BeginEdge(0, 1, 0, \"!0 0|1 0[2 2 3 3\", \"!0 0(;1,1 2,2 3,3q4 4);\")",
          "EdgesMoveTo(0, 0)", "EdgesLineTo(256, 0, 0, 0)", "EdgesCurveTo(512, 512, 768, 768, 0, 0)",
          "CubicsMoveTo(0, 0)", "CubicsBeginGroup(256, 256, 512, 512, 768, 768, null, null)",
          "CubicsPoint(1024, 1024, 0, 0)", "CubicsEndGroup(null, null)", "EndEdge()"},
         {}},
        // An empty text counts as absent: nothing is replayed.
        {"<Edge edges='' cubics=''/>", {"BeginEdge(0, 0, 0, null, null)", "EndEdge()"}, {}},
        // A malformed text keeps the commands before the fault.
        {"<Edge edges='!0 0|1 0X'/>",
         {"BeginEdge(0, 0, 0, \"!0 0|1 0X\", null)", "EdgesMoveTo(0, 0)",
          "EdgesLineTo(256, 0, 0, 0)", "EndEdge()"},
         {18}},
        {"<Path data='M1 2L3.50 4z' winding='nonZero'/>",
         {"BeginPath(\"M1 2L3.50 4z\", 1)", "BeginPathData()",
          "PathMoveTo(1.000000'1', 2.000000'2', 0)",
          "PathLineTo(3.500000'3.50', 4.000000'4', 0, 0)", "PathClosePath()", "EndPathData()",
          "EndPath()"},
         {}},
        {"<Path winding='nonZero'/>", {"BeginPath(null, 1)", "EndPath()"}, {}},
        {"<Path winding='NonZero' data='L1 1'/>",
         {"BeginPath(\"L1 1\", 0)", "BeginPathData()", "EndPathData()", "EndPath()"},
         {18, 18}},
        {"<Matrix/>",
         {"WriteMatrix(1.000000, 0.000000, 0.000000, 1.000000, 0.000000, 0.000000)"},
         {}},
        {"<Matrix tx='12.5' q='1'/>",
         {"WriteMatrix(1.000000, 0.000000, 0.000000, 1.000000, 12.500000'12.5', 0.000000)"},
         {15}},
        // A point one unit past the stage is reported and still sent.
        {"<MorphHint startPoint='115201 0'/>",
         {"WriteMorphHint(29491456, 0, 0, 0, -1)"}, {21}},
        {"<MorphSegment startPointB='1 2' fillIndex2='4'/>",
         {"BeginMorphSegment(0, 0, 256, 512, -1, -1, -1, 4)", "EndMorphSegment()"}, {}},
        {"<MorphCurves isLine='true' anchorPointB='2 0'/>",
         {"BeginMorphCurves(0, 0, 0, 0, 0, 0, 512, 0, 1)", "EndMorphCurves()"}, {}},
    };
    for (const Case& c : cases) Check(c);
}

// Shows how far a refusal by the host reaches. Refusing BeginEdge cancels the replay of that edge,
// while refusing a single command ends only the text that the command came from. The warning
// severity matters: the second reading must get past the refused edge to reach its cubics and the
// path after it.
TEST(DKMReaderGeometry, HostResultsEndTheReplay) {
    vtrs::TRSError refusal;
    refusal.domain = ORVALIS_DOMAIN_WRITER;
    refusal.code = 9;
    refusal.severity = ORVALIS_SEVERITY_WARNING;  // reading goes on
    refusal.message = "no";
    {
        // BeginEdge's record comes back and nothing is replayed.
        Reading r;
        // The results are indexed by entry number and must be set before Read, because the replay
        // runs inside it. From then on the entry answers with this record, and its code 9 is what
        // comes back in the reports.
        r.recorder.dkmResults[orvl::dkm::entry::BeginEdge] = vtrs::ToHost(&refusal);
        r.Read(InDoc("<Edge edges='!0 0|1 0'/>"));
        EXPECT_EQ(Event(r, "EdgesMoveTo"), nullptr);
        EXPECT_EQ(r.recorder.ReportCodes(), Codes{9});
    }
    {
        // The first refused command is reported and ends its replay; the
        // cubics and EndPathData still follow.
        Reading r;
        // Both line commands refuse, and each text holds two of them. The edge text would go on
        // with EdgesLineTo(512, 0, 0, 0), and the path with a line to (2, 2).
        r.recorder.dkmResults[orvl::dkm::entry::EdgesLineTo] = vtrs::ToHost(&refusal);
        r.recorder.dkmResults[orvl::dkm::entry::PathLineTo] = vtrs::ToHost(&refusal);
        r.Read(InDoc("<Edge edges='!0 0|1 0|2 0' cubics='!5 5'/><Path data='M0 0L1 1L2 2'/>"));
        const Lines lines = Inner(r);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "EdgesLineTo(256, 0, 0, 0)"), 1);
        EXPECT_EQ(Event(r, "CubicsMoveTo") != nullptr, true);
        // Counted by prefix, so the line to (2, 2) would be found too if the replay went on past
        // the refused line to (1, 1).
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.starts_with("PathLineTo"); }),
                  1);
        EXPECT_NE(Event(r, "EndPathData"), nullptr);
        // One report for each text. Had either replay continued, its second line command would
        // have been refused as well and added a third 9.
        EXPECT_EQ(r.recorder.ReportCodes(), (Codes{9, 9}));
    }
}

// The strokes share a run of leading arguments, weight first with a default of 1, and each kind
// adds its own behind them. A hairline without a weight is reported although the default is sent,
// whereas weight='0.05' passes quietly. Weight 250 goes out as given, and in the same element the
// second dash keeps its default of 6 when only dash1 is set.
TEST(DKMReaderStrokes, SharedTableWeightAndBrushes) {
    const Case cases[] = {
        {"<SolidStroke solidStyle='hairline'/>",
         {"BeginSolidStroke(1.000000, 0, 0, 0, 0, 3.000000, 0, 1)", "EndSolidStroke()"}, {21}},
        {"<SolidStroke solidStyle='hairline' weight='0.05'/>",
         {"BeginSolidStroke(0.050000'0.05', 0, 0, 0, 0, 3.000000, 0, 1)", "EndSolidStroke()"},
         {}},
        {"<DashedStroke weight='250' dash1='1' dotSpace='9' color='#FF0000' alpha='2'/>",
         {"BeginDashedStroke(250.000000'250', 0, 0, 0, 0, 3.000000, 0, 1.000000'1', 6.000000)",
          "EndDashedStroke()"},
         {21, 21}},
        // curve belongs to the hatched stroke; pattern is accepted anywhere.
        {"<RaggedStroke curve='straight' pattern='wild'/>",
         {"BeginRaggedStroke(1.000000, 0, 0, 0, 0, 3.000000, 0, 1, 1, 1)", "EndRaggedStroke()"},
         {15, 18}},
        {"<HatchedStroke pattern='solid' space='close' caps='none'/>",
         {"BeginHatchedStroke(1.000000, 0, 2, 0, 0, 3.000000, 0, 0, 0, 0, 0, 0, 1)",
          "EndHatchedStroke()"},
         {}},
        {"<StippleStroke density='dense' dotSize='large' variation='one size'/>",
         {"BeginStippleStroke(1.000000, 0, 0, 0, 0, 3.000000, 0, 1, 3, 0)", "EndStippleStroke()"},
         {}},
        {"<PaintBrushStroke paintBrushDefinition='3' other='1' sharpCorners='true'/>",
         {"BeginPaintBrushStroke(1.000000, 0, 0, 0, 0, 3.000000, 1, 3)", "EndPaintBrushStroke()"},
         {15}},
        {"<paintbrushdefinition index='2' brushParam='p'/>",
         {"Beginpaintbrushdefinition(2, \"p\")", "Endpaintbrushdefinition()"}, {}},
        // Empty: reported, neither Begin nor End (its end tag then reports 20).
        {"<paintbrushdefinition brushParam=''/>", {}, {18, 20}},
        {"<WidthMarker position='0.5' left='1.5' right='0' type='corner'/>",
         {"BeginWidthMarker(0.500000'0.5', 1.500000'1.5', 0.000000'0', 1)", "EndWidthMarker()"},
         {21}},
    };
    for (const Case& c : cases) Check(c);

    // Required attributes missing: fatal, no call.
    for (const char* xml : {"<paintbrushdefinition/>", "<WidthMarker position='0' left='x'/>"}) {
        // The WidthMarker lacks its right attribute and has a left that is no number. The bad
        // number may be reported ahead of the missing value, so only the last report is compared
        // with 6, not the whole list.
        Reading r;
        r.Read(InDoc(xml));
        EXPECT_EQ(Event(r, "Beginpaintbrushdefinition"), nullptr) << xml;
        EXPECT_EQ(Event(r, "BeginWidthMarker"), nullptr) << xml;
        // Has to be an ASSERT: back() on an empty vector is undefined, so the test must leave here
        // if nothing was reported.
        ASSERT_FALSE(r.recorder.reports.empty()) << xml;
        EXPECT_EQ(r.recorder.reports.back().code, 6u) << xml;
    }
}

// Attributes that belong to a sibling kind are passed over without a report: x and weight on a
// LinearGradient, shadowColor on a GlowFilter, ratios on a GradientGlowFilter. A shared one is
// still checked where it has no place in the call, so focalPointRatio='2' on the linear gradient
// gives 21 although BeginLinearGradient does not carry it.
TEST(DKMReaderPaints, GradientsSwatchesAndFilters) {
    // Limits and fallbacks: colorReferenceID='65535' and focalPointRatio='-1' are accepted as they
    // stand, while an id of -1 is reported and sent as 0. A GlowFilter quality of 5 is refused and
    // the default 1 stays, but a DropShadowFilter distance of -300 is reported and still sent.
    // Colours are split into bytes, '#010203' giving 1, 2, 3.
    const Case cases[] = {
        {"<LinearGradient focalPointRatio='2' x='q' weight='w' colorReferenceID='-1'>"
         "<GradientEntry ratio='0.5' color='#010203'/><GradientEntry alpha='0'/></LinearGradient>",
         {"BeginLinearGradient(0, 0, 0)", "WriteGradientEntry(0.500000'0.5', 1, 2, 3, 1.000000)",
          "WriteGradientEntry(0.000000, 0, 0, 0, 0.000000'0')", "EndLinearGradient()"},
         {21, 21}},
        {"<RadialGradient spreadMethod='repeat' colorReferenceID='65535' focalPointRatio='-1'>"
         "<GradientEntry/><GradientEntry/></RadialGradient>",
         {"BeginRadialGradient(2, 0, -1.000000'-1', 65535)",
          "WriteGradientEntry(0.000000, 0, 0, 0, 1.000000)",
          "WriteGradientEntry(0.000000, 0, 0, 0, 1.000000)", "EndRadialGradient()"},
         {}},
        {"<SolidSwatchItem hue='300' id='70000' name='s' spreadMethod='pad'/>",
         {"BeginSolidSwatchItem(0, 0, 0, 1.000000, 300.000000'300', 0.000000, 0.000000, 0, \"s\")",
          "EndSolidSwatchItem()"},
         {18, 18}},
        {"<RadialGradientSwatchItem focalPointRatio='0.5' hue='1'/>",
         {"BeginRadialGradientSwatchItem(0, 0, 0.500000'0.5', 0, \"\")",
          "EndRadialGradientSwatchItem()"},
         {}},
        {"<GlowFilter shadowColor='#FFFFFF' quality='5'/>",
         {"WriteGlowFilter(5.000000, 5.000000, 1, 0, 1.000000, 1, 255, 0, 0, 1.000000, 0)"},
         {18}},
        {"<DropShadowFilter distance='-300' quality='2' type='Inner' color='#0000FF'/>",
         {"WriteDropShadowFilter(5.000000, 5.000000, 2, 0, 1.000000, 1, 0, 0, 255, 1.000000, "
          "45.000000, -300.000000'-300', 0, 0)"},
         {21, 18}},
        {"<BlurFilter/>", {"WriteBlurFilter(5.000000, 5.000000, 1, 1)"}, {}},
        {"<BevelFilter type='full' shadowAlpha='0.5' highlightColor='#000000'/>",
         {"WriteBevelFilter(5.000000, 5.000000, 1, 0, 1.000000, 1, 0, 0, 0, 0, 0, 0, 45.000000, "
          "5.000000, 1.000000, 0.500000'0.5', 2)"},
         {}},
        {"<GradientGlowFilter angle='90' ratios='x'><GradientEntry/><GradientEntry/>"
         "</GradientGlowFilter>",
         {"BeginGradientGlowFilter(5.000000, 5.000000, 1, 0, 1.000000, 1, 90.000000'90', "
          "5.000000, 0)",
          "WriteGradientEntry(0.000000, 0, 0, 0, 1.000000)",
          "WriteGradientEntry(0.000000, 0, 0, 0, 1.000000)", "EndGradientGlowFilter()"},
         {}},
    };
    for (const Case& c : cases) Check(c);
}

// Numbers here may be negative and still go out: storyBoardMargin='-1' is reported and sent as -1,
// and Nodes takes index='-2' without a report. lastModified='-3' is different, being refused so
// that 0 is sent. Words are strict as well: bold='yes' counts as a bad value and leaves 0.
TEST(DKMReaderSettings, RecordsScriptsAndIncludes) {
    const Case cases[] = {
        {"<PrinterSettings pageMarginLeft='100' storyBoardMargin='-1'/>",
         {"WritePrinterSettings(100, 360, 360, 360, -1, 1, 1, 0, 100.000000, 0, 0, 0, 3, 0, null, "
          "null)"},
         {21, 21}},
        {"<EncoderSettings importAudio='2'/>",
         {"BeginEncoderSettings(2, 1, 0, 1, 100, 24)", "EndEncoderSettings()"}, {21}},
        {"<PublishItem publishDebug='true' publishSize='3'/>", {"WritePublishItem(3, 0, 1)"}, {}},
        {"<Task description='d'/>", {"WriteTask(\"d\", null)"}, {}},
        {"<PD n='' t='I' v='x'/>", {"WritePD(\"\", 3, \"x\")"}, {18}},
        {"<Include href='a' itemIcon='5' lastModified='-3'/>",
         {"WriteInclude2(\"a\", 5, 1, null, 0)"}, {18}},
        {"<Swc href='h'/><SwcItem name='n' version='2'/><IncludesItem isTopLevel='true'/>"
         "<ExportAfterItem version='x'/>",
         {"BeginSwc(null, \"h\")", "EndSwc()", "BeginSwcItem(\"n\", null, 2, 0, null, null)", "EndSwcItem()",
          "BeginIncludesItem(null, null, 0, 1, null, null)", "EndIncludesItem()",
          "BeginExportAfterItem(null, null, 0, 0, null, null)", "EndExportAfterItem()"},
         {18}},
        {"<Framescript language='js' href='f'/>",
         {"BeginFramescript(\"js\", null, null, \"f\")", "EndFramescript()"}, {}},
        {"<Nodes index='-2' size='3'/>", {"BeginNodes(-2, 3, 0, 0)", "EndNodes()"}, {}},
        {"<TLFFont psName='p' bold='yes' x='1'/>", {"WriteTLFFont(null, \"p\", 0, 0)"}, {18, 15}},
    };
    for (const Case& c : cases) Check(c);

    // Fatal required attributes: no call, named as the reader names them.
    const std::pair<const char*, const char*> fatal[] = {
        {"<PD t='s'/>", "name"},
        {"<Framescript language=''/>", "language"},
    };
    // The name in the report need not be the one in the XML: PD spells its attribute n, but the
    // report says "name". For Framescript an empty language counts as missing. The ASSERT on the
    // codes also guarantees that reports[0] exists.
    for (const auto& [xml, name] : fatal) {
        Reading r;
        r.Read(InDoc(xml));
        ASSERT_EQ(r.recorder.ReportCodes(), Codes{6}) << xml;
        EXPECT_EQ(r.recorder.reports[0].attributeName, name) << xml;
        EXPECT_EQ(Event(r, "WritePD"), nullptr) << xml;
        EXPECT_EQ(Event(r, "BeginFramescript"), nullptr) << xml;
    }

    // A table without WriteInclude2: the older entry, the newer attributes
    // reported as bad values.
    Reading r;
    // With 196 words the table ends before WriteInclude2. The same itemIcon='5' that passes
    // quietly with the full table now gives 18, while z, unknown in either case, gives 15.
    r.recorder.SetDKMCount(196);
    r.Read(InDoc("<Include href='a' itemIcon='5' z='1'/>"));
    EXPECT_NE(Event(r, "WriteInclude"), nullptr);
    EXPECT_EQ(Event(r, "WriteInclude2"), nullptr);
    EXPECT_EQ(r.recorder.ReportCodes(), (Codes{18, 15}));
}

// Numbers in this call carry no source text, so 12.5 arrives as 12.500000 alone. A numeric
// firstBaselineOffset fills two arguments, the kind 3 and the offset 12.5; 'descent' leaves both
// at zero. The columnCount values 51 and 0 and the columnGap 1200 reach the call unchanged. The
// attribute named other causes no 15.
TEST(DKMReaderTLFObject, ValuesWithoutTextsAndQuietUnknowns) {
    const std::string defaults =
        "BegintlfTextObject(1, 20.000000, 0, 0, 0.000000, 2.000000, 2.000000, 2.000000, "
        "2.000000, 0, 0, 255, 255, 255, 1.000000, 0, 0, 0, 0, 1.000000, 1.000000, 0, 1, 1, 0, "
        "0, 0, 0, null)";
    const Case cases[] = {
        {"<tlfTextObject/>", {defaults, "EndtlfTextObject()"}, {}},
        {"<tlfTextObject columnCount='51' paddingLeft='1200' columnGap='1200' "
         "firstBaselineOffset='12.5' maxChars='-1' other='x' text='t'/>",
         {"BegintlfTextObject(51, 1200.000000, 0, 3, 12.500000, 2.000000, 2.000000, 2.000000, "
          "2.000000, 0, 0, 255, 255, 255, 1.000000, 0, 0, 0, 0, 1.000000, 1.000000, 0, 1, 1, 0, "
          "0, -1, 0, \"t\")",
          "EndtlfTextObject()"},
         {21, 21, 21, 21}},
        {"<tlfTextObject firstBaselineOffset='descent' columnCount='0'/>",
         {"BegintlfTextObject(0, 20.000000, 0, 0, 0.000000, 2.000000, 2.000000, 2.000000, "
          "2.000000, 0, 0, 255, 255, 255, 1.000000, 0, 0, 0, 0, 1.000000, 1.000000, 0, 1, 1, 0, "
          "0, 0, 0, null)",
          "EndtlfTextObject()"},
         {21}},
    };
    for (const Case& c : cases) Check(c);
}

// "markup" holding a tlfTextObject: without a TLF table it passes through
// as raw XML; with one the object is read as an element and its flow goes
// to the TLF table.
TEST(DKMReaderTLFObject, InsideMarkupWithAndWithoutATLFTable) {
    const std::string xml =
        "<DOMTLFText xmlns='" + dkmreadtest::kNs + "'><markup><tlfTextObject columnCount='2'>"
        "<TextFlow xmlns='" + dkmreadtest::kTlfNs + "'><p><span>hi</span></p></TextFlow>"
        "</tlfTextObject></markup></DOMTLFText>";
    // The same text is read both ways, so each expectation below is tied to withTLF. The object
    // has to arrive by exactly one route: as a BegintlfTextObject call or inside raw text, never
    // as both and never as neither.
    for (const bool withTLF : {false, true}) {
        Reading r;
        r.Read(xml, withTLF, false);
        const auto* begin = Event(r, "BegintlfTextObject");
        EXPECT_EQ(begin != nullptr, withTLF);
        bool tlfEvents = false, rawObject = false;
        for (const auto& e : r.recorder.events) {
            tlfEvents |= e.table == 'T';
            // The test for empty arguments comes first because args[0] is read right behind it.
            rawObject |= e.name == "WriteRawText" && !e.args.empty() &&
                         e.args[0].find("tlfTextObject") != std::string::npos;
        }
        EXPECT_EQ(tlfEvents, withTLF);
        EXPECT_EQ(rawObject, !withTLF);
        if (begin != nullptr) {
            EXPECT_EQ(begin->args.at(0), "2");
        }
        EXPECT_TRUE(r.recorder.unbalanced.empty()) << withTLF;
    }
}

// Blanks at the level of "markup" are layout when its tlfTextObject is read
// as an element (a writer behind the table makes its own); raw XML keeps
// them, and inside raw elements they stay in either case.
TEST(DKMReaderTLFObject, BlanksBesideTheObjectAreLayoutWithATLFTable) {
    const std::string xml = "<DOMTLFText xmlns='" + dkmreadtest::kNs +
                            "'><markup>\n  <tlfTextObject/>\n  <x> </x>\n</markup></DOMTLFText>";
    for (const bool withTLF : {false, true}) {
        Reading r;
        r.Read(xml, withTLF, false);
        // Raw text may come in several pieces, so all of them are joined before comparing. Each
        // argument is recorded in quotes, which substr takes off: "<x>" with its quotes has five
        // characters, and three are kept from index 1.
        std::string raw;
        for (const auto& e : r.recorder.events)
            if (e.name == "WriteRawText") raw += e.args.at(0).substr(1, e.args.at(0).size() - 2);
        // With the table, the line breaks and indents around the object are gone and only the
        // blank inside <x> is left. Without it, every blank stays, and the empty-element tag is
        // written out as a start tag and an end tag.
        EXPECT_EQ(raw, withTLF ? "<x> </x>" : "\n  <tlfTextObject></tlfTextObject>\n  <x> </x>\n");
        EXPECT_TRUE(r.recorder.unbalanced.empty()) << withTLF;
    }
}

}  // namespace
