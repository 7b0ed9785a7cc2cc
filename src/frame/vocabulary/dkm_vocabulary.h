// The DKM element vocabulary: ids, names, the JSX name variant and the
// content model.
//
// API
//   Element ids (uint32_t): containers 1..64, elements 257..379, 380 the
//   unknown (private) element; 0 and 256 stand for no element. The name of
//   0, 256 and 380 is the empty word.
//
//   DKMContainerName(id)        NameTable of the 65 container names, ids 0..64.
//   DKMElementName(index)       NameTable of the 125 element names, index =
//                               element id - 256 (0..124).
//   JSXElementName(index)       the JSX variant, 124 names for ids 256..379.
//   DKMElementNameById(id)      ids 0..64 and 256..380; any other id throws
//                               orvl::error 9.
//   JSXElementNameById(id)      ids 0..64 and 256..379; any other id throws 9.
//   DKMContainerId("name"), DKMElementId("name")
//                               consteval: the id of a name (compile error
//                               when unknown), e.g. DKMElementId("DOMLayer")
//                               is 269.
//   kDKMUnknownElement          380.
//
//   CheckDKMContentModel(id, place, flag)
//                               0 when the element may open at the place
//                               described by DKMContentPlace, 1 when not. The
//                               flag is accepted for the readers and changes
//                               nothing. An allowed once-only child sets its
//                               flag in place.parentFlags (see below).
//
// DKMContentPlace is filled by the caller from its context: the content-check
// switch, the root-begun flag, and the innermost open element (its id and its
// record's twelve child flags). The content model uses two of those flags,
// kDKMOnceFlagMedia (the single EncoderSettings, Actionscript or Bitmap of a
// parent) and kDKMOnceFlagTextRuns (the single "textRuns" of a text field).
#pragma once

#include <cstdint>

#include "frame/vocabulary/name_table.h"

