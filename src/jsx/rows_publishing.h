// JSX rows of the sound envelope, the scripts, the document's project data,
// private data and the SWC and class data: mostly the DKM writer's rows.
// The JSX Include is the DKM writer's newer one without its two odd rules
// (a negative item icon and a zero lastModified are written like any other
// value); Framescript is the JSX element 373 and, like External, requires no
// text of its first argument.
#pragma once

#include "dkm/writer/rows_class_items.h"
#include "dkm/writer/rows_publishing.h"
#include "dkm/writer/rows_scripts_eases.h"
#include "jsx/jsx_rows.h"
#include "jsx/jsx_writer_state.h"

namespace orvl {

namespace jsx_publishing {

using namespace dkm_publishing;
inline constexpr DKMNames kFramescript{DKMFramescriptAttrName};
inline constexpr uint32_t kFramescriptId = JSXElementId("Framescript");
static_assert(kFramescriptId == 373);

}  // namespace jsx_publishing

// A sound envelope stands only directly in a DOMFrame and holds at most
// eight points; the count starts full, so no point precedes the first
// envelope.
ORVL_JSX_DKM_ROWS(BeginSoundEnvelope);
ORVL_JSX_DKM_ROWS(EndSoundEnvelope);
ORVL_JSX_DKM_ROWS(WriteSoundEnvelopePoint);

ORVL_JSX_ROWS(WriteInclude,
    Open(jsx_publishing::kIncludeId),
    Text(jsx_publishing::kInclude("href"), 1),
    Int(jsx_publishing::kInclude("itemIcon"), 2).Default(2),
    Flag32(jsx_publishing::kInclude("loadImmediate"), 3).Default(true),
    Text(jsx_publishing::kInclude("itemID"), 4),
    UInt(jsx_publishing::kInclude("lastModified"), 5).Default(0),
    Close(jsx_publishing::kIncludeId));
ORVL_JSX_DKM_ROWS(WriteTask);
ORVL_JSX_DKM_ROWS(WritePD);
ORVL_JSX_DKM_ROWS(WritePrinterSettings);
ORVL_JSX_DKM_ROWS(WritePublishItem);

ORVL_JSX_DKM_ROWS(BeginSwcItem);
ORVL_JSX_DKM_ROWS(EndSwcItem);
ORVL_JSX_DKM_ROWS(BeginIncludesItem);
ORVL_JSX_DKM_ROWS(EndIncludesItem);
ORVL_JSX_DKM_ROWS(BeginExportAfterItem);
ORVL_JSX_DKM_ROWS(EndExportAfterItem);
ORVL_JSX_DKM_ROWS(BeginSwc);
ORVL_JSX_DKM_ROWS(EndSwc);
ORVL_JSX_DKM_ROWS(BeginClassDefinition);
ORVL_JSX_DKM_ROWS(EndClassDefinition);
ORVL_JSX_DKM_ROWS(BeginAssetMapItem);
ORVL_JSX_DKM_ROWS(EndAssetMapItem);

ORVL_JSX_DKM_ROWS(BeginActionscript);
ORVL_JSX_DKM_ROWS(EndActionscript);
ORVL_JSX_ROWS(BeginFramescript,
    Open(jsx_publishing::kFramescriptId),
    Text(jsx_publishing::kFramescript("language"), 1),
    Text(jsx_publishing::kFramescript("breakpoints"), 2),
    Text(jsx_publishing::kFramescript("offsets"), 3),
    Text(jsx_publishing::kFramescript("href"), 4));
ORVL_JSX_ROWS(EndFramescript, Close(jsx_publishing::kFramescriptId));

ORVL_JSX_DKM_ROWS(BeginPrivateDataItem);
ORVL_JSX_DKM_ROWS(EndPrivateDataItem);
ORVL_JSX_ROWS(BeginExternal,
    Open(jsx_publishing::kExternalId), Text(jsx_publishing::kExternal("href"), 1));
ORVL_JSX_DKM_ROWS(EndExternal);

}  // namespace orvl
