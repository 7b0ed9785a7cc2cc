// FXG element ids (the positions of the FXG element-name table) and the ids
// the reader adds to them.
#pragma once

#include <cstdint>

namespace orvl::fxg {

enum ElementId : uint32_t {
    kNone = 0,
    kColorTransformProperty = 1,  // colorTransform
    kFillProperty = 2,            // fill
    kFiltersProperty = 3,         // filters
    kMaskProperty = 4,            // mask
    kMatrixProperty = 5,          // matrix
    kSegments = 6,
    kStrokeProperty = 7,     // stroke
    kTransformProperty = 8,  // transform
    kBevelFilter = 9,
    kBitmapFill = 10,
    kBitmapImage = 11,
    kBlurFilter = 12,
    kCDATASection = 13,
    kColorMatrixFilter = 14,
    kColorTransform = 15,
    kDefinition = 16,
    kDropShadowFilter = 17,
    kGlowFilter = 18,
    kGradientBevelFilter = 19,
    kGradientEntry = 20,
    kGradientGlowFilter = 21,
    kGraphic = 22,
    kGroup = 23,
    kEllipse = 24,
    kLibrary = 25,
    kLine = 26,
    kLinearGradient = 27,
    kLinearGradientStroke = 28,
    kMatrix = 29,
    kPath = 30,
    kPlaceObject = 31,
    kRadialGradient = 32,
    kRadialGradientStroke = 33,
    kRect = 34,
    kSolidColor = 35,
    kSolidColorStroke = 36,
    kRichText = 37,
    kTransform = 38,
    kUnknownElement = 39,  // an element passed on as unknown
    kPrivate = 40,
    kPrivElement = 41,  // an element passed on inside Private
    kContentProperty = 42,  // content
    kStatesProperty = 43,   // states
    kApplication = 44,
    kState = 45,
    kDesignLayer = 46,
    kVariantContent = 47,
    kDiv = 48,
    kP = 49,
    kSpan = 50,
    kA = 51,
    kTcy = 52,
    kTextLayoutFormat = 53,
    kLinkNormalFormat = 54,
    kLinkHoverFormat = 55,
    kLinkActiveFormat = 56,
    kBr = 57,
    kTab = 58,
    kImg = 59,
    kLastElement = 59,
    kRefused = 60,  // an element the reader refused: it and its subtree send nothing
};

// A TLF element's id in the TLF vocabulary.
inline constexpr uint32_t kTLFIdOffset = 46;

// Property kinds of BeginPropertyElement / EndPropertyElement.
enum PropertyKind : uint32_t {
    kKindColorTransform = 1,
    kKindFill = 2,
    kKindFilters = 3,
    kKindMask = 4,
    kKindMatrix = 5,
    kKindStroke = 7,
    kKindTransform = 8,
    kKindContent = 9,
    kKindStates = 10,
    kKindLinkNormalFormat = 11,
    kKindLinkHoverFormat = 12,
    kKindLinkActiveFormat = 13,
};

}  // namespace orvl::fxg
