// The records of the larger DKM elements: what the DKM reader fills and the
// handler interfaces pass, and what the writer suite receives member by
// member in this order. Enumerations (u32) are indexes into the DKM word
// tables named beside them; text members are borrowed (null or "" when
// absent); copying is member-wise.
#pragma once

#include <cstdint>

#include "frame/records/attribute_records.h"
#include "frame/records/dkm_document_defaults.h"

namespace orvl {

// Common base of most records here. It carries no data. The filter and stroke records further down
// derive from the shared attribute classes instead, so they cannot be passed as a CDKRecord.
class CDKRecord {
public:
    // Being virtual, it lets a derived record be deleted through a CDKRecord pointer. It also
    // means derived records are not aggregates: without a constructor of their own they are
    // default-built and then filled member by member. No move operations are generated, so moving
    // a record copies it.
    virtual ~CDKRecord() = default;
};

// The version group of "DOMDocument".
class CDKCoreDocAttributes : public CDKRecord {
public:
    // There is no default constructor, so every document record must be given a version text,
    // although null is accepted. The argument replaces the nullptr initialiser below. The pointer
    // is borrowed and must stay valid as long as the record is used.
    explicit CDKCoreDocAttributes(const char* dkmVersion_) : dkmVersion(dkmVersion_) {}

    const char* dkmVersion = nullptr;
    const char* creatorInfo = nullptr;
    const char* platform = nullptr;
    const char* versionInfo = nullptr;
    // The defaults struct holds signed numbers and the record unsigned ones, so each number is
    // cast explicitly. Values from zero up pass through unchanged.
    uint32_t majorVersion = static_cast<uint32_t>(kDKMDocumentDefaults.majorVersion);
    uint32_t minorVersion = static_cast<uint32_t>(kDKMDocumentDefaults.minorVersion);
    uint32_t buildNumber = static_cast<uint32_t>(kDKMDocumentDefaults.buildNumber);
};

// Adds the document settings to the version group. The base members come first, which matters
// because the record is handed on in member order. Each setting that has an entry in
// kDKMDocumentDefaults starts from it, so a default is changed there and not here. Texts without
// an entry start as null.
class CDKDocumentAttributes : public CDKCoreDocAttributes {
public:
    explicit CDKDocumentAttributes(const char* dkmVersion_) : CDKCoreDocAttributes(dkmVersion_) {}
    // Copying a later document record into this type keeps only the members declared up to here;
    // what CDKDocumentAttributes2 and CDKDocumentAttributes3 add is cut off. Pass by reference or
    // pointer to keep them.
    CDKDocumentAttributes(const CDKDocumentAttributes&) = default;
    CDKDocumentAttributes& operator=(const CDKDocumentAttributes&) = default;

