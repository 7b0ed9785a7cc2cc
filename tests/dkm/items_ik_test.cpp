// IK elements and the video item's Nodes: attributes, limits, the shared
// bodies of the bone, contour and pose entries, and the reduced frame of the
// IK entries.
#include "dkm/writer/dkm_attribute_writers.h"
#include "items_fixture.h"
#include "items_values.h"

namespace {

using namespace dkmtest;

// Calls the bone, contour, pose and pin entries and the video item's Nodes, and compares the text
// they write and the outcome they return. The tables give each case a fresh writer, so a failure
// in one cannot spill into the next; the last test keeps a writer across calls because it examines
// the record they share. Values at their default leave no attribute, so default cases expect a
// bare element. Expected text without a closing "/>" means that the start tag is still open. Here
// {3, 1} marks a clamped value and {9, 3} a refused one.
constexpr uint32_t kTree = Element("IKTree");

TEST(IKRows, TreesAndNodes) {
    RunCases({Element("DOMVideoItem")}, {
        {"nodes at defaults", Whole([](OrvalisWriter* w) { return Suite().BeginNodes(w, 0, 0, 0, 0); },
                                    Suite().EndNodes),
         "<Nodes/>"},
        {"nodes", [](OrvalisWriter* w) { return Suite().BeginNodes(w, -1, 2, 3, 4); },
         "<Nodes index=\"-1\" size=\"2\" frml=\"3\" flags=\"4\""},
    });
    RunCases({Element("DOMFrame")}, {
        {"tree at defaults",
         Whole([](OrvalisWriter* w) {
                   // Style 1 and export type 0 are defaults, and a null name and an empty treeName
                   // are both left out, so only the bare element remains.
                   return Suite().BeginIKTree(w, nullptr, "", 1, 0, nullptr, nullptr, 0);
               },
               Suite().EndIKTree),
         "<IKTree/>"},
        {"tree",
         [](OrvalisWriter* w) {
             // Every argument is off its default here: style 0 becomes "wire" and export type 1
             // becomes "runtime".
             return Suite().BeginIKTree(w, "Armature_1", "t", 0, 1, "0,1", "d", 1);
         },
         "<IKTree name=\"Armature_1\" treeName=\"t\" displayStyle=\"wire\" exportType=\"runtime\" "
         "connectionIndices=\"0,1\" connectionData=\"d\" physicsEnabled=\"true\""},
        {"display style past the words",
         [](OrvalisWriter* w) { return Suite().BeginIKTree(w, "a", nullptr, 3, 0, nullptr, nullptr, 0); },
         "<IKTree name=\"a\"", {9, 3}},
    });
}

TEST(IKRows, Bones) {
    Bone located;
    // Locations are 24.8 fixed point, so 100 * 256 is written as "100" and -2 * 256 as "-2".
    located.locationX = 100 * 256;
    located.locationY = -2 * 256;
    // Sets only one side of each limit pair (rotationMin, xMax, yMin), which shows that a bound is
    // written without needing its partner.
    Bone full;
    full.selected = 1;
    full.name = "n";
    full.boneName = "b";
    // Type 4 still has a word, "symbol"; type 5 is the first value past them and fails below.
    full.nodeType = 4;
    full.locked = 1;
    full.xArray = "1";
    full.angleArray = "3";
    full.referenceID = "r";
    full.speed = Real(50);
    full.rotationEnabled = 0;
    full.rotationConstrained = 1;
    full.rotationMin = Real(-45);
    // Translation flags are written when they become 1, whereas rotationEnabled above is written
    // when it becomes 0: their defaults are opposite.
    full.xEnabled = full.yConstrained = 1;
    full.xMax = Real(10);
    full.yMin = Real(-10);
    full.springStrength = Real(20);
    full.dampingValue = Real(30);
    full.pointX = 256;
    // Half a unit: 128 / 256 gives the "0.5" in the expected point.
    full.pointY = 128;
    full.length = Real(12.5);
    full.buildID = 7;
    // Shared by the IKNode and ChildNode tables, so an attribute added to or moved in just one of
    // the two bodies fails a case.
    const std::string fullAttributes =
        " selected=\"true\" name=\"n\" boneName=\"b\" nodeType=\"symbol\" locked=\"true\" "
        "xArray=\"1\" angleArray=\"3\" referenceID=\"r\" speed=\"50\" rotationEnabled=\"false\" "
        "rotationConstrained=\"true\" rotationMin=\"-45\" xTranslationEnabled=\"true\" "
        "xTranslationMax=\"10\" yTranslationConstrained=\"true\" yTranslationMin=\"-10\" "
        "springStrength=\"20\" dampingValue=\"30\" point=\"1, 0.5\" length=\"12.5\" "
        "buildID=\"7\"";
    // Both values are over their limits: 150 becomes 100 and 20000 becomes 10000. The call still
    // returns a single {3, 1}.
    Bone fast;
    fast.speed = Real(150);
    fast.buildID = 20000;
    Bone noSpeed;
    noSpeed.name = "n";
    // A null real is an error, not a default: the name has already been written when the entry
    // fails with {9, 3}.
    noSpeed.speedArg = nullptr;
    RunCases({kTree}, {
        {"bone at defaults", Whole([](OrvalisWriter* w) { return Bone{}.Node(w); }, Suite().EndIKNode),
         "<IKNode/>"},
        {"location", [&](OrvalisWriter* w) { return located.Node(w); },
         "<IKNode location=\"100, -2\""},
        {"every value, reference id after the arrays",
         [&](OrvalisWriter* w) { return full.Node(w); }, "<IKNode" + fullAttributes},
        {"speed and build id clamped", [&](OrvalisWriter* w) { return fast.Node(w); },
         "<IKNode speed=\"100\" buildID=\"10000\"", {3, 1}},
        {"null real", [&](OrvalisWriter* w) { return noSpeed.Node(w); }, "<IKNode name=\"n\"",
         {9, 3}},
        {"node type past the words",
         [](OrvalisWriter* w) {
             Bone b;
             b.nodeType = 5;
             return b.Node(w);
         },
         "<IKNode", {9, 3}},
        {"pose inside a bone",
         [](OrvalisWriter* w) {
             // The bone is left open on purpose; its start tag gets its ">" only when the next
             // element begins, as the expected text shows.
             Bone{}.Node(w);
             orvl::BeginDKMElement(orvl::DKMWriterFromHandle(w),
                                   static_cast<int32_t>(Container("states")));
             return Pose{}.Call(Suite().WriteState, w);
         },
         "<IKNode>\r\n    <states>\r\n      <State/>"},
    });
    RunCases({Container("childNodes")}, {
        {"child node, same attributes",
         Whole([&](OrvalisWriter* w) { return full.Child(w); }, Suite().EndChildNode),
         "<ChildNode" + fullAttributes + "/>"},
        {"child node clamps", [&](OrvalisWriter* w) { return fast.Child(w); },
         "<ChildNode speed=\"100\" buildID=\"10000\"", {3, 1}},
    });
}

TEST(IKRows, BonePointsAreClampedBeforeOrWhileWriting) {
    Bone far;
    // One step of 1/256 over the limit is enough to clamp; the point below goes a whole unit under
    // the negative limit. Both end at exactly 115200 in size.
    far.locationX = kMaxFixed + 1;
    far.pointY = -kMaxFixed - 256;
    for (const bool child : {false, true}) {
        Under w({child ? Container("childNodes") : kTree});
        EXPECT_EQ(Of(child ? far.Child(w.handle()) : far.Node(w.handle())), (Outcome{3, 1}));
        EXPECT_EQ(w.record().column, 2u);  // one warning per point
        EXPECT_EQ(FromTag(w.text()),
                  std::string(child ? "<ChildNode" : "<IKNode") +
                      " location=\"115200, 0\" point=\"0, -115200\"");
    }
    // Under a parent that refuses it, the bone's early clamp warning is
    // counted in the record that the refusal then takes; the child node
    // clamps nothing before its element.
    Under node({Container("childNodes")});
    EXPECT_EQ(Of(far.Node(node.handle())), (Outcome{13, 2}));
    // Two clamps made before the element, then the refusal, count 3. The returned outcome is that
    // of the refusal, which is the more severe.
    EXPECT_EQ(node.record().column, 3u);
    Under child({kTree});
    EXPECT_EQ(Of(far.Child(child.handle())), (Outcome{13, 2}));
    // Only the refusal is counted, since the points were never reached.
    EXPECT_EQ(child.record().column, 1u);
}

TEST(IKRows, ContoursPosesAndPins) {
    // The returned callable copies the entry and the orientation, because it runs after this call
    // has ended. The trailing 0 and 2 must leave no attribute: the expected text stops at
    // fillSelected.
    auto contour = [](auto entry, int32_t orientation) {
        return [=](OrvalisWriter* w) { return entry(w, 1, orientation, -1, 2, 3, 4, 1, 0, 2); };
    };
    const std::string attributes = " interior=\"true\" orientation=\"counter clockwise\" "
                                   "rectLeft=\"-1\" rectTop=\"2\" rectRight=\"3\" rectBottom=\"4\" "
                                   "fillSelected=\"true\"";
    RunCases({kTree}, {
        {"contour", contour(Suite().BeginIKContour, 0), "<IKContour" + attributes},
        {"contour orientation 1 is the default",
         Whole([](OrvalisWriter* w) { return Suite().BeginIKContour(w, 0, 1, 0, 0, 0, 0, 0, 0, 0); },
               Suite().EndIKContour),
         "<IKContour/>"},
        {"orientation 3", contour(Suite().BeginIKContour, 3), "<IKContour interior=\"true\"",
         {9, 3}},
        {"orientation -1", contour(Suite().BeginIKContour, -1), "<IKContour interior=\"true\"",
         {9, 3}},
    });
    RunCases({Element("IKContour")}, {
        {"next contour, same attributes",
         Whole(contour(Suite().BeginNextContour, 0), Suite().EndNextContour),
         "<NextContour" + attributes + "/>"},
        {"contained contour, same attributes",
         Whole(contour(Suite().BeginIKContainedContour, 0), Suite().EndIKContainedContour),
         "<IKContainedContour" + attributes + "/>"},
        {"data point inside its list",
         [](OrvalisWriter* w) {
             // The list is opened through the writer core so that the point has its proper parent.
             // -256 and 640 divided by 256 give "-1, 2.5".
             orvl::BeginDKMElement(orvl::DKMWriterFromHandle(w),
                                   static_cast<int32_t>(Container("dataPoints")));
             return Suite().WriteDataPoint(w, -256, 640);
         },
         "<dataPoints>\r\n    <DataPoint integerPoint=\"-1, 2.5\"/>"},
    });
    Pose pose;
    // Values in and out of range are mixed: 20000 becomes 16000, easeOut 101 becomes 100 and angle
    // 8 becomes 7, while easeIn -50 and easeValue -100 pass unchanged.
    pose.duration = 20000;
    pose.easeIn = -50;
    pose.easeOut = 101;
    pose.angle = Real(8);
    pose.x = Real(1.5);
    pose.yRel = Real(-3);
    pose.easeValue = Real(-100);
    pose.easeType = 8;
    const std::string poseAttributes =
        " duration=\"16000\" easeIn=\"-50\" easeOut=\"100\" angle=\"7\" x=\"1.5\" yRel=\"-3\" "
        "easeValue=\"-100\" easeType=\"dual quintic\"/>";
    Pose badEase;
    // One past 8, which is still written as "dual quintic".
    badEase.easeType = 9;
    RunCases({Container("states")}, {
        {"state at defaults", [](OrvalisWriter* w) { return Pose{}.Call(Suite().WriteState, w); },
         "<State/>"},
        {"state clamped", [&](OrvalisWriter* w) { return pose.Call(Suite().WriteState, w); },
         "<State" + poseAttributes, {3, 1}},
        {"ik state, same attributes",
         [&](OrvalisWriter* w) { return pose.Call(Suite().WriteIKState, w); },
         "<IKState" + poseAttributes, {3, 1}},
        {"ease type past the words",
         [&](OrvalisWriter* w) { return badEase.Call(Suite().WriteIKState, w); }, "<IKState",
         {9, 3}},
    });
    RunCases({Container("pins")}, {
        {"pin", [](OrvalisWriter* w) { return Suite().WritePin(w, 256, 512); },
         "<Pin integerPoint=\"1, 2\"/>"},
        {"pin at the origin", [](OrvalisWriter* w) { return Suite().WritePin(w, 0, 0); }, "<Pin/>"},
        {"pin clamped", [](OrvalisWriter* w) { return Suite().WritePin(w, 0, kMaxFixed + 1); },
         "<Pin integerPoint=\"0, 115200\"/>", {3, 1}},
    });
}

TEST(IKRows, ReducedFrame) {
    // A warning of an earlier call stays in the record; the IK entry returns
    // only what it recorded itself.
    Under w({Element("DOMFrame")});
    // Puts a warning in the record before any IK entry runs; a later entry that returned the whole
    // record would report {3, 1} instead of success.
    orvl::RecordClampWarning(w.context);
    EXPECT_EQ(Suite().BeginIKTree(w.handle(), nullptr, nullptr, 1, 0, nullptr, nullptr, 0),
              nullptr);
    EXPECT_EQ(Of(w.record()), (Outcome{3, 1}));
    EXPECT_EQ(Of(Bone{}.Node(w.handle())), Outcome{});
    // Closes the first bone, so that the next one is again a child of the tree.
    EXPECT_EQ(Suite().EndIKNode(w.handle()), nullptr);
    Bone fast;
    fast.speed = Real(101);
    EXPECT_EQ(Of(fast.Node(w.handle())), (Outcome{3, 1}));  // its own warning, counted
    // The warning planted at the start plus the one for speed 101.
    EXPECT_EQ(w.record().column, 2u);

    // After a failure of error class the IK entries refuse, as every entry.
    Under f({Element("DOMFrame")});
    // Uses the version gate to cause a lasting error: the font instance needs 2.1, which this
    // writer does not have. Both IK calls below then return that same {5, 2}.
    EXPECT_EQ(Of(Suite().WriteDOMFontInstance(f.handle(), "x")), (Outcome{5, 2}));
    EXPECT_EQ(Of(Suite().BeginIKTree(f.handle(), "t", nullptr, 1, 0, nullptr, nullptr, 0)),
              (Outcome{5, 2}));
    EXPECT_EQ(Of(Suite().EndIKTree(f.handle())), (Outcome{5, 2}));
    EXPECT_EQ(f.text(), "");

    // Their own failures: the content check and a mismatched end.
    Under g({Element("DOMFrame")});
    EXPECT_EQ(Of(Suite().WritePin(g.handle(), 0, 0)), (Outcome{13, 2}));
    Under h({Element("DOMFrame")});
    // The innermost open element is the frame, so there is no IKNode to end.
    EXPECT_EQ(Of(Suite().EndIKNode(h.handle())), (Outcome{12, 2}));
}

}  // namespace
