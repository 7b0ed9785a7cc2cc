// Rows of the JSX library items and their data elements: the tables are the
// DKM writer's (the symbol and component items those of the newer DKM
// entries, which carry sourceItemID); the older font entry calls
// BeginDOMFontItem2 with bitmapSize -1 (its frame).
#pragma once

#include "dkm/writer/rows_ik.h"
#include "dkm/writer/rows_items.h"
#include "dkm/writer/rows_publishing.h"
#include "jsx/jsx_rows.h"

namespace orvl {

ORVL_JSX_DKM_ROWS(BeginDOMFolderItem);
ORVL_JSX_DKM_ROWS(EndDOMFolderItem);
ORVL_JSX_ROWS_FROM(BeginDOMSymbolItem, kDKMRows<dkm::entry::BeginDOMSymbolItem2>);
ORVL_JSX_DKM_ROWS(EndDOMSymbolItem);
ORVL_JSX_ROWS_FROM(BeginDOMComponentItem, kDKMRows<dkm::entry::BeginDOMComponentItem2>);
ORVL_JSX_DKM_ROWS(EndDOMComponentItem);
ORVL_JSX_DKM_ROWS(BeginDOMBitmapItem);
ORVL_JSX_DKM_ROWS(EndDOMBitmapItem);
ORVL_JSX_DKM_ROWS(BeginDOMCompiledClipItem);
ORVL_JSX_DKM_ROWS(EndDOMCompiledClipItem);
ORVL_JSX_DKM_ROWS(BeginDOMFontItem2);
ORVL_JSX_DKM_ROWS(EndDOMFontItem);
ORVL_JSX_DKM_ROWS(BeginDOMSoundItem);
ORVL_JSX_DKM_ROWS(EndDOMSoundItem);
ORVL_JSX_DKM_ROWS(BeginDOMVideoDeprecatedItem);
ORVL_JSX_DKM_ROWS(EndDOMVideoDeprecatedItem);
ORVL_JSX_DKM_ROWS(BeginDOMVideoItem);
ORVL_JSX_DKM_ROWS(EndDOMVideoItem);

ORVL_JSX_DKM_ROWS(BeginBitmap);
ORVL_JSX_DKM_ROWS(EndBitmap);
ORVL_JSX_DKM_ROWS(BeginCustomIcon);
ORVL_JSX_DKM_ROWS(EndCustomIcon);
ORVL_JSX_DKM_ROWS(BeginEncoderSettings);
ORVL_JSX_DKM_ROWS(EndEncoderSettings);
ORVL_JSX_DKM_ROWS(BeginNodes);
ORVL_JSX_DKM_ROWS(EndNodes);
ORVL_JSX_DKM_ROWS(BeginVideoDataHRefs);
ORVL_JSX_DKM_ROWS(EndVideoDataHRefs);

}  // namespace orvl
