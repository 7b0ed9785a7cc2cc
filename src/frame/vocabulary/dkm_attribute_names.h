// DKM attribute-name tables, enumeration word tables, the attribute tables
// shared by the DKM, JSX and FXG writers and readers, and the script word
// lists of the keyword hash tables.
//
// API (each table is an orvl::NameTable, see name_table.h)
//   <Table>(i)                 the name or word at index i; an index outside
//                              [0, count) throws orvl::error 9, so an
//                              enumeration value without a word fails with 9.
//   <Table>.names / .count     the null-ended list (for FindInNameList) and
//                              its size.
//   IndexOf(<Table>, "name")   consteval index of a name, e.g. for constant
//                              attribute rows:
//                                 constexpr int32_t kQuality =
//                                     orvl::IndexOf(orvl::DKMBitmapItemAttrName, "quality");
//   DKMElementAttrNames(id)    the attribute-name table of a DKM element id
//                              (257..379): the table its readers look names up
//                              in and its writers take names from. Elements
//                              without attributes, the TLF elements (whose
//                              names are the TLF tables) and every other id
//                              give the empty table (count 0).
//
// Attribute tables (index = attribute number). Where several elements share a
// run of attributes the run is one group and the element tables are built
// from it, so a group's names are the same pointers in every table:
//   DKMElementAttrName      element group: name .. privateDataID (7)
//   DKMItemAttrName         library item group (15)
//   DKMMediaItemAttrName    external-file group of media items (5)
//   DKMItemPropsAttrName    symbol properties group, sourceItemID last (12)
//   DKMComponentPropsAttrName  component group (21)
//   the accessibility group (accName .. hasAccessibleData) is indices 13..20 of
//   DKMComponentInstanceAttrName (and of DKMSymbolInstanceAttrName, the same
//   table); the 3D transform run (matrix3D .. centerPoint3DZ) is indices 6..12.
//
// Word tables (a value is the index of its word): DKM...Name below, the shared
// FilterTypeName, InterpolationMethodName, SpreadMethodName, and the FXG caps,
// joints, scale-mode and winding tables of tlf_fxg_names.h.
//
// Script words (filled into the keyword hash tables, all lower case):
// DKMActionFunctionName, DKMActionKeywordName, ReservedWordName.
#pragma once

#include <cstdint>

#include "frame/vocabulary/name_table.h"

