/*
 * Creates and destroys the DKM writer context.
 */
#include "dkm/writer/dkm_writer_context.h"

namespace orvl {

// A zero contentCheck makes the next BeginDKMElement declare the namespaces and set it to 1.
OrvalisDKMWriterData::OrvalisDKMWriterData(uint32_t contentCheckFlag) {
    if (contentCheckFlag == 0) contentCheck = 0;
}
OrvalisDKMWriterData::~OrvalisDKMWriterData() = default;

}  // namespace orvl
