/*
 * Checks a library before client code relies on it: one function copies a suite's table, the other
 * compares version words of the build record. Both answer null for success or point to a static
 * record, which callers must not release.
 */
#include "client/suite_handshake.h"

#include <cstring>

namespace orvl::client {
namespace {

constexpr uint32_t kMinimumVersion = 0x02040192u;
constexpr uint32_t kMinimumDocumentVersion = 0x02030025u;

template <uint64_t Code>
const TRSError* InterfaceRecord() {
    static const TRSError record = {nullptr, ORVALIS_DOMAIN_INTERFACE, Code, 0, 0,
                                    ORVALIS_SEVERITY_FATAL, nullptr, nullptr, nullptr, nullptr,
                                    0, 0, 0};
    return &record;
}

}  // namespace

const TRSError* LoadSuite(Orvalis_GetAPI_fn getAPI, uint32_t id, uint64_t words, uint64_t* copy) {
    if (getAPI == nullptr || copy == nullptr || words == 0) return InterfaceRecord<2>();
    const void* table = nullptr;
    const uint32_t status = getAPI(id, &table);
    if (status == ORVALIS_UNKNOWN_SUITE) return InterfaceRecord<1>();
    if (status != ORVALIS_OK || table == nullptr) return InterfaceRecord<2>();
    const auto* source = static_cast<const uint64_t*>(table);
    // The count in word 0 is tested before the copy, so memcpy stays within the table: for 29
    // words, a count of 28 gives code 6 and leaves copy untouched.
    if (source[0] < words) return InterfaceRecord<6>();
    std::memcpy(copy, source, words * sizeof(uint64_t));
    return nullptr;
}

const TRSError* CheckLibraryVersion(Orvalis_GetVersion_fn getVersion, bool opensDocuments) {
    const uint32_t* build = nullptr;
    // Word 0 must be at least 7 before words 5 and 6 are read.
    if (getVersion == nullptr || getVersion(nullptr, nullptr, nullptr, &build) != ORVALIS_OK ||
        build == nullptr || build[0] < 7)
        return InterfaceRecord<6>();
    if (build[5] < kMinimumVersion) return InterfaceRecord<6>();
    if (opensDocuments && build[6] < kMinimumDocumentVersion) return InterfaceRecord<6>();
    return nullptr;
}

}  // namespace orvl::client
