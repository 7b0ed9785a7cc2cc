/*
 * Exercises CheckDKMContentModel, which decides from a child id, a place and a flag whether an
 * element may start there. The tests build the place by hand instead of reading a document:
 * whether checking is on, whether the root has begun, whether an element is open, and the id and
 * once-only flags of that parent. An accepted once-only child is marked in the parent's flag
 * array, so the order of calls on one Parent matters and a fresh Parent starts with the marks
 * cleared. The cases run from plain parent and child pairs to the unknown element, the root and
 * the once-only children.
 */
#include <gtest/gtest.h>

#include <array>

#include "frame/vocabulary/dkm_vocabulary.h"

namespace {

using orvl::DKMContainerId;
using orvl::DKMElementId;

// The verdict is zero for an allowed child, so a caller can treat a nonzero result as a refusal.
constexpr uint32_t kAllowed = 0;
constexpr uint32_t kRefused = 1;

// One open parent with its record's child flags; checking on, root begun.
struct Parent {
    // The place points into this object's own flags, so a copied Parent would still mark the array
    // of the one it was copied from. Use it as a local or a temporary and don't copy it.
    explicit Parent(uint32_t id) {
        place.contentCheck = true;
        place.rootBegun = true;
        place.elementOpen = true;
        place.parentId = id;
        place.parentFlags = flags.data();
    }
    // Not const in effect: an accepted once-only child sets its mark in flags, so the same call
    // can answer differently the second time.
    uint32_t Check(uint32_t child, uint32_t flag = 0) {
        return orvl::CheckDKMContentModel(child, place, flag);
    }
    // Only the first flag starts at 1; the other eleven are zero. The once-only tests rely on
    // their own flags starting at zero.
    std::array<uint8_t, 12> flags{1};
    orvl::DKMContentPlace place;
};

TEST(DKMContentModel, ChildrenUnderTheirParents) {
    struct Case {
        uint32_t child, parent, expected;
    };
    // Rows read child first, then parent. Containers and elements have separate id ranges, so one
    // name can give two ids: paintbrushdefinition is 64 as a container and 378 as an element, and
    // the verdict depends on which one is meant.
    const Case cases[] = {
        {DKMElementId("DOMLayer"), DKMContainerId("layers"), kAllowed},
        {DKMElementId("DOMLayer"), DKMContainerId("frames"), kRefused},
        {DKMElementId("DOMFrame"), DKMContainerId("frames"), kAllowed},
        {DKMContainerId("layers"), DKMElementId("DOMTimeline"), kAllowed},
        {DKMContainerId("matrix"), DKMElementId("DOMThreeDObject"), kAllowed},
        {DKMElementId("Matrix"), DKMContainerId("worldMatrix"), kAllowed},
        {DKMElementId("Matrix"), DKMElementId("DOMShape"), kRefused},
        {DKMElementId("SolidColor"), DKMElementId("IKContour"), kAllowed},
        {DKMElementId("GradientEntry"), DKMElementId("RadialGradientSwatchItem"), kAllowed},
        {DKMElementId("PrinterSettings"), DKMElementId("DOMDocument"), kAllowed},
        // The brush containers and elements share names.
        {DKMContainerId("brushdefinitions"), DKMElementId("DOMDocument"), kAllowed},
        {DKMElementId("DOMSymbolItem"), DKMContainerId("brushdefinitions"), kAllowed},
        {DKMElementId("DOMSymbolItem"), DKMElementId("brushdefinitions"), kRefused},
        {DKMElementId("paintbrushdefinition"), DKMContainerId("paintbrushdefinitions"), kAllowed},
        {DKMElementId("paintbrushdefinition"), DKMElementId("paintbrushdefinitions"), kRefused},
        // Never allowed anywhere (except under the unknown element).
        {DKMContainerId("paintbrushdefinition"), DKMElementId("DOMDocument"), kRefused},
        {DKMElementId("brushdefinitions"), DKMElementId("DOMDocument"), kRefused},
        {DKMElementId("paintbrushdefinitions"), DKMElementId("DOMFrame"), kRefused},
        // TLF markup inside a text object.
        {DKMElementId("TextFlow"), DKMElementId("tlfTextObject"), kAllowed},
        {DKMElementId("span"), DKMElementId("p"), kAllowed},
        {DKMElementId("span"), DKMElementId("span"), kRefused},
        {DKMElementId("br"), DKMElementId("span"), kAllowed},
        {DKMElementId("a"), DKMElementId("a"), kRefused},
        {DKMElementId("tcy"), DKMElementId("a"), kAllowed},
        {DKMElementId("TextLayoutFormat"), DKMElementId("linkHoverFormat"), kAllowed},
        // Ids without a name, or outside the vocabulary.
        {0, DKMElementId("DOMFrame"), kRefused},
        {65, DKMElementId("DOMFrame"), kRefused},
        {256, DKMElementId("DOMFrame"), kRefused},
        {380, DKMElementId("DOMFrame"), kRefused},
        {381, DKMElementId("DOMFrame"), kRefused},
        {DKMElementId("Point"), 0xFFFFFFFFu, kRefused},
        {DKMElementId("Point"), 200, kRefused},
    };
    // A new Parent for each row keeps a once-only mark left by one row from refusing the child of
    // another.
    for (const Case& c : cases) EXPECT_EQ(Parent(c.parent).Check(c.child), c.expected)
        << c.child << " under " << c.parent;
}

TEST(DKMContentModel, AnythingUnderTheUnknownElement) {
    // The ids include 0 and 256, which have no name, and 5000, which lies outside the vocabulary.
    // The same kind of id is refused under DOMFrame above, so it is the parent alone that lets
    // them in here.
    for (uint32_t child : {0u, 1u, 64u, 100u, 256u, 300u, 376u, 380u, 5000u})
        EXPECT_EQ(Parent(orvl::kDKMUnknownElement).Check(child), kAllowed) << child;
}

TEST(DKMContentModel, PaintBrushDefinitionsContainerUnderAnyOpenElement) {
    const uint32_t child = DKMContainerId("paintbrushdefinitions");
    // Even 0xFFFFFFFF serves as a parent here, while Point under that same id is refused above:
    // for this child it counts that something is open, not what it is.
    for (uint32_t parent : {DKMElementId("DOMFrame"), DKMElementId("Point"),
                            DKMContainerId("layers"), 0xFFFFFFFFu})
        EXPECT_EQ(Parent(parent).Check(child), kAllowed) << parent;
    // No element is open and there is no flag array to mark, so the refusal has to come without
    // touching the flags.
    orvl::DKMContentPlace nothingOpen{true, true, false, 0, nullptr};
    EXPECT_EQ(orvl::CheckDKMContentModel(child, nothingOpen, 0), kRefused);
}

TEST(DKMContentModel, TheRootAndTheCheckSwitch) {
    const uint32_t document = DKMElementId("DOMDocument");
    const uint32_t layer = DKMElementId("DOMLayer");
    orvl::DKMContentPlace place;  // checking off
    // With checking off even an id outside the vocabulary passes, and no open parent or flags are
    // needed.
    EXPECT_EQ(orvl::CheckDKMContentModel(5000, place, 0), kAllowed);

    place.contentCheck = true;  // first element of the document
    EXPECT_EQ(orvl::CheckDKMContentModel(document, place, 0), kAllowed);
    EXPECT_EQ(orvl::CheckDKMContentModel(layer, place, 0), kRefused);

    // The root having begun does not use up DOMDocument: with nothing open it is still the one
    // accepted of the two.
    place.rootBegun = true;  // root begun, nothing open (after the root ended)
    EXPECT_EQ(orvl::CheckDKMContentModel(document, place, 0), kAllowed);
    EXPECT_EQ(orvl::CheckDKMContentModel(layer, place, 0), kRefused);

    Parent root(document);  // a second DOMDocument inside the first
    EXPECT_EQ(root.Check(document), kRefused);
    EXPECT_EQ(root.Check(DKMContainerId("timelines")), kAllowed);
    // DOMDocument is the exception to the unknown element taking anything.
    Parent unknown(orvl::kDKMUnknownElement);
    EXPECT_EQ(unknown.Check(document), kRefused);

    // The root rule goes before the parent rule. DOMLayer is normally fine under layers, but until
    // the root has begun it is refused and DOMDocument is accepted, whatever parent is open.
    Parent layers(DKMContainerId("layers"));  // open parent but root not begun
    layers.place.rootBegun = false;
    EXPECT_EQ(layers.Check(layer), kRefused);
    EXPECT_EQ(layers.Check(document), kAllowed);
}

TEST(DKMContentModel, OnceOnlyChildren) {
    const uint32_t textRuns = DKMContainerId("textRuns");
    Parent first(DKMElementId("DOMStaticText"));
    EXPECT_EQ(first.Check(textRuns), kAllowed);
    // The accepted check itself writes the mark; the caller does not set it. That write is what
    // makes the next call refuse.
    EXPECT_EQ(first.flags[orvl::kDKMOnceFlagTextRuns], 1);
    EXPECT_EQ(first.Check(textRuns), kRefused);
    EXPECT_EQ(first.Check(textRuns, 1), kRefused);  // the reader's flag changes nothing
    // The mark belongs to one open parent, not to the child id, so another text element may hold
    // its own textRuns.
    Parent second(DKMElementId("DOMDynamicText"));
    EXPECT_EQ(second.Check(textRuns), kAllowed);

    const uint32_t actionscript = DKMElementId("Actionscript");
    // Actionscript is recorded under the media flag, a slot chosen by the parent and child pair
    // rather than named after the child.
    Parent frame(DKMElementId("DOMFrame"));
    EXPECT_EQ(frame.Check(actionscript), kAllowed);
    EXPECT_EQ(frame.flags[orvl::kDKMOnceFlagMedia], 1);
    EXPECT_EQ(frame.Check(actionscript), kRefused);
    EXPECT_EQ(frame.Check(DKMContainerId("elements")), kAllowed);  // others unaffected

    // Once-only applies per child: EncoderSettings is refused the second time, while Nodes may
    // come again, even after that refusal.
    Parent video(DKMElementId("DOMVideoItem"));
    EXPECT_EQ(video.Check(DKMElementId("Nodes")), kAllowed);
    EXPECT_EQ(video.Check(DKMElementId("EncoderSettings")), kAllowed);
    EXPECT_EQ(video.Check(DKMElementId("EncoderSettings")), kRefused);
    EXPECT_EQ(video.Check(DKMElementId("Nodes")), kAllowed);

    // A refused child marks nothing.
    Parent layers(DKMContainerId("layers"));
    EXPECT_EQ(layers.Check(DKMElementId("Bitmap")), kRefused);
    EXPECT_EQ(layers.flags[orvl::kDKMOnceFlagMedia], 0);
    // The Bitmap element refused under layers is accepted in its own container, but only once.
    Parent bitmap(DKMContainerId("bitmap"));
    EXPECT_EQ(bitmap.Check(DKMElementId("Bitmap")), kAllowed);
    EXPECT_EQ(bitmap.Check(DKMElementId("Bitmap")), kRefused);
}

}  // namespace