    // The text is parsed each time a record is constructed: "#FFFFFF" gives 255 in all three
    // channels.
    CKTColor backgroundColor = DefaultColor(kDKMDocumentDefaults.backgroundColor);
    CKTReal backgroundAlpha{kDKMDocumentDefaults.backgroundAlpha};
    CKTReal width{kDKMDocumentDefaults.width};
    CKTReal height{kDKMDocumentDefaults.height};
    CKTReal frameRate{kDKMDocumentDefaults.frameRate};
    uint32_t currentTimeline = static_cast<uint32_t>(kDKMDocumentDefaults.currentTimeline);
    CKTReal gridSpacingX{kDKMDocumentDefaults.gridSpacingX};
    CKTReal gridSpacingY{kDKMDocumentDefaults.gridSpacingY};
    CKTColor gridColor = DefaultColor(kDKMDocumentDefaults.gridColor);
    // Holds a position in the word table rather than a fixed code, so it has meaning only together
    // with DKMGridSnapAccuracyName.
    uint32_t gridSnapAccuracy = static_cast<uint32_t>(kDKMDocumentDefaults.gridSnapAccuracy);
    bool gridSnapTo = kDKMDocumentDefaults.gridSnapTo;
    CKTColor guidesColor = DefaultColor(kDKMDocumentDefaults.guidesColor);
    bool guidesLocked = kDKMDocumentDefaults.guidesLocked;
    uint32_t guidesSnapAccuracy = static_cast<uint32_t>(kDKMDocumentDefaults.guidesSnapAccuracy);
    bool guidesSnapTo = kDKMDocumentDefaults.guidesSnapTo;
    bool guidesVisible = kDKMDocumentDefaults.guidesVisible;
    bool gridVisible = kDKMDocumentDefaults.gridVisible;
    bool rulerVisible = kDKMDocumentDefaults.rulerVisible;
    bool pixelSnap = kDKMDocumentDefaults.pixelSnap;
    bool bitmapSnap = kDKMDocumentDefaults.bitmapSnap;
    bool snapAlign = kDKMDocumentDefaults.snapAlign;
    bool snapAlignBorder = kDKMDocumentDefaults.snapAlignBorder;
    CKTReal snapAlignBorderSpacing{kDKMDocumentDefaults.snapAlignBorderSpacing};
    bool snapAlignHorizontalCenter = kDKMDocumentDefaults.snapAlignHorizontalCenter;
    CKTReal snapAlignHorizontalSpacing{kDKMDocumentDefaults.snapAlignHorizontalSpacing};
    bool snapAlignVerticalCenter = kDKMDocumentDefaults.snapAlignVerticalCenter;
    CKTReal snapAlignVerticalSpacing{kDKMDocumentDefaults.snapAlignVerticalSpacing};
    bool objectsSnapTo = kDKMDocumentDefaults.objectsSnapTo;
    uint32_t nextSymbolIdentifier = static_cast<uint32_t>(kDKMDocumentDefaults.nextSymbolIdentifier);
    uint32_t nextMediaIdentifier = static_cast<uint32_t>(kDKMDocumentDefaults.nextMediaIdentifier);
    uint32_t nextTextFieldIdentifier = static_cast<uint32_t>(kDKMDocumentDefaults.nextTextFieldIdentifier);
    uint32_t breakPointCount = static_cast<uint32_t>(kDKMDocumentDefaults.breakPointCount);
    // The cast turns -1 into 4294967295. Compare with 0xFFFFFFFF to detect it, because a test such
    // as "< 0" is never true for an unsigned member.
    uint32_t timelineHeight = static_cast<uint32_t>(kDKMDocumentDefaults.timelineHeight);  // not set
    uint32_t timelineLabelWidth = static_cast<uint32_t>(kDKMDocumentDefaults.timelineLabelWidth);  // not set
    bool hasPostProcessor = kDKMDocumentDefaults.hasPostProcessor;
    // Nothing in this class ties the text to hasPostProcessor, so code that fills one has to set
    // the other itself.
    const char* postProcessorName = nullptr;
    bool adjustViewAngle3D = kDKMDocumentDefaults.adjustViewAngle3D;
    CKTReal viewAngle3D{kDKMDocumentDefaults.viewAngle3D};
    CKTReal vanishingPoint3DX{kDKMDocumentDefaults.vanishingPoint3DX};
    CKTReal vanishingPoint3DY{kDKMDocumentDefaults.vanishingPoint3DY};
    uint32_t previewFrame = static_cast<uint32_t>(kDKMDocumentDefaults.previewFrame);
    const char* templateFilename = nullptr;
    const char* templateDescription = nullptr;
    const char* sharedLibraryURL = nullptr;
    bool exportComponentSchemasToSwf = kDKMDocumentDefaults.exportComponentSchemasToSwf;
    uint32_t rulerUnitType = static_cast<uint32_t>(kDKMDocumentDefaults.rulerUnitType);
    uint32_t previewMode = static_cast<uint32_t>(kDKMDocumentDefaults.previewMode);
    uint32_t tabOrderMode = static_cast<uint32_t>(kDKMDocumentDefaults.tabOrderMode);
    bool hasLanguagePanelData = kDKMDocumentDefaults.hasLanguagePanelData;
    // Starts as 0xFFFFFFFF, because index 0 is a valid position and could not also mean that no
    // language is chosen.
    uint32_t languageAvailableIndex = static_cast<uint32_t>(kDKMDocumentDefaults.languageAvailableIndex);
    const char* languageAvailableList = nullptr;
    const char* languageURL = nullptr;
    const char* languageDefault = nullptr;
    const char* languageForStage = nullptr;
    bool languageAutoDetect = kDKMDocumentDefaults.languageAutoDetect;
    uint32_t languageStringReplaceMethod = static_cast<uint32_t>(kDKMDocumentDefaults.languageStringReplaceMethod);
    bool useCarbonLineSpacing = kDKMDocumentDefaults.useCarbonLineSpacing;
    uint32_t nextSceneIdentifier = static_cast<uint32_t>(kDKMDocumentDefaults.nextSceneIdentifier);
    uint32_t nextItemIdentifier = static_cast<uint32_t>(kDKMDocumentDefaults.nextItemIdentifier);
    const char* postProcessorGUID = nullptr;
    const char* postProcessorHRef = nullptr;
    bool viewOptionsAnimationControlVisible = kDKMDocumentDefaults.viewOptionsAnimationControlVisible;
    bool viewOptionsButtonsActive = kDKMDocumentDefaults.viewOptionsButtonsActive;
    bool viewOptionsPasteBoardView = kDKMDocumentDefaults.viewOptionsPasteBoardView;
    bool viewOptionsLivePreview = kDKMDocumentDefaults.viewOptionsLivePreview;
    bool playOptionsPlayLoop = kDKMDocumentDefaults.playOptionsPlayLoop;
    bool playOptionsPlayPages = kDKMDocumentDefaults.playOptionsPlayPages;
    bool playOptionsPlayFrameActions = kDKMDocumentDefaults.playOptionsPlayFrameActions;
    bool playOptionsPlaySounds = kDKMDocumentDefaults.playOptionsPlaySounds;
};

// Extends the document record by inheritance, so it can be passed wherever a CDKDocumentAttributes
// reference is expected. Its five members follow all the inherited ones, which leaves the order of
// the earlier record unchanged. New members for this stage belong at the end.
class CDKDocumentAttributes2 : public CDKDocumentAttributes {
public:
    explicit CDKDocumentAttributes2(const char* dkmVersion_) : CDKDocumentAttributes(dkmVersion_) {}
    CDKDocumentAttributes2(const CDKDocumentAttributes2&) = default;
    CDKDocumentAttributes2& operator=(const CDKDocumentAttributes2&) = default;

