// Instances, groups and 3D objects: checks in their order (required name,
// GUID, version gate), the element and accessibility groups, the placement
// attributes and the differences between the instance kinds.
#include <cmath>

#include "items_fixture.h"
#include "items_values.h"

namespace {

using namespace dkmtest;

// Checks the entries that place library items, groups and 3D objects, comparing their text and
// outcome case by case. An entry tests its arguments before it writes, so a failed name, GUID or
// version check expects empty text, while a bad value found later leaves the attributes before it
// in place. Tables run without a set-up show the version gate refusing the newer entries with {5,
// 2}; the same entries run again under Version2_1 to show what they write. The last two tests
// drive a writer by hand, because they change the version midway or search only part of the text.
constexpr uint32_t kElements = Container("elements");

// Given to RunCases as its set-up, so it runs on each fresh writer after the parents are open and
// before the call.
void Version2_1(Writer& w) { orvl::SetDocumentVersion(w.context, orvl::kDKMVersion2_1); }

TEST(InstanceRows, SymbolInstances) {
    // An identity matrix except for 0.5 and 2 in the last row; the expected attribute lists all
    // sixteen numbers in array order.
    static const double kMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, 2, 0, 1};
    Placement full;
    full.name = "inst";
    full.locked = 1;
    full.cacheAsBitmap = 1;
    full.selected = 1;
    // The GUID mixes upper and lower case, and the expected text keeps it exactly as passed.
    full.referenceID = kGuid;
    full.privateDataID = 4;
    full.accName = "Play";
    full.tabIndex = 3;
    full.symbolType = 1;
    full.blendMode = 10;
    full.firstFrame = 2;
    full.trackAsMenu = 1;
    full.animationSymbolMode = "m";
    full.matrix3D = kMatrix;
    // Over the limit for an instance: it is written as 360 and gives the call its {3, 1}. A 3D
    // object keeps the same 400.
    full.rotation[0] = Real(400);
    full.center[2] = Real(-5);
    full.loop = 2;
    Placement nan;
    static double nanMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // One NaN drops the whole matrix3D attribute, and the call still succeeds without a warning.
    nanMatrix[7] = std::nan("");
    nan.matrix3D = nanMatrix;
    Placement truths;  // 2 is false for a flag32
    truths.trackAsMenu = truths.isExtensible = 2;
    Placement newer;
    // These two default to on, so 0 is what makes them appear, as "false"; exportAsBitmap defaults
    // to off and appears for 1.
    newer.bits32 = newer.isVisible = 0;
    newer.exportAsBitmap = 1;
    Placement badLoop;
    // Gives the entry something to write just before the bad loop value, which proves that
    // centerPoint3DZ comes first and stays in the text after the failure.
    badLoop.center[2] = Real(1);
    badLoop.loop = 4;
    RunCases({kElements}, {
        {"defaults", [](OrvalisWriter* w) { return SymbolInstance(w, Placement{}); },
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\""},
        {"every group, rotation clamped",
         [&](OrvalisWriter* w) { return SymbolInstance(w, full); },
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\" name=\"inst\" "
         "referenceID=\"0123abcd-4567-89AB-cdef-0123456789ab\" locked=\"true\" "
         "selected=\"true\" cacheAsBitmap=\"true\" privateDataID=\"4\" accName=\"Play\" "
         "tabIndex=\"3\" symbolType=\"graphic\" blendMode=\"multiply\" firstFrame=\"2\" "
         "trackAsMenu=\"true\" animationSymbolMode=\"m\" "
         "matrix3D=\"1 0 0 0 0 1 0 0 0 0 1 0 0.5 2 0 1\" rotationX=\"360\" "
         "centerPoint3DZ=\"-5\" loop=\"play once\"", {3, 1}},
        {"matrix with a NaN left out", [&](OrvalisWriter* w) { return SymbolInstance(w, nan); },
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\""},
        {"flag32 of 2", [&](OrvalisWriter* w) { return SymbolInstance(w, truths); },
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\""},
        {"loop without a word after centerPoint3DZ",
         [&](OrvalisWriter* w) { return SymbolInstance(w, badLoop); },
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\" centerPoint3DZ=\"1\"", {9, 3}},
        {"bad blend mode is a warning-class failure",
         [](OrvalisWriter* w) {
             Placement p;
             // Unlike a loop value without a word, which returns {9, 3}, an unknown blend mode
             // returns {7, 1}, a severity no higher than that of a clamp.
             p.blendMode = 99;
             return SymbolInstance(w, p);
         },
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\"", {7, 1}},
        {"no library item", [](OrvalisWriter* w) {
             Placement p;
             // Both the name and the GUID are bad; {2, 3} instead of {9, 3} shows that the
             // required name is tested first.
             p.libraryItemName = "";
             p.referenceID = "bad";
             return SymbolInstance(w, p);
         }, "", {2, 3}},
        {"bad GUID", [](OrvalisWriter* w) {
             Placement p;
             // Four valid hex digits, yet refused: the length and the dashes count too.
             p.referenceID = "abcd";
             return SymbolInstance(w, p);
         }, "", {9, 3}},
        {"newer entry needs 2.1", [](OrvalisWriter* w) { return SymbolInstance2(w, Placement{}); },
         "", {5, 2}},
        {"GUID before gate", [](OrvalisWriter* w) {
             Placement p;
             // The version is also too low here, so {9, 3} instead of {5, 2} shows that this entry
             // tests the GUID before the gate. 3D objects do it the other way round.
             p.referenceID = "x";
             return SymbolInstance2(w, p);
         }, "", {9, 3}},
        {"closed", Whole([](OrvalisWriter* w) { return SymbolInstance(w, Placement{}); },
                         Suite().EndDOMSymbolInstance),
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\"/>"},
    });
    // With the gate open, the newer entry writes the same element name as the older one and
    // differs in the attributes it can add.
    RunCases({kElements}, {
        {"newer defaults", [](OrvalisWriter* w) { return SymbolInstance2(w, Placement{}); },
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\""},
        {"newer values", [&](OrvalisWriter* w) { return SymbolInstance2(w, newer); },
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\" exportAsBitmap=\"true\" "
         "bits32=\"false\" isVisible=\"false\""},
        {"closed by the newer end",
         Whole([](OrvalisWriter* w) { return SymbolInstance2(w, Placement{}); },
               Suite().EndDOMSymbolInstance2),
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\"/>"},
    }, Version2_1);
}

