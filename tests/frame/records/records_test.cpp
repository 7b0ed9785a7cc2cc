/*
 * Checks the default values, conversions and copy rules of the attribute records by building small
 * records and comparing their fields. Numbers travel with an optional source text, and the
 * conversion tests send them to a flat form and back to see that both parts survive. The text-flow
 * tests set records that borrow their texts against owning ones that copy them, where constructing
 * from a record and assigning from it give different results. The tests share no changing state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "frame/records/attribute_records.h"
#include "frame/records/dkm_records.h"
#include "frame/records/flat_records.h"
#include "frame/records/tlf_records.h"

namespace orvl {
namespace {

// Compares bits because a NaN is unequal even to itself. A NaN with another bit pattern, or one
// that carries a text, does not count as undefined.
bool IsUndefined(const CKTReal& r) {
    return std::bit_cast<uint64_t>(r.GetValue()) == 0x7FF8000000000000ull && r.GetText() == nullptr;
}

// The two tags mark a flat value as one that has a text. The text is read only if both match, so
// code that fills a TaggedReal by hand must set both.
TEST(TaggedReals, FlatFormAndBack) {
    const CKTReal withText(1.5, "1.50");
    const TaggedReal t = TaggedRealFromReal(withText);
    EXPECT_EQ(t.tag1, 0x7A5E01FEu);
    EXPECT_EQ(t.tag2, 0x02FE7A5Eu);
    EXPECT_EQ(t.value, 1.5);
    EXPECT_STREQ(TaggedRealText(t), "1.50");
    const CKTReal back = RealFromTaggedReal(t);
    EXPECT_EQ(back.GetValue(), 1.5);
    EXPECT_STREQ(back.GetText(), "1.50");

    // An empty text does not survive as a text.
    EXPECT_EQ(TaggedRealFromReal(CKTReal(2.0, "")).text, nullptr);
    // Built by hand, because converting from a CKTReal already turns an empty text into null. The
    // way back has to drop it too.
    const TaggedReal emptyText{3.0, kTaggedRealTag1, kTaggedRealTag2, ""};
    EXPECT_EQ(RealFromTaggedReal(emptyText).GetText(), nullptr);

    // Wrong tags: a bare double.
    const TaggedReal badTag{4.0, kTaggedRealTag1, 0x02FE7A5F, "4"};
    // Only the last digit of the second tag is wrong. That is enough to ignore the text, while the
    // number is still used.
    EXPECT_EQ(TaggedRealText(badTag), nullptr);
    EXPECT_EQ(RealFromTaggedReal(badTag).GetValue(), 4.0);
    EXPECT_EQ(RealFromTaggedReal(badTag).GetText(), nullptr);
}

TEST(TaggedReals, RealOperations) {
    const CKTReal r(0.1);
    // 0.1 lies between two floats, 0x3DCCCCCC and 0x3DCCCCCD, and is closer to the upper one.
    // Cutting off the extra bits would give the lower one.
    EXPECT_EQ(r.GetFloatValue(), 0.1f);  // nearest, 0x3DCCCCCD
    EXPECT_EQ(std::bit_cast<uint32_t>(r.GetFloatValue()), 0x3DCCCCCDu);
    EXPECT_EQ(*r.GetValuePtr(), 0.1);
    EXPECT_EQ(CKTReal().GetValue(), 0.0);
    EXPECT_EQ(CKTReal().GetText(), nullptr);
    const char* text = "7";
    const CKTReal copy = CKTReal(7.0, text);
    // Copies share the text pointer and do not duplicate the characters, so the text must outlive
    // every copy of the real.
    EXPECT_EQ(CKTReal(copy).GetText(), text);  // the same pointer
    EXPECT_TRUE(IsUndefined(UndefinedReal()));
}

TEST(AttributeRecords, Defaults) {
    const CKTMatrix m;
    EXPECT_EQ(m.a.GetValue(), 1.0);
    EXPECT_EQ(m.b.GetValue(), 0.0);
    EXPECT_EQ(m.d.GetValue(), 1.0);
    EXPECT_EQ(m.ty.GetValue(), 0.0);
    EXPECT_EQ(m.a.GetText(), nullptr);

    // Unlike the 2D matrix, which starts as the identity, the 3D one starts with all sixteen
    // values undefined. They are compared as bits since NaN equals nothing.
    const CKTMatrix3D m3;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(std::bit_cast<uint64_t>(m3.GetValues()[i]), 0x7FF8000000000000ull);

    // Position and scale start undefined, while rotation and focal point ratio start as real
    // zeros, so an unset position can be told from one at 0.
    const COVGradient g;
    EXPECT_TRUE(IsUndefined(g.x) && IsUndefined(g.y) && IsUndefined(g.scaleX) && IsUndefined(g.scaleY));
    EXPECT_EQ(g.rotation.GetValue(), 0.0);
    EXPECT_EQ(g.spreadMethod, 0u);
    EXPECT_EQ(g.interpolationMethod, 0u);
    EXPECT_EQ(g.focalPointRatio.GetValue(), 0.0);

    const CKTFilterCommon f;
    EXPECT_EQ(f.blurX.GetValue(), 4.0);
    EXPECT_EQ(f.quality, 1u);
    EXPECT_EQ(f.strength.GetValue(), 1.0);
    // The two filter records do not share their blur default: 5 here, 4 in CKTFilterCommon. One
    // cannot stand in for the other when an attribute is absent.
    const CDKMFilterCommon df;
    EXPECT_EQ(df.blurX.GetValue(), 5.0);
    EXPECT_EQ(df.blurY.GetValue(), 5.0);
    EXPECT_TRUE(df.isEnabled);
    EXPECT_FALSE(df.knockout);

    const COVStrokeAttr s;
    EXPECT_EQ(s.weight.GetValue(), 1.0);
    EXPECT_EQ(s.scaleMode, 1u);
    EXPECT_EQ(s.miterLimit.GetValue(), 3.0);

    const COVColorMatrix cm;
    EXPECT_EQ(std::memcmp(cm.GetValues(), kIdentityColorMatrix, sizeof kIdentityColorMatrix), 0);
    // The values form four rows of five, so the diagonal is at 0, 6, 12 and 18, the multiples of 6
    // below 20. This also catches a wrong shared constant, which the memcmp above would accept.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(cm.values[i], (i % 6 == 0) ? 1.0 : 0.0) << i;

    const COVCornerRadii radii;
    EXPECT_TRUE(IsUndefined(radii.topLeftRadiusX) && IsUndefined(radii.bottomLeftRadiusY));

    const CFXGGroupAttributes group;
    // The default id is the word itself, not a null pointer.
    EXPECT_STREQ(group.id, "undefined");
    EXPECT_TRUE(group.visible);
    EXPECT_EQ(group.scaleX.GetValue(), 1.0);
    EXPECT_EQ(group.alpha.GetValue(), 1.0);
    EXPECT_FALSE(group.luminosityClip);
}

TEST(FlatRecords, MatrixColourAndFlags) {
    CKTMatrix m(CKTReal(2.0, "2.0"), 0.5, 0.0, 3.0, CKTReal(10.0, "1e1"), -4.0);
    // Two entries carry texts and the rest are bare numbers, so the round trip shows both kinds.
    // "1e1" has to come back as written and not as a newly formatted 10.
    const FlatMatrix flat = FlattenMatrix(m);
    const CKTMatrix back = MatrixFromFlat(flat.a, flat.b, flat.c, flat.d, flat.tx, flat.ty);
    EXPECT_STREQ(back.a.GetText(), "2.0");
    EXPECT_STREQ(back.tx.GetText(), "1e1");
    EXPECT_EQ(back.ty.GetValue(), -4.0);
    EXPECT_EQ(back.b.GetText(), nullptr);

    // Only the low eight bits of a channel count, with no clamping: 0x1FF gives 255, but 0x100
    // wraps to 0.
    EXPECT_EQ(ColorFromChannels(0x1FF, 0x100, 0x7F), CKTColor(255, 0, 127));
    EXPECT_TRUE(FlagFromArgument(1));
    // A flag is not simply any nonzero number: 2 reads as false.
    EXPECT_FALSE(FlagFromArgument(2));
    EXPECT_EQ(FlattenMatrix3D(nullptr), nullptr);
    const CKTMatrix3D m3;
    // The result is the record's own array, so it stays valid only as long as the record does.
    EXPECT_EQ(FlattenMatrix3D(&m3), m3.values);
}

TEST(DkmRecords, DocumentDefaults) {
    const CDKDocumentAttributes3 doc("2.4");
    EXPECT_STREQ(doc.dkmVersion, "2.4");
    EXPECT_EQ(doc.creatorInfo, nullptr);
    EXPECT_EQ(doc.majorVersion, 0u);
    EXPECT_EQ(doc.width.GetValue(), 550.0);
    EXPECT_EQ(doc.height.GetValue(), 400.0);
    EXPECT_EQ(doc.frameRate.GetValue(), 24.0);
    EXPECT_EQ(doc.backgroundColor, CKTColor(255, 255, 255));
    EXPECT_EQ(doc.gridColor, CKTColor(148, 148, 148));
    EXPECT_EQ(doc.guidesColor, CKTColor(88, 255, 255));
    EXPECT_EQ(doc.timelineHeight, 0xFFFFFFFFu);
    EXPECT_EQ(doc.rulerUnitType, 5u);
    EXPECT_EQ(doc.previewMode, 3u);
    // Half the default width of 550. A test of the default only: it says nothing about documents
    // with another width.
    EXPECT_EQ(doc.vanishingPoint3DX.GetValue(), 275.0);
    EXPECT_TRUE(doc.playOptionsPlaySounds);
    EXPECT_TRUE(doc.tabRulerVisible);
    EXPECT_EQ(doc.autoSaveIntervalMinutes, 10u);
    EXPECT_EQ(doc.filetypeGUID, nullptr);
    const CDKDocumentAttributes3 copy(doc);
    EXPECT_EQ(copy.viewAngle3D.GetValue(), 55.0);
    // Compares pointers: the copy borrows the same version text as the original, so that text must
    // outlive both.
    EXPECT_EQ(copy.dkmVersion, doc.dkmVersion);
}

TEST(DkmRecords, OtherDefaults) {
    const CDKFrameAttributes frame;
    EXPECT_EQ(frame.duration, 1u);
    EXPECT_TRUE(frame.useSingleEaseCurve);
    EXPECT_TRUE(frame.motionTweenScale);
    EXPECT_EQ(frame.motionTweenRotate, 1u);
    EXPECT_EQ(frame.keyMode, 1536u);
    EXPECT_EQ(frame.outPoint44, 0x3FFFFFFFu);
    EXPECT_EQ(frame.soundZoomLevel, -1);
    EXPECT_EQ(frame.soundLoop, 1u);
    EXPECT_STREQ(frame.poseLocations, "");

    const CDKMDOMMediaItem media("bitmap.png");
    EXPECT_STREQ(media.name, "bitmap.png");
    EXPECT_TRUE(media.linkageExportInFirstFrame);
    EXPECT_FALSE(media.linkageExportForAS);
    // Absent texts come in two forms in this record, null here and "" for the external file path,
    // so readers must handle both.
    EXPECT_EQ(media.itemID, nullptr);
    EXPECT_STREQ(media.sourceExternalFilepath, "");

    // The player version comes first and the script version second. Both are plain numbers, so
    // swapping them would still compile.
    const CDKItemPropsAtts props(10, 3);
    EXPECT_TRUE(props.displayAsComponent);
    EXPECT_EQ(props.customIconID, -1);
    EXPECT_EQ(props.requiredMinimumPlayerVersion, 10u);
    EXPECT_EQ(props.requiredMinimumASVersion, 3u);

    const CDKAccessAttribGroup access;
    EXPECT_TRUE(access.autoLabeling);
    EXPECT_FALSE(access.silent);
    EXPECT_EQ(CDKMDOMTextAbstract().fontRenderingMode, 3u);
    const CDKGradientFilterExtras extras;
    EXPECT_EQ(extras.angle.GetValue(), 45.0);
    EXPECT_EQ(extras.distance.GetValue(), 5.0);
    // The arguments are positional: the sixth is the miter limit and the last one the sharp
    // corners flag.
    const CDKMStrokeAttr stroke(2.0, 0, 1, true, 2, 4.0, true);
    EXPECT_TRUE(stroke.sharpCorners);
    EXPECT_EQ(stroke.miterLimit.GetValue(), 4.0);
}

// Leading spaces are skipped, an exponent is read and anything after the percent sign is ignored,
// so " -3%x" gives -3 percent. Without a number the value is 0, and "%" alone still sets the flag.
TEST(TlfRecords, PercentUnionFromText) {
    struct Case {
        const char* text;
        double value;
        bool percent;
    } cases[] = {{"120%", 120, true}, {"7.5", 7.5, false}, {"%", 0, true},
                 {" -3%x", -3, true}, {"abc", 0, false},   {"1e2%", 100, true}};
    for (const auto& c : cases) {
        const CTLFDoublePercentUnion u(c.text);
        EXPECT_EQ(u.value.GetValue(), c.value) << c.text;
        EXPECT_EQ(u.percent, c.percent) << c.text;
        // The source spelling is not kept, so "1e2%" can later be written only from the number
        // 100.
        EXPECT_EQ(u.value.GetText(), nullptr);
    }
}

TEST(TlfRecords, Defaults) {
    const CTLFTextFlowAttrs flow;
    EXPECT_EQ(flow.columnGap.GetValue(), 20.0);
    EXPECT_EQ(flow.columnGapKind, 0u);
    EXPECT_EQ(flow.columnCountKind, 1u);
    EXPECT_EQ(flow.columnWidthKind, 1u);
    EXPECT_EQ(flow.firstBaselineOffsetKind, 1u);
    // Many defaults here are not zero, such as size 12, line spacing of 120 percent and kerning 2,
    // so a zero-filled record is not a default one.
    const CTLFTextLeafAttrs leaf;
    EXPECT_STREQ(leaf.fontFamily, "Arial");
    EXPECT_STREQ(leaf.locale, "en");
    EXPECT_EQ(leaf.fontSize.GetValue(), 12.0);
    EXPECT_EQ(leaf.lineSpacing.value.GetValue(), 120.0);
    EXPECT_TRUE(leaf.lineSpacing.percent);
    EXPECT_EQ(leaf.kerning, 2u);
    EXPECT_EQ(leaf.backgroundColorKind, 1u);
    EXPECT_EQ(leaf.whiteSpaceCollapse, 2u);
    EXPECT_EQ(leaf.ligatureLevel, 1u);
    EXPECT_STREQ(CTLFParagraphAttrs().tabStops, "");
}

TEST(TlfRecords, OwningCopiesKeepTheirTexts) {
    // Writable arrays, so the texts can be changed behind the plain record's pointers. The
    // replacements are no longer than the originals and fit in the same room.
    char family[] = "Courier";
    char locale[] = "fr";
    CTLFTextLeafAttrs plain;
    plain.fontFamily = family;
    plain.locale = locale;
    const CompTLFTextLeafAttrs owned(plain);
    std::strcpy(family, "Times!!");
    std::strcpy(locale, "de");
    EXPECT_STREQ(owned.fontFamily, "Courier");
    EXPECT_STREQ(owned.locale, "fr");

    char stops[] = "s100 c200";
    CTLFParagraphAttrs para;
    para.tabStops = stops;
    para.textIndent = 5.0;
    CompTLFParagraphAttrs ownedPara(para);
    std::strcpy(stops, "xxxxxxxxx");
    EXPECT_STREQ(ownedPara.tabStops, "s100 c200");
    EXPECT_EQ(ownedPara.textIndent.GetValue(), 5.0);
    // A null text becomes "" in the owning record, so its tab stops can be read as a string
    // without a null check.
    para.tabStops = nullptr;
    ownedPara = para;
    EXPECT_STREQ(ownedPara.tabStops, "");

    // Copies on a growing stack point at their own buffers, never at a
    // moved-from or destroyed one.
    std::vector<CompTLFTextLeafAttrs> stack;
    for (int i = 0; i < 40; ++i) stack.push_back(owned);
    for (const auto& entry : stack) {
        EXPECT_STREQ(entry.fontFamily, "Courier");
        // Equal text at a different address: a copy that took over the pointer would pass the text
        // check but depend on the life of its source.
        EXPECT_NE(entry.fontFamily, owned.fontFamily);
    }
    std::vector<CompTLFParagraphAttrs> paraStack(1);
    // Each new record is copied from the last one, which lives in the same vector, so the copy
    // must also work while the vector is moving to larger storage.
    for (int i = 0; i < 40; ++i) paraStack.push_back(paraStack.back());
    EXPECT_STREQ(paraStack.back().tabStops, "");
}

TEST(TlfRecords, AssignmentKeepsTheFiveUninheritedMembers) {
    // The members that assignment leaves alone, line spacing and the four background ones, all get
    // values unlike their defaults, so the checks below can tell kept from copied.
    CTLFTextLeafAttrs element;
    element.fontFamily = "Verdana";
    element.locale = "ja";
    element.lineSpacing = CTLFDoublePercentUnion(CKTReal(150.0), true);
    element.backgroundAlphaKind = 1;
    element.backgroundAlpha = 0.5;
    element.backgroundColorKind = 0;
    element.backgroundColor = CKTColor(1, 2, 3);
    element.baselineShift = CTLFDoublePercentUnion(CKTReal(3.0, "3"), true);
    element.trackingLeft = CTLFDoublePercentUnion(CKTReal(-1.0), true);
    element.fontSize = 20.0;

    CompTLFTextLeafAttrs assigned;
    // Must stay a separate statement. Written as an initializer in the declaration, it would call
    // the constructor, which takes over all members.
    assigned = element;
    EXPECT_EQ(assigned.lineSpacing.value.GetValue(), 120.0);
    EXPECT_TRUE(assigned.lineSpacing.percent);
    EXPECT_EQ(assigned.backgroundAlphaKind, 0u);
    EXPECT_EQ(assigned.backgroundAlpha.GetValue(), 1.0);
    EXPECT_EQ(assigned.backgroundColorKind, 1u);
    EXPECT_EQ(assigned.backgroundColor, CKTColor());
    EXPECT_EQ(assigned.fontSize.GetValue(), 20.0);
    EXPECT_STREQ(assigned.fontFamily, "Verdana");
    EXPECT_STREQ(assigned.locale, "ja");
    EXPECT_NE(assigned.fontFamily, element.fontFamily);
    EXPECT_STREQ(assigned.baselineShift.value.GetText(), "3");
    EXPECT_TRUE(assigned.baselineShift.percent);
    EXPECT_TRUE(assigned.trackingLeft.percent);

    // Construction is the contrast: line spacing 150, alpha 0.5 and the color all come from the
    // source.
    const CompTLFTextLeafAttrs constructed(element);
    EXPECT_EQ(constructed.lineSpacing.value.GetValue(), 150.0);
    EXPECT_EQ(constructed.backgroundAlpha.GetValue(), 0.5);
    EXPECT_EQ(constructed.backgroundColor, CKTColor(1, 2, 3));

    // Self-assignment and a source that borrows this record's own texts.
    CompTLFTextLeafAttrs self(element);
    // The cast selects the assignment from a plain record, here with source and target being the
    // same object. Releasing the old texts before copying would destroy the source.
    self = static_cast<const CTLFTextLeafAttrs&>(self);
    EXPECT_STREQ(self.fontFamily, "Verdana");
    EXPECT_EQ(self.lineSpacing.value.GetValue(), 150.0);
    // Copying only the base part leaves its text pointers aimed at the buffers of self.
    CTLFTextLeafAttrs borrowing = self;
    borrowing.lineSpacing = CTLFDoublePercentUnion(CKTReal(90.0), false);
    self = borrowing;
    EXPECT_STREQ(self.fontFamily, "Verdana");
    EXPECT_STREQ(self.locale, "ja");
    // Still 150 and not 90: line spacing is kept on this path too, while the texts survive being
    // copied from their own buffers.
    EXPECT_EQ(self.lineSpacing.value.GetValue(), 150.0);
}

TEST(TlfRecords, BaselineShiftKindWord) {
    uint32_t kind = 9;
    bool percent = false;
    // The start values 9 and false differ from the expected results, which shows that both outputs
    // are written. This special word stands for kind 0 with percent; other words are the kind
    // itself, without percent.
    BaselineShiftFromKindWord(0x3FFFFFFF, kind, percent);
    EXPECT_EQ(kind, 0u);
    EXPECT_TRUE(percent);
    BaselineShiftFromKindWord(1, kind, percent);
    EXPECT_EQ(kind, 1u);
    EXPECT_FALSE(percent);
    EXPECT_EQ(BaselineShiftKindWord(0, true), 0x3FFFFFFFu);
    EXPECT_EQ(BaselineShiftKindWord(0, false), 0u);
    // Percent is encoded only for kind 0. With kind 2 the flag is lost, so reading the word back
    // gives kind 2 without percent.
    EXPECT_EQ(BaselineShiftKindWord(2, true), 2u);
}

}  // namespace
}  // namespace orvl