namespace orvl {

ORVL_NAME_TABLE(DKMContainerName, 65,
    "", "assetMap", "betweenFrameMatrixList", "bitmap", "characters", "classDefinitions",
    "color", "colorTable", "dataBindingXML", "edges", "elements", "endMatrix",
    "extendedSwatchLists", "fill", "fills", "filters", "folders", "fonts", "frames",
    "includesList", "layers", "matrix", "media", "members", "morphHintsList",
    "morphSegments", "motionObjectXML", "parametersAsXML", "paths", "persistentData",
    "startMatrix", "stroke", "strokes", "swatches", "swatchList", "swatchLists", "swcCache",
    "symbols", "tasks", "textAttrs", "textRuns", "timeline", "timelines",
    "transformationPoint", "tweens", "exportAfterList", "markup", "markupElements",
    "customIcon", "classProperties", "childNodes", "states", "pins", "worldMatrix",
    "dataPoints", "publishHistory", "externalZPD", "privateData", "tlfFonts", "script",
    "threeDSceneXML", "gradientMeshXML", "brushdefinitions", "paintbrushdefinitions",
    "paintbrushdefinition");

namespace vocab_detail {
// Element names 256..309, 312..371 and 373..379 are shared by the DKM and the
// JSX tables; the JSX table differs only in the groups between them.
inline constexpr std::array<const char*, 54> kElements256To309 = {
    "", "DOMDocument", "DOMFolderItem", "DOMFontItem", "DOMSoundItem", "DOMBitmapItem",
    "DOMVideoItem", "DOMCompiledClipItem", "DOMSymbolItem", "DOMComponentItem", "ColorItem",
    "DOMTimeline", "DOMFrame", "DOMLayer", "DOMShape", "DOMGroup", "DOMRectangleObject",
    "DOMOvalObject", "DOMSymbolInstance", "DOMBitmapInstance", "DOMVideoInstance",
    "DOMCompiledClipInstance", "DOMComponentInstance", "DOMStaticText", "DOMInputText",
    "DOMDynamicText", "DOMTextAttrs", "Point", "DOMTextRun", "Include", "DottedStroke",
    "HatchedStroke", "DashedStroke", "RaggedStroke", "StippleStroke", "Matrix",
    "GradientEntry", "AdjustColorFilter", "DropShadowFilter", "BlurFilter", "BevelFilter",
    "GlowFilter", "GradientGlowFilter", "GradientBevelFilter", "Color", "SolidColor",
    "LinearGradient", "RadialGradient", "BitmapFill", "Path", "CustomEase", "SolidStroke",
    "SoundEnvelope", "SoundEnvelopePoint"};
inline constexpr std::array<const char*, 60> kElements312To371 = {
    "Edge", "Task", "PD", "DOMVideoDeprecatedItem", "DOMVideoDeprecatedInstance",
    "SolidSwatchItem", "LinearGradientSwatchItem", "PrinterSettings", "EncoderSettings",
    "Nodes", "VideoDataHRefs", "SwcItem", "Swc", "ClassDefinition", "IncludesItem",
    "MorphShape", "MorphSegment", "Actionscript", "MorphCurves", "ExportAfterItem",
    "AssetMapItem", "MorphHint", "Bitmap", "DOMTLFText", "MarkupElement",
    "RadialGradientSwatchItem", "CustomIcon", "IKTree", "ChildNode", "State", "Pin",
    "NextContour", "DataPoint", "IKNode", "IKState", "IKContour", "PublishItem",
    "PrivateDataItem", "External", "IKContainedContour", "TLFFont", "TextFlow", "div", "p",
    "span", "a", "tcy", "TextLayoutFormat", "linkNormalFormat", "linkHoverFormat",
    "linkActiveFormat", "br", "tab", "img", "tlfTextObject", "DOMGradientMesh",
    "DOMSoundInstance", "DOMFontInstance", "DOMThreeDObject", "MatteColor"};
inline constexpr std::array<const char*, 4> kElementsWidths = {
    "Framescript", "ConstantWidth", "VariablePointWidth", "WidthMarker"};
}  // namespace vocab_detail

ORVL_NAME_TABLE(DKMElementName, 125,
    vocab_detail::kElements256To309, "FillStyle", "StrokeStyle", vocab_detail::kElements312To371,
    vocab_detail::kElementsWidths, "brushdefinitions", "paintbrushdefinitions",
    "paintbrushdefinition", "PaintBrushStroke", "");

ORVL_NAME_TABLE(JSXElementName, 124,
    vocab_detail::kElements256To309, "Paint", "Stroke", vocab_detail::kElements312To371,
    "Transform", vocab_detail::kElementsWidths, "paintbrushdefinition", "PaintBrushStroke", "");

inline constexpr uint32_t kDKMFirstElementId = 256;
inline constexpr uint32_t kDKMUnknownElement = 380;

// Element names by id: containers 0..64, elements 256..380 (DKM) or 256..379
// (JSX); any other id throws orvl::error 9.
const char* DKMElementNameById(uint32_t id);
const char* JSXElementNameById(uint32_t id);

consteval uint32_t DKMContainerId(std::string_view name) {
    return static_cast<uint32_t>(IndexOf(DKMContainerName, name));
}
consteval uint32_t DKMElementId(std::string_view name) {
    return kDKMFirstElementId + static_cast<uint32_t>(IndexOf(DKMElementName, name));
}

// Flags of an element record that the content model sets on the parent.
inline constexpr int kDKMOnceFlagMedia = 6;      // EncoderSettings, Actionscript, Bitmap
inline constexpr int kDKMOnceFlagTextRuns = 11;  // "textRuns"

struct DKMContentPlace {
    bool contentCheck = false;        // the context's content-check switch
    bool rootBegun = false;           // the root element has begun
    bool elementOpen = false;         // an element is open
    uint32_t parentId = 0;            // id of the innermost open element
    uint8_t* parentFlags = nullptr;   // its twelve child flags (when elementOpen)
};

// 0 when the element may open here, 1 when it may not.
uint32_t CheckDKMContentModel(uint32_t id, DKMContentPlace& place, uint32_t flag);

}  // namespace orvl
