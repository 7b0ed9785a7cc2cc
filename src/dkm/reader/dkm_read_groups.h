// The attribute runs that many DKM elements share, as reader rows. Each run
// numbers its arguments from 1 in the order the events take them (which for
// the library item run differs from the table order: itemID and
// privateDataID come before sourceLastModified and sourceAutoUpdate); an
// element places a run at its own arguments with PlaceRun.
#pragma once

#include "dkm/reader/dkm_read_rows.h"
#include "frame/vocabulary/dkm_attribute_names.h"

namespace orvl::dkm_read_groups {

inline constexpr DKMNames kItem{DKMItemAttrName};
inline constexpr DKMNames kMedia{DKMMediaItemAttrName};
inline constexpr DKMNames kSymbolProps{DKMItemPropsAttrName};
inline constexpr DKMNames kComponent{DKMComponentPropsAttrName};
inline constexpr DKMNames kElement{DKMElementAttrName};
inline constexpr DKMNames kAccess{DKMSymbolInstanceAttrName};
inline constexpr DKMNames k3D{DKMThreeDObjectAttrName};

inline constexpr double kStageLimit = 115200.0;

// Library item run (15 arguments). The item's element says whether name is
// required; an empty name is reported (18) and passed on.
inline constexpr DKMReadRow kItemRows[] = {
    ReadText(kItem("name"), 1).With(kDKMReadEmptyIsInvalid),
    ReadBool(kItem("linkageExportForAS"), 2).Default(false),
    ReadBool(kItem("linkageExportForRS"), 3).Default(false),
    ReadBool(kItem("linkageImportForRS"), 4).Default(false),
    ReadBool(kItem("linkageExportInFirstFrame"), 5).Default(true),
    ReadText(kItem("linkageIdentifier"), 6),
    ReadText(kItem("linkageBaseClass"), 7),
    ReadText(kItem("linkageClassName"), 8),
    ReadText(kItem("linkageURL"), 9),
    ReadText(kItem("sourceGlintFilepath"), 10),
    ReadText(kItem("sourceLibraryItemHRef"), 11),
    ReadUInt(kItem("sourceLastModified"), 14).Default(0),
    ReadBool(kItem("sourceAutoUpdate"), 15).Default(false),
    ReadText(kItem("itemID"), 12),
    ReadUInt(kItem("privateDataID"), 13).Default(0),
};

// Media run (5 arguments).
inline constexpr DKMReadRow kMediaRows[] = {
    ReadCopied(kMedia("sourceExternalFilepath"), 1),
    ReadUInt(kMedia("sourceLastImported"), 2).Default(0),
    ReadKeyword(kMedia("sourcePlatform"), 3, DKMPlatformName).Default(0),
    ReadUInt(kMedia("externalFileCRC32"), 4).Default(0),
    ReadUInt(kMedia("externalFileSize"), 5).Default(0),
};

// Symbol properties run (12 arguments: the transform centre point takes
// two). sourceItemID is the element's own last attribute; the newer events
// alone carry it.
inline constexpr DKMReadRow kSymbolPropsRows[] = {
    ReadKeyword(kSymbolProps("symbolType"), 1, DKMSymbolTypeName)
        .Default(IndexOf(DKMSymbolTypeName, "movie clip")),
    ReadReal(kSymbolProps("scaleGridLeft"), 2).Bounds(-kStageLimit, kStageLimit),
    ReadReal(kSymbolProps("scaleGridTop"), 3).Bounds(-kStageLimit, kStageLimit),
    ReadReal(kSymbolProps("scaleGridRight"), 4).Bounds(-kStageLimit, kStageLimit),
    ReadReal(kSymbolProps("scaleGridBottom"), 5).Bounds(-kStageLimit, kStageLimit),
    ReadUInt(kSymbolProps("lastModified"), 6).Default(0),
    ReadBool(kSymbolProps("hasValidCenterPoint"), 7).Default(false),
    ReadUInt(kSymbolProps("lastUniqueIdentifier"), 8).Default(0),
    ReadBool(kSymbolProps("isFlexComponent"), 9).Default(false),
    ReadBool(kSymbolProps("isSpriteSubclass"), 10).Default(false),
    ReadPoint(kSymbolProps("transformCenterPoint"), 11),
};

// Component properties run (21 arguments). The two version numbers are
// required; a negative one is reported (18) and passes the default 1.
inline constexpr DKMReadRow kComponentRows[] = {
    ReadBool(kComponent("displayAsComponent"), 1).Default(true),
    ReadText(kComponent("tooltip"), 2),
    ReadInt(kComponent("customIconID"), 3).Default(-1),
    ReadKeyword(kComponent("descriptionType"), 4, DKMDescriptionTypeName).Default(0),
    ReadText(kComponent("actionscriptClass"), 5),
    ReadText(kComponent("swfScmHRef"), 6),
    ReadText(kComponent("swfScmSourceFilename"), 7),
    ReadText(kComponent("livePreviewScmHRef"), 8),
    ReadText(kComponent("livePreviewScmSourceFilename"), 9),
    ReadBool(kComponent("persistLivePreview11"), 10).Default(false),
    ReadText(kComponent("livePreview11ScmHRef"), 11),
    ReadText(kComponent("livePreview11ScmSourceFilename"), 12),
    ReadText(kComponent("customUIScmHRef"), 13),
    ReadText(kComponent("customUIScmSourceFilename"), 14),
    ReadText(kComponent("symbolDescription"), 15),
    ReadInt(kComponent("editFrameIndex"), 16).Default(0),
    ReadText(kComponent("requiredMinimumPlayerVersionName"), 17),
    ReadInt(kComponent("requiredMinimumPlayerVersion"), 18)
        .Default(1)
        .Min(0.0, DKMBound::kInvalid)
        .Required(),
    ReadInt(kComponent("requiredMinimumASVersion"), 19)
        .Default(1)
        .Min(0.0, DKMBound::kInvalid)
        .Required(),
    ReadBool(kComponent("parametersAreLocked"), 20).Default(false),
    ReadBool(kComponent("parametersAreNew"), 21).Default(false),
};

// Element run (7 arguments), referenceID as text or with the GUID check.
inline constexpr DKMReadRow kElementRows[] = {
    ReadText(kElement("name"), 1),
    ReadBool(kElement("locked"), 2).Default(false),
    ReadBool(kElement("selected"), 3).Default(false),
    ReadBool(kElement("isInBackground"), 4).Default(false),
    ReadBool(kElement("cacheAsBitmap"), 5).Default(false),
    ReadText(kElement("referenceID"), 6),
    ReadUInt(kElement("privateDataID"), 7).Default(0),
};
inline constexpr DKMReadRow kElementGuidRows[] = {
    ReadText(kElement("name"), 1),
    ReadBool(kElement("locked"), 2).Default(false),
    ReadBool(kElement("selected"), 3).Default(false),
    ReadBool(kElement("isInBackground"), 4).Default(false),
    ReadBool(kElement("cacheAsBitmap"), 5).Default(false),
    ReadGuid(kElement("referenceID"), 6),
    ReadUInt(kElement("privateDataID"), 7).Default(0),
};

// Accessibility run (8 arguments).
inline constexpr DKMReadRow kAccessRows[] = {
    ReadText(kAccess("accName"), 1),
    ReadText(kAccess("description"), 2),
    ReadText(kAccess("shortcut"), 3),
    ReadUInt(kAccess("tabIndex"), 4).Default(0),
    ReadBool(kAccess("silent"), 5).Default(false),
    ReadBool(kAccess("forceSimple"), 6).Default(false),
    ReadBool(kAccess("autoLabeling"), 7).Default(true),
    ReadBool(kAccess("hasAccessibleData"), 8).Default(false),
};

// 3D transform run (7 arguments): the matrix (null when absent) and six
// reals; elements add their own bounds.
inline constexpr DKMReadRow k3DRows[] = {
    ReadMatrix3D(k3D("matrix3D"), 1),
    ReadReal(k3D("rotationX"), 2),
    ReadReal(k3D("rotationY"), 3),
    ReadReal(k3D("rotationZ"), 4),
    ReadReal(k3D("centerPoint3DX"), 5),
    ReadReal(k3D("centerPoint3DY"), 6),
    ReadReal(k3D("centerPoint3DZ"), 7),
};

}  // namespace orvl::dkm_read_groups
