// The element rows built so far (layers, frames, class items) and the shared
// attribute groups, run through the engine; the output is well-formed XML.
#include <gtest/gtest.h>

#include <expat.h>

#include "dkm/writer/dkm_entry_frame.h"
#include "dkm/writer/dkm_groups.h"
#include "dkm/writer/dkm_row_engine.h"
#include "dkm/writer/dkm_writer_core.h"
#include "dkm_writer_fixture.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace {

using namespace dkmtest;
using orvl::BeginDKMElement;
using orvl::DKMArgWord;
using orvl::DKMContainerId;
using orvl::EndDKMElement;

constexpr int32_t kLayers = DKMContainerId("layers");
constexpr int32_t kFrames = DKMContainerId("frames");

// The start tag the entry wrote, from "<" on.
std::string StartTag(const std::string& text) { return text.substr(text.find('<')); }

// Opens the layers container and then calls Take, after which text() no longer holds the
// container's tag. Tests can therefore compare the whole text with what they write themselves.
struct LayersWriter : Writer {
    LayersWriter() {
        BeginDKMElement(&context, kLayers);
        Take();
    }
};

struct FramesWriter : Writer {
    FramesWriter() {
        BeginDKMElement(&context, kLayers);
        // Frames live inside a layer, so a layer must be open before the frames container is
        // begun. Its text goes with the same Take.
        Layer{}.Begin(handle());
        BeginDKMElement(&context, kFrames);
        Take();
    }
};

TEST(DOMLayerRows, DefaultsOrderAndFailures) {
    LayersWriter d;
    EXPECT_EQ(Layer{}.Begin(d.handle()), nullptr);
    EXPECT_EQ(StartTag(d.text()), "<DOMLayer color=\"#000000\"");

    LayersWriter w;
    Layer l;
    l.name = "Layer 1";
    l.red = 0x4F;
    l.green = 0x80;
    // Only the low byte counts, so 0x1FF contributes FF and the colour reads #4F80FF. Layer
    // colours are written even when black, as the default layer shows.
    l.blue = 0x1FF;
    l.parentLayerIndex = 2;
    l.locked = l.outline = l.current = l.isSelected = l.useOutlineView = l.transparent = 1;
    l.autoNamed = 2;  // a flag8 is true only when it is exactly 1
    // Both are absent from the default layer above, so their default is true and 0 is what makes
    // them appear.
    l.visible = l.open = 0;
    l.alphaPercent = 10;
    l.layerType = 3;
    l.animationType = 2;
    l.heightMultiplier = Real(2.0);
    // The supplied text "0.50" is written as given, while the multiplier before it, with no text
    // of its own, turns 2.0 into "2".
    l.heightLiteral = Real(0.5, "0.50");
    // The ampersand must come out as &amp;amp; or the file would no longer parse.
    l.poseLocations = "a&b";
    EXPECT_EQ(l.Begin(w.handle()), nullptr);
    EXPECT_EQ(StartTag(w.text()),
              "<DOMLayer name=\"Layer 1\" color=\"#4F80FF\" parentLayerIndex=\"2\" locked=\"true\" "
              "outline=\"true\" current=\"true\" isSelected=\"true\" useOutlineView=\"true\" "
              "autoNamed=\"false\" visible=\"false\" open=\"false\" transparent=\"true\" "
              "alphaPercent=\"10\" layerType=\"guide\" animationType=\"IK pose\" "
              "heightMultiplier=\"2\" heightLiteral=\"0.50\" poseLocations=\"a&amp;b\"");

    LayersWriter bad;
    Layer b;
    // Written before layerType, so its presence in the output shows that attributes ahead of the
    // failing one are kept.
    b.alphaPercent = 60;
    b.layerType = 4;  // the number of words
    EXPECT_EQ(Of(b.Begin(bad.handle())), (Outcome{9, 3}));
    EXPECT_EQ(StartTag(bad.text()), "<DOMLayer color=\"#000000\" alphaPercent=\"60\"");
    // A begin call that fails midway still leaves the layer on the stack of open elements; the
    // error does not undo the opening.
    ASSERT_NE(orvl::TopOpenElement(bad.context), nullptr);
    EXPECT_EQ(orvl::TopOpenElement(bad.context)->id, orvl::DKMElementId("DOMLayer"));
}

