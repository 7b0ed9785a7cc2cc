/*
 * Hands ownership of the optional file to the TLF reader context it extends.
 */
#include "dkm/reader/dkm_reader_context.h"

namespace orvl {

OrvalisDKMReaderData::OrvalisDKMReaderData(std::unique_ptr<vtrs::ITRSFile> owned)
    : OrvalisTLFReaderData(std::move(owned)) {}

OrvalisDKMReaderData::~OrvalisDKMReaderData() = default;

}  // namespace orvl