namespace orvl {

// ---------------------------------------------------------------------------
// Attribute groups shared by several element tables.
namespace vocab_detail {

// A name's number in a table is its place here plus the start of the group. referenceID is 5 in
// DKMShapeAttrName, where the group starts at 0, and 6 in DKMBitmapInstanceAttrName, where it
// starts at 1. Inserting a name here renumbers each table that splices the group in.
inline constexpr std::array<const char*, 7> kElementGroup = {
    "name", "locked", "selected", "isInBackground", "cacheAsBitmap", "referenceID",
    "privateDataID"};
// The group starts at 3 in the compiled clip instance, 13 in symbol instances, 24 in text fields
// and 76 in the document. So shortcut, third here, is 5, 15, 26 and 78 there.
inline constexpr std::array<const char*, 8> kAccessGroup = {
    "accName", "description", "shortcut", "tabIndex", "silent", "forceSimple", "autoLabeling",
    "hasAccessibleData"};
// Starts at 6 in the placement group and at 12 in the TLF text and 3D object tables, which makes
// centerPoint3DX 10 in the first and 16 in the other two.
inline constexpr std::array<const char*, 7> k3DTransformGroup = {
    "matrix3D", "rotationX", "rotationY", "rotationZ", "centerPoint3DX", "centerPoint3DY",
    "centerPoint3DZ"};
// Item tables built from this group place it first, so these numbers hold unchanged in them
// (itemID is 13) and their own attributes begin at 15.
inline constexpr std::array<const char*, 15> kItemGroup = {
    "name", "linkageExportForAS", "linkageExportForRS", "linkageImportForRS",
    "linkageExportInFirstFrame", "linkageIdentifier", "linkageBaseClass", "linkageClassName",
    "linkageURL", "sourceGlintFilepath", "sourceLibraryItemHRef", "sourceLastModified",
    "sourceAutoUpdate", "itemID", "privateDataID"};
// Follows the item group directly in the bitmap, sound, video and compiled clip items, filling 15
// to 19 there; externalFileCRC32 is 18 in all four.
inline constexpr std::array<const char*, 5> kMediaGroup = {
    "sourceExternalFilepath", "sourceLastImported", "sourcePlatform", "externalFileCRC32",
    "externalFileSize"};
// sourceItemID is kept out of the group because it closes the item tables: in a component item the
// 21 component names come between these names and it.
inline constexpr std::array<const char*, 11> kSymbolPropsGroup = {
    "symbolType", "scaleGridLeft", "scaleGridTop", "scaleGridRight", "scaleGridBottom",
    "lastModified", "hasValidCenterPoint", "lastUniqueIdentifier", "isFlexComponent",
    "isSpriteSubclass", "transformCenterPoint"};
// Starts at 26 in a component item but at 20 in a compiled clip item, which has the media group in
// place of the symbol properties. tooltip is therefore 27 in one and 21 in the other.
inline constexpr std::array<const char*, 21> kComponentPropsGroup = {
    "displayAsComponent", "tooltip", "customIconID", "descriptionType", "actionscriptClass",
    "swfScmHRef", "swfScmSourceFilename", "livePreviewScmHRef", "livePreviewScmSourceFilename",
    "persistLivePreview11", "livePreview11ScmHRef", "livePreview11ScmSourceFilename",
    "customUIScmHRef", "customUIScmSourceFilename", "symbolDescription", "editFrameIndex",
    "requiredMinimumPlayerVersionName", "requiredMinimumPlayerVersion",
    "requiredMinimumASVersion", "parametersAreLocked", "parametersAreNew"};
// The order is top, left, right, bottom, while kFrameRect begins with left. Code that walks both
// by the same offsets would swap left and top.
inline constexpr std::array<const char*, 4> kRectSides = {"top", "left", "right", "bottom"};
// The JSX table appends to this group, so the numbers 0 to 3 mean the same attribute in both
// timeline tables.
inline constexpr std::array<const char*, 4> kTimelineGroup = {
    "name", "currentFrame", "guides", "hrefDataBindingsFile"};
// Starts at 4 in the Bitmap table, 9 in the video instance and 28 in the bitmap item, so
// frameRight is 6, 11 and 30.
inline constexpr std::array<const char*, 4> kFrameRect = {
    "frameLeft", "frameTop", "frameRight", "frameBottom"};
}  // namespace vocab_detail

// DOMGroup has no attributes beyond the element group and is mapped to this table directly.
ORVL_NAME_TABLE(DKMElementAttrName, 7, vocab_detail::kElementGroup);
// The group starts at 0 in the tables that contain it, so a number taken from this table is also
// valid there without an offset.
ORVL_NAME_TABLE(DKMItemAttrName, 15, vocab_detail::kItemGroup);
// Numbers here are relative to the group. Add 15 for the bitmap, sound, video and compiled clip
// items: sourcePlatform is 2 here and 17 there.
ORVL_NAME_TABLE(DKMMediaItemAttrName, 5, vocab_detail::kMediaGroup);
// Adding 15 turns each number here into that of DKMSymbolItemAttrName, sourceItemID included (11
// becomes 26). In DKMComponentItemAttrName the same offset holds for 0 to 10 only; sourceItemID is
// 47 there.
ORVL_NAME_TABLE(DKMItemPropsAttrName, 12, vocab_detail::kSymbolPropsGroup, "sourceItemID");
// Numbers are relative to the component group, so the offset depends on the item: 26 for a
// component item, 20 for a compiled clip item.
ORVL_NAME_TABLE(DKMComponentPropsAttrName, 21, vocab_detail::kComponentPropsGroup);

// ---------------------------------------------------------------------------
// Document, timelines, layers, frames.
ORVL_NAME_TABLE(DKMDocumentAttrName, 91,
    "backgroundColor", "backgroundAlpha", "width", "height", "frameRate", "currentTimeline",
    "dkmVersion", "creatorInfo", "platform", "versionInfo", "majorVersion", "minorVersion",
    "buildNumber", "gridSpacingX", "gridSpacingY", "gridColor", "gridSnapAccuracy",
    "gridSnapTo", "guidesColor", "guidesLocked", "guidesSnapAccuracy", "guidesSnapTo",
    "guidesVisible", "gridVisible", "rulerVisible", "pixelSnap", "bitmapSnap", "snapAlign",
    "snapAlignBorder", "snapAlignBorderSpacing", "snapAlignHorizontalCenter",
    "snapAlignHorizontalSpacing", "snapAlignVerticalCenter", "snapAlignVerticalSpacing",
    "objectsSnapTo", "nextSymbolIdentifier", "nextMediaIdentifier", "nextTextFieldIdentifier",
    "breakPointCount", "timelineHeight", "timelineLabelWidth", "hasPostProcessor",
    "postProcessorName", "adjustViewAngle3D", "viewAngle3D", "vanishingPoint3DX",
    "vanishingPoint3DY", "previewFrame", "templateFilename", "templateDescription",
    "sharedLibraryURL", "exportComponentSchemasToSwf", "rulerUnitType", "previewMode",
    "tabOrderMode", "hasLanguagePanelData", "languageAvailableIndex", "languageAvailableList",
    "languageURL", "languageDefault", "languageForStage", "languageAutoDetect",
    "languageStringReplaceMethod", "useCarbonLineSpacing", "nextSceneIdentifier",
    "nextItemIdentifier", "postProcessorGUID", "postProcessorHRef",
    "viewOptionsAnimationControlVisible", "viewOptionsButtonsActive",
    "viewOptionsPasteBoardView", "viewOptionsLivePreview", "playOptionsPlayLoop",
    "playOptionsPlayPages", "playOptionsPlayFrameActions", "playOptionsPlaySounds",
    vocab_detail::kAccessGroup, "tabRulerVisible", "autoSaveEnabled", "autoSaveIntervalMinutes",
    "autoSaveHasPrompted", "scaleContentWithStage", "filetypeGUID", "filetypeName");
ORVL_NAME_TABLE(DKMTimelineAttrName, 4, vocab_detail::kTimelineGroup);
// The JSX timeline adds its duration.
ORVL_NAME_TABLE(JSXTimelineAttrName, 5, vocab_detail::kTimelineGroup, "duration");
// name and locked also occur in the element group, but locked is 7 here and 1 there, so the
// group's numbers must not be used for layers. layerType and animationType take their values from
// separate word tables, DKMLayerTypeName and DKMLayerAnimationTypeName.
ORVL_NAME_TABLE(DKMLayerAttrName, 18,
    "name", "color", "parentLayerIndex", "autoNamed", "layerType", "animationType", "visible",
    "locked", "outline", "current", "heightMultiplier", "heightLiteral", "open",
    "poseLocations", "isSelected", "useOutlineView", "transparent", "alphaPercent");
// Neighbouring names differ in kind: soundLoopMode (25) holds an index into DKMSoundLoopModeName,
// while soundLoop (26) has no word table. poseLocations is 31 here but 13 on a layer, so an index
// computed for one table cannot serve the other.
ORVL_NAME_TABLE(DKMFrameAttrName, 32,
    "index", "duration", "name", "labelType", "isMotionObject", "visibleAnimationKeyframes",
    "tweenInstanceName", "tweenType", "motionTweenScale", "motionTweenRotate",
    "motionTweenRotateTimes", "motionTweenOrientToPath", "motionTweenColorAlongPath",
    "motionTweenScaleAlongPath", "motionTweenSync", "motionTweenSnap", "shapeTweenBlend",
    "hasCustomEase", "useSingleEaseCurve", "bookmark", "keyMode", "acceleration",
    "soundEffect", "soundName", "soundSync", "soundLoopMode", "soundLoop", "inPoint44",
    "outPoint44", "soundZoomLevel", "isIKPose", "poseLocations");

// ---------------------------------------------------------------------------
// Scripts, eases, morphs, sound envelopes.
ORVL_NAME_TABLE(DKMActionscriptAttrName, 3, "breakpoints", "offsets", "href");
// language comes first, which moves the three names shared with DKMActionscriptAttrName up by one:
// href is 3 here and 2 there.
ORVL_NAME_TABLE(DKMFramescriptAttrName, 4, "language", "breakpoints", "offsets", "href");
// The value is an index into DKMCustomEaseTargetName, so 0 is "position" and 5 is "all".
ORVL_NAME_TABLE(DKMCustomEaseAttrName, 1, "target");
ORVL_NAME_TABLE(DKMPointAttrName, 2, "x", "y");
// acceleration also occurs in DKMFrameAttrName, at 21 instead of 0. mappingType is an index into
// DKMMappingTypeName, whose words differ from those of shapeTweenBlend on a frame.
ORVL_NAME_TABLE(DKMMorphShapeAttrName, 2, "acceleration", "mappingType");
// The indices run in pairs, strokes at 2 and 3 and fills at 4 and 5, after the two start points.
ORVL_NAME_TABLE(DKMMorphSegmentAttrName, 6,
    "startPointA", "startPointB", "strokeIndex1", "strokeIndex2", "fillIndex1", "fillIndex2");
// The A pair comes before the B pair, and within each pair the control point precedes the anchor
// point.
ORVL_NAME_TABLE(DKMMorphCurvesAttrName, 5,
    "controlPointA", "anchorPointA", "controlPointB", "anchorPointB", "isLine");
ORVL_NAME_TABLE(DKMMorphHintAttrName, 3, "startPoint", "endPoint", "key");
ORVL_NAME_TABLE(DKMSoundEnvelopePointAttrName, 3, "mark44", "level0", "level1");

// ---------------------------------------------------------------------------
// Shapes, drawing objects, fills, strokes, widths.
ORVL_NAME_TABLE(DKMShapeAttrName, 9, vocab_detail::kElementGroup, "isDrawingObject", "isFloating");
// The element names are present but split: name and locked sit at 4 and 5, the other five at 10 to
// 14. The shared group cannot be spliced in without renumbering the table.
ORVL_NAME_TABLE(DKMOvalObjectAttrName, 15,
    "objectWidth", "objectHeight", "x", "y", "name", "locked", "closePath", "startAngle",
    "endAngle", "innerRadius", "selected", "isInBackground", "cacheAsBitmap", "referenceID",
    "privateDataID");
// Agrees with the oval table for 0 to 5 only. From 6 on the shape's own names differ, and the
// rectangle has one more of them, so selected is 11 here and 10 for an oval.
ORVL_NAME_TABLE(DKMRectangleObjectAttrName, 16,
    "objectWidth", "objectHeight", "x", "y", "name", "locked", "lockFlag", "topLeftRadius",
    "topRightRadius", "bottomLeftRadius", "bottomRightRadius", "selected", "isInBackground",
    "cacheAsBitmap", "referenceID", "privateDataID");
// The sides follow the element group, so top is 7, left 8, right 9 and bottom 10.
ORVL_NAME_TABLE(DKMGradientMeshAttrName, 11, vocab_detail::kElementGroup, vocab_detail::kRectSides);
// The digit in fillStyle0 and fillStyle1 equals the attribute number; strokeStyle then takes 2,
// edges 3 and cubics 4.
ORVL_NAME_TABLE(DKMEdgeAttrName, 5, "fillStyle0", "fillStyle1", "strokeStyle", "edges", "cubics");
ORVL_NAME_TABLE(DKMPathAttrName, 2, "data", "winding");
// FillStyle and StrokeStyle both use this table, so the name alone does not tell which list an
// index belongs to; the element does.
ORVL_NAME_TABLE(DKMStyleAttrName, 1, "index");
ORVL_NAME_TABLE(DKMBitmapFillAttrName, 2, "bitmapPath", "bitmapIsClipped");
// left and right are 0 and 1 here but 1 and 2 in DKMWidthMarkerAttrName, where position comes
// first.
ORVL_NAME_TABLE(DKMConstantWidthAttrName, 2, "left", "right");
// type is an index into DKMWidthMarkerTypeName: 0 is "smooth", 1 is "corner".
ORVL_NAME_TABLE(DKMWidthMarkerAttrName, 4, "position", "left", "right", "type");
// The element is mapped under the name with the "e:" mark, which is stripped before its id is
// looked up.
ORVL_NAME_TABLE(DKMPaintBrushDefinitionAttrName, 2, "index", "brushParam");

// ---------------------------------------------------------------------------
// Text.
ORVL_NAME_TABLE(DKMTextFieldAttrName, 33,
    vocab_detail::kElementGroup, "top", "left", "width", "height", "autoExpand",
    "fontRenderingMode", "antiAliasSharpness", "antiAliasThickness", "localizationStringID",
    "orientation", "maxCharacters", "isSelectable", "scrollable", "border", "renderAsHTML",
    "variableName", "lineType", vocab_detail::kAccessGroup, "includeOutlines");
// bold and italic are not neighbours here (3 and 10), unlike in DKMTLFFontAttrName (2 and 3).
// alignment and characterPosition store word indexes, from DKMTextAlignmentName and
// DKMCharacterPositionName.
ORVL_NAME_TABLE(DKMTextAttrsAttrName, 22,
    "aliasText", "alignment", "autoKern", "bold", "characterPosition", "face", "webFontInfo",
    "fillColor", "alpha", "indent", "italic", "leftMargin", "letterSpacing", "lineSpacing",
    "lineHeight", "rightMargin", "size", "bitmapSize", "target", "url", "rotation",
    "useScreenSpacing");
// The first 19 names are those of DKMThreeDObjectAttrName in the same order: element group 0 to 6,
// sides 7 to 10, blendMode 11, 3D run 12 to 18. The four text names follow at 19 to 22, so a
// change to the common part should be made in both tables.
ORVL_NAME_TABLE(DKMTLFTextAttrName, 23,
    vocab_detail::kElementGroup, vocab_detail::kRectSides, "blendMode",
    vocab_detail::k3DTransformGroup, "localizationStringID", "variableName", "exportAsBitmap",
    "bits32");
// Five attributes here hold word indexes: verticalAlign, firstBaselineOffset, type, editPolicy and
// antiAliasType. The paddings run left, top, right, bottom at 5 to 8, a different order from
// kRectSides.
ORVL_NAME_TABLE(DKMTLFTextObjectAttrName, 25,
    "columnCount", "columnGap", "verticalAlign", "selectFirstBaselineOffset",
    "firstBaselineOffset", "paddingLeft", "paddingTop", "paddingRight", "paddingBottom", "type",
    "background", "backgroundColor", "backgroundAlpha", "border", "borderColor", "borderAlpha",
    "borderWidth", "paddingLock", "multiline", "editPolicy", "antiAliasType", "embedFonts",
    "maxChars", "displayAsPassword", "text");
// referenceID is 0 here, not 5 as in the element group. referenceType is an index into
// DKMReferenceTypeName.
ORVL_NAME_TABLE(DKMMarkupElementAttrName, 3, "referenceID", "markupChildID", "referenceType");
// Used by the TLFFont element; a library font item has its own table, with bold at 16 instead of
// 2.
ORVL_NAME_TABLE(DKMTLFFontAttrName, 4, "platformName", "psName", "bold", "italic");

// ---------------------------------------------------------------------------
// Library items.
ORVL_NAME_TABLE(DKMFolderItemAttrName, 16, vocab_detail::kItemGroup, "isExpanded");
// Holds 15 + 11 + 1 = 27 names: symbolType is 15, transformCenterPoint 25 and sourceItemID 26.
ORVL_NAME_TABLE(DKMSymbolItemAttrName, 27,
    vocab_detail::kItemGroup, vocab_detail::kSymbolPropsGroup, "sourceItemID");
// Holds 15 + 11 + 21 + 1 = 48 names. It agrees with the symbol item table up to 25; then the
// component group takes 26 to 46 and sourceItemID moves from 26 to 47.
ORVL_NAME_TABLE(DKMComponentItemAttrName, 48,
    vocab_detail::kItemGroup, vocab_detail::kSymbolPropsGroup,
    vocab_detail::kComponentPropsGroup, "sourceItemID");
// After the 20 shared names, quality is 22 and the two compression types are 24 and 25. The frame
// rectangle fills 28 to 31, leaving isJPEG at 32.
ORVL_NAME_TABLE(DKMBitmapItemAttrName, 33,
    vocab_detail::kItemGroup, vocab_detail::kMediaGroup, "allowSmoothing", "useDeblocking",
    "quality", "useImportedJPEGData", "compressionType", "originalCompressionType", "href",
    "bitmapDataHRef", vocab_detail::kFrameRect, "isJPEG");
// format (23) and cacheFormat (29) share the words of DKMSoundFormatName. The two compression
// formats at 32 and 33 do not share theirs: "mp3" is 2 in DKMSoundCompressionFormatName but 0 in
// DKMSoundOriginalCompressionFormatName, so a value cannot be copied from one to the other.
ORVL_NAME_TABLE(DKMSoundItemAttrName, 34,
    vocab_detail::kItemGroup, vocab_detail::kMediaGroup, "href", "soundDataHRef",
    "deviceSoundHRef", "format", "sampleCount", "exportFormat", "exportBits", "dataLength",
    "exportNative", "cacheFormat", "cachedSampleCount", "use8kSampleRate", "compressionFormat",
    "originalCompressionFormat");
// href is 20 as in the sound item, but in the bitmap item it is 26, so the number must come from
// the table of the item at hand. videoType (22) is an index into DKMVideoTypeName.
ORVL_NAME_TABLE(DKMVideoItemAttrName, 34,
    vocab_detail::kItemGroup, vocab_detail::kMediaGroup, "href", "videoDataHRef", "videoType",
    "fps", "rate", "bits", "channels", "width", "height", "length", "isSpecial",
    "hasBundledDeviceVideo", "bundledSourceFilepath", "bundledVideoData");
// Holds 15 + 5 + 21 + 10 = 51 names. Its own attributes start at 41 with swcPath, and the movie
// rectangle at 43 to 46 runs left, top, right, bottom.
ORVL_NAME_TABLE(DKMCompiledClipItemAttrName, 51,
    vocab_detail::kItemGroup, vocab_detail::kMediaGroup, vocab_detail::kComponentPropsGroup,
    "swcPath", "rootSymbolLinkageID", "movieRectLeft", "movieRectTop", "movieRectRight",
    "movieRectBottom", "playerVersion", "actionscriptVersion", "save", "hashKey");
// The media group is not part of this table: sourceLastImported is listed on its own at 21, while
// the media items have it at 16.
ORVL_NAME_TABLE(DKMFontItemAttrName, 27,
    vocab_detail::kItemGroup, "font", "bold", "italic", "bitmap", "size", "id",
    "sourceLastImported", "includeFontVariants", "isDefineFont4", "embeddedCharacters",
    "embedRanges", "bitmapSize");

// ---------------------------------------------------------------------------
// Instances and 3D objects.
namespace vocab_detail {
// The placement attributes of symbol and component instances, as a group.
inline constexpr auto kPlacementGroup = [] {
    // The two nested groups are flattened in place: six names, then the 3D run at 6 to 12, the
    // accessibility names at 13 to 20, and loop at 21.
    constexpr auto list = NullEnded(
        "name", "locked", "libraryItemName", "symbolType", "blendMode", "cacheAsBitmap",
        k3DTransformGroup, kAccessGroup, "loop", "firstFrame", "trackAsMenu", "isExtensible",
        "animationSymbolMode", "animationFrameOffset", "selected", "isInBackground",
        "referenceID", "privateDataID", "uniqueID", "exportAsBitmap", "bits32", "isVisible");
    // The list has 36 slots, 35 names and the closing null. Dropping one slot leaves a pure group
    // that other tables can splice in.
    std::array<const char*, std::tuple_size_v<decltype(list)> - 1> group{};
    // Copying only group.size() entries leaves the null behind. Kept inside a larger table, it
    // would end a null-ended search before the JSX names keepOnStage and depth at 35 and 36.
    for (size_t i = 0; i < group.size(); ++i) group[i] = list[i];
    return group;
}();
}  // namespace vocab_detail
// This element does not start with the whole element group: name and locked are 0 and 1, but
// selected is 27 and referenceID 29. Take numbers from this table, not from DKMElementAttrName.
ORVL_NAME_TABLE(DKMSymbolInstanceAttrName, 35, vocab_detail::kPlacementGroup);
// Symbol and component instances share one table.
inline constexpr NameTable DKMComponentInstanceAttrName = DKMSymbolInstanceAttrName;
// The JSX symbol instance adds two attributes of the JSX vocabulary only.
ORVL_NAME_TABLE(JSXSymbolInstanceAttrName, 37, vocab_detail::kPlacementGroup, "keepOnStage",
    "depth");
// libraryItemName comes first and shifts the element group by one, so name is 1 and privateDataID
// 7.
ORVL_NAME_TABLE(DKMBitmapInstanceAttrName, 8, "libraryItemName", vocab_detail::kElementGroup);
// Like the symbol instance, it has the element names scattered: name and locked at 1 and 2, then
// the accessibility group at 3 to 10, then selected to privateDataID at 11 to 15.
ORVL_NAME_TABLE(DKMCompiledClipInstanceAttrName, 19,
    "libraryItemName", "name", "locked", vocab_detail::kAccessGroup, "selected",
    "isInBackground", "cacheAsBitmap", "referenceID", "privateDataID", "uniqueID", "blendMode",
    "isVisible");
// Here libraryItemName follows the element group, at 7, whereas the bitmap and compiled clip
// instances have it at 0. The frame rectangle fills 9 to 12.
ORVL_NAME_TABLE(DKMVideoInstanceAttrName, 13,
    vocab_detail::kElementGroup, "libraryItemName", "hasMedia", vocab_detail::kFrameRect);
// Holds 7 + 4 + 1 + 7 = 19 names, ending with centerPoint3DZ at 18.
ORVL_NAME_TABLE(DKMThreeDObjectAttrName, 19,
    vocab_detail::kElementGroup, vocab_detail::kRectSides, "blendMode",
    vocab_detail::k3DTransformGroup);
// The element group is absent, so a lookup of name or locked for this element finds nothing.
ORVL_NAME_TABLE(DKMSoundInstanceAttrName, 1, "libraryItemName");
ORVL_NAME_TABLE(DKMFontInstanceAttrName, 1, "libraryItemName");

// ---------------------------------------------------------------------------
// Colours and filters.
ORVL_NAME_TABLE(DKMColorAttrName, 11,
    "tintColor", "brightness", "tintMultiplier", "alphaMultiplier", "redMultiplier",
    "blueMultiplier", "greenMultiplier", "alphaOffset", "redOffset", "blueOffset",
    "greenOffset");
// Same names and order as DKMMatteColorAttrName, so color is 0 and alpha 1 in either;
// SolidColorAttrName adds colorReferenceID at 2.
ORVL_NAME_TABLE(DKMColorItemAttrName, 2, "color", "alpha");
ORVL_NAME_TABLE(DKMMatteColorAttrName, 2, "color", "alpha");
// AdjustColorFilter has its own table, unlike the six filter elements that share FilterAttrName.
// isEnabled is 4 here and 20 there.
ORVL_NAME_TABLE(DKMAdjustColorFilterAttrName, 5,
    "brightness", "contrast", "saturation", "hue", "isEnabled");
// One table serves solid and gradient swatches. spreadMethod, interpolationMethod and
// focalPointRatio are 5 to 7 here and in GradientAttrName alike, but the numbers before and after
// them differ. hue, saturation and brightness run in the opposite order to the colour adjustment
// filter's.
ORVL_NAME_TABLE(DKMSwatchItemAttrName, 10,
    "color", "alpha", "hue", "saturation", "brightness", "spreadMethod", "interpolationMethod",
    "focalPointRatio", "id", "name");

// ---------------------------------------------------------------------------
// Publishing, components and library support elements.
ORVL_NAME_TABLE(DKMIncludeAttrName, 5,
    "href", "itemIcon", "loadImmediate", "itemID", "lastModified");
ORVL_NAME_TABLE(DKMTaskAttrName, 2, "description", "script");
// The attribute t holds an index into DKMPDTypeName, where case matters: "i" is 1 and "I" is 3, so
// its words must be compared with case.
ORVL_NAME_TABLE(DKMPDAttrName, 3, "n", "t", "v");
// layout, framesToPrint and platform (9, 10 and 13) are stored as word indexes. The margins run
// left, top, right, bottom at 0 to 3.
ORVL_NAME_TABLE(DKMPrinterSettingsAttrName, 16,
    "pageMarginLeft", "pageMarginTop", "pageMarginRight", "pageMarginBottom",
    "storyBoardMargin", "centerHorizontal", "centerVertical", "disablePostscript", "scale",
    "layout", "framesToPrint", "labelPages", "frameCountAcrossPage", "platform", "modeData",
    "namesData");
// quality and scale reuse names from other tables, at numbers valid only here: quality is 3, but
// 22 in the bitmap item and 2 in the filters.
ORVL_NAME_TABLE(DKMEncoderSettingsAttrName, 6,
    "importAudio", "syncVideo", "dropRatio", "quality", "scale", "keyframes");
ORVL_NAME_TABLE(DKMVideoDataHRefsAttrName, 1, "href");
ORVL_NAME_TABLE(DKMNodesAttrName, 4, "index", "size", "frml", "flags");
// Shared by SwcItem, IncludesItem and ExportAfterItem, so the three must keep the same attribute
// set.
ORVL_NAME_TABLE(DKMSwcItemAttrName, 6,
    "name", "implementation", "version", "isTopLevel", "intrinsicClass", "intrinsicScript");
ORVL_NAME_TABLE(DKMSwcAttrName, 2, "hashKey", "href");
ORVL_NAME_TABLE(DKMClassDefinitionAttrName, 1, "value");
ORVL_NAME_TABLE(DKMAssetMapItemAttrName, 1, "key");
// colorDepth holds the index of its word, not the number of bits: 3 stands for "8" and 5 for "32".
// The frame rectangle is at 4 to 7, which leaves href last at 10.
ORVL_NAME_TABLE(DKMBitmapAttrName, 11,
    "rowByteCount", "colorDepth", "width", "height", vocab_detail::kFrameRect, "isTransparent",
    "isCompressed", "href");
ORVL_NAME_TABLE(DKMPublishItemAttrName, 3, "publishSize", "publishTime", "publishDebug");
ORVL_NAME_TABLE(DKMPrivateDataItemAttrName, 2, "owner", "ref");
ORVL_NAME_TABLE(DKMExternalAttrName, 1, "href");

// ---------------------------------------------------------------------------
// Inverse kinematics.
ORVL_NAME_TABLE(DKMIKTreeAttrName, 7,
    "name", "treeName", "displayStyle", "exportType", "connectionIndices", "connectionData",
    "physicsEnabled");
// Limits come in three runs of four, each ordered enabled, constrained, minimum, maximum: rotation
// from 10, x translation from 14, y translation from 18. The maximum is thus the run's start plus
// 3, for example 17 for x. ChildNode uses the same table.
ORVL_NAME_TABLE(DKMIKNodeAttrName, 28,
    "selected", "name", "boneName", "location", "nodeType", "locked", "xArray", "yArray",
    "angleArray", "speed", "rotationEnabled", "rotationConstrained", "rotationMin",
    "rotationMax", "xTranslationEnabled", "xTranslationConstrained", "xTranslationMin",
    "xTranslationMax", "yTranslationEnabled", "yTranslationConstrained", "yTranslationMin",
    "yTranslationMax", "springStrength", "dampingValue", "point", "length", "buildID",
    "referenceID");
// Three contour elements share this table. orientation is an index into DKMContourOrientationName,
// where 0 is "counter clockwise"; the text field attribute of the same name uses
// DKMTextOrientationName instead.
ORVL_NAME_TABLE(DKMIKContourAttrName, 9,
    "interior", "orientation", "rectLeft", "rectTop", "rectRight", "rectBottom",
    "fillSelected", "strokeHasSelection", "strokeFullySelected");
// x and y are 4 and 5, with their relative forms two places later at 6 and 7. easeType is an index
// into DKMEaseTypeName, whose value 0 is "none".
ORVL_NAME_TABLE(DKMIKStateAttrName, 10,
    "duration", "easeIn", "easeOut", "angle", "x", "y", "xRel", "yRel", "easeValue",
    "easeType");
ORVL_NAME_TABLE(DKMPinAttrName, 1, "integerPoint");
ORVL_NAME_TABLE(DKMDataPointAttrName, 1, "integerPoint");

// ---------------------------------------------------------------------------
// Attribute groups shared by the DKM, JSX and FXG vocabularies.
ORVL_NAME_TABLE(ColorTransformAttrName, 8,
    "alphaMultiplier", "redMultiplier", "blueMultiplier", "greenMultiplier", "alphaOffset",
    "redOffset", "blueOffset", "greenOffset");
// The words for the filters' type attribute: 0 is "inner". FilterAttrName also has an attribute
// named inner, at 15, which is unrelated to this index.
ORVL_NAME_TABLE(FilterTypeName, 3, "inner", "outer", "full");
// The union of the attributes of six filter elements, so a name found here need not apply to the
// element being read. Singular and plural names are distinct entries: ratio, alpha and color are
// 12 to 14, ratios, alphas and colors 17 to 19.
ORVL_NAME_TABLE(FilterAttrName, 21,
    "blurX", "blurY", "quality", "angle", "distance", "highlightAlpha", "highlightColor",
    "knockout", "shadowAlpha", "shadowColor", "strength", "type", "ratio", "alpha", "color",
    "inner", "hideObject", "ratios", "alphas", "colors", "isEnabled");
// Covers gradients used as fills and as strokes. scaleMode to miterLimit, 8 to 13, are the stroke
// names in the order of StrokeAttrName, where they are 2 to 7, so the two numberings differ by 6.
ORVL_NAME_TABLE(GradientAttrName, 15,
    "x", "y", "scaleX", "scaleY", "rotation", "spreadMethod", "interpolationMethod",
    "focalPointRatio", "scaleMode", "caps", "weight", "pixelHinting", "joints", "miterLimit",
    "colorReferenceID");
// color and alpha keep the numbers they have in SolidColorAttrName, but 2 is ratio here and
// colorReferenceID there.
ORVL_NAME_TABLE(GradientEntryAttrName, 3, "color", "alpha", "ratio");
// Indexed by the value of interpolationMethod: 0 is "rgb", 1 is "linearRGB".
ORVL_NAME_TABLE(InterpolationMethodName, 2, "rgb", "linearRGB");
ORVL_NAME_TABLE(MatrixAttrName, 6, "a", "b", "c", "d", "tx", "ty");
ORVL_NAME_TABLE(SolidColorAttrName, 3, "color", "alpha", "colorReferenceID");
// Indexed by the value of spreadMethod, so 0 is "pad" and 2 is "repeat".
ORVL_NAME_TABLE(SpreadMethodName, 3, "pad", "reflect", "repeat");
// The union of the attributes of seven stroke elements, PaintBrushStroke included. The eight names
// up to miterLimit come first; the rest belong to particular styles, whose words are in the tables
// below, such as DKMStippleDensityName for density (16) and DKMHatchCurveName for curve (17).
ORVL_NAME_TABLE(StrokeAttrName, 26,
    "color", "alpha", "scaleMode", "caps", "weight", "pixelHinting", "joints", "miterLimit",
    "dash1", "dash2", "dotSpace", "pattern", "waveHeight", "waveLength", "dotSize", "variation",
    "density", "curve", "hatchThickness", "jiggle", "length", "rotate", "space", "solidStyle",
    "sharpCorners", "paintBrushDefinition");
// The first five names have the same numbers as in GradientAttrName; from 5 on they part, skewX
// here against spreadMethod there.
ORVL_NAME_TABLE(TransformAttrName, 7, "x", "y", "scaleX", "scaleY", "rotation", "skewX", "skewY");

// ---------------------------------------------------------------------------
// Enumeration words (the value of the attribute named in the comment is the
// index of its word).
// DOMLayer animationType
ORVL_NAME_TABLE(DKMLayerAnimationTypeName, 3, "none", "motion object", "IK pose");
// Bitmap/CustomIcon colorDepth
ORVL_NAME_TABLE(DKMColorDepthName, 6, "1", "2", "4", "8", "16", "32");
// DOMBitmapItem compressionType and originalCompressionType
ORVL_NAME_TABLE(DKMBitmapCompressionTypeName, 2, "photo", "lossless");
// CustomEase target
ORVL_NAME_TABLE(DKMCustomEaseTargetName, 6,
    "position", "rotation", "scale", "color", "filters", "all");
// DOMSoundItem compressionFormat
ORVL_NAME_TABLE(DKMSoundCompressionFormatName, 5, "default", "adpcm", "mp3", "raw", "speech");
// DOMSoundItem originalCompressionFormat
ORVL_NAME_TABLE(DKMSoundOriginalCompressionFormatName, 2, "mp3", "raw");
// DOMTextAttrs characterPosition
ORVL_NAME_TABLE(DKMCharacterPositionName, 3, "normal", "superscript", "subscript");
// DOMDocument languageStringReplaceMethod
ORVL_NAME_TABLE(DKMStringReplaceMethodName, 3, "auto", "stage", "custom");
// DOMDocument previewMode
ORVL_NAME_TABLE(DKMPreviewModeName, 5, "outlines", "fast", "anti alias", "anti alias text", "full");
// DOMDocument rulerUnitType
ORVL_NAME_TABLE(DKMRulerUnitTypeName, 6,
    "inches", "decimal inches", "points", "centimeters", "millimeters", "pixels");
// DOMDocument tabOrderMode
ORVL_NAME_TABLE(DKMTabOrderModeName, 3, "off", "relative", "absolute");
// DOMDocument gridSnapAccuracy
ORVL_NAME_TABLE(DKMGridSnapAccuracyName, 4,
    "Must be close", "Normal", "Can be distant", "Always snap");
// DOMDocument guidesSnapAccuracy
ORVL_NAME_TABLE(DKMGuidesSnapAccuracyName, 3, "Must be close", "Normal", "Can be distant");
// IKContour/IKContainedContour/NextContour orientation
ORVL_NAME_TABLE(DKMContourOrientationName, 3, "counter clockwise", "clockwise", "no area");
// IKNode/ChildNode nodeType
ORVL_NAME_TABLE(DKMIKNodeTypeName, 5, "undefined", "lsd", "ik", "shape", "symbol");
// IKState/State easeType
ORVL_NAME_TABLE(DKMEaseTypeName, 9,
    "none", "simple quadratic", "simple cubic", "simple quartic", "simple quintic",
    "dual quadratic", "dual cubic", "dual quartic", "dual quintic");
// IKTree displayStyle
ORVL_NAME_TABLE(DKMIKDisplayStyleName, 3, "wire", "solid", "line");
// IKTree exportType
ORVL_NAME_TABLE(DKMIKExportTypeName, 2, "authortime", "runtime");
// component attribute group descriptionType
ORVL_NAME_TABLE(DKMDescriptionTypeName, 3, "none", "reference", "text");
// DOMStaticText orientation
ORVL_NAME_TABLE(DKMTextOrientationName, 3,
    "horizontal", "vertical left to right", "vertical right to left");
// DOMInputText/DOMDynamicText lineType
ORVL_NAME_TABLE(DKMLineTypeName, 4, "single line", "multiline", "multiline no wrap", "password");
// text field fontRenderingMode
ORVL_NAME_TABLE(DKMFontRenderingModeName, 5,
    "device", "bitmap", "standard", "advanced", "customThicknessSharpness");
// DOMFrame labelType
ORVL_NAME_TABLE(DKMLabelTypeName, 4, "none", "name", "comment", "anchor");
// DOMLayer layerType
ORVL_NAME_TABLE(DKMLayerTypeName, 4, "normal", "folder", "mask", "guide");
// MarkupElement referenceType
ORVL_NAME_TABLE(DKMReferenceTypeName, 3, "inline", "previous", "next");
// MorphShape mappingType
ORVL_NAME_TABLE(DKMMappingTypeName, 4,
    "distributive", "angular vertex", "random distribution", "linear walk");
// DOMFrame motionTweenRotate
ORVL_NAME_TABLE(DKMMotionTweenRotateName, 4, "none", "auto", "clockwise", "counter-clockwise");
// StippleStroke density
ORVL_NAME_TABLE(DKMStippleDensityName, 4, "very dense", "dense", "sparse", "very sparse");
// StippleStroke dotSize
ORVL_NAME_TABLE(DKMStippleDotSizeName, 4, "tiny", "small", "medium", "large");
// StippleStroke variation
ORVL_NAME_TABLE(DKMStippleVariationName, 4,
    "one size", "small variation", "varied sizes", "random sizes");
// RaggedStroke pattern
ORVL_NAME_TABLE(DKMRaggedPatternName, 7,
    "solid", "simple", "random", "dotted", "random dotted", "triple dotted",
    "random triple dotted");
// RaggedStroke waveHeight
ORVL_NAME_TABLE(DKMRaggedWaveHeightName, 4, "flat", "wavy", "very wavy", "wild");
// RaggedStroke waveLength
ORVL_NAME_TABLE(DKMRaggedWaveLengthName, 4, "very short", "short", "medium", "long");
// DOMFrame shapeTweenBlend
ORVL_NAME_TABLE(DKMShapeTweenBlendName, 2, "distributive", "angular");
// SolidStroke solidStyle
ORVL_NAME_TABLE(DKMSolidStyleName, 2, "normal", "hairline");
// DOMFrame soundEffect
ORVL_NAME_TABLE(DKMSoundEffectName, 8,
    "none", "left channel", "right channel", "fade left to right", "fade right to left", "fade in",
    "fade out", "custom");
// DOMSoundItem format and cacheFormat
ORVL_NAME_TABLE(DKMSoundFormatName, 16,
    "5kHz 8bit Mono", "5kHz 8bit Stereo", "5kHz 16bit Mono", "5kHz 16bit Stereo", "11kHz 8bit Mono",
    "11kHz 8bit Stereo", "11kHz 16bit Mono", "11kHz 16bit Stereo", "22kHz 8bit Mono",
    "22kHz 8bit Stereo", "22kHz 16bit Mono", "22kHz 16bit Stereo", "44kHz 8bit Mono",
    "44kHz 8bit Stereo", "44kHz 16bit Mono", "44kHz 16bit Stereo");
// DOMFrame soundLoopMode
ORVL_NAME_TABLE(DKMSoundLoopModeName, 2, "repeat", "loop");
// DOMFrame soundSync
ORVL_NAME_TABLE(DKMSoundSyncName, 4, "event", "start", "stop", "stream");
// DOMSymbolInstance/DOMComponentInstance loop
ORVL_NAME_TABLE(DKMInstanceLoopName, 4, "", "loop", "play once", "single frame");
// symbolType of symbol items and instances
ORVL_NAME_TABLE(DKMSymbolTypeName, 4, "button", "graphic", "movie clip", "ik container");
// tlfTextObject antiAliasType
ORVL_NAME_TABLE(DKMAntiAliasTypeName, 2, "normal", "advanced");
// tlfTextObject editPolicy
ORVL_NAME_TABLE(DKMEditPolicyName, 3, "readOnly", "readSelect", "readWrite");
// tlfTextObject firstBaselineOffset
ORVL_NAME_TABLE(DKMFirstBaselineOffsetName, 3, "auto", "ascent", "lineHeight");
// tlfTextObject type
ORVL_NAME_TABLE(DKMTLFTextTypeName, 2, "Point", "Paragraph");
// tlfTextObject verticalAlign
ORVL_NAME_TABLE(DKMVerticalAlignName, 4, "top", "middle", "bottom", "justify");
// DOMTextAttrs alignment
ORVL_NAME_TABLE(DKMTextAlignmentName, 4, "left", "center", "right", "justify");
// DOMFrame tweenType
ORVL_NAME_TABLE(DKMTweenTypeName, 5, "none", "motion", "shape", "motion object", "IK pose");
// WidthMarker type
ORVL_NAME_TABLE(DKMWidthMarkerTypeName, 2, "smooth", "corner");
// HatchedStroke curve
ORVL_NAME_TABLE(DKMHatchCurveName, 4, "straight", "slight curve", "medium curve", "very curved");
// HatchedStroke jiggle
ORVL_NAME_TABLE(DKMHatchJiggleName, 4, "none", "bounce", "loose", "wild");
// HatchedStroke length
ORVL_NAME_TABLE(DKMHatchLengthName, 4, "equal", "slight", "medium variation", "random");
// HatchedStroke rotate
ORVL_NAME_TABLE(DKMHatchRotateName, 4, "none", "slight", "medium", "free");
// HatchedStroke space
ORVL_NAME_TABLE(DKMHatchSpaceName, 4, "very close", "close", "distant", "very distant");
// HatchedStroke hatchThickness
ORVL_NAME_TABLE(DKMHatchThicknessName, 4, "hairline", "thin", "medium", "thick");
// PrinterSettings framesToPrint
ORVL_NAME_TABLE(DKMFramesToPrintName, 2, "first frame only", "all frames");
// DOMVideoItem videoType
ORVL_NAME_TABLE(DKMVideoTypeName, 10,
    "no media", "jpeg media", "h263 media", "screen share media", "vp6 media", "vp6 alpha media",
    "screen v2 video packet", "avc video packet", "count media type", "unknown");
// PD t (value type letter)
ORVL_NAME_TABLE(DKMPDTypeName, 6, "s", "i", "d", "I", "D", "B");
// PrinterSettings layout
ORVL_NAME_TABLE(DKMPrintLayoutName, 5,
    "actual size", "fit on one page", "storyboard - boxes", "storyboard - grid",
    "storyboard - blank");
// PrinterSettings platform and media items sourcePlatform
ORVL_NAME_TABLE(DKMPlatformName, 2, "windows", "macintosh");

// ---------------------------------------------------------------------------
// Script words of the keyword hash tables.
ORVL_NAME_TABLE(DKMActionFunctionName, 67,
    "press", "release", "set", "play", "stop", "fscommand", "fscommand2", "trace", "print",
    "printnum", "printasbitmap", "printasbitmapnum", "load", "unload", "data", "nextscene",
    "prevscene", "nextframe", "prevframe", "setproperty", "duplicatemovieclip",
    "removemovieclip", "startdrag", "stopdrag", "togglehighquality", "stopallsounds",
    "releaseoutside", "rollover", "rollout", "dragover", "dragout", "enterframe", "mousemove",
    "mousedown", "mouseup", "keydown", "keyup", "geturl", "loadmovie", "loadmovienum",
    "loadvariables", "loadvariablesnum", "unloadmovie", "unloadmovienum", "gotoandplay",
    "gotoandstop", "call", "number", "string", "get", "eval", "substring", "mbsubstring", "int",
    "length", "mblength", "random", "getproperty", "ord", "chr", "mbord", "mbchr", "getversion",
    "gettimer", "targetpath", "initialize", "construct");
// "for each" contains a blank, so it can match only when both words are looked up as one text;
// "for" alone is in ReservedWordName.
ORVL_NAME_TABLE(DKMActionKeywordName, 16,
    "and", "or", "not", "on", "ifframeloaded", "telltarget", "onclipevent", "add", "eq", "ne",
    "le", "ge", "gt", "lt", "intrinsic", "for each");
// The list is not sorted: "namespace", "dynamic", "override" and "static" follow "with" at 36 to
// 39. It must be searched in sequence or through a hash table, not by halving.
ORVL_NAME_TABLE(ReservedWordName, 40,
    "break", "case", "catch", "class", "const", "continue", "default", "delete", "do", "else",
    "extends", "finally", "for", "function", "if", "implements", "import", "in", "instanceof",
    "interface", "new", "package", "private", "protected", "public", "return", "switch", "this",
    "throw", "true", "try", "typeof", "var", "void", "while", "with", "namespace", "dynamic",
    "override", "static");

// The attribute-name table of a DKM element id; the empty table for ids
// without one.
const NameTable& DKMElementAttrNames(uint32_t id);

}  // namespace orvl
