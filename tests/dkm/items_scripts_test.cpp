// Scripts, custom eases, shape-tween hints and sound envelopes, with the
// writer's ease-point and envelope-point counts.
#include "items_fixture.h"
#include "items_values.h"

namespace {

using namespace dkmtest;

// Scripts, morph shapes and sound envelopes are opened under this parent. The custom ease tests
// use the tweens container, which also serves as a wrong parent for an envelope.
constexpr uint32_t kFrame = Element("DOMFrame");
constexpr uint32_t kTweens = Container("tweens");

// A Point of the custom ease. The Point entry itself (and its count hook)
// belongs to the drawing rows; here the element is opened and closed by the
// writer core and the count raised as that hook does, once the element ended.
void EasePoint(Writer& w) {
    // The writer core takes the element id as a signed number, while the ids are unsigned here,
    // hence the cast.
    constexpr int32_t kPoint = static_cast<int32_t>(Element("Point"));
    orvl::BeginDKMElement(&w.context, kPoint);
    orvl::EndDKMElement(&w.context, kPoint);
    // The core does not count points by itself. Without this line the end of the ease would see
    // none, however many Point elements had been written.
    ++w.context.pointCount;
}

TEST(ScriptRows, ScriptsMorphsAndEnvelopes) {
    // Null and empty texts are left out of a script, except for the language of a Framescript,
    // which is required and checked before output. The acceleration may be negative: -20 is
    // written as it is, while 150 is cut to 100.
    RunCases({kFrame}, {
        {"actionscript without values",
         Whole([](OrvalisWriter* w) { return Suite().BeginActionscript(w, nullptr, "", nullptr); },
               Suite().EndActionscript),
         "<Actionscript/>"},
        {"actionscript",
         [](OrvalisWriter* w) { return Suite().BeginActionscript(w, "1,4", "0", "a.as"); },
         "<Actionscript breakpoints=\"1,4\" offsets=\"0\" href=\"a.as\""},
        {"framescript",
         Whole([](OrvalisWriter* w) {
                   return Suite().BeginFramescript(w, "AS3", nullptr, "2", "f.as");
               },
               Suite().EndFramescript),
         "<Framescript language=\"AS3\" offsets=\"2\" href=\"f.as\"/>"},
        {"framescript needs its language",
         [](OrvalisWriter* w) { return Suite().BeginFramescript(w, "", "1", nullptr, nullptr); },
         "", {2, 3}},
        {"framescript with a null language",
         [](OrvalisWriter* w) {
             return Suite().BeginFramescript(w, nullptr, nullptr, nullptr, nullptr);
         },
         "", {2, 3}},
        {"morph shape at defaults",
         Whole([](OrvalisWriter* w) { return Suite().BeginMorphShape(w, 0, 0); },
               Suite().EndMorphShape),
         "<MorphShape/>"},
        {"acceleration clamped", [](OrvalisWriter* w) { return Suite().BeginMorphShape(w, 150, 3); },
         "<MorphShape acceleration=\"100\" mappingType=\"linear walk\"", {3, 1}},
        {"mapping type past the words",
         [](OrvalisWriter* w) { return Suite().BeginMorphShape(w, -20, 4); },
         "<MorphShape acceleration=\"-20\"", {9, 3}},
        {"sound envelope", Whole(Suite().BeginSoundEnvelope, Suite().EndSoundEnvelope),
         "<SoundEnvelope/>"},
        {"envelope point outside an envelope's count",
         [](OrvalisWriter* w) { return Suite().WriteSoundEnvelopePoint(w, 1, 2, 3); }, "",
         {13, 2}},
    });
    // Points are fixed point with 256 to the unit and are left out at 0, 0. Stroke and fill
    // indexes use -1 for none, because 0 is a valid index.
    RunCases({Container("morphSegments")}, {
        {"segment at defaults",
         Whole([](OrvalisWriter* w) { return Suite().BeginMorphSegment(w, 0, 0, 0, 0, -1, -1, -1, -1); },
               Suite().EndMorphSegment),
         "<MorphSegment/>"},
        {"segment with a clamped start point",
         [](OrvalisWriter* w) {
             // The first coordinate lies one whole unit above the limit and is clamped to 115200,
             // with 512 written as 2 beside it. The -kMaxFixed in the second point is exactly on
             // the limit and needs no clamp. The third index is -1, so fillIndex1 is missing from
             // the text.
             return Suite().BeginMorphSegment(w, kMaxFixed + 256, 512, 0, -kMaxFixed, 0, 1, -1, 2);
         },
         "<MorphSegment startPointA=\"115200, 2\" startPointB=\"0, -115200\" strokeIndex1=\"0\" "
         "strokeIndex2=\"1\" fillIndex2=\"2\"", {3, 1}},
        {"curves inside a segment",
         [](OrvalisWriter* w) {
             Suite().BeginMorphSegment(w, 0, 0, 0, 0, -1, -1, -1, -1);
             // Four points follow as pairs. The two in the middle are 0, 0 and vanish, and the
             // final 2 is nonzero and so counts as a line.
             return Suite().BeginMorphCurves(w, 256, 0, 0, 0, 0, 0, 0, -256, 2);
         },
         "<MorphSegment>\r\n    <MorphCurves controlPointA=\"1, 0\" anchorPointB=\"0, -1\" "
         "isLine=\"true\""},
        {"curves elsewhere", [](OrvalisWriter* w) {
             return Suite().BeginMorphCurves(w, 0, 0, 0, 0, 0, 0, 0, 0, 0);
         }, "", {13, 2}},
    });
    // Fractions survive the conversion: 128 / 256 gives 0.5 and -384 / 256 gives -1.5. A key of -1
    // means none, while key 0 is written.
    RunCases({Container("morphHintsList")}, {
        {"empty hint", [](OrvalisWriter* w) { return Suite().WriteMorphHint(w, 0, 0, 0, 0, -1); },
         "<MorphHint/>"},
        {"hint", [](OrvalisWriter* w) { return Suite().WriteMorphHint(w, 128, 0, -384, 256, 0); },
         "<MorphHint startPoint=\"0.5, 0\" endPoint=\"-1.5, 1\" key=\"0\"/>"},
    });
    // Target 0 has a word and is written although it is the first one. The list ends at 5, "all",
    // so 6 fails after the element name is out.
    RunCases({kTweens}, {
        {"target always written",
         [](OrvalisWriter* w) { return Suite().BeginCustomEase(w, 0); },
         "<CustomEase target=\"position\""},
        {"last target", [](OrvalisWriter* w) { return Suite().BeginCustomEase(w, 5); },
         "<CustomEase target=\"all\""},
        {"target past the words", [](OrvalisWriter* w) { return Suite().BeginCustomEase(w, 6); },
         "<CustomEase", {9, 3}},
    });
}

TEST(ScriptRows, CustomEaseNeedsTwoPoints) {
    Under one({kTweens});
    // If the begin did not reset the count, these 7 would let an ease with a single point pass the
    // check at its end.
    one.context.pointCount = 7;  // points of an earlier ease do not count
    ASSERT_EQ(Suite().BeginCustomEase(one.handle(), 1), nullptr);
    EXPECT_EQ(one.context.pointCount, 0u);
    EasePoint(one);
    // One point is too few, so the end is refused. The element is not closed by the failed call,
    // as the next line checks.
    EXPECT_EQ(Of(Suite().EndCustomEase(one.handle())), (Outcome{36, 2}));
    EXPECT_EQ(orvl::TopOpenElement(one.context)->id, Element("CustomEase"));
    // The failure sticks: the next call returns the same record.
    EXPECT_EQ(Suite().EndCustomEase(one.handle()), vtrs::ToHost(&one.context.record));
    EXPECT_EQ(Of(one.record()), (Outcome{36, 2}));

    Under two({kTweens});
    ASSERT_EQ(Suite().BeginCustomEase(two.handle(), 2), nullptr);
    // Two points are the minimum, so this ease passes with nothing to spare.
    EasePoint(two);
    EasePoint(two);
    EXPECT_EQ(Suite().EndCustomEase(two.handle()), nullptr);
    EXPECT_EQ(FromTag(two.text()),
              "<CustomEase target=\"scale\">\r\n    <Point/>\r\n    <Point/>\r\n  </CustomEase>");

    // A failed target leaves the count as it was.
    Under bad({kTweens});
    bad.context.pointCount = 3;
    EXPECT_EQ(Of(Suite().BeginCustomEase(bad.handle(), -1)), (Outcome{9, 3}));
    // The count is reset only once the begin has succeeded; a refused target must not wipe it.
    EXPECT_EQ(bad.context.pointCount, 3u);
}

TEST(ScriptRows, EnvelopeHoldsEightPoints) {
    Under w({kFrame});
    // Starting at the maximum lets one comparison cover both cases: a ninth point and a point
    // before any envelope are refused alike. A start at 0 would let the latter through.
    EXPECT_EQ(w.context.envelopePointCount, 8u);  // no point before the first envelope
    ASSERT_EQ(Suite().BeginSoundEnvelope(w.handle()), nullptr);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(Suite().WriteSoundEnvelopePoint(w.handle(), i * 100, i, 0), nullptr) << i;
    // The text of the eight good points is taken away, so the empty text below proves that the
    // ninth wrote nothing.
    w.Take();
    EXPECT_EQ(Of(Suite().WriteSoundEnvelopePoint(w.handle(), 1, 1, 1)), (Outcome{13, 2}));
    EXPECT_EQ(w.text(), "");

    Under again({kFrame});
    for (int envelope = 0; envelope < 2; ++envelope) {  // each envelope starts a new count
        ASSERT_EQ(Suite().BeginSoundEnvelope(again.handle()), nullptr);
        // Sixteen points go through one writer in total. Without a reset at the second begin, its
        // first point would already be refused.
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ(Suite().WriteSoundEnvelopePoint(again.handle(), 0, 0, 0), nullptr);
        ASSERT_EQ(Suite().EndSoundEnvelope(again.handle()), nullptr);
    }

    Under one({kFrame});
    ASSERT_EQ(Suite().BeginSoundEnvelope(one.handle()), nullptr);
    // The three numbers are the mark and two levels. The second level is 0 and is left out, so the
    // expected tag has two attributes.
    ASSERT_EQ(Suite().WriteSoundEnvelopePoint(one.handle(), 44100, 32768, 0), nullptr);
    EXPECT_EQ(FromTag(one.text()),
              "<SoundEnvelope>\r\n    <SoundEnvelopePoint mark44=\"44100\" level0=\"32768\"/>");
}

TEST(ScriptRows, EnvelopeOnlyDirectlyInAFrame) {
    // With the content check off as well.
    Under w({kTweens});
    // The envelope has a parent rule of its own that does not depend on this switch, so it is
    // still refused under tweens.
    w.context.contentCheck = 0;
    EXPECT_EQ(Of(Suite().BeginSoundEnvelope(w.handle())), (Outcome{13, 2}));
    EXPECT_EQ(w.text(), "");
    // No frame is opened in this writer, so the entry must also refuse when it finds no frame
    // above it.
    Writer empty(false);
    EXPECT_EQ(Of(Suite().BeginSoundEnvelope(empty.handle())), (Outcome{13, 2}));
    EXPECT_EQ(empty.text(), "");
}

}  // namespace