TEST(DOMFrameRows, DefaultsAndNumericTruths) {
    FramesWriter d;
    // The same object is reused for the second writer below, so any field not set there still has
    // its default.
    Frame f;
    EXPECT_EQ(f.Begin(d.handle()), nullptr);
    EXPECT_EQ(StartTag(d.text()), "<DOMFrame index=\"0\"");

    FramesWriter w;
    f.index = 7;
    f.duration = 3;
    f.name = "intro";
    f.labelType = 2;
    f.tweenType = 1;
    // Index 0 is "none" and is written, because the default is "auto", as the last part of this
    // test shows.
    f.motionTweenRotate = 0;
    f.motionTweenRotateTimes = Real(2.0);
    f.shapeTweenBlend = 1;
    f.motionTweenScale = 0;
    f.useSingleEaseCurve = 2;  // differs from the default 1 as a number
    // Frame flags count any non-zero number as true, so 2 gives "true", unlike the layer's
    // autoNamed, where 2 gives "false".
    f.hasCustomEase = 2;
    f.keyMode = 9728;
    f.acceleration = Real(-12.5);
    f.soundName = "beep";
    f.soundSync = 3;
    f.outPoint44 = 44100;
    f.soundZoomLevel = 4;
    EXPECT_EQ(f.Begin(w.handle()), nullptr);
    EXPECT_EQ(StartTag(w.text()),
              "<DOMFrame index=\"7\" duration=\"3\" name=\"intro\" labelType=\"comment\" "
              "tweenType=\"motion\" motionTweenRotate=\"none\" motionTweenRotateTimes=\"2\" "
              "shapeTweenBlend=\"angular\" motionTweenScale=\"false\" useSingleEaseCurve=\"true\" "
              "hasCustomEase=\"true\" keyMode=\"9728\" acceleration=\"-12.5\" soundName=\"beep\" "
              "soundSync=\"stream\" outPoint44=\"44100\" soundZoomLevel=\"4\"");

    FramesWriter all;
    // With this switch on, values equal to their defaults are written too, which exposes defaults
    // that the first part of the test cannot see.
    all.context.defaultsWritten = 1;
    EXPECT_EQ(Frame{}.Begin(all.handle()), nullptr);
    EXPECT_NE(all.text().find("motionTweenRotate=\"auto\""), std::string::npos);
    EXPECT_NE(all.text().find("outPoint44=\"1073741823\""), std::string::npos);
}

// The three class items should differ only in their element name, so the test blanks out the name
// and compares what is left.
TEST(ClassItemRows, ThreeElementsOneBody) {
    std::string tags[3];
    const char* names[3] = {"SwcItem", "IncludesItem", "ExportAfterItem"};
    for (int i = 0; i < 3; ++i) {
        Writer w(false);
        const auto begin = i == 0   ? Suite().BeginSwcItem
                           : i == 1 ? Suite().BeginIncludesItem
                                    : Suite().BeginExportAfterItem;
        const auto end = i == 0   ? Suite().EndSwcItem
                         : i == 1 ? Suite().EndIncludesItem
                                  : Suite().EndExportAfterItem;
        // The null argument leaves no attribute between isTopLevel and intrinsicScript.
        EXPECT_EQ(begin(w.handle(), "mx.core", "", 3, 1, nullptr, "init()"), nullptr);
        EXPECT_EQ(end(w.handle()), nullptr);
        tags[i] = w.text();
        const std::string name = names[i];
        // Position 1 is just after the "<". The element closes with "/>", so the name does not
        // occur again in an end tag.
        tags[i].replace(1, name.size(), "X");
    }
    EXPECT_EQ(tags[0], tags[1]);
    EXPECT_EQ(tags[0], tags[2]);
    // The search begins with the closing quote of an earlier attribute, so the text before name is
    // checked only by the comparisons between the three.
    EXPECT_NE(tags[0].find("\" name=\"mx.core\" version=\"3\" isTopLevel=\"true\" "
                           "intrinsicScript=\"init()\"/>"),
              std::string::npos)
        << tags[0];
}

// Runs a group on argument words (word 0 is the absent argument).
template <size_t N>
::TRSError* RunGroup(Writer& w, const orvl::DKMGroupCall& call, const uint64_t (&args)[N]) {
    // An error raised while the group runs comes back as the frame's return value, so a bare group
    // can be checked like a suite call. N is deduced from the array, which lets groups of
    // different lengths share this helper.
    return orvl::RunFullFrame(w.context, 11, [&] { orvl::RunDKMGroup(w.context, call, args); });
}

TEST(TextFieldGroup, WidthAndHeightDependOnAutoExpand) {
    // The run covers 17 argument words starting at word 1, hence the arrays of 18 with the absent
    // word 0 in front.
    constexpr orvl::DKMGroupCall kCall = orvl::GroupRun(orvl::kDKMTextFieldGroup, 1, 17);
    const TaggedReal zero = Real(0.0), big = Real(300000.0), top = Real(5.0);
    auto args = [&](const TaggedReal* width, const TaggedReal* height, uint32_t autoExpand) {
        // Starts with every word zero, so the ones not assigned below count as absent or zero
        // arguments.
        std::array<uint64_t, 18> a{};
        a[1] = DKMArgWord(width);
        a[2] = DKMArgWord(height);
        a[3] = DKMArgWord("field");
        a[5] = a[6] = a[9] = a[10] = DKMArgWord(&zero);
        a[7] = autoExpand;
        a[8] = 3;  // "advanced", the default
        a[15] = DKMArgWord("ref");
        return a;
    };
    // Width and height are written even at 0 unless autoExpand is exactly 1, which suppresses
    // both. A 2 counts as false: height appears and autoExpand does not. A null width is skipped
    // without an error, and 300000 is cut to 230400 with {3, 1}.
    struct Case {
        const TaggedReal* width;
        const TaggedReal* height;
        uint32_t autoExpand;
        const char* expected;
        Outcome outcome;
    } const cases[] = {
        {&zero, &zero, 0, " name=\"field\" referenceID=\"ref\" width=\"0\" height=\"0\"", {}},
        {&zero, nullptr, 1, " name=\"field\" referenceID=\"ref\" autoExpand=\"true\"", {}},
        {nullptr, &zero, 2, " name=\"field\" referenceID=\"ref\" height=\"0\"", {}},
        {&big,
         &top,
         0,
         " name=\"field\" referenceID=\"ref\" width=\"230400\" height=\"5\"",
         {3, 1}},
    };
    for (const Case& c : cases) {
        LayersWriter w;
        const auto a = args(c.width, c.height, c.autoExpand);
        // RunGroup takes a built-in array by reference, so the std::array has to be copied into
        // one.
        uint64_t words[18];
        std::copy(a.begin(), a.end(), words);
        EXPECT_EQ(Of(RunGroup(w, kCall, words)), c.outcome) << c.expected;
        EXPECT_EQ(w.text(), c.expected);
    }
}

