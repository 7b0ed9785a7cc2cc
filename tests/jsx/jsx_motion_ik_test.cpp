// JSX custom eases, morph shapes and inverse kinematics: points in 24.8 with
// their clamp, the bounded values, the ease-point check, and the frames of
// the IK entries (they refuse after a failure and report only what they
// recorded themselves).
#include "jsx/jsx_cases.h"

namespace jsxtest {
namespace {

using dkmtest::Bone;
using dkmtest::Pose;

auto Contour(int32_t orientation) {
    // The orientation is captured by value because the returned callable runs after this function
    // has ended and its parameter is gone.
    return Whole([=](OrvalisWriter* w) {
        return Suite().BeginIKContour(w, 0, orientation, 0, 0, 0, 0, 0, 0, 0);
    }, Suite().EndIKContour);
}

TEST(JSXMotionIK, MorphAndIKElements) {
    // The rows capture these locals by reference, so they must be declared before the table and
    // live until RunCases returns.
    const auto& s = Suite();
    Bone fast;
    // Each of these objects changes just what its row looks at. The other members keep values that
    // write no attribute, so the expected text shows the clamped value alone: speed 150 becomes
    // 100.
    fast.speed = Real(150);
    Bone farChild;
    // One step of 1/256 above the limit is enough to clamp, and the point comes out as 115200.
    farChild.pointX = kMaxFixed + 1;
    farChild.name = "c";
    Pose tilted;
    // Angles stop at 7, so 10 is written as "7" with a warning.
    tilted.angle = Real(10);
    RunCases({kElements}, {
        {"morph shape", Whole([&](OrvalisWriter* w) { return s.BeginMorphShape(w, 150, 1); },
                              s.EndMorphShape),
         "<MorphShape acceleration=\"100\" mappingType=\"angular vertex\"/>", {3, 1}},
        {"morph segment: a point at (0, 0) is left out",
         Whole([&](OrvalisWriter* w) {
             // Points are divided by 256: 256 and -128 give "1, -0.5". An index of -1 stands for
             // no index and writes nothing, so 2 alone appears.
             return s.BeginMorphSegment(w, 0, 0, 256, -128, -1, 2, -1, -1);
         }, s.EndMorphSegment),
         "<MorphSegment startPointB=\"1, -0.5\" strokeIndex2=\"2\"/>"},
        {"morph segment: a coordinate clamped",
         Whole([&](OrvalisWriter* w) {
             // A point is left out when both coordinates are zero. Here y is 0 but x is not, so
             // the pair is written in full.
             return s.BeginMorphSegment(w, kMaxFixed + 1, 0, 0, 0, -1, -1, -1, -1);
         }, s.EndMorphSegment),
         "<MorphSegment startPointA=\"115200, 0\"/>", {3, 1}},
        {"morph curves",
         Whole([&](OrvalisWriter* w) {
             // The 2 for isLine still gives true, so this flag is not compared with 1.
             return s.BeginMorphCurves(w, 0, 0, 512, 0, 0, 0, 0, 0, 2);
         }, s.EndMorphCurves),
         "<MorphCurves anchorPointA=\"2, 0\" isLine=\"true\"/>"},
        {"morph hint", [&](OrvalisWriter* w) { return s.WriteMorphHint(w, 0, 0, 0, 0, 4); },
         "<MorphHint key=\"4\"/>"},
        {"IK tree",
         Whole([&](OrvalisWriter* w) {
             return s.BeginIKTree(w, "t", nullptr, 1, 1, nullptr, nullptr, 1);
         }, s.EndIKTree),
         "<IKTree name=\"t\" exportType=\"runtime\" physicsEnabled=\"true\"/>"},
        {"IK node: speed clamped",
         Whole([&](OrvalisWriter* w) { return fast.Call(s.BeginIKNode, w); }, s.EndIKNode),
         "<IKNode speed=\"100\"/>", {3, 1}},
        {"child node: point clamped",
         Whole([&](OrvalisWriter* w) { return farChild.Call(s.BeginChildNode, w); },
               s.EndChildNode),
         "<ChildNode name=\"c\" point=\"115200, 0\"/>", {3, 1}},
        {"contour orientation 1 is the default", Contour(1), "<IKContour/>"},
        {"contour orientation 0", Contour(0), "<IKContour orientation=\"counter clockwise\"/>"},
        {"next contour",
         Whole([&](OrvalisWriter* w) { return s.BeginNextContour(w, 1, 1, 0, 0, 0, 0, 0, 0, 0); },
               s.EndNextContour),
         "<NextContour interior=\"true\"/>"},
        {"contained contour",
         Whole([&](OrvalisWriter* w) {
             // Orientation 2 is "no area", beside 0 for counter clockwise and 1 for the omitted
             // default. The rectangle edge is a plain integer, not 24.8: 1 is written as "1".
             return s.BeginIKContainedContour(w, 0, 2, 1, 0, 0, 0, 0, 0, 1);
         }, s.EndIKContainedContour),
         "<IKContainedContour orientation=\"no area\" rectLeft=\"1\" "
         "strokeFullySelected=\"true\"/>"},
        {"state: angle clamped", [&](OrvalisWriter* w) { return tilted.Call(s.WriteState, w); },
         "<State angle=\"7\"/>", {3, 1}},
        {"IK state", [&](OrvalisWriter* w) {
             Pose p;
             // The duration limit is 16000, so 20000 warns. Ease code 8 is in range and only
             // selects a name.
             p.duration = 20000;
             p.easeType = 8;
             return p.Call(s.WriteIKState, w);
         },
         "<IKState duration=\"16000\" easeType=\"dual quintic\"/>", {3, 1}},
        {"pin", [&](OrvalisWriter* w) { return s.WritePin(w, 256, 512); },
         "<Pin integerPoint=\"1, 2\"/>"},
        {"data point", [&](OrvalisWriter* w) { return s.WriteDataPoint(w, -kMaxFixed - 1, 0); },
         "<DataPoint integerPoint=\"-115200, 0\"/>", {3, 1}},
    });
}

TEST(JSXMotionIK, CustomEaseNeedsTwoPoints) {
    const auto& s = Suite();
    // The ease is begun inside two open elements. FromTag below cuts their text away before the
    // comparison.
    Under w({kElements, 44});  // "tweens"
    ASSERT_EQ(s.BeginCustomEase(w.handle(), 1), nullptr);
    // No ease point was written between begin and end, so the end entry refuses with a failure and
    // writes no closing text.
    EXPECT_EQ(Of(s.EndCustomEase(w.handle())), (Outcome{36, 2}));
    // The element stays open.
    EXPECT_EQ(FromTag(w.Take()), "<CustomEase target=\"rotation\"");
    EXPECT_EQ(Of(s.BeginCustomEase(w.handle(), 6)), (Outcome{36, 2}));  // refused: sticky
}

// Entries 173 to 189 refuse after a failure of severity 2 or 3, as the
// guarded ones do; a warning left by an earlier call stays in the record,
// and they return only what they recorded themselves.
TEST(JSXMotionIK, IKEntriesRefuseAfterAFailureAndKeepEarlierWarnings) {
    const auto& s = Suite();
    Under failed({kElements});
    // Ending a tree that was not begun is a cheap way to plant a failure. The next three calls
    // must hand back this same outcome instead of doing their work.
    ASSERT_EQ(Of(s.EndIKTree(failed.handle())), (Outcome{12, 2}));
    EXPECT_EQ(Of(s.BeginIKTree(failed.handle(), "t", nullptr, 1, 0, nullptr, nullptr, 0)),
              (Outcome{12, 2}));
    EXPECT_EQ(Of(s.WritePublishItem(failed.handle(), 1, 2, 0)), (Outcome{12, 2}));
    // This entry is guarded. It clears an old warning, as the end of the test shows, but a failure
    // stops it like the others.
    EXPECT_EQ(Of(s.BeginMorphShape(failed.handle(), 0, 0)), (Outcome{12, 2}));
    EXPECT_EQ(failed.text(), "");

    Under warned({kElements});
    Pose tilted;
    tilted.angle = Real(10);
    ASSERT_EQ(Of(tilted.Call(s.WriteState, warned.handle())), (Outcome{3, 1}));
    // Null is returned although the record still holds the angle warning, so a caller has to read
    // the record, not the result, to learn of earlier warnings.
    EXPECT_EQ(s.WritePin(warned.handle(), 0, 0), nullptr);
    EXPECT_EQ(Of(warned.record()), (Outcome{3, 1}));
    // A new clamp is reported again.
    EXPECT_EQ(Of(s.WritePin(warned.handle(), kMaxFixed + 1, 0)), (Outcome{3, 1}));
    // A guarded entry clears the record first.
    EXPECT_EQ(s.BeginMorphShape(warned.handle(), 0, 0), nullptr);
    EXPECT_EQ(Of(warned.record()), (Outcome{}));
}

}  // namespace
}  // namespace jsxtest
