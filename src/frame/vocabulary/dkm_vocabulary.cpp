// DKM element names by id and the DKM content model.
#include "frame/vocabulary/dkm_vocabulary.h"

#include <string_view>

namespace orvl {

namespace {

// Where each element may open: children, the parents they are allowed under
// and, for a child that a parent may hold only once, the parent's flag that
// marks it. Names are resolved against the container and element tables at
// compile time; "c:" and "e:" pick the container or the element of a name
// that is both, "*" means under any open element.
struct Rule {
    // Names are separated by spaces. Adjacent literals are joined as they stand, so each piece of
    // a split list must end in a space; otherwise two names fuse into one that ResolveName cannot
    // find.
    std::string_view children;
    // Every child of a rule is allowed under every parent of the same rule, so children with
    // different parents need rules of their own.
    std::string_view parents;
    // Index into the parentFlags array of the place being checked; -1 lets the child repeat
    // freely.
    int onceFlag = -1;
};

// The order of the rules matters only if a child is listed in more than one: its parents are then
// united, but the once flag of the last rule wins. DOMDocument appears only as a parent, because
// CheckDKMContentModel decides about the root itself. Children may share a once flag as long as no
// parent can hold both: EncoderSettings, Actionscript and Bitmap all use kDKMOnceFlagMedia, but
// their parents do not overlap.
constexpr Rule kRules[] = {
    {"assetMap includesList exportAfterList",
     "SwcItem IncludesItem ExportAfterItem"},
    {"betweenFrameMatrixList motionObjectXML tweens SoundEnvelope MorphShape IKTree Framescript",
     "DOMFrame"},
    {"bitmap",
     "DOMBitmapItem"},
    {"characters textAttrs",
     "DOMTextRun"},
    {"classDefinitions",
     "Swc"},
    {"color",
     "DOMSymbolInstance DOMCompiledClipInstance DOMComponentInstance DOMTLFText DOMThreeDObject"},
    {"colorTable",
     "Bitmap CustomIcon"},
    {"dataBindingXML",
     "DOMSymbolItem DOMComponentItem DOMCompiledClipInstance DOMComponentInstance"},
    {"edges paths",
     "DOMShape"},
    {"elements",
     "DOMFrame DOMTLFText"},
    {"endMatrix morphSegments startMatrix",
     "MorphShape"},
    {"extendedSwatchLists folders fonts media swatchLists swcCache symbols timelines "
     "publishHistory externalZPD c:brushdefinitions PrinterSettings",
     "DOMDocument"},
    {"fill",
     "DOMRectangleObject DOMOvalObject DottedStroke HatchedStroke DashedStroke RaggedStroke "
     "StippleStroke Path SolidStroke PaintBrushStroke"},
    {"fills strokes",
     "DOMShape MorphShape"},
    {"filters",
     "DOMSymbolInstance DOMCompiledClipInstance DOMComponentInstance DOMStaticText "
     "DOMInputText DOMDynamicText DOMTLFText DOMThreeDObject"},
    {"frames",
     "DOMLayer"},
    {"layers",
     "DOMTimeline"},
    {"matrix",
     "DOMShape DOMGroup DOMRectangleObject DOMOvalObject DOMSymbolInstance DOMBitmapInstance "
     "DOMVideoInstance DOMCompiledClipInstance DOMComponentInstance DOMStaticText "
     "DOMInputText DOMDynamicText LinearGradient RadialGradient BitmapFill "
     "DOMVideoDeprecatedInstance LinearGradientSwatchItem DOMTLFText RadialGradientSwatchItem "
     "NextContour IKContour IKContainedContour DOMGradientMesh DOMThreeDObject"},
    {"members",
     "DOMGroup"},
    {"morphHintsList",
     "DOMFrame MorphShape"},
    {"parametersAsXML",
     "DOMCompiledClipItem DOMComponentItem DOMCompiledClipInstance DOMComponentInstance"},
    {"persistentData",
     "DOMDocument DOMFolderItem DOMFontItem DOMSoundItem DOMBitmapItem DOMVideoItem "
     "DOMCompiledClipItem DOMSymbolItem DOMComponentItem DOMSymbolInstance DOMBitmapInstance "
     "DOMVideoInstance DOMCompiledClipInstance DOMComponentInstance DOMStaticText "
     "DOMInputText DOMDynamicText DOMVideoDeprecatedItem DOMTLFText DOMThreeDObject"},
    {"stroke",
     "DOMRectangleObject DOMOvalObject Path"},
    {"swatches",
     "swatchList"},
    {"swatchList",
     "extendedSwatchLists swatchLists"},
    {"tasks customIcon classProperties",
     "DOMCompiledClipItem DOMComponentItem"},
    {"textRuns",
     "DOMStaticText DOMInputText DOMDynamicText", kDKMOnceFlagTextRuns},
    {"timeline",
     "DOMSymbolItem DOMComponentItem"},
    {"transformationPoint",
     "DOMShape DOMGroup DOMRectangleObject DOMOvalObject DOMSymbolInstance DOMBitmapInstance "
     "DOMVideoInstance DOMCompiledClipInstance DOMComponentInstance DOMStaticText "
     "DOMInputText DOMDynamicText DOMVideoDeprecatedInstance DOMTLFText DOMGradientMesh "
     "DOMThreeDObject"},
    {"markup markupElements tlfFonts",
     "DOMTLFText"},
    {"childNodes pins worldMatrix",
     "ChildNode IKNode"},
    {"states",
     "IKTree ChildNode IKNode"},
    {"dataPoints NextContour IKContainedContour",
     "NextContour IKContour IKContainedContour"},
    {"privateData",
     "swatches swatchList PrivateDataItem"},
    {"script",
     "Actionscript Framescript"},
    {"threeDSceneXML",
     "DOMThreeDObject"},
    {"gradientMeshXML",
     "DOMGradientMesh"},
    {"c:paintbrushdefinitions",
     "*"},
    {"DOMFolderItem",
     "folders"},
    {"DOMFontItem",
     "fonts"},
    {"DOMSoundItem DOMBitmapItem DOMVideoItem DOMCompiledClipItem DOMVideoDeprecatedItem",
     "media"},
    {"DOMSymbolItem DOMComponentItem Include",
     "symbols c:brushdefinitions"},
    {"ColorItem",
     "colorTable"},
    {"DOMTimeline",
     "timeline timelines"},
    {"DOMFrame",
     "frames"},
    {"DOMLayer",
     "layers"},
    {"DOMShape DOMGroup DOMRectangleObject DOMOvalObject DOMSymbolInstance DOMBitmapInstance "
     "DOMVideoInstance DOMCompiledClipInstance DOMComponentInstance DOMStaticText "
     "DOMInputText DOMDynamicText DOMVideoDeprecatedInstance DOMTLFText DOMGradientMesh "
     "DOMSoundInstance DOMFontInstance DOMThreeDObject",
     "elements members"},
    {"DOMTextAttrs",
     "textAttrs"},
    {"Point",
     "transformationPoint CustomEase"},
    {"DOMTextRun",
     "textRuns"},
    {"DottedStroke HatchedStroke DashedStroke RaggedStroke StippleStroke SolidStroke "
     "PaintBrushStroke",
     "stroke StrokeStyle NextContour IKContour IKContainedContour"},
    {"Matrix",
     "betweenFrameMatrixList endMatrix matrix startMatrix worldMatrix"},
    {"GradientEntry",
     "GradientGlowFilter GradientBevelFilter LinearGradient RadialGradient "
     "LinearGradientSwatchItem RadialGradientSwatchItem"},
    {"AdjustColorFilter DropShadowFilter BlurFilter BevelFilter GlowFilter GradientGlowFilter "
     "GradientBevelFilter",
     "filters"},
    {"Color",
     "color"},
    {"SolidColor LinearGradient RadialGradient BitmapFill",
     "fill FillStyle IKTree NextContour IKContour IKContainedContour"},
    {"Path",
     "paths"},
    {"CustomEase",
     "tweens"},
    {"SoundEnvelopePoint",
     "SoundEnvelope"},
    {"FillStyle",
     "fills"},
    {"StrokeStyle",
     "strokes"},
    {"Edge",
     "edges"},
    {"Task",
     "tasks"},
    {"PD",
     "persistentData"},
    {"SolidSwatchItem LinearGradientSwatchItem RadialGradientSwatchItem",
     "swatches"},
    {"EncoderSettings",
     "DOMVideoItem", kDKMOnceFlagMedia},
    {"Nodes VideoDataHRefs",
     "DOMVideoItem"},
    {"SwcItem",
     "DOMCompiledClipItem AssetMapItem"},
    {"Swc",
     "swcCache DOMCompiledClipItem"},
    {"ClassDefinition",
     "classDefinitions"},
    {"IncludesItem",
     "includesList"},
    {"MorphSegment",
     "morphSegments"},
    {"Actionscript",
     "DOMFrame DOMSymbolInstance DOMCompiledClipInstance DOMComponentInstance", kDKMOnceFlagMedia},
    {"MorphCurves",
     "MorphSegment"},
    {"ExportAfterItem",
     "exportAfterList"},
    {"AssetMapItem",
     "assetMap"},
    {"MorphHint",
     "morphHintsList"},
    {"Bitmap",
     "bitmap", kDKMOnceFlagMedia},
    {"MarkupElement",
     "markupElements"},
    {"CustomIcon",
     "customIcon"},
    {"ChildNode",
     "childNodes"},
    {"State IKState",
     "states"},
    {"Pin",
     "pins"},
    {"DataPoint",
     "dataPoints"},
    {"IKNode IKContour",
     "IKTree"},
    {"PublishItem",
     "publishHistory"},
    {"PrivateDataItem",
     "externalZPD"},
    {"External",
     "PrivateDataItem"},
    {"TLFFont",
     "tlfFonts"},
    {"TextFlow",
     "tlfTextObject"},
    {"div p",
     "TextFlow div"},
    {"span linkNormalFormat linkHoverFormat linkActiveFormat img",
     "TextFlow div p a tcy"},
    {"a",
     "TextFlow div p tcy"},
    {"tcy",
     "TextFlow div p a"},
    {"TextLayoutFormat",
     "linkNormalFormat linkHoverFormat linkActiveFormat"},
    {"br tab",
     "TextFlow div p span a tcy"},
    {"tlfTextObject",
     "markup"},
    {"MatteColor",
     "DOMSymbolInstance DOMCompiledClipInstance DOMComponentInstance DOMTLFText"},
    {"ConstantWidth VariablePointWidth",
     "DottedStroke HatchedStroke DashedStroke RaggedStroke StippleStroke SolidStroke "
     "PaintBrushStroke"},
    {"WidthMarker",
     "VariablePointWidth"},
    {"e:paintbrushdefinition",
     "c:paintbrushdefinitions"},
};

// Dense numbering of the ids that have names: containers 0..64, then
// elements 256..380 as 65..189.
constexpr int kDenseCount = 65 + 125;
// Closes the gap between the two id ranges so that one array and one bit set can cover both.
// DOMLayer, id 269, becomes 269 - 256 + 65 = 78; the ids 65 to 255 and those above 380 give -1,
// which callers must test before indexing at run time.
constexpr int Dense(uint32_t id) {
    if (id <= 64) return static_cast<int>(id);
    if (id >= 256 && id <= 380) return static_cast<int>(id - 256) + 65;
    return -1;
}

// What the model knows about one child. The default allows no parent, so an id that no rule names
// as a child is refused under every known parent.
struct ChildRule {
    // Three words hold 192 bits for the 190 dense ids; growing the tables by more than two names
    // needs a fourth word as well as new bounds in Dense.
    uint64_t parents[3] = {0, 0, 0};  // bit per dense parent id
    bool anyParent = false;
    int onceFlag = -1;
};

// Index of a name in a table, skipping the empty word at index 0; -1 when absent.
constexpr int32_t Find(const NameTable& table, std::string_view name) {
    for (int32_t i = 1; i < table.count; ++i)
        if (std::string_view(table.names[i]) == name) return i;
    return -1;
}

// Evaluated only at compile time: a bad name stops the build.
constexpr uint32_t ResolveName(std::string_view name) {
    const bool containerOnly = name.starts_with("c:");
    const bool elementOnly = name.starts_with("e:");
    if (containerOnly || elementOnly) name.remove_prefix(2);
    const int32_t c = elementOnly ? -1 : Find(DKMContainerName, name);
    const int32_t e = containerOnly ? -1 : Find(DKMElementName, name);
    // The two tests are equal both when neither table has the name and when both have it. A prefix
    // forces one side to -1, which is how a name present in both tables gets through.
    if ((c < 0) == (e < 0)) throw "unknown or ambiguous name in the content model";
    // A container's table index is its id, while an element's index is offset: DOMDocument at
    // index 1 becomes 257.
    return c >= 0 ? static_cast<uint32_t>(c) : kDKMFirstElementId + static_cast<uint32_t>(e);
}

template <class F>
constexpr void ForEachName(std::string_view list, F f) {
    while (!list.empty()) {
        size_t end = list.find(' ');
        std::string_view name = list.substr(0, end);
        // Leading or doubled spaces produce empty pieces, which are not names.
        if (!name.empty()) f(name);
        // The last name has no space after it. Without this exit, npos + 1 would wrap to 0,
        // remove_prefix would drop nothing and the loop would never end.
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
}

// Turns the rules around: they are written as lists of names, but a check needs the parents of one
// child, so the result has one record per dense child id. Being consteval, it leaves no name
// searches for run time.
consteval std::array<ChildRule, kDenseCount> BuildContentModel() {
    std::array<ChildRule, kDenseCount> model{};
    for (const Rule& rule : kRules) {
        ForEachName(rule.children, [&](std::string_view child) {
            // An id that Dense maps to -1 would become a huge index here, which constant
            // evaluation rejects, so ids outside the dense ranges also stop the build.
            ChildRule& r = model[static_cast<size_t>(Dense(ResolveName(child)))];
            ForEachName(rule.parents, [&](std::string_view parent) {
                if (parent == "*") {
                    r.anyParent = true;
                    return;
                }
                int p = Dense(ResolveName(parent));
                // For the child "frames" the parent DOMLayer has dense id 78, so bit 78 - 64 = 14
                // of parents[1] is set. Using |= keeps the parents already recorded.
                r.parents[p / 64] |= uint64_t{1} << (p % 64);
            });
            // This assigns rather than merges: a later rule for the same child replaces the flag,
            // even with -1.
            r.onceFlag = rule.onceFlag;
        });
    }
    return model;
}

constexpr std::array<ChildRule, kDenseCount> kContentModel = BuildContentModel();

constexpr uint32_t kDocument = DKMElementId("DOMDocument");
// The id of PaintBrushStroke, and the highest one that CheckDKMContentModel looks up in the model.
// It is a plain number, so it has to follow changes to the element table.
constexpr uint32_t kLastElementId = 379;

// Spot checks of the id numbering against the names.
static_assert(DKMContainerId("assetMap") == 1 && DKMContainerId("paintbrushdefinition") == 64);
// The numeric bounds in this code rely on table positions. A name inserted ahead of one of these
// samples shifts its id and fails the build here, a sign that Dense and kLastElementId need
// adjusting too.
static_assert(kDocument == 257 && DKMElementId("DOMLayer") == 269 &&
              DKMElementId("Edge") == 312 && DKMElementId("TextFlow") == 353 &&
              DKMElementId("img") == 365 && DKMElementId("MatteColor") == 371 &&
              DKMElementId("PaintBrushStroke") == kLastElementId);

}  // namespace

// Ids up to 64 index the container names directly; id 0 yields the empty word at index 0 instead
// of an error. Ids between the two ranges or past the end of the element table reach ThrowError.
const char* DKMElementNameById(uint32_t id) {
    if (id <= 64) return DKMContainerName.names[id];
    // The first test must come before the subtraction, which is unsigned and would wrap for
    // smaller ids.
    if (id >= kDKMFirstElementId && id - kDKMFirstElementId < uint32_t(DKMElementName.count))
        return DKMElementName.names[id - kDKMFirstElementId];
    ThrowError(kNameIndexError);
}

// Containers have the same names in both vocabularies; only element names come from the JSX table,
// whose own count bounds the index.
const char* JSXElementNameById(uint32_t id) {
    if (id <= 64) return DKMContainerName.names[id];
    if (id >= kDKMFirstElementId && id - kDKMFirstElementId < uint32_t(JSXElementName.count))
        return JSXElementName.names[id - kDKMFirstElementId];
    ThrowError(kNameIndexError);
}

// Returns 0 when the element may open at this place and 1 when it may not. A successful call can
// also mark the parent's once flag, so call it once per opened element: repeating it for a
// once-only child gives 1.
uint32_t CheckDKMContentModel(uint32_t id, DKMContentPlace& place, uint32_t /*flag*/) {
    if (!place.contentCheck) return 0;
    if (id != kDocument) {
        if (!place.rootBegun || !place.elementOpen) return 1;
        // Nothing is known about what such a parent may hold, so any id but the document's passes,
        // even one outside the tables. This has to precede the range test below.
        if (place.parentId == kDKMUnknownElement) return 0;
    }
    if (id == 0 || id > kLastElementId) return 1;
    // The document may open while no element is open or the root has not begun; a nested one is
    // refused. It must be settled before the lookup, since its record lists no parents.
    if (id == kDocument) return (!place.elementOpen || !place.rootBegun) ? 0 : 1;

    const int child = Dense(id);
    if (child < 0) return 1;
    const ChildRule& rule = kContentModel[static_cast<size_t>(child)];
    if (!rule.anyParent) {
        const int parent = Dense(place.parentId);
        // For img under TextFlow the parent id 353 has dense id 162, so bit 162 - 128 = 34 of
        // parents[2] decides.
        if (parent < 0 || (rule.parents[parent / 64] >> (parent % 64) & 1) == 0) return 1;
    }
    // Tested only after the parent has been accepted, so a misplaced child does not use up the
    // flag. With a null parentFlags, repeats are not detected. The flags must start at zero for
    // each new parent.
    if (rule.onceFlag >= 0 && place.parentFlags != nullptr) {
        uint8_t& once = place.parentFlags[rule.onceFlag];
        if (once != 0) return 1;
        once = 1;
    }
    return 0;
}

}  // namespace orvl