    bool tabRulerVisible = kDKMDocumentDefaults.tabRulerVisible;
    bool autoSaveEnabled = kDKMDocumentDefaults.autoSaveEnabled;
    uint32_t autoSaveIntervalMinutes = static_cast<uint32_t>(kDKMDocumentDefaults.autoSaveIntervalMinutes);
    bool autoSaveHasPrompted = kDKMDocumentDefaults.autoSaveHasPrompted;
    bool scaleContentWithStage = kDKMDocumentDefaults.scaleContentWithStage;
};

// Last stage of the chain. The version text passes through each constructor down to
// CDKCoreDocAttributes, which stores it.
class CDKDocumentAttributes3 : public CDKDocumentAttributes2 {
public:
    explicit CDKDocumentAttributes3(const char* dkmVersion_) : CDKDocumentAttributes2(dkmVersion_) {}
    CDKDocumentAttributes3(const CDKDocumentAttributes3&) = default;
    CDKDocumentAttributes3& operator=(const CDKDocumentAttributes3&) = default;

    // Neither text has an entry in kDKMDocumentDefaults, so both are null until they are filled.
    const char* filetypeGUID = nullptr;
    const char* filetypeName = nullptr;
};

// Accessibility attributes of documents, instances and text fields.
class CDKAccessAttribGroup : public CDKRecord {
public:
    // These texts are borrowed, so whoever fills them keeps the strings alive for as long as the
    // record is in use.
    const char* accName = nullptr;
    const char* description = nullptr;
    const char* shortcut = nullptr;
    uint32_t tabIndex = 0;
    bool silent = false;
    bool forceSimple = false;
    // The one flag in this group that starts as true. Clearing the record to zeros would therefore
    // not give its default state.
    bool autoLabeling = true;
    bool hasAccessibleData = false;
};

// Attributes common to the elements on the stage.
class CDKElementAttrs : public CDKRecord {
public:
    // The text records hold this group as a member instead of inheriting it, so there the name is
    // reached through elementAttrs.
    const char* name = nullptr;
    bool locked = false;
    bool selected = false;
    bool isInBackground = false;
    bool cacheAsBitmap = false;
    const char* referenceID = nullptr;
    uint32_t privateDataID = 0;
};

// "DOMFrame".
class CDKFrameAttributes : public CDKRecord {
public:
    // Keeps the member initialisers below, which describe a frame with index 0, a duration of 1
    // and no tween. Use it when only some attributes are known, and then set those.
    CDKFrameAttributes() = default;
    // Takes all 32 members in declaration order, with no default arguments. A member added to the
    // class must be added here and in the definition too, otherwise this constructor leaves it at
    // its initialiser.
    CDKFrameAttributes(uint32_t index_, uint32_t duration_, const char* name_, uint32_t labelType_,
                       bool isMotionObject_, uint32_t visibleAnimationKeyframes_,
                       const char* tweenInstanceName_, uint32_t tweenType_, bool motionTweenScale_,
                       uint32_t motionTweenRotate_, const CKTReal& motionTweenRotateTimes_,
                       bool motionTweenOrientToPath_, bool motionTweenColorAlongPath_,
                       bool motionTweenScaleAlongPath_, bool motionTweenSync_,
                       bool motionTweenSnap_, uint32_t shapeTweenBlend_, bool hasCustomEase_,
                       bool useSingleEaseCurve_, bool bookmark_, uint32_t keyMode_,
                       const CKTReal& acceleration_, uint32_t soundEffect_,
                       const char* soundName_, uint32_t soundSync_, uint32_t soundLoopMode_,
                       uint32_t soundLoop_, uint32_t inPoint44_, uint32_t outPoint44_,
                       int32_t soundZoomLevel_, bool isIKPose_, const char* poseLocations_);

