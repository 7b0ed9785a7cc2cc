// Rows of the class-item elements: SwcItem, IncludesItem and ExportAfterItem
// share one body (the class-item attributes) and differ only in the element.
#pragma once

#include "dkm/writer/dkm_groups.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {

namespace dkm_rows {
inline constexpr DKMGroupCall kClassItem = GroupRun(kDKMClassItemGroup, 1, 6);
inline constexpr uint32_t kSwcItemId = DKMElementId("SwcItem");
inline constexpr uint32_t kIncludesItemId = DKMElementId("IncludesItem");
inline constexpr uint32_t kExportAfterItemId = DKMElementId("ExportAfterItem");
}  // namespace dkm_rows

ORVL_DKM_ROWS(BeginSwcItem, Open(dkm_rows::kSwcItemId), Group(dkm_rows::kClassItem));
ORVL_DKM_ROWS(EndSwcItem, Close(dkm_rows::kSwcItemId));
ORVL_DKM_ROWS(BeginIncludesItem, Open(dkm_rows::kIncludesItemId), Group(dkm_rows::kClassItem));
ORVL_DKM_ROWS(EndIncludesItem, Close(dkm_rows::kIncludesItemId));
ORVL_DKM_ROWS(BeginExportAfterItem, Open(dkm_rows::kExportAfterItemId),
              Group(dkm_rows::kClassItem));
ORVL_DKM_ROWS(EndExportAfterItem, Close(dkm_rows::kExportAfterItemId));

}  // namespace orvl
