// Name tables of the TLF and FXG vocabularies.
//
// API (each table is an orvl::NameTable, see name_table.h: call it with an
// index, an index outside [0, count) throws orvl::error 9; `.names` is the
// null-ended list, `.count` its size)
//   TLFElementName             TLF element ids 0..14 (0 none, 14 "%UnknownElement").
//                              Inside DKM the same elements are ids 353..365
//                              (DKM id - 352), inside FXG ids 48..59 stand for
//                              TLF ids 2..13 (FXG id - 46).
//   TLFContainerAttrName, TLFParagraphAttrName, TLFCharacterAttrName,
//   TLFLinkAttrName, TLFImgAttrName
//                              TLF attribute names in write order (the first
//                              three are checked against the format lists of
//                              frame/records at compile time).
//   TLF...Value                TLF keyword words; a value is the index of its word.
//   FXGElementName             FXG element ids 0..59 (0 none, 39 "kUnknownElement",
//                              41 "kPrivElement").
//   FXGGroupAttrName, FXGGraphicAttrName, FXGShapeAttrName,
//   FXGBitmapImageAttrName, FXGBitmapFillAttrName
//                              FXG attribute names in write order
//                              (FXGGroupAttrName in the reader's order: the
//                              names of fxg_group_attrs.def, checked at
//                              compile time, the scale grid after the id).
//   FXGFillModeName, FXGMaskTypeName, FXGCapsName, FXGJointsName,
//   FXGScaleModeName, FXGWindingName, FXGEmbedPrefix
//                              FXG word tables (caps, joints, scale mode and
//                              winding serve DKM and JSX strokes and paths too).
//   FXGScriptKeyword           the 14 script words of the FXG keyword table.
#pragma once

#include "frame/vocabulary/name_table.h"

