// Export properties of the DKM and JSX writers: the shared keys
// (frame/xmlwriter/export_properties.h) and what a DKM writer context keeps
// on top of them (the document version and the script-output properties).
#pragma once

#include <cstdint>

#include "dkm/writer/dkm_writer_context.h"
#include "frame/xmlwriter/export_properties.h"

namespace orvl {

// The same for a DKM writer context: "dkmversion2_1" sets version 2.1 while
// the content check is off; "set_dkmversion" outside 20..99 records code 7
// and stores nothing; the two JSX keys are kept; the writer core does the
// rest.
void ApplyExportProperty(OrvalisDKMWriterData& writer, ExportPropertyWriter keys, const char* key,
                         const void* value);
void ReadExportProperty(OrvalisDKMWriterData& writer, ExportPropertyWriter keys, const char* key,
                        void* const* result);

}  // namespace orvl