TEST(InstanceRows, ComponentInstances) {
    Placement p;
    p.name = "c";
    // Type 0 is written as "button", so for a component it is a value to write and not the
    // default. It also comes before accName, where a symbol instance writes its type after the
    // accessibility group.
    p.symbolType = 0;
    p.accName = "A";
    p.trackAsMenu = 2;  // a numeric truth: 2 writes "true"
    p.isExtensible = 1;
    p.uniqueID = 12;
    // A copy with one extra value. The plain p still serves the older entry and the refused call,
    // and exportAsBitmap shows up last in the newer entry's text.
    Placement newer = p;
    newer.exportAsBitmap = 1;
    RunCases({kElements}, {
        {"type and blend before accessibility", [&](OrvalisWriter* w) { return ComponentInstance(w, p); },
         "<DOMComponentInstance libraryItemName=\"Symbol 1\" name=\"c\" symbolType=\"button\" "
         "accName=\"A\" trackAsMenu=\"true\" isExtensible=\"true\" uniqueID=\"12\""},
        {"defaults", Whole([](OrvalisWriter* w) { return ComponentInstance(w, Placement{}); },
                           Suite().EndDOMComponentInstance),
         "<DOMComponentInstance libraryItemName=\"Symbol 1\"/>"},
        {"newer entry needs 2.1", [&](OrvalisWriter* w) { return ComponentInstance2(w, p); }, "",
         {5, 2}},
    });
    RunCases({kElements}, {
        {"newer entry", [&](OrvalisWriter* w) { return ComponentInstance2(w, newer); },
         "<DOMComponentInstance libraryItemName=\"Symbol 1\" name=\"c\" symbolType=\"button\" "
         "accName=\"A\" trackAsMenu=\"true\" isExtensible=\"true\" uniqueID=\"12\" "
         "exportAsBitmap=\"true\""},
        {"closed by the newer end",
         Whole([](OrvalisWriter* w) { return ComponentInstance2(w, Placement{}); },
               Suite().EndDOMComponentInstance2),
         "<DOMComponentInstance libraryItemName=\"Symbol 1\"/>"},
    }, Version2_1);
}

