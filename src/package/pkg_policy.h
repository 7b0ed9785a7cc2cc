// The optional policy object a package may be given; the package asks it
// questions by number and follows the answers.
#pragma once

#include <cstdint>

namespace pkg {

enum PkgPolicyQuery : uint32_t {
    // Data descriptors: 2 always, 3 never, otherwise only on a target that
    // cannot seek.
    kPolicyDataDescriptor = 0,
    // The CRC-32 written for entries on a target that cannot seek (0 or 4:
    // the known CRC-32 into the local header; 5: the central record's CRC-32
    // cleared).
    kPolicyCrc = 1,
    // Mimetype rules: bit 0 check and repair, bit 1 fail.
    kPolicyMimetype = 100,
};
enum PkgMimetypePolicyBits : uint32_t { kMimetypeRepair = 1, kMimetypeFail = 2 };

class IPkgPolicy {
public:
    // The answer to query id; args carries any further arguments of a query.
    virtual uint32_t Query(uint32_t id, void* args) = 0;
    virtual ~IPkgPolicy();
};

}  // namespace pkg