    uint32_t index = 0;
    uint32_t duration = 1;
    const char* name = "";
    uint32_t labelType = 0;  // DKMLabelTypeName "none"
    bool isMotionObject = false;
    uint32_t visibleAnimationKeyframes = 0;
    const char* tweenInstanceName = "";
    uint32_t tweenType = 0;  // DKMTweenTypeName "none"
    bool motionTweenScale = true;
    // The default is the second word of its table, while the other enumerations in this record
    // start at index 0. A record cleared to zeros would therefore select a different rotation from
    // a default one.
    uint32_t motionTweenRotate = 1;  // DKMMotionTweenRotateName "auto"
    CKTReal motionTweenRotateTimes{0.0};
    bool motionTweenOrientToPath = false;
    bool motionTweenColorAlongPath = false;
    bool motionTweenScaleAlongPath = false;
    bool motionTweenSync = false;
    bool motionTweenSnap = false;
    uint32_t shapeTweenBlend = 0;  // DKMShapeTweenBlendName "distributive"
    bool hasCustomEase = false;
    // Starts as true even though hasCustomEase starts as false, so this flag alone does not show
    // that a custom ease is present.
    bool useSingleEaseCurve = true;
    bool bookmark = false;
    uint32_t keyMode = 0x600;
    CKTReal acceleration{0.0};
    uint32_t soundEffect = 0;  // DKMSoundEffectName "none"
    const char* soundName = "";
    uint32_t soundSync = 0;      // DKMSoundSyncName "event"
    uint32_t soundLoopMode = 0;  // DKMSoundLoopModeName "repeat"
    uint32_t soundLoop = 1;
    uint32_t inPoint44 = 0;
    // The default is 1073741823, far above the default inPoint44 of 0. It still fits a signed
    // 32-bit integer, so converting it to int32_t does not change it.
    uint32_t outPoint44 = 0x3FFFFFFF;
    // Signed, unlike the neighbouring sound members, so the default really is -1 and can be tested
    // with "< 0". Compare timelineHeight in the document record, where -1 becomes 0xFFFFFFFF.
    int32_t soundZoomLevel = -1;
    bool isIKPose = false;
    const char* poseLocations = "";
};

// Attributes common to library items.
class CDKMDOMItem : public CDKRecord {
public:
    CDKMDOMItem() = default;
    // The four linkage flags and then seven text pointers follow each other, so a swapped pair
    // still compiles. Check calls against the member order, which is the same. All texts are
    // stored by pointer, and null is kept as null.
    CDKMDOMItem(const char* name_, bool linkageExportForAS_, bool linkageExportForRS_,
                bool linkageImportForRS_, bool linkageExportInFirstFrame_,
                const char* linkageIdentifier_, const char* linkageBaseClass_,
                const char* linkageClassName_, const char* linkageURL_,
                const char* sourceGlintFilepath_, const char* sourceLibraryItemHRef_,
                const char* itemID_, uint32_t privateDataID_, uint32_t sourceLastModified_,
                bool sourceAutoUpdate_)
        : name(name_), linkageExportForAS(linkageExportForAS_),
          linkageExportForRS(linkageExportForRS_), linkageImportForRS(linkageImportForRS_),
          linkageExportInFirstFrame(linkageExportInFirstFrame_),
          linkageIdentifier(linkageIdentifier_), linkageBaseClass(linkageBaseClass_),
          linkageClassName(linkageClassName_), linkageURL(linkageURL_),
          sourceGlintFilepath(sourceGlintFilepath_), sourceLibraryItemHRef(sourceLibraryItemHRef_),
          itemID(itemID_), privateDataID(privateDataID_), sourceLastModified(sourceLastModified_),
          sourceAutoUpdate(sourceAutoUpdate_) {}

