/*
 * Instantiates both parse templates for the virtual receivers, with Terminated false because the
 * text need not end in a NUL.
 */
#include "dkm/edges_text.h"

#include "dkm/edges_parse.h"

namespace orvl {

int32_t ParseDKMEdgesString(const char* text, std::size_t length, DKMEdgesReceiver* receiver) {
    return edges_parse::Edges<false>(text, length, receiver);
}

int32_t ParseDKMCubicsString(const char* text, std::size_t length, DKMCubicsReceiver* receiver) {
    return edges_parse::Cubics<false>(text, length, receiver);
}

}  // namespace orvl