TEST(InstanceRows, OtherInstancesGroupsAndThreeDObjects) {
    // Takes values far outside the limits used elsewhere, to show that a 3D object writes them
    // unchanged and returns no warning.
    ThreeD free;
    free.name = "box";
    free.top = -3;
    free.right = 500000;
    free.blendMode = 13;
    free.rotation[0] = Real(400);
    free.center[1] = Real(200000);
    RunCases({Container("members")}, {
        {"bitmap instance names its item last",
         [](OrvalisWriter* w) {
             // The item name is the first value passed but the last attribute written, unlike in
             // the other instances here.
             return Suite().BeginDOMBitmapInstance(w, "b.png", "bm", 1, 0, 0, 0, kGuid, 3);
         },
         "<DOMBitmapInstance name=\"bm\" referenceID=\"0123abcd-4567-89AB-cdef-0123456789ab\" "
         "locked=\"true\" privateDataID=\"3\" libraryItemName=\"b.png\""},
        {"bitmap instance GUID",
         [](OrvalisWriter* w) {
             // The right length and dashes, with a "z" in place of the last hex digit, so the
             // digits themselves must be tested.
             return Suite().BeginDOMBitmapInstance(w, "b.png", nullptr, 0, 0, 0, 0,
                                                   "0123abcd-4567-89AB-cdef-0123456789az", 0);
         },
         "", {9, 3}},
        {"compiled clip instance",
         Whole([](OrvalisWriter* w) {
                   // Argument order is not attribute order: "acc" is passed before the flags, yet
                   // accName follows isInBackground and cacheAsBitmap in the text. autoLabeling
                   // and isVisible default to on and are written for 0.
                   return Suite().BeginDOMCompiledClipInstance(w, "clip", "n", 0, "acc", nullptr,
                                                               nullptr, 0, 1, 0, 0, 0, 0, 1, 1,
                                                               "", 0, 7, 2, 0);
               },
               Suite().EndDOMCompiledClipInstance),
         "<DOMCompiledClipInstance libraryItemName=\"clip\" name=\"n\" isInBackground=\"true\" "
         "cacheAsBitmap=\"true\" accName=\"acc\" silent=\"true\" autoLabeling=\"false\" "
         "uniqueID=\"7\" blendMode=\"alpha\" isVisible=\"false\"/>"},
        {"video instance: no GUID test, hasMedia compared as a number",
         [](OrvalisWriter* w) {
             // Frame bounds are plain integers, not 24.8: 5 is written as "5" and -120000 is
             // clamped to -115200. hasMedia 0 is written because its default is 1.
             return Suite().BeginDOMVideoInstance(w, "v", nullptr, 0, 0, 0, 0, "not-a-guid", 0, 0,
                                                  -120000, 0, 0, 5);
         },
         "<DOMVideoInstance libraryItemName=\"v\" referenceID=\"not-a-guid\" hasMedia=\"false\" "
         "frameLeft=\"-115200\" frameBottom=\"5\"", {3, 1}},
        {"video instance closed",
         Whole([](OrvalisWriter* w) {
                   return Suite().BeginDOMVideoInstance(w, "v", nullptr, 0, 0, 0, 0, nullptr, 0, 1,
                                                        0, 0, 0, 0);
               },
               Suite().EndDOMVideoInstance),
         "<DOMVideoInstance libraryItemName=\"v\"/>"},
        {"video instance hasMedia 2",
         [](OrvalisWriter* w) {
             // Only exactly 1 counts as the default; 2 differs from it and is therefore written,
             // as "true".
             return Suite().BeginDOMVideoInstance(w, "v", nullptr, 0, 0, 0, 0, nullptr, 0, 2, 0,
                                                  0, 0, 0);
         },
         "<DOMVideoInstance libraryItemName=\"v\" hasMedia=\"true\""},
        {"video instance requires its item",
         [](OrvalisWriter* w) {
             // Skipping the GUID test does not relax the name: a null item still fails before
             // anything is written.
             return Suite().BeginDOMVideoInstance(w, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0, 1,
                                                  0, 0, 0, 0);
         },
         "", {2, 3}},
        {"deprecated video instance",
         Whole([](OrvalisWriter* w) {
                   // "ref" is no GUID either and is accepted, as in the current video instance.
                   return Suite().BeginDOMVideoDeprecatedInstance(w, "old", "o", 0, 1, 0, 0,
                                                                  "ref", 0);
               },
               Suite().EndDOMVideoDeprecatedInstance),
         "<DOMVideoDeprecatedInstance libraryItemName=\"old\" name=\"o\" referenceID=\"ref\" "
         "selected=\"true\"/>"},
        {"group: nothing required",
         Whole([](OrvalisWriter* w) {
                   // A null name and an empty reference both count as absent, so the GUID test
                   // does not reject the empty text.
                   return Suite().BeginDOMGroup(w, nullptr, 0, 0, 0, 0, "", 0);
               },
               Suite().EndDOMGroup),
         "<DOMGroup/>"},
        {"group GUID", [](OrvalisWriter* w) {
             return Suite().BeginDOMGroup(w, "g", 0, 0, 0, 0, "{x}", 0);
         }, "", {9, 3}},
        {"3D object needs 2.1", [](OrvalisWriter* w) { return ThreeD{}.Begin(w); }, "", {5, 2}},
        {"3D object: gate before GUID", [](OrvalisWriter* w) {
             // The same bad GUID is used in both tables: without 2.1 the gate answers first with
             // {5, 2}, and with 2.1 the GUID test is reached and returns {9, 3}.
             ThreeD t;
             t.referenceID = "bad";
             return t.Begin(w);
         }, "", {5, 2}},
        {"sound instance needs 2.1",
         [](OrvalisWriter* w) { return Suite().WriteDOMSoundInstance(w, "s"); }, "", {5, 2}},
        {"font instance needs 2.1",
         [](OrvalisWriter* w) { return Suite().WriteDOMFontInstance(w, "f"); }, "", {5, 2}},
    });
    // Repeats the gated entries with 2.1 set. The sound and font instances are complete in one
    // call and have no end entry; a null font name is left out and is no failure.
    RunCases({Container("elements")}, {
        {"3D object: no limits on rotations and centre",
         [&](OrvalisWriter* w) { return free.Begin(w); },
         "<DOMThreeDObject name=\"box\" blendMode=\"screen\" top=\"-3\" right=\"500000\" "
         "rotationX=\"400\" centerPoint3DY=\"200000\""},
        {"3D object: GUID tested after the gate", [](OrvalisWriter* w) {
             ThreeD t;
             t.referenceID = "bad";
             return t.Begin(w);
         }, "", {9, 3}},
        {"3D object closed",
         Whole([](OrvalisWriter* w) { return ThreeD{}.Begin(w); }, Suite().EndDOMThreeDObject),
         "<DOMThreeDObject/>"},
        {"sound instance",
         [](OrvalisWriter* w) { return Suite().WriteDOMSoundInstance(w, "beep.wav"); },
         "<DOMSoundInstance libraryItemName=\"beep.wav\"/>"},
        {"font instance without a name",
         [](OrvalisWriter* w) { return Suite().WriteDOMFontInstance(w, nullptr); },
         "<DOMFontInstance/>"},
    }, Version2_1);
}

