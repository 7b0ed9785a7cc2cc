// The values of the larger item, instance and IK entries as structs at
// their defaults, so that a test sets only what it checks, and a call that
// closes the element it began.
#pragma once

#include "dkm_writer_fixture.h"

namespace dkmtest {

// Runs a Begin entry and, when it returned null, its End entry.
template <class Begin, class End>
auto Whole(Begin begin, End end) {
    // Both callables are captured by copy, so the returned lambda can be kept and run after Whole
    // has returned. What they themselves point to must still be alive at that time.
    return [=](OrvalisWriter* w) {
        ::TRSError* e = begin(w);
        // A non-null result of the first call is returned whatever its code or level, so a mere
        // warning from Begin also leaves the element open and End uncalled.
        return e != nullptr ? e : end(w);
    };
}

// The fifteen item values, at their defaults (the name given).
struct ItemValues {
    // The one string that has text by default; the other seven are null until a test sets them.
    const char* name = "item";
    // exportInFirstFrame starts at 1 and the other three flags at 0, so a test that wants it off
    // has to say so.
    uint32_t exportForAS = 0, exportForRS = 0, importForRS = 0, exportInFirstFrame = 1;
    const char* identifier = nullptr;
    const char* baseClass = nullptr;
    const char* className = nullptr;
    const char* url = nullptr;
    const char* glint = nullptr;
    const char* libraryHRef = nullptr;
    const char* itemID = nullptr;
    uint32_t privateDataID = 0, sourceLastModified = 0, sourceAutoUpdate = 0;
};
// Expands to fifteen arguments in the parameter order of the item entries. Neighbours often share
// a type, such as baseClass and className, so a swapped pair would still compile and put a value
// into the wrong parameter. The macro argument is repeated fifteen times and should be a plain
// object, not an expression with side effects.
#define ITEM_ARGS(i)                                                                         \
    (i).name, (i).exportForAS, (i).exportForRS, (i).importForRS, (i).exportInFirstFrame,     \
        (i).identifier, (i).baseClass, (i).className, (i).url, (i).glint, (i).libraryHRef,   \
        (i).itemID, (i).privateDataID, (i).sourceLastModified, (i).sourceAutoUpdate

// Values that bitmap, sound, video and compiled clip items share; they come right after the item
// values in those four calls.
struct MediaValues {
    const char* externalFilepath = nullptr;
    uint32_t lastImported = 0;
    int32_t platform = 0;
    uint32_t crc32 = 0, size = 0;
};
// lastImported, crc32 and size have the same type, so the compiler does not notice a change of
// their order here.
#define MEDIA_ARGS(m) (m).externalFilepath, (m).lastImported, (m).platform, (m).crc32, (m).size

// Values shared by symbol and component items, passed right after the item values in both.
struct SymbolValues {
    int32_t symbolType = 2;
    // The sides go in the order left, top, right, bottom. The entries take these reals by address,
    // hence the & in SYMBOL_ARGS.
    TaggedReal left = Real(0), top = Real(0), right = Real(0), bottom = Real(0);
    uint32_t lastModified = 0, hasValidCenterPoint = 0, lastUniqueIdentifier = 0;
    uint32_t isFlexComponent = 0, isSpriteSubclass = 0;
    int32_t centerX = 0, centerY = 0;
};
// Twelve arguments, four of them addresses inside the struct given, so s has to name an object
// that stays alive through the call.
#define SYMBOL_ARGS(s)                                                                       \
    (s).symbolType, &(s).left, &(s).top, &(s).right, &(s).bottom, (s).lastModified,          \
        (s).hasValidCenterPoint, (s).lastUniqueIdentifier, (s).isFlexComponent,              \
        (s).isSpriteSubclass, (s).centerX, (s).centerY

// Shared by component items and compiled clip items, which place the values differently: after the
// symbol values in the first, after the media values in the second.
struct ComponentValues {
    uint32_t displayAsComponent = 1;
    const char* tooltip = nullptr;
    // The icon starts at -1, so a struct merely cleared to zero would not hold the defaults.
    int32_t customIconID = -1, descriptionType = 0;
    // The empty braces make the five pointers null. They are consecutive parameters, so a test
    // sets one by its position, texts1[4] being the last before persistLivePreview11.
    const char* texts1[5] = {};  // actionscriptClass .. livePreviewScmSourceFilename
    uint32_t persistLivePreview11 = 0;
    // Kept apart from texts1 because persistLivePreview11 stands between the two runs in the
    // parameter list.
    const char* texts2[5] = {};  // livePreview11ScmHRef .. symbolDescription
    int32_t editFrameIndex = 0;
    const char* playerVersionName = nullptr;
    uint32_t minimumPlayerVersion = 0, minimumASVersion = 0, locked = 0, isNew = 0;
};
// Twenty-one arguments: four, then the five of texts1, one flag, the five of texts2 and six more.
// The entries take separate pointers and not an array, so the elements are spelled out.
#define COMPONENT_ARGS(c)                                                                    \
    (c).displayAsComponent, (c).tooltip, (c).customIconID, (c).descriptionType,              \
        (c).texts1[0], (c).texts1[1], (c).texts1[2], (c).texts1[3], (c).texts1[4],           \
        (c).persistLivePreview11, (c).texts2[0], (c).texts2[1], (c).texts2[2],               \
        (c).texts2[3], (c).texts2[4], (c).editFrameIndex, (c).playerVersionName,             \
        (c).minimumPlayerVersion, (c).minimumASVersion, (c).locked, (c).isNew

// Lists the item values itself instead of using ITEM_ARGS, because four flags are narrowed to
// bytes on the way.
struct FolderItem {
    ItemValues item;
    // Already a byte, so it needs no cast in Begin, unlike the flags held in item.
    uint8_t isExpanded = 0;
    ::TRSError* Begin(OrvalisWriter* w) const {
        const ItemValues& i = item;
        // Only the low eight bits of the four flags get through: 1 stays 1, but 256 would arrive
        // as 0. The other numbers are passed without a cast.
        return Suite().BeginDOMFolderItem(
            w, i.name, static_cast<uint8_t>(i.exportForAS), static_cast<uint8_t>(i.exportForRS),
            static_cast<uint8_t>(i.importForRS), static_cast<uint8_t>(i.exportInFirstFrame),
            i.identifier, i.baseClass, i.className, i.url, i.glint, i.libraryHRef, i.itemID,
            i.privateDataID, i.sourceLastModified, i.sourceAutoUpdate, isExpanded);
    }
};

// Begin and Begin2 send the same item and symbol values, so one object can be run through both
// entries and the results compared.
struct SymbolItem {
    ItemValues item;
    SymbolValues symbol;
    ::TRSError* Begin(OrvalisWriter* w) const {
        return Suite().BeginDOMSymbolItem(w, ITEM_ARGS(item), SYMBOL_ARGS(symbol));
    }
    ::TRSError* Begin2(OrvalisWriter* w, const char* sourceItemID) const {
        // sourceItemID is a parameter and not a field, because Begin has no place for it.
        return Suite().BeginDOMSymbolItem2(w, ITEM_ARGS(item), SYMBOL_ARGS(symbol), sourceItemID);
    }
};

// The argument list of a symbol item with the component values behind it; the order item, symbol,
// component is fixed by the entries.
struct ComponentItem {
    ItemValues item;
    SymbolValues symbol;
    ComponentValues component;
    ::TRSError* Begin(OrvalisWriter* w) const {
        return Suite().BeginDOMComponentItem(w, ITEM_ARGS(item), SYMBOL_ARGS(symbol),
                                             COMPONENT_ARGS(component));
    }
    ::TRSError* Begin2(OrvalisWriter* w, const char* sourceItemID) const {
        // The source item ID stays last here too, now behind the component values.
        return Suite().BeginDOMComponentItem2(w, ITEM_ARGS(item), SYMBOL_ARGS(symbol),
                                              COMPONENT_ARGS(component), sourceItemID);
    }
};

struct BitmapItem {
    ItemValues item;
    MediaValues media;
    uint32_t allowSmoothing = 0, useDeblocking = 0;
    // quality and useImportedJPEGData are the two numbers declared in this struct that do not
    // start at 0; a test that expects 0 for either must set it.
    int32_t quality = 80;
    uint32_t useImportedJPEGData = 1;
    int32_t compressionType = 0, originalCompressionType = 0;
    const char* href = nullptr;
    const char* bitmapDataHRef = nullptr;
    // Passed as four separate arguments in index order, between bitmapDataHRef and isJPEG.
    int32_t frame[4] = {};
    uint32_t isJPEG = 0;
    ::TRSError* Begin(OrvalisWriter* w) const {
        return Suite().BeginDOMBitmapItem(w, ITEM_ARGS(item), MEDIA_ARGS(media), allowSmoothing,
                                          useDeblocking, quality, useImportedJPEGData,
                                          compressionType, originalCompressionType, href,
                                          bitmapDataHRef, frame[0], frame[1], frame[2], frame[3],
                                          isJPEG);
    }
};

struct SoundItem {
    ItemValues item;
    MediaValues media;
    const char* href = nullptr;
    const char* soundDataHRef = nullptr;
    const char* deviceSoundHRef = nullptr;
    // The two export values start at -1, the other three at 0. The five have one type and follow
    // one another in the call, so a slip in their order would compile.
    int32_t format = 0, sampleCount = 0, exportFormat = -1, exportBits = -1, dataLength = 0;
    uint32_t exportNative = 0;
    int32_t cacheFormat = 0, cachedSampleCount = 0;
    uint32_t use8kSampleRate = 0;
    int32_t compressionFormat = 0, originalCompressionFormat = 0;
    ::TRSError* Begin(OrvalisWriter* w) const {
        // After the item and media values the fields go in the order of their declaration.
        return Suite().BeginDOMSoundItem(w, ITEM_ARGS(item), MEDIA_ARGS(media), href,
                                         soundDataHRef, deviceSoundHRef, format, sampleCount,
                                         exportFormat, exportBits, dataLength, exportNative,
                                         cacheFormat, cachedSampleCount, use8kSampleRate,
                                         compressionFormat, originalCompressionFormat);
    }
};

struct VideoItem {
    ItemValues item;
    MediaValues media;
    const char* href = nullptr;
    const char* videoDataHRef = nullptr;
    int32_t videoType = 0;
    // These reals, like channels and length below, are passed by address, while bits between them
    // goes by value.
    TaggedReal fps = Real(0), rate = Real(0);
    int32_t bits = 0;
    TaggedReal channels = Real(1);
    int32_t width = 160, height = 120;
    TaggedReal length = Real(0);
    uint32_t isSpecial = 0, hasBundledDeviceVideo = 0;
    const char* bundledSourceFilepath = nullptr;
    const char* bundledVideoData = nullptr;
    ::TRSError* Begin(OrvalisWriter* w) const {
        return Suite().BeginDOMVideoItem(w, ITEM_ARGS(item), MEDIA_ARGS(media), href,
                                         videoDataHRef, videoType, &fps, &rate, bits, &channels,
                                         width, height, &length, isSpecial, hasBundledDeviceVideo,
                                         bundledSourceFilepath, bundledVideoData);
    }
};

struct ClipItem {
    ItemValues item;
    MediaValues media;
    ComponentValues component;
    int32_t playerVersion = 0, actionscriptVersion = 0;
    const char* swcPath = nullptr;
    const char* rootSymbolLinkageID = nullptr;
    int32_t movieRect[4] = {};
    uint32_t save = 0;
    const char* hashKey = nullptr;
    ::TRSError* Begin(OrvalisWriter* w) const {
        // The component values follow the media values directly; a clip has no symbol values
        // between them.
        return Suite().BeginDOMCompiledClipItem(w, ITEM_ARGS(item), MEDIA_ARGS(media),
                                                COMPONENT_ARGS(component), playerVersion,
                                                actionscriptVersion, swcPath, rootSymbolLinkageID,
                                                movieRect[0], movieRect[1], movieRect[2],
                                                movieRect[3], save, hashKey);
    }
};

struct FontItem {
    ItemValues item;
    // Unlike the other pointers declared in this struct, this one has text by default.
    const char* font = "Arial";
    uint32_t id = 0, bold = 0, italic = 0, bitmap = 0;
    TaggedReal size = Real(12);
    uint32_t sourceLastImported = 0, includeFontVariants = 0, isDefineFont4 = 0;
    const char* embeddedCharacters = nullptr;
    const char* embedRanges = nullptr;
    ::TRSError* Begin(OrvalisWriter* w) const {
        return Suite().BeginDOMFontItem(w, ITEM_ARGS(item), font, id, bold, italic, bitmap, &size,
                                        sourceLastImported, includeFontVariants, isDefineFont4,
                                        embeddedCharacters, embedRanges);
    }
    ::TRSError* Begin2(OrvalisWriter* w, int32_t bitmapSize) const {
        // Repeats the arguments of Begin and adds bitmapSize at the end, so a change of order in
        // one list has to be made in the other as well.
        return Suite().BeginDOMFontItem2(w, ITEM_ARGS(item), font, id, bold, italic, bitmap,
                                         &size, sourceLastImported, includeFontVariants,
                                         isDefineFont4, embeddedCharacters, embedRanges,
                                         bitmapSize);
    }
};

// The nineteen placement values and the values after them, at their
// defaults (the library item name given).
struct Placement {
    const char* libraryItemName = "Symbol 1";
    uint32_t locked = 0;
    const char* name = nullptr;
    int32_t symbolType = 2;
    // The same default as in ThreeD, given as a number and not as the mode's name.
    uint32_t blendMode = 11;  // "normal"
    uint32_t cacheAsBitmap = 0;
    // Not owned: the doubles that a test points to must outlive the call.
    const double* matrix3D = nullptr;
    // Three separate reals; PLACEMENT_ARGS passes the address of each one, as it does for center.
    TaggedReal rotation[3] = {Real(0), Real(0), Real(0)};
    TaggedReal center[3] = {Real(0), Real(0), Real(0)};
    int32_t loop = 0;
    uint32_t firstFrame = 0, trackAsMenu = 0, isExtensible = 0;
    const char* animationSymbolMode = nullptr;
    const char* animationFrameOffset = nullptr;
    // The newer entries.
    uint32_t exportAsBitmap = 0, bits32 = 1, isVisible = 1;
    // Accessibility.
    const char* accName = nullptr;
    const char* description = nullptr;
    const char* shortcut = nullptr;
    // autoLabeling is the one flag of this group that starts at 1.
    uint32_t tabIndex = 0, silent = 0, forceSimple = 0, autoLabeling = 1, hasAccessibleData = 0;
    uint32_t selected = 0, isInBackground = 0;
    const char* referenceID = nullptr;
    uint32_t privateDataID = 0;
    // Read only by the two component calls; for the symbol calls, setting it changes nothing.
    int32_t uniqueID = 0;
};
// Nineteen arguments, six of them addresses of elements of rotation and center. The functions
// below bind p by const reference, so even a temporary Placement lasts until their call is over.
#define PLACEMENT_ARGS(p)                                                                    \
    (p).libraryItemName, (p).locked, (p).name, (p).symbolType, (p).blendMode,                \
        (p).cacheAsBitmap, (p).matrix3D, &(p).rotation[0], &(p).rotation[1],                 \
        &(p).rotation[2], &(p).center[0], &(p).center[1], &(p).center[2], (p).loop,          \
        (p).firstFrame, (p).trackAsMenu, (p).isExtensible, (p).animationSymbolMode,          \
        (p).animationFrameOffset
#define ACCESS_ARGS(p)                                                                       \
    (p).accName, (p).description, (p).shortcut, (p).tabIndex, (p).silent, (p).forceSimple,   \
        (p).autoLabeling, (p).hasAccessibleData
// uniqueID is not part of the tail because symbol instances do not take it; the component calls
// add it themselves.
#define TAIL_ARGS(p) (p).selected, (p).isInBackground, (p).referenceID, (p).privateDataID
// Used by the two calls whose names end in 2, where these values stand between the placement and
// the accessibility values and not at the end.
#define NEWER_ARGS(p) (p).exportAsBitmap, (p).bits32, (p).isVisible

// Thirty-one values follow the writer: 19 of placement, 8 of accessibility and 4 of the tail.
inline ::TRSError* SymbolInstance(OrvalisWriter* w, const Placement& p) {
    return Suite().BeginDOMSymbolInstance(w, PLACEMENT_ARGS(p), ACCESS_ARGS(p), TAIL_ARGS(p));
}
// Three values more than SymbolInstance. They are inserted after the nineteenth, so what follows
// them moves back by three places.
inline ::TRSError* SymbolInstance2(OrvalisWriter* w, const Placement& p) {
    return Suite().BeginDOMSymbolInstance2(w, PLACEMENT_ARGS(p), NEWER_ARGS(p), ACCESS_ARGS(p),
                                           TAIL_ARGS(p));
}
inline ::TRSError* ComponentInstance(OrvalisWriter* w, const Placement& p) {
    return Suite().BeginDOMComponentInstance(w, PLACEMENT_ARGS(p), ACCESS_ARGS(p), TAIL_ARGS(p),
                                             p.uniqueID);
}
inline ::TRSError* ComponentInstance2(OrvalisWriter* w, const Placement& p) {
    return Suite().BeginDOMComponentInstance2(w, PLACEMENT_ARGS(p), NEWER_ARGS(p),
                                              ACCESS_ARGS(p), TAIL_ARGS(p), p.uniqueID);
}

// The values of DOMThreeDObject.
struct ThreeD {
    const char* name = nullptr;
    uint32_t locked = 0, selected = 0, isInBackground = 0, cacheAsBitmap = 0;
    const char* referenceID = nullptr;
    uint32_t privateDataID = 0;
    // The order is top, left, right, bottom, whereas SymbolValues has left before top. All four
    // are int32_t, so mixing up the two orders would compile.
    int32_t top = 0, left = 0, right = 0, bottom = 0;
    uint32_t blendMode = 11;
    const double* matrix3D = nullptr;
    TaggedReal rotation[3] = {Real(0), Real(0), Real(0)};
    TaggedReal center[3] = {Real(0), Real(0), Real(0)};
    ::TRSError* Begin(OrvalisWriter* w) const {
        // Flags, reference and bounds come before blendMode and matrix3D, so PLACEMENT_ARGS cannot
        // be used for this entry.
        return Suite().BeginDOMThreeDObject(w, name, locked, selected, isInBackground,
                                            cacheAsBitmap, referenceID, privateDataID, top, left,
                                            right, bottom, blendMode, matrix3D, &rotation[0],
                                            &rotation[1], &rotation[2], &center[0], &center[1],
                                            &center[2]);
    }
};

// The thirty values of IKNode and ChildNode, at their defaults.
struct Bone {
    uint32_t selected = 0;
    const char* name = nullptr;
    const char* boneName = nullptr;
    int32_t locationX = 0, locationY = 0;
    int32_t nodeType = 2;  // "ik"
    uint32_t locked = 0;
    const char* xArray = nullptr;
    const char* yArray = nullptr;
    const char* angleArray = nullptr;
    TaggedReal speed = Real(100);
    uint32_t rotationEnabled = 1, rotationConstrained = 0;
    TaggedReal rotationMin = Real(0), rotationMax = Real(0);
    uint32_t xEnabled = 0, xConstrained = 0;
    TaggedReal xMin = Real(0), xMax = Real(0);
    uint32_t yEnabled = 0, yConstrained = 0;
    TaggedReal yMin = Real(0), yMax = Real(0);
    TaggedReal springStrength = Real(0), dampingValue = Real(0);
    int32_t pointX = 0, pointY = 0;
    TaggedReal length = Real(0);
    int32_t buildID = -1;
    const char* referenceID = nullptr;
    // The pointer that Call passes for the speed. Being a field of its own, it can be set to null
    // or to another real, which is not possible for the other reals.
    const TaggedReal* speedArg = &speed;