namespace orvl {

// TLF elements.
ORVL_NAME_TABLE(TLFElementName, 15,
    "", "TextFlow", "div", "p", "span", "a", "tcy", "TextLayoutFormat", "linkNormalFormat",
    "linkHoverFormat", "linkActiveFormat", "br", "tab", "img", "%UnknownElement");

// TLF attribute names.
ORVL_NAME_TABLE(TLFContainerAttrName, 11,
    "blockProgression", "paddingLeft", "paddingRight", "paddingTop", "paddingBottom",
    "lineBreak", "columnGap", "columnCount", "columnWidth", "firstBaselineOffset",
    "verticalAlign");
ORVL_NAME_TABLE(TLFParagraphAttrName, 13,
    "textAlign", "textAlignLast", "textIndent", "paragraphStartIndent", "paragraphEndIndent",
    "paragraphSpaceBefore", "paragraphSpaceAfter", "direction", "justificationRule",
    "justificationStyle", "textJustify", "leadingModel", "tabStops");
ORVL_NAME_TABLE(TLFCharacterAttrName, 25,
    "fontFamily", "fontSize", "fontStyle", "fontWeight", "kerning", "lineHeight",
    "textDecoration", "lineThrough", "color", "textAlpha", "whiteSpaceCollapse",
    "backgroundAlpha", "backgroundColor", "baselineShift", "breakOpportunity", "digitCase",
    "digitWidth", "dominantBaseline", "alignmentBaseline", "ligatureLevel", "locale",
    "typographicCase", "trackingLeft", "trackingRight", "textRotation");
ORVL_NAME_TABLE(TLFLinkAttrName, 2, "href", "target");
ORVL_NAME_TABLE(TLFImgAttrName, 3, "width", "height", "source");

// TLF words (the value of an attribute, or of its kind word).
ORVL_NAME_TABLE(TLFBlockProgressionValue, 2, "tb", "rl");
ORVL_NAME_TABLE(TLFNumberInheritValue, 2, "number", "inherit");
ORVL_NAME_TABLE(TLFLineBreakValue, 3, "toFit", "explicit", "inherit");
ORVL_NAME_TABLE(TLFIntegerAutoInheritValue, 3, "integer", "auto", "inherit");
ORVL_NAME_TABLE(TLFNumberAutoInheritValue, 3, "number", "auto", "inherit");
ORVL_NAME_TABLE(TLFFirstBaselineOffsetValue, 4, "number", "auto", "ascent", "lineHeight");
ORVL_NAME_TABLE(TLFVerticalAlignValue, 5, "top", "middle", "bottom", "justify", "inherit");
ORVL_NAME_TABLE(TLFTextAlignValue, 6, "start", "end", "left", "center", "right", "justify");
ORVL_NAME_TABLE(TLFDirectionValue, 2, "ltr", "rtl");
ORVL_NAME_TABLE(TLFJustificationRuleValue, 3, "auto", "space", "eastAsian");
ORVL_NAME_TABLE(TLFJustificationStyleValue, 4,
    "auto", "prioritizeLeastAdjustment", "pushInKinsoku", "pushOutOnly");
ORVL_NAME_TABLE(TLFTextJustifyValue, 2, "interWord", "distribute");
ORVL_NAME_TABLE(TLFLeadingModelValue, 8,
    "auto", "romanUp", "ideographicTopUp", "ideographicCenterUp", "ascentDescentUp",
    "ideographicTopDown", "ideographicCenterDown", "approximateTextField");
ORVL_NAME_TABLE(TLFFontStyleValue, 2, "normal", "italic");
ORVL_NAME_TABLE(TLFFontWeightValue, 2, "normal", "bold");
ORVL_NAME_TABLE(TLFKerningValue, 3, "on", "off", "auto");
ORVL_NAME_TABLE(TLFTextDecorationValue, 2, "none", "underline");
ORVL_NAME_TABLE(TLFWhiteSpaceCollapseValue, 3, "", "preserve", "collapse");
ORVL_NAME_TABLE(TLFBackgroundColorValue, 3, "color", "transparent", "inherit");
ORVL_NAME_TABLE(TLFBaselineShiftValue, 3, "number", "superscript", "subscript");
ORVL_NAME_TABLE(TLFBreakOpportunityValue, 4, "auto", "any", "none", "all");
ORVL_NAME_TABLE(TLFDigitCaseValue, 3, "default", "lining", "oldStyle");
ORVL_NAME_TABLE(TLFDigitWidthValue, 3, "default", "proportional", "tabular");
ORVL_NAME_TABLE(TLFDominantBaselineValue, 7,
    "auto", "roman", "ascent", "descent", "ideographicTop", "ideographicCenter",
    "ideographicBottom");
ORVL_NAME_TABLE(TLFAlignmentBaselineValue, 7,
    "useDominantBaseline", "roman", "ascent", "descent", "ideographicTop",
    "ideographicCenter", "ideographicBottom");
ORVL_NAME_TABLE(TLFLigatureLevelValue, 4, "minimum", "common", "uncommon", "exotic");
ORVL_NAME_TABLE(TLFTypographicCaseValue, 5,
    "default", "capsToSmallCaps", "uppercase", "lowercase", "lowercaseToSmallCaps");
ORVL_NAME_TABLE(TLFTextRotationValue, 5, "auto", "rotate0", "rotate90", "rotate180", "rotate270");
ORVL_NAME_TABLE(TLFNumberAutoValue, 2, "number", "auto");

// FXG elements.
ORVL_NAME_TABLE(FXGElementName, 60,
    "", "colorTransform", "fill", "filters", "mask", "matrix", "segments", "stroke",
    "transform", "BevelFilter", "BitmapFill", "BitmapImage", "BlurFilter", "CDATASection",
    "ColorMatrixFilter", "ColorTransform", "Definition", "DropShadowFilter", "GlowFilter",
    "GradientBevelFilter", "GradientEntry", "GradientGlowFilter", "Graphic", "Group",
    "Ellipse", "Library", "Line", "LinearGradient", "LinearGradientStroke", "Matrix", "Path",
    "PlaceObject", "RadialGradient", "RadialGradientStroke", "Rect", "SolidColor",
    "SolidColorStroke", "RichText", "Transform", "kUnknownElement", "Private", "kPrivElement",
    "content", "states", "Application", "State", "DesignLayer", "VariantContent", "div", "p",
    "span", "a", "tcy", "TextLayoutFormat", "linkNormalFormat", "linkHoverFormat",
    "linkActiveFormat", "br", "tab", "img");

// FXG attribute names.
ORVL_NAME_TABLE(FXGGroupAttrName, 20,
    "rotation", "scaleX", "scaleY", "x", "y", "blendMode", "alpha", "id", "scaleGridLeft",
    "scaleGridRight", "scaleGridTop", "scaleGridBottom", "maskType", "visible",
    "luminosityInvert", "luminosityClip", "viewHeight", "viewWidth", "includeIn",
    "excludeFrom");
ORVL_NAME_TABLE(FXGGraphicAttrName, 10,
    "scaleGridLeft", "scaleGridRight", "scaleGridTop", "scaleGridBottom", "viewHeight",
    "viewWidth", "version", "maskType", "luminosityInvert", "luminosityClip");
ORVL_NAME_TABLE(FXGShapeAttrName, 32,
    "rotation", "scaleX", "scaleY", "x", "y", "blendMode", "alpha", "id", "maskType", "visible",
    "luminosityInvert", "luminosityClip", "width", "height", "radiusX", "radiusY",
    "topLeftRadiusX", "topLeftRadiusY", "topRightRadiusX", "topRightRadiusY",
    "bottomRightRadiusX", "bottomRightRadiusY", "bottomLeftRadiusX", "bottomLeftRadiusY",
    "xFrom", "yFrom", "xTo", "yTo", "data", "winding", "includeIn", "excludeFrom");
ORVL_NAME_TABLE(FXGBitmapImageAttrName, 18,
    "rotation", "scaleX", "scaleY", "x", "y", "blendMode", "alpha", "id", "maskType", "visible",
    "luminosityInvert", "luminosityClip", "width", "height", "source", "fillMode", "includeIn",
    "excludeFrom");
ORVL_NAME_TABLE(FXGBitmapFillAttrName, 7,
    "x", "y", "fillMode", "rotation", "scaleX", "scaleY", "source");

// FXG words.
ORVL_NAME_TABLE(FXGFillModeName, 3, "clip", "repeat", "scale");
ORVL_NAME_TABLE(FXGMaskTypeName, 3, "clip", "alpha", "luminosity");
ORVL_NAME_TABLE(FXGCapsName, 3, "round", "square", "none");
ORVL_NAME_TABLE(FXGJointsName, 3, "round", "miter", "bevel");
ORVL_NAME_TABLE(FXGScaleModeName, 4, "none", "normal", "vertical", "horizontal");
ORVL_NAME_TABLE(FXGWindingName, 2, "evenOdd", "nonZero");
ORVL_NAME_TABLE(FXGEmbedPrefix, 1, "@Embed(");
ORVL_NAME_TABLE(FXGScriptKeyword, 14,
    "as", "false", "internal", "is", "native", "null", "super", "to", "use", "each", "include",
    "final", "get", "set");

}  // namespace orvl