TEST(InstanceRows, NewerEndsKeepTheGate) {
    // Begun under 2.1, ended after the version dropped: the end fails with
    // code 5 and the element stays open.
    Under w({kElements});
    Version2_1(w);
    // An assertion, not an expectation, because the rest of the test needs the element to be open.
    ASSERT_EQ(ThreeD{}.Begin(w.handle()), nullptr);
    // Lowers the document below what the 2.1 gate accepts while the element is still open.
    orvl::SetDocumentVersion(w.context, orvl::DKMDocumentVersion{3.0, 3.0, 0.0});
    EXPECT_EQ(Of(Suite().EndDOMThreeDObject(w.handle())), (Outcome{5, 2}));
    EXPECT_EQ(orvl::TopOpenElement(w.context)->id, Element("DOMThreeDObject"));
    // The start tag is still without its "/>", so the refused end wrote nothing.
    EXPECT_EQ(FromTag(w.text()), "<DOMThreeDObject");

    // Nothing was begun on these writers, yet the result is {5, 2} and not a mismatch, so the ends
    // test the version before they look at the open element.
    for (auto end : {Suite().EndDOMSymbolInstance2, Suite().EndDOMComponentInstance2}) {
        Under u({kElements});
        EXPECT_EQ(Of(end(u.handle())), (Outcome{5, 2}));
    }
}

TEST(InstanceRows, GroupFailureStopsTheEntry) {
    // A text ending inside a UTF-8 character fails in the element group, which
    // records it; the entry writes nothing after it.
    Under w({kElements});
    Placement p;
    // The first two bytes of a three-byte UTF-8 character. The text ends before the third, which
    // fails with {11, 2}.
    p.name = "\xE2\x82";
    p.accName = "after";
    EXPECT_EQ(Of(SymbolInstance(w.handle(), p)), (Outcome{11, 2}));
    // Looks for accName alone, since the start tag and the item name may already be written when
    // the name fails.
    EXPECT_EQ(w.text().find("accName"), std::string::npos) << w.text();
}

}  // namespace