    // Both node entries accept the same thirty arguments in the same order, so one list serves
    // them. The template parameter saves writing out their long function type.
    template <class Entry>
    ::TRSError* Call(Entry entry, OrvalisWriter* w) const {
        // Apart from speedArg, the reals go as addresses of fields of this object and so are not
        // null here.
        return entry(w, selected, name, boneName, locationX, locationY, nodeType, locked, xArray,
                     yArray, angleArray, speedArg, rotationEnabled, rotationConstrained,
                     &rotationMin, &rotationMax, xEnabled, xConstrained, &xMin, &xMax, yEnabled,
                     yConstrained, &yMin, &yMax, &springStrength, &dampingValue, pointX, pointY,
                     &length, buildID, referenceID);
    }
    ::TRSError* Node(OrvalisWriter* w) const { return Call(Suite().BeginIKNode, w); }
    ::TRSError* Child(OrvalisWriter* w) const { return Call(Suite().BeginChildNode, w); }
};

// The caller chooses the entry, and Call supplies the ten values: six reals by address and four
// integers by value.
struct Pose {
    int32_t duration = 0, easeIn = 0, easeOut = 0;
    TaggedReal angle = Real(0), x = Real(0), y = Real(0), xRel = Real(0), yRel = Real(0);
    TaggedReal easeValue = Real(0);
    int32_t easeType = 0;
    template <class Entry>
    ::TRSError* Call(Entry entry, OrvalisWriter* w) const {
        return entry(w, duration, easeIn, easeOut, &angle, &x, &y, &xRel, &yRel, &easeValue,
                     easeType);
    }
};

}  // namespace dkmtest