    // This and the other texts here start as null, so a default-built item has no name until one
    // is assigned.
    const char* name = nullptr;
    bool linkageExportForAS = false;
    bool linkageExportForRS = false;
    bool linkageImportForRS = false;
    bool linkageExportInFirstFrame = false;
    const char* linkageIdentifier = nullptr;
    const char* linkageBaseClass = nullptr;
    const char* linkageClassName = nullptr;
    const char* linkageURL = nullptr;
    const char* sourceGlintFilepath = nullptr;
    const char* sourceLibraryItemHRef = nullptr;
    const char* itemID = nullptr;
    uint32_t privateDataID = 0;
    uint32_t sourceLastModified = 0;
    bool sourceAutoUpdate = false;
};

// Media library items.
class CDKMDOMMediaItem : public CDKMDOMItem {
public:
    // The base is default-built first, which sets linkageExportInFirstFrame to false; the body
    // then changes it to true. The assignments sit in the body because a constructor cannot
    // initialise inherited members in its own initialiser list. The remaining linkage members keep
    // the defaults of CDKMDOMItem.
    explicit CDKMDOMMediaItem(const char* name_) {
        name = name_;
        linkageExportInFirstFrame = true;
    }

    const char* sourceExternalFilepath = "";
    uint32_t sourceLastImported = 0;
    // Index 0 selects the first word of the table, so an unfilled record cannot be told apart from
    // one that names that platform.
    uint32_t sourcePlatform = 0;  // DKMPlatformName
    uint32_t externalFileCRC32 = 0;
    uint32_t externalFileSize = 0;
};

// Component attributes of compiled clips and components.
class CDKItemPropsAtts : public CDKRecord {
public:
    // Both versions must be supplied, since the two members have no initialiser and there is no
    // default constructor. They share a type, so the order matters: the player version comes
    // first, then the ActionScript version. All other members start from their defaults.
    CDKItemPropsAtts(uint32_t playerVersion, uint32_t asVersion)
        : requiredMinimumPlayerVersion(playerVersion), requiredMinimumASVersion(asVersion) {}

