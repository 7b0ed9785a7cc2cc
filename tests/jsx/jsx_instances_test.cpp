// JSX instances, 3D objects and gradient meshes: the checks before anything
// is written, the written order, defaults, clamps and the elements that
// differ from the DKM writer's (no version gates, keepOnStage and depth, the
// compiled-clip instance without blend mode).
#include <cmath>
#include <limits>

#include "jsx/jsx_cases.h"

namespace jsxtest {
namespace {

using dkmtest::Placement;

::TRSError* Symbol(OrvalisWriter* w, const Placement& p, uint32_t depth = 0,
                   uint32_t keepOnStage = 0) {
    // The macros spread the placement's fields over the long argument list, group by group. The
    // groups must keep this order, and depth comes before keepOnStage here although the attributes
    // are written the other way round.
    return Suite().BeginDOMSymbolInstance(w, PLACEMENT_ARGS(p), NEWER_ARGS(p), ACCESS_ARGS(p),
                                          TAIL_ARGS(p), depth, keepOnStage);
}
::TRSError* Component(OrvalisWriter* w, const Placement& p) {
    // Takes the same groups as the symbol call but ends with the unique id in place of depth and
    // keepOnStage.
    return Suite().BeginDOMComponentInstance(w, PLACEMENT_ARGS(p), NEWER_ARGS(p), ACCESS_ARGS(p),
                                             TAIL_ARGS(p), p.uniqueID);
}
// Builds a case's call instead of running it. RunCases calls it later on its own writer, so the
// placement is captured by value; a reference to the temporary argument would dangle by then. End
// is skipped when Begin returns an error, which leaves refused cases with empty text.
auto WholeSymbol(Placement p, uint32_t depth = 0, uint32_t keepOnStage = 0) {
    return Whole([=](OrvalisWriter* w) { return Symbol(w, p, depth, keepOnStage); },
                 Suite().EndDOMSymbolInstance);
}
// The component counterpart, with the same capture by value and the same pairing of Begin and End.
auto WholeComponent(Placement p) {
    return Whole([=](OrvalisWriter* w) { return Component(w, p); },
                 Suite().EndDOMComponentInstance);
}
// Returns a default placement after one edit, so a case names only the fields that matter to it
// and can still be written as a single expression in the table.
template <class Edit>
Placement With(Edit edit) {
    Placement p;
    edit(p);
    return p;
}

// Adds the suite call to the shared 3D values. The rotation and centre values are passed by
// address from this object, so it has to live until Begin returns.
struct ThreeD : dkmtest::ThreeD {
    ::TRSError* Begin(OrvalisWriter* w) const {
        return Suite().BeginDOMThreeDObject(w, name, locked, selected, isInBackground,
                                            cacheAsBitmap, referenceID, privateDataID, top, left,
                                            right, bottom, blendMode, matrix3D, &rotation[0],
                                            &rotation[1], &rotation[2], &center[0], &center[1],
                                            &center[2]);
    }
    auto Written() const {
        // The copy fixes the values at this moment and travels inside the returned call, so
        // neither later edits nor the end of the original object affect the case.
        const ThreeD copy = *this;
        return Whole([copy](OrvalisWriter* w) { return copy.Begin(w); },
                     Suite().EndDOMThreeDObject);
    }
};

TEST(JSXInstances, SymbolAndComponentInstances) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Static, so that the lambdas below can name the arrays without capturing them and their
    // addresses stay valid while the cases run. The first is an identity matrix with 5 and 6 in
    // its last row; the second has an undefined value in place of the 5.
    static const double kShifted[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    static const double kUndefined[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, nan, 6, 0, 1};
    RunCases({kElements}, {
        {"defaults", WholeSymbol({}), "<DOMSymbolInstance libraryItemName=\"Symbol 1\"/>"},
        // depth is argument 35, keepOnStage 36; keepOnStage is written first.
        {"keepOnStage and depth", WholeSymbol({}, 5, 1),
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\" keepOnStage=\"true\" depth=\"5\"/>"},
        {"keepOnStage 2 is not true", WholeSymbol({}, 0, 2),
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\"/>"},
        {"written order",
         WholeSymbol(With([](Placement& p) {
             // Each field gets a value that is written, so the expected text fixes the full order.
             // For a symbol, accName follows name directly, and keepOnStage and depth close the
             // list. The loop value 2 becomes "play once".
             p.name = "s";
             p.accName = "acc";
             p.symbolType = 1;
             p.firstFrame = 3;
             p.matrix3D = kShifted;
             p.loop = 2;
             p.bits32 = 0;
         }), 1, 1),
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\" name=\"s\" accName=\"acc\" "
         "symbolType=\"graphic\" firstFrame=\"3\" matrix3D=\"1 0 0 0 0 1 0 0 0 0 1 0 5 6 0 1\" "
         "loop=\"play once\" bits32=\"false\" keepOnStage=\"true\" depth=\"1\"/>"},
        {"an undefined matrix value leaves matrix3D out",
         WholeSymbol(With([](Placement& p) {
             // One undefined value among the sixteen drops the whole attribute, not just that
             // number, and gives no warning. The frame set next to it shows that writing goes on
             // afterwards.
             p.matrix3D = kUndefined;
             p.firstFrame = 2;
         })),
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\" firstFrame=\"2\"/>"},
        {"trackAsMenu 2 on a symbol is false", WholeSymbol(With([](Placement& p) {
             // For a symbol only 1 counts as true here, so 2 writes nothing, just as keepOnStage 2
             // did above. The second flag is set to 1 to show that the rest of the group is still
             // written.
             p.trackAsMenu = 2;
             p.isExtensible = 1;
         })),
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\" isExtensible=\"true\"/>"},
        {"rotation clamped", WholeSymbol(With([](Placement& p) { p.rotation[1] = Real(400); })),
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\" rotationY=\"360\"/>", {3, 1}},
        {"centre clamped", WholeSymbol(With([](Placement& p) { p.center[2] = Real(-200000); })),
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\" centerPoint3DZ=\"-115200\"/>", {3, 1}},
        {"no library item name", WholeSymbol(With([](Placement& p) { p.libraryItemName = ""; })),
         "", {2, 3}},
        {"not a GUID", WholeSymbol(With([](Placement& p) { p.referenceID = "x"; })), "", {9, 3}},
        {"GUID", WholeSymbol(With([](Placement& p) { p.referenceID = kGuid; })),
         std::string("<DOMSymbolInstance libraryItemName=\"Symbol 1\" referenceID=\"") + kGuid +
             "\"/>"},
        // A blend mode without a word stops the entry inside its start tag.
        {"blend mode without a word",
         [](OrvalisWriter* w) {
             // Called without an End, because Whole would take severity 1 for a warning and go on
             // to close the element. The text stops after the library item name: the unknown mode
             // 99 ends the entry, so firstFrame is not reached.
             return Symbol(w, With([](Placement& p) {
                 p.blendMode = 99;
                 p.firstFrame = 3;
             }));
         },
         "<DOMSymbolInstance libraryItemName=\"Symbol 1\"", {7, 1}},

        {"component: access after blend mode, uniqueID after loop",
         WholeComponent(With([](Placement& p) {
             // A component writes accName after blendMode, whereas a symbol writes it straight
             // after name. The unique id stands between loop and isVisible, although it is the
             // last argument of the call.
             p.accName = "acc";
             p.blendMode = 2;
             p.loop = 3;
             p.uniqueID = 7;
             p.isVisible = 0;
         })),
         "<DOMComponentInstance libraryItemName=\"Symbol 1\" blendMode=\"alpha\" "
         "accName=\"acc\" loop=\"single frame\" uniqueID=\"7\" isVisible=\"false\"/>"},
        {"component: trackAsMenu 2 is true",
         WholeComponent(With([](Placement& p) { p.trackAsMenu = 2; })),
         "<DOMComponentInstance libraryItemName=\"Symbol 1\" trackAsMenu=\"true\"/>"},
        {"component: an empty referenceID proceeds",
         WholeComponent(With([](Placement& p) { p.referenceID = ""; })),
         "<DOMComponentInstance libraryItemName=\"Symbol 1\"/>"},
        {"component: not a GUID",
         WholeComponent(With([](Placement& p) { p.referenceID = "{1}"; })), "", {9, 3}},
        {"component: rotation clamped",
         WholeComponent(With([](Placement& p) { p.rotation[0] = Real(-361); })),
         "<DOMComponentInstance libraryItemName=\"Symbol 1\" rotationX=\"-360\"/>", {3, 1}},
    });
}

TEST(JSXInstances, OtherInstancesAndObjects) {
    const auto& s = Suite();
    ThreeD rotated;
    // These are values that a symbol clamps to 360 and -115200 with a warning. The 3D entry is
    // expected to write both unchanged and to return no record.
    rotated.rotation[1] = Real(400);
    rotated.center[0] = Real(-200000);
    rotated.top = 5;
    rotated.blendMode = 2;
    ThreeD notGuid;
    notGuid.referenceID = "x";
    RunCases({kElements}, {
        {"compiled clip",
         Whole([&](OrvalisWriter* w) {
             // The null before the last two arguments is the GUID, and the final 3 is the unique
             // id, which is written last. The zeros and the single 1 between them leave no
             // attribute.
             return s.BeginDOMCompiledClipInstance(w, "Clip", "c", 1, "acc", nullptr, nullptr, 0,
                                                   0, 0, 1, 0, 0, 0, 0, nullptr, 0, 3);
         }, s.EndDOMCompiledClipInstance),
         "<DOMCompiledClipInstance libraryItemName=\"Clip\" name=\"c\" locked=\"true\" "
         "accName=\"acc\" uniqueID=\"3\"/>"},
        {"compiled clip: not a GUID",
         [&](OrvalisWriter* w) {
             // No End is paired with the refused calls in this table: they open no element, so
             // there is nothing to close, and the returned record is compared as it stands.
             return s.BeginDOMCompiledClipInstance(w, "Clip", nullptr, 0, nullptr, nullptr,
                                                   nullptr, 0, 0, 0, 1, 0, 0, 0, 0, "x", 0, 0);
         },
         "", {9, 3}},
        {"compiled clip: no name",
         [&](OrvalisWriter* w) {
             return s.BeginDOMCompiledClipInstance(w, nullptr, nullptr, 0, nullptr, nullptr,
                                                   nullptr, 0, 0, 0, 1, 0, 0, 0, 0, nullptr, 0, 0);
         },
         "", {2, 3}},
        {"bitmap: library item name last",
         Whole([&](OrvalisWriter* w) {
             // The library item name is the first value passed but the last attribute written,
             // unlike in the other instances of this table.
             return s.BeginDOMBitmapInstance(w, "Bitmap 1", "b", 0, 0, 0, 0, nullptr, 4);
         }, s.EndDOMBitmapInstance),
         "<DOMBitmapInstance name=\"b\" privateDataID=\"4\" libraryItemName=\"Bitmap 1\"/>"},
        {"bitmap: not a GUID",
         [&](OrvalisWriter* w) { return s.BeginDOMBitmapInstance(w, "B", 0, 0, 0, 0, 0, "x", 0); },
         "", {9, 3}},
        {"video: no GUID test, frame clamped",
         Whole([&](OrvalisWriter* w) {
             // "a<b" is no GUID, yet it is accepted and only escaped for XML. A frame side of
             // -200000 becomes -115200 with a warning, 9 is within range and kept, and the two
             // sides of 0 are omitted.
             return s.BeginDOMVideoInstance(w, "Video", nullptr, 0, 0, 0, 0, "a<b", 0, 0, -200000,
                                            0, 0, 9);
         }, s.EndDOMVideoInstance),
         "<DOMVideoInstance libraryItemName=\"Video\" referenceID=\"a&lt;b\" hasMedia=\"false\" "
         "frameLeft=\"-115200\" frameBottom=\"9\"/>",
         {3, 1}},
        {"video: no name",
         [&](OrvalisWriter* w) {
             // The missing library name is still refused with severity 3 before anything is
             // written, even though the GUID is not tested for videos.
             return s.BeginDOMVideoInstance(w, nullptr, nullptr, 0, 0, 0, 0, nullptr, 0, 1, 0, 0,
                                            0, 0);
         },
         "", {2, 3}},
        {"deprecated video: no GUID test",
         Whole([&](OrvalisWriter* w) {
             // Here referenceID is written before locked, and a text that is not a GUID is again
             // passed through.
             return s.BeginDOMVideoDeprecatedInstance(w, "Old", nullptr, 1, 0, 0, 0, "x", 0);
         }, s.EndDOMVideoDeprecatedInstance),
         "<DOMVideoDeprecatedInstance libraryItemName=\"Old\" referenceID=\"x\" "
         "locked=\"true\"/>"},
        {"gradient mesh: no GUID test, no gate",
         Whole([&](OrvalisWriter* w) {
             // The last four arguments are written in the order top, left, right, bottom, and
             // negative values are allowed.
             return s.BeginDOMGradientMesh(w, "m", 0, 0, 0, 0, "x", 0, 1, -2, 3, 4);
         }, s.EndDOMGradientMesh),
         "<DOMGradientMesh name=\"m\" referenceID=\"x\" top=\"1\" left=\"-2\" right=\"3\" "
         "bottom=\"4\"/>"},
        {"3D object: rotations and centre not clamped", rotated.Written(),
         "<DOMThreeDObject blendMode=\"alpha\" top=\"5\" rotationY=\"400\" "
         "centerPoint3DX=\"-200000\"/>"},
        {"3D object: not a GUID", notGuid.Written(), "", {9, 3}},
        {"sound instance without a name",
         [&](OrvalisWriter* w) { return s.WriteDOMSoundInstance(w, nullptr); },
         "<DOMSoundInstance/>"},
        {"sound instance",
         [&](OrvalisWriter* w) { return s.WriteDOMSoundInstance(w, "Beep & co"); },
         "<DOMSoundInstance libraryItemName=\"Beep &amp; co\"/>"},
        {"font instance", [&](OrvalisWriter* w) { return s.WriteDOMFontInstance(w, "Font 1"); },
         "<DOMFontInstance libraryItemName=\"Font 1\"/>"},
        {"font instance with an empty name",
         [&](OrvalisWriter* w) { return s.WriteDOMFontInstance(w, ""); }, "<DOMFontInstance/>"},
    });
}

TEST(JSXInstances, EndsCloseOnlyTheirOwnElement) {
    const auto& s = Suite();
    using End = ::TRSError* (*)(OrvalisWriter*);
    // Pairs each End entry with the id of the element it closes, so that one loop can check them
    // all. An instance with a new End entry needs a row here.
    const struct {
        int32_t id;
        End end;
    } ends[] = {
        {274, s.EndDOMSymbolInstance},    {275, s.EndDOMBitmapInstance},
        {276, s.EndDOMVideoInstance},     {277, s.EndDOMCompiledClipInstance},
        {278, s.EndDOMComponentInstance}, {316, s.EndDOMVideoDeprecatedInstance},
        {367, s.EndDOMGradientMesh},      {370, s.EndDOMThreeDObject},
    };
    for (const auto& e : ends) {
        // Element 271 is innermost here and has no row in the table, so each End must refuse with
        // code 12 rather than close an element that is not its own.
        Under mismatched({kElements, 271});
        EXPECT_EQ(Of(e.end(mismatched.handle())), (Outcome{12, 2})) << e.id;
        Under open({kElements, e.id});
        EXPECT_EQ(e.end(open.handle()), nullptr) << e.id;
        // Under has already dropped the start tag's text, which was still open. With no content
        // inside, End completes it as an empty element, and these two characters are all that is
        // left.
        EXPECT_EQ(open.text(), "/>") << e.id;
    }
}

}  // namespace
}  // namespace jsxtest
