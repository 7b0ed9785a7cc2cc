// The core suite's document entries (the rows of kind Document of the core
// suite list): declared here from the list, defined by the document layer.
// The core table names them as constants, so it stays constant data while
// no frame header includes a header of a higher layer.
#pragma once

#include "frame/error.h"
#include "orvalis/core_suite.h"

namespace orvl::core_document {

#define ORVALIS_CORE_DOCUMENT_Framed(name, params)
#define ORVALIS_CORE_DOCUMENT_Document(name, params) vtrs::TRSError* name params;
#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) ORVALIS_CORE_DOCUMENT_##kind(name, params)
#include "orvalis/core_suite.def"
#undef ORVALIS_CORE_DOCUMENT_Document
#undef ORVALIS_CORE_DOCUMENT_Framed

}  // namespace orvl::core_document