    bool displayAsComponent = true;
    const char* tooltip = nullptr;
    // Stays -1 because the member is signed. It lies outside the range of valid non-negative IDs,
    // so 0 remains usable as an ID.
    int32_t customIconID = -1;
    uint32_t descriptionType = 0;  // DKMDescriptionTypeName "none"
    const char* actionscriptClass = nullptr;
    const char* swfScmHRef = nullptr;
    const char* swfScmSourceFilename = nullptr;
    const char* livePreviewScmHRef = nullptr;
    const char* livePreviewScmSourceFilename = nullptr;
    bool persistLivePreview11 = false;
    const char* livePreview11ScmHRef = nullptr;
    const char* livePreview11ScmSourceFilename = nullptr;
    const char* customUIScmHRef = nullptr;
    const char* customUIScmSourceFilename = nullptr;
    const char* symbolDescription = nullptr;
    int32_t editFrameIndex = 0;
    const char* requiredMinimumPlayerVersionName = nullptr;
    // Set only by the constructor. Another constructor added to this class would have to set this
    // member and the next one, or they would hold indeterminate values.
    uint32_t requiredMinimumPlayerVersion;
    uint32_t requiredMinimumASVersion;
    bool parametersAreLocked = false;
    bool parametersAreNew = false;
};

// Attributes shared by the text elements.
class CDKMDOMTextAbstract : public CDKRecord {
public:
    CDKMDOMTextAbstract() = default;
    // The position is given as top and then left, the reverse of the usual x, y order, and is
    // followed by width and height. All four are CKTReal, so a swap compiles unnoticed. The
    // element attributes are copied into the record, but the texts inside them remain borrowed.
    CDKMDOMTextAbstract(const CKTReal& top_, const CKTReal& left_, const CKTReal& width_,
                        const CKTReal& height_, bool autoExpand_, uint32_t fontRenderingMode_,
                        const CKTReal& antiAliasSharpness_, const CKTReal& antiAliasThickness_,
                        const CDKElementAttrs& elementAttrs_, const char* localizationStringID_,
                        bool includeOutlines_)
        : top(top_), left(left_), width(width_), height(height_), autoExpand(autoExpand_),
          fontRenderingMode(fontRenderingMode_), antiAliasSharpness(antiAliasSharpness_),
          antiAliasThickness(antiAliasThickness_), elementAttrs(elementAttrs_),
          localizationStringID(localizationStringID_), includeOutlines(includeOutlines_) {}

    CKTReal top{0.0};
    CKTReal left{0.0};
    CKTReal width{0.0};
    CKTReal height{0.0};
    bool autoExpand = false;
    // The default is the fourth word of the table, not the first, so a zero here is a real choice
    // and does not mean "default".
    uint32_t fontRenderingMode = 3;  // DKMFontRenderingModeName "advanced"
    CKTReal antiAliasSharpness{0.0};
    CKTReal antiAliasThickness{0.0};
    // A member and not a base class: code that expects a CDKElementAttrs must be given this
    // member, not the text record itself. Copying the text record copies it as well.
    CDKElementAttrs elementAttrs;
    const char* localizationStringID = nullptr;
    bool includeOutlines = false;
};

// "tlfTextObject".
class CDKTLFTextObject : public CDKRecord {
public:
    // The only constructor besides the copy constructor, so a record cannot exist with some of its
    // attributes unset. A reader has to collect all 25 values, including its own defaults for
    // absent ones, before it builds the object.
    CDKTLFTextObject(uint32_t columnCount_, CKTReal columnGap_, uint32_t verticalAlign_,
                     uint32_t selectFirstBaselineOffset_, CKTReal firstBaselineOffset_,
                     CKTReal paddingLeft_, CKTReal paddingTop_, CKTReal paddingRight_,
                     CKTReal paddingBottom_, uint32_t type_, bool background_,
                     CKTColor backgroundColor_, CKTReal backgroundAlpha_, bool border_,
                     CKTColor borderColor_, CKTReal borderAlpha_, CKTReal borderWidth_,
                     bool paddingLock_, bool multiline_, uint32_t editPolicy_,
                     uint32_t antiAliasType_, bool embedFonts_, uint32_t maxChars_,
                     bool displayAsPassword_, const char* text_);