TEST(StrokeGroups, OrderAndMinimumWeight) {
    const TaggedReal thin = Real(0.07), miter = Real(3.0);
    // Weight is the first value here but is written second, after scaleMode. The miter of 3 leaves
    // no attribute.
    const uint64_t args[] = {0, DKMArgWord(&thin), 1, 0, 1, 2, DKMArgWord(&miter), 1};
    LayersWriter w;
    EXPECT_EQ(RunGroup(w, orvl::GroupRun(orvl::kDKMThinStrokeGroup, 1, 7), args), nullptr);
    EXPECT_EQ(w.text(),
              " scaleMode=\"normal\" weight=\"0.07\" pixelHinting=\"true\" "
              "joints=\"bevel\" sharpCorners=\"true\"");
    LayersWriter n;
    // The same words go through the other stroke group, which raises 0.07 to 0.1 and reports {3,
    // 1}; the thin group above keeps 0.07.
    EXPECT_EQ(Of(RunGroup(n, orvl::GroupRun(orvl::kDKMStrokeGroup, 1, 7), args)), (Outcome{3, 1}));
    EXPECT_NE(n.text().find(" weight=\"0.1\""), std::string::npos);
}

TEST(AccessGroup, Defaults) {
    // Word 7 is 1 because autoLabeling is true by default. The second array sets it to 0 and gets
    // autoLabeling="false".
    const uint64_t defaults[] = {0, 0, 0, 0, 0, 0, 0, 1, 0};
    LayersWriter w;
    EXPECT_EQ(RunGroup(w, orvl::GroupRun(orvl::kDKMAccessGroup, 1, 8), defaults), nullptr);
    EXPECT_EQ(w.text(), "");
    const uint64_t set[] = {0, DKMArgWord("Play"), 0, DKMArgWord("P"), 4, 1, 0, 0, 1};
    // Reusing the writer is fine because the first run wrote nothing, so the text holds this run
    // alone.
    EXPECT_EQ(RunGroup(w, orvl::GroupRun(orvl::kDKMAccessGroup, 1, 8), set), nullptr);
    EXPECT_EQ(w.text(),
              " accName=\"Play\" shortcut=\"P\" tabIndex=\"4\" silent=\"true\" "
              "autoLabeling=\"false\" hasAccessibleData=\"true\"");
}

// Nests three layers with three frames each and hands the whole text to expat, so quoting,
// escaping and nesting are judged by a real parser instead of by expected strings.
TEST(DKMWriterOutput, IsWellFormedXml) {
    Writer w(false);
    BeginDKMElement(&w.context, kLayers);
    for (int i = 0; i < 3; ++i) {
        Layer l;
        // Combines characters that are special in markup with double quotes; the frames use an
        // apostrophe, so both kinds of quote pass through the writer.
        l.name = "a<b>\"c\"";
        ASSERT_EQ(l.Begin(w.handle()), nullptr);
        BeginDKMElement(&w.context, kFrames);
        for (uint32_t k = 0; k < 3; ++k) {
            Frame f;
            f.index = k;
            f.name = "it's";
            ASSERT_EQ(f.Begin(w.handle()), nullptr);
            ASSERT_EQ(Suite().EndDOMFrame(w.handle()), nullptr);
        }
        // Elements must be closed from the inside out: each frame first, then the frames
        // container, then the layer.
        EndDKMElement(&w.context, kFrames);
        ASSERT_EQ(Suite().EndDOMLayer(w.handle()), nullptr);
    }
    EndDKMElement(&w.context, kLayers);
    // This parser also resolves namespaces, so an undeclared prefix would be an error. The caret
    // only separates a namespace from the local name in reported names.
    XML_Parser parser = XML_ParserCreateNS(nullptr, '^');
    // The final 1 marks this as the last piece of input, so an element left open is reported as an
    // error.
    const auto status = XML_Parse(parser, w.text().data(), static_cast<int>(w.text().size()), 1);
    EXPECT_EQ(status, XML_STATUS_OK) << XML_ErrorString(XML_GetErrorCode(parser)) << "\n"
                                     << w.text();
    XML_ParserFree(parser);
}

}  // namespace
