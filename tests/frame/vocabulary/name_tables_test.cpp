/*
 * Checks the constant name tables that map an index to an element, attribute or value name, and
 * the functions that find a name or an attribute table by element id. A NameTable is called with
 * an index, throws orvl::error with code 9 outside its range, and also exposes its null-ended list
 * and count. One macro lists the tables, so the general tests loop over them, while later tests
 * pin the entries, ids and shared groups that a reordering would shift. Container ids run from 0
 * to 64 and element ids start at 256, with nothing valid between. SameName, the text comparison,
 * is tested at the end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "frame/vocabulary/name_table.h"
#include "frame/vocabulary/tlf_fxg_names.h"

namespace {

using orvl::NameTable;

// Every name and word table of the four vocabularies.
#define ORVL_ALL_NAME_TABLES(T) \
    T(ColorTransformAttrName) T(DKMActionFunctionName) T(DKMActionKeywordName) \
    T(DKMActionscriptAttrName) T(DKMAdjustColorFilterAttrName) T(DKMAntiAliasTypeName) \
    T(DKMAssetMapItemAttrName) T(DKMBitmapAttrName) T(DKMBitmapCompressionTypeName) \
    T(DKMBitmapFillAttrName) T(DKMBitmapInstanceAttrName) T(DKMBitmapItemAttrName) \
    T(DKMCharacterPositionName) T(DKMClassDefinitionAttrName) T(DKMColorAttrName) \
    T(DKMColorDepthName) T(DKMColorItemAttrName) T(DKMCompiledClipInstanceAttrName) \
    T(DKMCompiledClipItemAttrName) T(DKMComponentInstanceAttrName) T(DKMComponentItemAttrName) \
    T(DKMComponentPropsAttrName) T(DKMConstantWidthAttrName) T(DKMContainerName) \
    T(DKMContourOrientationName) T(DKMCustomEaseAttrName) T(DKMCustomEaseTargetName) \
    T(DKMDataPointAttrName) T(DKMDescriptionTypeName) T(DKMDocumentAttrName) T(DKMEaseTypeName) \
    T(DKMEdgeAttrName) T(DKMEditPolicyName) T(DKMElementAttrName) T(DKMElementName) \
    T(DKMEncoderSettingsAttrName) T(DKMExternalAttrName) T(DKMFirstBaselineOffsetName) \
    T(DKMFolderItemAttrName) T(DKMFontInstanceAttrName) T(DKMFontItemAttrName) \
    T(DKMFontRenderingModeName) T(DKMFrameAttrName) T(DKMFramesToPrintName) \
    T(DKMFramescriptAttrName) T(DKMGradientMeshAttrName) T(DKMGridSnapAccuracyName) \
    T(DKMGuidesSnapAccuracyName) T(DKMHatchCurveName) T(DKMHatchJiggleName) T(DKMHatchLengthName) \
    T(DKMHatchRotateName) T(DKMHatchSpaceName) T(DKMHatchThicknessName) T(DKMIKContourAttrName) \
    T(DKMIKDisplayStyleName) T(DKMIKExportTypeName) T(DKMIKNodeAttrName) T(DKMIKNodeTypeName) \
    T(DKMIKStateAttrName) T(DKMIKTreeAttrName) T(DKMIncludeAttrName) T(DKMInstanceLoopName) \
    T(DKMItemAttrName) T(DKMItemPropsAttrName) T(DKMLabelTypeName) T(DKMLayerAnimationTypeName) \
    T(DKMLayerAttrName) T(DKMLayerTypeName) T(DKMLineTypeName) T(DKMMappingTypeName) \
    T(DKMMarkupElementAttrName) T(DKMMatteColorAttrName) T(DKMMediaItemAttrName) \
    T(DKMMorphCurvesAttrName) T(DKMMorphHintAttrName) T(DKMMorphSegmentAttrName) \
    T(DKMMorphShapeAttrName) T(DKMMotionTweenRotateName) T(DKMNodesAttrName) \
    T(DKMOvalObjectAttrName) T(DKMPDAttrName) T(DKMPDTypeName) T(DKMPaintBrushDefinitionAttrName) \
    T(DKMPathAttrName) T(DKMPinAttrName) T(DKMPlatformName) T(DKMPointAttrName) \
    T(DKMPreviewModeName) T(DKMPrintLayoutName) T(DKMPrinterSettingsAttrName) \
    T(DKMPrivateDataItemAttrName) T(DKMPublishItemAttrName) T(DKMRaggedPatternName) \
    T(DKMRaggedWaveHeightName) T(DKMRaggedWaveLengthName) T(DKMRectangleObjectAttrName) \
    T(DKMReferenceTypeName) T(DKMRulerUnitTypeName) T(DKMShapeAttrName) T(DKMShapeTweenBlendName) \
    T(DKMSolidStyleName) T(DKMSoundCompressionFormatName) T(DKMSoundEffectName) \
    T(DKMSoundEnvelopePointAttrName) T(DKMSoundFormatName) T(DKMSoundInstanceAttrName) \
    T(DKMSoundItemAttrName) T(DKMSoundLoopModeName) T(DKMSoundOriginalCompressionFormatName) \
    T(DKMSoundSyncName) T(DKMStippleDensityName) T(DKMStippleDotSizeName) \
    T(DKMStippleVariationName) T(DKMStringReplaceMethodName) T(DKMStyleAttrName) \
    T(DKMSwatchItemAttrName) T(DKMSwcAttrName) T(DKMSwcItemAttrName) T(DKMSymbolInstanceAttrName) \
    T(DKMSymbolItemAttrName) T(DKMSymbolTypeName) T(DKMTLFFontAttrName) T(DKMTLFTextAttrName) \
    T(DKMTLFTextObjectAttrName) T(DKMTLFTextTypeName) T(DKMTabOrderModeName) T(DKMTaskAttrName) \
    T(DKMTextAlignmentName) T(DKMTextAttrsAttrName) T(DKMTextFieldAttrName) \
    T(DKMTextOrientationName) T(DKMThreeDObjectAttrName) T(DKMTimelineAttrName) \
    T(DKMTweenTypeName) T(DKMVerticalAlignName) T(DKMVideoDataHRefsAttrName) \
    T(DKMVideoInstanceAttrName) T(DKMVideoItemAttrName) T(DKMVideoTypeName) \
    T(DKMWidthMarkerAttrName) T(DKMWidthMarkerTypeName) T(FXGBitmapFillAttrName) \
    T(FXGBitmapImageAttrName) T(FXGCapsName) T(FXGElementName) T(FXGEmbedPrefix) \
    T(FXGFillModeName) T(FXGGraphicAttrName) T(FXGGroupAttrName) T(FXGJointsName) \
    T(FXGMaskTypeName) T(FXGScaleModeName) T(FXGScriptKeyword) T(FXGShapeAttrName) \
    T(FXGWindingName) T(FilterAttrName) T(FilterTypeName) T(GradientAttrName) \
    T(GradientEntryAttrName) T(InterpolationMethodName) T(JSXElementName) T(MatrixAttrName) \
    T(ReservedWordName) T(SolidColorAttrName) T(SpreadMethodName) T(StrokeAttrName) \
    T(TLFAlignmentBaselineValue) T(TLFBackgroundColorValue) T(TLFBaselineShiftValue) \
    T(TLFBlockProgressionValue) T(TLFBreakOpportunityValue) T(TLFCharacterAttrName) \
    T(TLFContainerAttrName) T(TLFDigitCaseValue) T(TLFDigitWidthValue) T(TLFDirectionValue) \
    T(TLFDominantBaselineValue) T(TLFElementName) T(TLFFirstBaselineOffsetValue) \
    T(TLFFontStyleValue) T(TLFFontWeightValue) T(TLFImgAttrName) T(TLFIntegerAutoInheritValue) \
    T(TLFJustificationRuleValue) T(TLFJustificationStyleValue) T(TLFKerningValue) \
    T(TLFLeadingModelValue) T(TLFLigatureLevelValue) T(TLFLineBreakValue) T(TLFLinkAttrName) \
    T(TLFNumberAutoInheritValue) T(TLFNumberAutoValue) T(TLFNumberInheritValue) \
    T(TLFParagraphAttrName) T(TLFTextAlignValue) T(TLFTextDecorationValue) T(TLFTextJustifyValue) \
    T(TLFTextRotationValue) T(TLFTypographicCaseValue) T(TLFVerticalAlignValue) \
    T(TLFWhiteSpaceCollapseValue) T(TransformAttrName)

// Pairs a table with its name in the source, so that a failure inside a loop says which table it
// came from.
struct Entry {
    const char* label;
    const NameTable* table;
};
// Turns one name from the list into both the label and the address of the table in orvl. A table
// added to the list above is then covered by the loops below with no further change.
#define ORVL_ENTRY(t) {#t, &orvl::t},
const Entry kAllTables[] = {ORVL_ALL_NAME_TABLES(ORVL_ENTRY)};
#undef ORVL_ENTRY

// Returns the code of the orvl::error thrown for this index, or 0 when nothing is thrown. An
// exception of another type is not caught and fails the test that called it.
uint32_t ErrorCodeOf(const NameTable& table, int32_t index) {
    try {
        (void)table(index);
    } catch (const orvl::error& e) {
        return e.code();
    }
    return 0;
}

// Index -> name -> index for every entry: the first entry with that text is
// the entry itself, so no name is repeated and the accessor hands out the
// entry of its own index. The list is null-ended at count.
TEST(NameTables, EveryEntryRoundTripsAndTheListIsNullEnded) {
    for (const Entry& e : kAllTables) {
        const NameTable& t = *e.table;
        // Stops the test on an empty table. A count of at least 1 is also what makes count - 1 a
        // valid index in the range test below.
        ASSERT_GT(t.count, 0) << e.label;
        // Reads the slot just after the last entry, so the array must have count + 1 elements.
        EXPECT_EQ(t.names[t.count], nullptr) << e.label;
        for (int32_t i = 0; i < t.count; ++i) {
            const char* name = t(i);
            ASSERT_NE(name, nullptr) << e.label << " " << i;
            // Compares pointers, not text: the accessor must hand out the stored entry itself.
            EXPECT_EQ(name, t.names[i]);
            if (*name == '\0') continue;  // the "no element" entries repeat
            // The search needs no end test, since the name being looked for sits at index i and
            // stops it there at the latest. Stopping earlier means that the same text already
            // stands at a lower index.
            int32_t first = 0;
            while (std::strcmp(t.names[first], name) != 0) ++first;
            EXPECT_EQ(first, i) << e.label << " repeats " << name;
        }
    }
}

TEST(NameTables, AnIndexOutsideTheTableThrowsCode9) {
    for (const Entry& e : kAllTables) {
        const NameTable& t = *e.table;
        // count is the case most easily missed: its slot exists and holds the closing null, but
        // the accessor must throw there instead of returning null. The two extremes catch a range
        // check that overflows.
        for (int32_t bad : {-1, t.count, t.count + 1, INT32_MIN, INT32_MAX})
            EXPECT_EQ(ErrorCodeOf(t, bad), 9u) << e.label << " " << bad;
        // The last valid index must not throw, which pins the limit from the other side.
        EXPECT_EQ(ErrorCodeOf(t, t.count - 1), 0u) << e.label;
    }
}

TEST(NameTables, EntriesThatCallersRelyOn) {
    using namespace orvl;
    EXPECT_STREQ(DKMInstanceLoopName(0), "");
    EXPECT_STREQ(DKMInstanceLoopName(3), "single frame");
    // Index 3 is the last entry of this table, so 4 is the first that throws.
    EXPECT_EQ(ErrorCodeOf(DKMInstanceLoopName, 4), 9u);
    EXPECT_STREQ(DKMColorDepthName(3), "8");
    EXPECT_STREQ(FilterAttrName(20), "isEnabled");
    EXPECT_STREQ(TLFElementName(14), "%UnknownElement");
    // Fixing the count together with the last entry catches a name added at the end as well as one
    // inserted before it.
    EXPECT_EQ(TLFElementName.count, 15);
    EXPECT_STREQ(TLFKerningValue(2), "auto");
    EXPECT_EQ(TLFKerningValue.count, 3);
    EXPECT_STREQ(FXGElementName(59), "img");
    EXPECT_EQ(FXGElementName.count, 60);
    EXPECT_STREQ(FXGScriptKeyword(13), "set");
    EXPECT_EQ(FXGScriptKeyword.count, 14);
    EXPECT_STREQ(TLFWhiteSpaceCollapseValue(0), "");
    EXPECT_STREQ(DKMSoundFormatName(15), "44kHz 16bit Stereo");
    // The same 44 is what the function hash table returns for this word, so moving the entry
    // changes both.
    EXPECT_STREQ(DKMActionFunctionName(44), "gotoandplay");
    EXPECT_STREQ(ReservedWordName(39), "static");
    EXPECT_STREQ(DKMDocumentAttrName(0), "backgroundColor");
    EXPECT_STREQ(DKMDocumentAttrName(90), "filetypeName");
    EXPECT_STREQ(DKMIKNodeAttrName(27), "referenceID");
}

TEST(ElementNames, ByIdCoversBothRangesAndNothingBetween) {
    using namespace orvl;
    // Ids 0 and 256 are valid and give an empty name, unlike 65 or 255, which throw.
    EXPECT_STREQ(DKMElementNameById(0), "");
    EXPECT_STREQ(DKMElementNameById(20), "layers");
    EXPECT_STREQ(DKMElementNameById(64), "paintbrushdefinition");
    EXPECT_STREQ(DKMElementNameById(256), "");
    // Element ids are the table index plus 256, so 257 is entry 1 of the element names.
    EXPECT_STREQ(DKMElementNameById(257), "DOMDocument");
    EXPECT_STREQ(DKMElementNameById(353), "TextFlow");
    EXPECT_STREQ(DKMElementNameById(365), "img");
    EXPECT_STREQ(DKMElementNameById(379), "PaintBrushStroke");
    EXPECT_STREQ(DKMElementNameById(380), "");
    // The JSX names are a separate list over the same id range and part from the DKM names in
    // places: 310 is Paint here but FillStyle there, and 372 is Transform here but Framescript
    // there.
    EXPECT_STREQ(JSXElementNameById(310), "Paint");
    EXPECT_STREQ(JSXElementNameById(311), "Stroke");
    EXPECT_STREQ(JSXElementNameById(371), "MatteColor");
    EXPECT_STREQ(JSXElementNameById(372), "Transform");
    EXPECT_STREQ(JSXElementNameById(376), "WidthMarker");
    // At this end of the range the JSX ids are one lower than the DKM ones: paintbrushdefinition
    // is 377 here and 378 there. The final empty name is therefore at 379 instead of 380.
    EXPECT_STREQ(JSXElementNameById(377), "paintbrushdefinition");
    EXPECT_STREQ(JSXElementNameById(378), "PaintBrushStroke");
    EXPECT_STREQ(JSXElementNameById(379), "");
    EXPECT_STREQ(JSXElementNameById(64), "paintbrushdefinition");
    EXPECT_STREQ(DKMElementNameById(310), "FillStyle");
    EXPECT_STREQ(DKMElementNameById(372), "Framescript");

    // Does for a function taking an id what ErrorCodeOf does for a table, with 0 again meaning
    // that nothing was thrown.
    auto code = [](const char* (*f)(uint32_t), uint32_t id) -> uint32_t {
        try {
            (void)f(id);
        } catch (const orvl::error& e) {
            return e.code();
        }
        return 0;
    };
    // 65 and 255 are the edges of the gap between the two ranges. 0x80000100 less 256 is
    // 0x80000000, which turns negative when taken as a signed 32-bit index, so it must be refused
    // as well.
    for (uint32_t bad : {381u, 65u, 100u, 255u, 0xFFFFFFFFu, 0x80000100u})
        EXPECT_EQ(code(DKMElementNameById, bad), 9u) << bad;
    // 380 is refused here although the DKM lookup accepts it, because the JSX list ends one id
    // earlier.
    for (uint32_t bad : {380u, 381u, 65u, 255u, 0xFFFFFFFFu})
        EXPECT_EQ(code(JSXElementNameById, bad), 9u) << bad;
}

TEST(ElementNames, CompileTimeIdsMatchTheTables) {
    using namespace orvl;
    // Ids are worked out from names during compilation, so a moved entry stops the build here. 269
    // is 256 plus index 13, the index the hash table gives for DOMLayer.
    static_assert(DKMElementId("DOMLayer") == 269);
    static_assert(DKMElementId("paintbrushdefinition") == 378);
    // The same word as the line above, looked up among the containers: the two functions keep the
    // two ids apart.
    static_assert(DKMContainerId("paintbrushdefinition") == 64);
    // IndexOf gives the plain position in a table, with no 256 added.
    static_assert(IndexOf(DKMBitmapItemAttrName, "quality") == 22);
    static_assert(IndexOf(FXGElementName, "RichText") == 37);
    // Goes from name to id and back, so the id function and the name lookup must agree on the
    // offset.
    EXPECT_STREQ(DKMElementNameById(DKMElementId("DOMSymbolInstance")), "DOMSymbolInstance");
}

// Groups are joined into the element tables, not copied: the same pointers.
TEST(AttributeTables, SharedGroupsKeepTheirPointersAndPositions) {
    using namespace orvl;
    // EXPECT_EQ on two char pointers compares addresses, so an equal text stored elsewhere would
    // fail. The item group must stand at the start of all three tables.
    for (int32_t i = 0; i < DKMItemAttrName.count; ++i) {
        EXPECT_EQ(DKMBitmapItemAttrName(i), DKMItemAttrName(i));
        EXPECT_EQ(DKMCompiledClipItemAttrName(i), DKMItemAttrName(i));
        EXPECT_EQ(DKMComponentItemAttrName(i), DKMItemAttrName(i));
    }
    // The media group begins at index 15 of the sound item table. An attribute added ahead of it
    // moves that offset, and code using fixed indexes has to move with it.
    for (int32_t i = 0; i < DKMMediaItemAttrName.count; ++i)
        EXPECT_EQ(DKMSoundItemAttrName(15 + i), DKMMediaItemAttrName(i));
    // The same component group sits at two offsets, 20 in one table and 26 in the other, so an
    // index into one cannot be used for the other.
    for (int32_t i = 0; i < DKMComponentPropsAttrName.count; ++i) {
        EXPECT_EQ(DKMCompiledClipItemAttrName(20 + i), DKMComponentPropsAttrName(i));
        EXPECT_EQ(DKMComponentItemAttrName(26 + i), DKMComponentPropsAttrName(i));
    }
    // Only the first eleven entries of this group are compared; they fill indexes 15 to 25, and
    // sourceItemID follows at 26.
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(DKMSymbolItemAttrName(15 + i), DKMItemPropsAttrName(i));
    EXPECT_STREQ(DKMSymbolItemAttrName(26), "sourceItemID");
    EXPECT_STREQ(DKMComponentItemAttrName(47), "sourceItemID");
    for (int32_t i = 0; i < DKMElementAttrName.count; ++i) {
        EXPECT_EQ(DKMTextFieldAttrName(i), DKMElementAttrName(i));
        EXPECT_EQ(DKMShapeAttrName(i), DKMElementAttrName(i));
    }
    EXPECT_STREQ(DKMComponentInstanceAttrName(13), "accName");
    EXPECT_STREQ(DKMComponentInstanceAttrName(20), "hasAccessibleData");
    // Both instance elements use one and the same array, not two arrays joined from the same
    // groups.
    EXPECT_EQ(DKMComponentInstanceAttrName.names, DKMSymbolInstanceAttrName.names);
    // The document table takes in the accName entry as well, at index 76 instead of 13.
    EXPECT_EQ(DKMDocumentAttrName(76), DKMComponentInstanceAttrName(13));
}

TEST(AttributeTables, EachElementHasItsTable) {
    using namespace orvl;
    struct Case {
        uint32_t id;
        const NameTable* table;
    };
    // Several ids lead to one table, such as 262 and 315, so the id of an element cannot be
    // recovered from its attribute table.
    const Case cases[] = {
        {257, &DKMDocumentAttrName},     {262, &DKMVideoItemAttrName},
        {315, &DKMVideoItemAttrName},    {271, &DKMElementAttrName},
        {274, &DKMSymbolInstanceAttrName}, {278, &DKMComponentInstanceAttrName},
        {279, &DKMTextFieldAttrName},    {281, &DKMTextFieldAttrName},
        {286, &StrokeAttrName},          {379, &StrokeAttrName},
        {299, &FilterAttrName},          {310, &DKMStyleAttrName},
        {311, &DKMStyleAttrName},        {312, &DKMEdgeAttrName},
        {338, &DKMBitmapAttrName},       {340, &DKMIKNodeAttrName},
        {351, &DKMIKContourAttrName},    {366, &DKMTLFTextObjectAttrName},
        {378, &DKMPaintBrushDefinitionAttrName},
    };
    // Comparing the array addresses tells whether the right table was picked, except between
    // tables that share an array: the rows for 274 and 278 would pass with either one.
    for (const Case& c : cases) EXPECT_EQ(DKMElementAttrNames(c.id).names, c.table->names) << c.id;
    // No table: elements without attributes, the TLF elements, containers,
    // the unknown element and ids outside the vocabulary.
    for (uint32_t id : {284u, 308u, 353u, 365u, 374u, 376u, 20u, 256u, 380u, 0xFFFFFFFFu}) {
        // Unlike the name lookups, an id outside the vocabulary does not throw here but gives an
        // empty table. Its list still holds the closing null, so a loop that runs to the null also
        // works on it.
        EXPECT_EQ(DKMElementAttrNames(id).count, 0) << id;
        EXPECT_EQ(DKMElementAttrNames(id).names[0], nullptr);
    }
}

}  // namespace

// Names are compared a word at a time with the last word overlapping: every
// length and every position of a difference must still count.
TEST(NameTables, SameNameMatchesPlainComparison) {
    const std::string base = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The base has 36 characters, so each prefix up to 33 has its full length. The range takes in
    // the empty string and lengths on both sides of 8, 16 and 32.
    for (size_t n = 0; n <= 33; ++n) {
        const std::string a = base.substr(0, n);
        // The second argument is a separate copy, so equal contents must match even at another
        // address.
        EXPECT_TRUE(orvl::SameName(a, std::string(a))) << n;
        if (n > 0) {
            // Differs only in length: the shorter name is a prefix of the longer one and must
            // still not match.
            EXPECT_FALSE(orvl::SameName(a, a.substr(0, n - 1))) << n;
        }
        for (size_t at = 0; at < n; ++at) {
            std::string b = a;
            // The underscore does not occur in the base text, so the replacement makes a real
            // difference at every position.
            b[at] = '_';
            EXPECT_FALSE(orvl::SameName(a, b)) << n << " at " << at;
        }
    }
}