    // None of these members has an initialiser. A number, flag or pointer added without extending
    // the constructor would hold an indeterminate value.
    uint32_t columnCount;
    CKTReal columnGap;
    uint32_t verticalAlign;  // DKMVerticalAlignName
    uint32_t selectFirstBaselineOffset;
    CKTReal firstBaselineOffset;
    // The four paddings run left, top, right, bottom, and the constructor takes them in this same
    // order.
    CKTReal paddingLeft;
    CKTReal paddingTop;
    CKTReal paddingRight;
    CKTReal paddingBottom;
    uint32_t type;  // DKMTLFTextTypeName
    bool background;
    // The colour is stored whether or not the background flag is set, so code that uses it must
    // look at the flag first. The border members further down work in the same way.
    CKTColor backgroundColor;
    CKTReal backgroundAlpha;
    bool border;
    CKTColor borderColor;
    CKTReal borderAlpha;
    CKTReal borderWidth;
    bool paddingLock;
    bool multiline;
    uint32_t editPolicy;     // DKMEditPolicyName
    uint32_t antiAliasType;  // DKMAntiAliasTypeName
    bool embedFonts;
    uint32_t maxChars;
    bool displayAsPassword;
    const char* text;
};

// The DKM filters: the common filter members with their own defaults.
class CDKMFilterCommon : public CKTFilterCommon {
public:
    // Passes 5.0 for both blurs, where the base class would use 4.0. Quality 1, no knockout and
    // strength 1.0 repeat the base defaults, but they are fixed here, so a change in
    // CKTFilterCommon does not reach the DKM filters.
    CDKMFilterCommon() : CKTFilterCommon(CKTReal(5.0), CKTReal(5.0), 1, false, CKTReal(1.0)) {}
    // Hands the first five values to the base and keeps only the last one. The base constructor
    // runs first, so the shared members are ready before isEnabled is set.
    CDKMFilterCommon(const CKTReal& blurX_, const CKTReal& blurY_, uint32_t quality_,
                     bool knockout_, const CKTReal& strength_, bool isEnabled_)
        : CKTFilterCommon(blurX_, blurY_, quality_, knockout_, strength_), isEnabled(isEnabled_) {}

    // Starts as true, so a filter built without this attribute counts as enabled.
    bool isEnabled = true;
};

// Added by the gradient bevel and gradient glow filters.
class CDKGradientFilterExtras : public CDKRecord {
public:
    // This record does not derive from the filter class. A gradient filter is therefore described
    // by two separate objects, this one and a CDKMFilterCommon, which have to be filled and passed
    // on together.
    CDKGradientFilterExtras() = default;
    CDKGradientFilterExtras(const CKTReal& angle_, const CKTReal& distance_, uint32_t type_)
        : angle(angle_), distance(distance_), type(type_) {}

    CKTReal angle{45.0};
    CKTReal distance{5.0};
    uint32_t type = 0;  // FilterTypeName "inner", "outer", "full"
};

// DKM strokes.
class CDKMStrokeAttr : public COVStrokeAttr {
public:
    // Takes over the base defaults: weight 1.0, scale mode "normal" (index 1), miter limit 3.0 and
    // index 0 for caps and joints.
    CDKMStrokeAttr() = default;
    // The first six arguments go to COVStrokeAttr unchanged and in its order. Copying the result
    // into a COVStrokeAttr drops sharpCorners.
    CDKMStrokeAttr(const CKTReal& weight_, uint32_t scaleMode_, uint32_t caps_,
                   bool pixelHinting_, uint32_t joints_, const CKTReal& miterLimit_,
                   bool sharpCorners_)
        : COVStrokeAttr(weight_, scaleMode_, caps_, pixelHinting_, joints_, miterLimit_),
          sharpCorners(sharpCorners_) {}

