// The optional policy object a package may be given; the package asks it
// questions by number and follows the answers.
#pragma once

#include <cstdint>

namespace pkg {

enum PkgPolicyQuery : uint32_t {
    // Data descriptors (PkgDescriptorAnswer): always, never, or with any other
    // answer only on a target that cannot seek.
    kPolicyDataDescriptor = 0,
    // The CRC-32 written for entries on a target that cannot seek
    // (PkgCrcAnswer).
    kPolicyCrc = 1,
    // Mimetype rules: bit 0 check and repair, bit 1 fail.
    kPolicyMimetype = 100,
};
enum PkgMimetypePolicyBits : uint32_t { kMimetypeRepair = 1, kMimetypeFail = 2 };

// Answers to kPolicyDataDescriptor; any other answer (0 without a policy)
// leaves the choice to the target.
enum PkgDescriptorAnswer : uint32_t { kDescriptorAlways = 2, kDescriptorNever = 3 };

// Answers to kPolicyCrc. Known and KnownToo put the known CRC-32 into the
// local header; Cleared clears the central record's CRC-32.
enum PkgCrcAnswer : uint32_t { kCrcKnown = 0, kCrcKnownToo = 4, kCrcCleared = 5 };

class IPkgPolicy {
public:
    // The answer to query id; args carries any further arguments of a query.
    virtual uint32_t Query(uint32_t id, void* args) = 0;
    virtual ~IPkgPolicy();
};

}  // namespace pkg
