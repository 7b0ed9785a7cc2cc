// A document of the geometry, paint, filter, settings and TLF object
// elements read into the DKM writer suite and read again: the second copy
// is the first byte for byte (the geometry written once, from its
// commands), with and without defaults written, and xmllint accepts both.
#include <gtest/gtest.h>

#include "../dkm_writer_fixture.h"
#include "dkm/reader/dkm_reader_driver.h"
#include "dkm_read_into_suite.h"
#include "dkm_reader_fixture.h"
#include "support/external_tools.h"

namespace {

using dkmreadtest::kNs;

using dkmreadtest::ReadIntoSuite;

// The tests below depend on this exact text. It has one Edge and one Path because the round trip
// looks for a single edges and a single data attribute, and the recording test counts their
// commands. Many elements give few attributes or none, such as the bare GradientEntry, so that
// writing defaults has something to add.
const std::string kDrawing =
    "<DOMDocument xmlns='" + kNs + "' dkmVersion='2.2'>"
    "<any>"
    "<Edge fillStyle0='1' strokeStyle='2' edges='!0 0|10 0/10 10[5 5 0 0 S2|3 3' "
    "cubics='!0 0(1,1;2,2 3,3 4,4Q5 5p6 6);'/>"
    "<Path winding='nonZero' data='M0 0L10.5 0Q1 2 3 4C1 2 3 4 5 6Z'/>"
    "<Matrix a='2' tx='-3.25'/>"
    "<MorphSegment startPointA='1 1' strokeIndex1='2'><MorphCurves controlPointA='1 2' "
    "isLine='true'/></MorphSegment><MorphHint endPoint='3 4' key='1'/>"
    "<SolidStroke weight='2' caps='square' solidStyle='normal'/>"
    "<DashedStroke dash1='3' dash2='4'/><DottedStroke dotSpace='5'/>"
    "<HatchedStroke curve='very curved' space='close'/>"
    "<RaggedStroke pattern='random' waveLength='long'/>"
    "<StippleStroke density='dense' variation='one size'/>"
    "<paintbrushdefinition index='1' brushParam='b'/>"
    "<PaintBrushStroke paintBrushDefinition='1'/>"
    "<VariablePointWidth><WidthMarker position='0' left='0.5' right='0.5'/>"
    "<WidthMarker position='1' left='0.25' right='0.5' type='corner'/></VariablePointWidth>"
    "<LinearGradient spreadMethod='reflect' colorReferenceID='4'>"
    "<GradientEntry color='#FF0000' ratio='0'/><GradientEntry ratio='1' alpha='0.5'/>"
    "</LinearGradient>"
    "<RadialGradient focalPointRatio='0.25'><GradientEntry/><GradientEntry ratio='1'/>"
    "</RadialGradient>"
    "<SolidSwatchItem color='#010203' hue='10' id='2' name='s'/>"
    "<LinearGradientSwatchItem interpolationMethod='linearRGB' name='l'/>"
    "<RadialGradientSwatchItem focalPointRatio='-0.5' name='r'/>"
    "<DropShadowFilter distance='7' color='#00FF00' inner='true'/>"
    "<BlurFilter blurX='2' quality='3'/>"
    "<BevelFilter type='outer' highlightAlpha='0.5'/><GlowFilter strength='2'/>"
    "<GradientGlowFilter angle='30'><GradientEntry/><GradientEntry ratio='1'/>"
    "</GradientGlowFilter>"
    "<GradientBevelFilter distance='1'><GradientEntry/><GradientEntry ratio='1'/>"
    "</GradientBevelFilter>"
    "<PrinterSettings pageMarginLeft='400' scale='50' layout='fit on one page' "
    "modeData='m'/>"
    "<EncoderSettings quality='2'/><PublishItem publishSize='10'/>"
    "<Task description='d' script='s'/><PD n='k' t='i' v='3'/>"
    "<Include href='i.xml' itemIcon='3' loadImmediate='false'/>"
    "<swcCache><Swc href='a.swc' hashKey='h'/></swcCache>"
    "<AssetMapItem key='k'><SwcItem name='c' version='2'>"
    "<includesList><IncludesItem name='i'/></includesList>"
    "<exportAfterList><ExportAfterItem name='e' isTopLevel='true'/></exportAfterList>"
    "</SwcItem></AssetMapItem>"
    "<Framescript language='js' offsets='1'/><Nodes index='1' size='2'/>"
    "<TLFFont platformName='p' psName='ps' bold='true'/>"
    "<tlfTextObject columnCount='2' columnGap='10.125' paddingTop='4' "
    "firstBaselineOffset='7' backgroundColor='#FF00FF' text='t'/>"
    "</any></DOMDocument>";

TEST(DKMReaderRoundTripTest, DrawingElementsCopyWhole) {
    // Each pass makes both copies with the same setting. Mixing them could make the copies differ
    // in the attributes written, although nothing was lost.
    for (const bool defaults : {false, true}) {
        vtrs::TRSError* result = nullptr;
        const std::string text = ReadIntoSuite(kDrawing, result, defaults);
        // ReadIntoSuite keeps its error in a static object that the next call reuses, so this
        // result is checked before the second read. A failed first read ends the test, as its text
        // is no basis for a comparison.
        ASSERT_EQ(result, nullptr) << result->domain << "/" << result->code;
        // Each geometry once, from its commands.
        EXPECT_EQ(text.find("edges="), text.rfind("edges=")) << text;
        // First and last position are equal when the attribute occurs once. The leading space
        // limits the match to an attribute whose whole name is data, not one that merely ends in
        // it.
        EXPECT_EQ(text.find(" data="), text.rfind(" data=")) << text;
        // The input is now the writer's own text, not kDrawing. The comparison is therefore
        // between two writer outputs, and kDrawing itself may differ in form from what the writer
        // produces.
        const std::string copy = ReadIntoSuite(text, result, defaults);
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(copy, text) << (defaults ? "with defaults" : "");
        // Without xmllint on the machine only this check is skipped; the comparisons above still
        // count.
        if (orvl::test::HaveXmllint()) {
            std::string report;
            EXPECT_TRUE(orvl::test::XmllintAccepts(text, report)) << report;
            EXPECT_TRUE(orvl::test::XmllintAccepts(copy, report)) << report;
        }
    }
}

// The same document into a recording table: nothing reported, every Begin
// closed, and each geometry both whole and command by command.
TEST(DKMReaderRoundTripTest, DrawingElementsIntoARecordingTable) {
    dkmreadtest::Reading r;
    r.Read(kDrawing, false, false);
    r.ExpectClean();
    size_t lines = 0, points = 0, pathCommands = 0;
    for (const auto& e : r.recorder.events) {
        // Each comparison adds 1 when true and 0 when false, so one pass over the events fills all
        // three counters.
        lines += e.name == "EdgesLineTo";
        points += e.name == "CubicsPoint";
        // The closing Z is left out of the count, which covers only the commands that carry
        // coordinates.
        pathCommands += e.name.starts_with("Path") && e.name != "PathClosePath";
    }
    // The three are |10 0, /10 10 and |3 3: both | and / draw a line, while the [ segment is a
    // curve and is not counted.
    EXPECT_EQ(lines, 3u);         // "|10 0/10 10 ... S2|3 3"
    EXPECT_EQ(points, 2u);        // "Q5 5p6 6"
    // The path is M0 0, L10.5 0, Q1 2 3 4, C1 2 3 4 5 6 and Z, so four remain without the Z.
    // Another Path in kDrawing would raise this number.
    EXPECT_EQ(pathCommands, 4u);  // M, L, Q, C
}

}  // namespace