    bool sharpCorners = false;
};

// "SoundEnvelopePoint".
class CDKSoundEnvelopePointAttrs : public CDKRecord {
public:
    // All three numbers start at 0, and the class has no constructor that takes values, so a point
    // is built first and its members are assigned afterwards.
    uint32_t mark44 = 0;
    uint32_t level0 = 0;
    uint32_t level1 = 0;
};

// "IKTree".
class CDKIKTree : public CDKRecord {
public:
    // Both names start as null and are independent of each other; setting one does not fill the
    // other.
    const char* name = nullptr;
    const char* treeName = nullptr;
    uint32_t displayStyle = 0;  // DKMIKDisplayStyleName
    uint32_t exportType = 0;    // DKMIKExportTypeName
    const char* connectionIndices = nullptr;
    const char* connectionData = nullptr;
    bool physicsEnabled = false;
};

// "IKNode" and "ChildNode", in the order of DKMIKNodeAttrName.
class CDKIKNode : public CDKRecord {
public:
    // The members follow the attribute name table one for one, so a member that is inserted,
    // removed or moved here needs the same change in DKMIKNodeAttrName.
    bool selected = false;
    const char* name = nullptr;
    const char* boneName = nullptr;
    // Has no initialiser here, so its starting value is whatever the default constructor of
    // FixedPoint gives. The same holds for point.
    FixedPoint location;
    uint32_t nodeType = 0;  // DKMIKNodeTypeName
    bool locked = false;
    const char* xArray = nullptr;
    const char* yArray = nullptr;
    const char* angleArray = nullptr;
    // The CKTReal members of this class have no explicit starting value either. What an absent
    // attribute reads as is decided by the default constructor of CKTReal, so a change there
    // affects this record.
    CKTReal speed;
    // Rotation, x translation and y translation each have the same group: an enabled flag, a
    // constrained flag, a minimum and a maximum. The class does not link them, so limits may be
    // stored while the constrained flag is false.
    bool rotationEnabled = false;
    bool rotationConstrained = false;
    CKTReal rotationMin;
    CKTReal rotationMax;
    bool xTranslationEnabled = false;
    bool xTranslationConstrained = false;
    CKTReal xTranslationMin;
    CKTReal xTranslationMax;
    bool yTranslationEnabled = false;
    bool yTranslationConstrained = false;
    CKTReal yTranslationMin;
    CKTReal yTranslationMax;
    CKTReal springStrength;
    CKTReal dampingValue;
    FixedPoint point;
    CKTReal length;
    uint32_t buildID = 0;
    const char* referenceID = nullptr;
};

// "IKState" and "State".
class CDKIKState : public CDKRecord {
public:
    // The duration starts at 0 here, whereas a default CDKFrameAttributes starts at 1.
    uint32_t duration = 0;
    uint32_t easeIn = 0;
    uint32_t easeOut = 0;
    // The six reals from here to easeValue take their starting value from the CKTReal default
    // constructor, while the integers around them are set to 0 explicitly.
    CKTReal angle;
    CKTReal x;
    CKTReal y;
    CKTReal xRel;
    CKTReal yRel;
    CKTReal easeValue;
    uint32_t easeType = 0;  // DKMEaseTypeName
};

// "IKContour", "IKContainedContour", "NextContour".
class CDKIKContour : public CDKRecord {
public:
    bool interior = false;
    uint32_t orientation = 0;  // DKMContourOrientationName
    // The edges are unsigned. A negative coordinate such as -20 is held as 4294967276 and has to
    // be converted back to int32_t to be read as -20.
    uint32_t rectLeft = 0;
    uint32_t rectTop = 0;
    uint32_t rectRight = 0;
    uint32_t rectBottom = 0;
    bool fillSelected = false;
    // The two stroke flags are stored separately, and nothing here makes strokeFullySelected imply
    // strokeHasSelection; code that fills the record has to keep them consistent.
    bool strokeHasSelection = false;
    bool strokeFullySelected = false;
};

}  // namespace orvl
