// The attribute-name table of each DKM element.
#include "frame/vocabulary/dkm_attribute_names.h"

#include <string_view>

#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

namespace {

// The lone null is the list's end mark, so a scan for a null-ended list stops at once and finds no
// name.
inline constexpr const char* kNoNames[] = {nullptr};
// One shared object serves every element without attributes. Its address also marks a free slot
// while the map is built.
inline constexpr NameTable kEmptyTable{kNoNames, 0};

// One row gives the same table to one or more elements. Names are split at single blanks, so an
// element name cannot itself contain a blank.
struct ElementTables {
    std::string_view elements;  // element names, separated by blanks
    const NameTable* table;
};

// The order of rows does not matter, because each name is placed by its index in DKMElementName.
// An element left out keeps the empty table; one named twice stops the build.
constexpr ElementTables kElementTables[] = {
    {"DOMDocument", &DKMDocumentAttrName},
    {"DOMFolderItem", &DKMFolderItemAttrName},
    {"DOMFontItem", &DKMFontItemAttrName},
    {"DOMSoundItem", &DKMSoundItemAttrName},
    {"DOMBitmapItem", &DKMBitmapItemAttrName},
    {"DOMVideoItem DOMVideoDeprecatedItem", &DKMVideoItemAttrName},
    {"DOMCompiledClipItem", &DKMCompiledClipItemAttrName},
    {"DOMSymbolItem", &DKMSymbolItemAttrName},
    {"DOMComponentItem", &DKMComponentItemAttrName},
    {"ColorItem", &DKMColorItemAttrName},
    {"DOMTimeline", &DKMTimelineAttrName},
    {"DOMFrame", &DKMFrameAttrName},
    {"DOMLayer", &DKMLayerAttrName},
    {"DOMShape", &DKMShapeAttrName},
    {"DOMGroup", &DKMElementAttrName},
    {"DOMRectangleObject", &DKMRectangleObjectAttrName},
    {"DOMOvalObject", &DKMOvalObjectAttrName},
    {"DOMSymbolInstance", &DKMSymbolInstanceAttrName},
    {"DOMComponentInstance", &DKMComponentInstanceAttrName},
    {"DOMBitmapInstance", &DKMBitmapInstanceAttrName},
    {"DOMVideoInstance DOMVideoDeprecatedInstance", &DKMVideoInstanceAttrName},
    {"DOMCompiledClipInstance", &DKMCompiledClipInstanceAttrName},
    {"DOMStaticText DOMInputText DOMDynamicText", &DKMTextFieldAttrName},
    {"DOMTextAttrs", &DKMTextAttrsAttrName},
    {"Point", &DKMPointAttrName},
    {"Include", &DKMIncludeAttrName},
    {"DottedStroke HatchedStroke DashedStroke RaggedStroke StippleStroke SolidStroke "
     "PaintBrushStroke",
     &StrokeAttrName},
    {"Matrix", &MatrixAttrName},
    {"GradientEntry", &GradientEntryAttrName},
    {"AdjustColorFilter", &DKMAdjustColorFilterAttrName},
    {"DropShadowFilter BlurFilter BevelFilter GlowFilter GradientGlowFilter GradientBevelFilter",
     &FilterAttrName},
    {"Color", &DKMColorAttrName},
    {"SolidColor", &SolidColorAttrName},
    {"LinearGradient RadialGradient", &GradientAttrName},
    {"BitmapFill", &DKMBitmapFillAttrName},
    {"Path", &DKMPathAttrName},
    {"CustomEase", &DKMCustomEaseAttrName},
    {"SoundEnvelopePoint", &DKMSoundEnvelopePointAttrName},
    {"FillStyle StrokeStyle", &DKMStyleAttrName},
    {"Edge", &DKMEdgeAttrName},
    {"Task", &DKMTaskAttrName},
    {"PD", &DKMPDAttrName},
    {"SolidSwatchItem LinearGradientSwatchItem RadialGradientSwatchItem", &DKMSwatchItemAttrName},
    {"PrinterSettings", &DKMPrinterSettingsAttrName},
    {"EncoderSettings", &DKMEncoderSettingsAttrName},
    {"Nodes", &DKMNodesAttrName},
    {"VideoDataHRefs", &DKMVideoDataHRefsAttrName},
    {"SwcItem IncludesItem ExportAfterItem", &DKMSwcItemAttrName},
    {"Swc", &DKMSwcAttrName},
    {"ClassDefinition", &DKMClassDefinitionAttrName},
    {"MorphShape", &DKMMorphShapeAttrName},
    {"MorphSegment", &DKMMorphSegmentAttrName},
    {"Actionscript", &DKMActionscriptAttrName},
    {"MorphCurves", &DKMMorphCurvesAttrName},
    {"AssetMapItem", &DKMAssetMapItemAttrName},
    {"MorphHint", &DKMMorphHintAttrName},
    {"Bitmap CustomIcon", &DKMBitmapAttrName},
    {"DOMTLFText", &DKMTLFTextAttrName},
    {"MarkupElement", &DKMMarkupElementAttrName},
    {"IKTree", &DKMIKTreeAttrName},
    {"IKNode ChildNode", &DKMIKNodeAttrName},
    {"IKState State", &DKMIKStateAttrName},
    {"Pin", &DKMPinAttrName},
    {"DataPoint", &DKMDataPointAttrName},
    {"IKContour NextContour IKContainedContour", &DKMIKContourAttrName},
    {"PublishItem", &DKMPublishItemAttrName},
    {"PrivateDataItem", &DKMPrivateDataItemAttrName},
    {"External", &DKMExternalAttrName},
    {"TLFFont", &DKMTLFFontAttrName},
    {"tlfTextObject", &DKMTLFTextObjectAttrName},
    {"DOMGradientMesh", &DKMGradientMeshAttrName},
    {"DOMSoundInstance", &DKMSoundInstanceAttrName},
    {"DOMFontInstance", &DKMFontInstanceAttrName},
    {"DOMThreeDObject", &DKMThreeDObjectAttrName},
    {"MatteColor", &DKMMatteColorAttrName},
    {"Framescript", &DKMFramescriptAttrName},
    {"ConstantWidth", &DKMConstantWidthAttrName},
    {"WidthMarker", &DKMWidthMarkerAttrName},
    {"e:paintbrushdefinition", &DKMPaintBrushDefinitionAttrName},
};

// Element index (id - 256) of a name; "e:" marks a name that is also a
// container. Evaluated at compile time only: a bad name stops the build.
constexpr size_t ElementIndex(std::string_view name) {
    // The mark is dropped before the comparison, so "e:paintbrushdefinition" is searched for as
    // "paintbrushdefinition".
    if (name.starts_with("e:")) name.remove_prefix(2);
    // The first and last entries of the vocabulary are never matched. With a count of 125 the loop
    // tests 1 to 123, which are the ids 257 to 379.
    for (int32_t i = 1; i < DKMElementName.count - 1; ++i)
        if (std::string_view(DKMElementName.names[i]) == name) return static_cast<size_t>(i);
    // A throw reached during constant evaluation is a compile error, so a misspelt row never
    // becomes a missing table at run time.
    throw "unknown element name";
}

// Being consteval, it leaves no start-up work: the finished map is constant data that other static
// initializers may already read.
consteval std::array<const NameTable*, 125> BuildElementTables() {
    std::array<const NameTable*, 125> tables{};
    // Filling the slots first means none stays null, so the lookup can dereference any slot
    // without a test.
    for (const NameTable*& t : tables) t = &kEmptyTable;
    for (const ElementTables& row : kElementTables) {
        std::string_view list = row.elements;
        while (!list.empty()) {
            // For "DOMVideoItem DOMVideoDeprecatedItem" the first blank is at 12, so 12 characters
            // are looked up and 13 removed. The second pass finds no blank and takes the rest.
            const size_t end = list.find(' ');
            const size_t index = ElementIndex(list.substr(0, end));
            // No row names the empty table itself, so a slot holding anything else has already
            // been claimed by an earlier name.
            if (tables[index] != &kEmptyTable) throw "element listed twice";
            tables[index] = row.table;
            // The last name must leave here: npos + 1 wraps to 0, nothing would be removed, and
            // the same name would come round again as a duplicate.
            if (end == std::string_view::npos) break;
            list.remove_prefix(end + 1);
        }
    }
    return tables;
}

constexpr std::array<const NameTable*, 125> kTableOfElement = BuildElementTables();

// Ties the literal array size to the vocabulary. Adding or removing an element name stops the
// build here until both sizes are updated.
static_assert(DKMElementName.count == 125);

}  // namespace

// The reference is to a table with static storage, so callers may keep it.
const NameTable& DKMElementAttrNames(uint32_t id) {
    // The lower bound is tested first because the unsigned subtraction would wrap for smaller ids.
    // With the first id at 256, id 380 still reaches slot 124, which holds the empty table, while
    // 381 is refused here.
    if (id < kDKMFirstElementId || id - kDKMFirstElementId >= kTableOfElement.size())
        return kEmptyTable;
    return *kTableOfElement[id - kDKMFirstElementId];
}

}  // namespace orvl
