// One open element of a reader or writer: its id, its name when it has no id
// of its own, the once-only child flags the content checks set, and the MD5
// stream that digests everything fed while the element is open.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "frame/xmlwriter/md5.h"

namespace orvl {

inline constexpr uint32_t kNoElementId = 0xFFFFFFFFu;
inline constexpr int kElementFlagCount = 12;
// The FXG namespaced element (`kPrivElement`).
inline constexpr uint32_t kFXGNamespacedElementId = 41;

// Child flags by role (flag 0 starts at 1, the others at 0).
enum ElementFlag : int {
    kFlagContent = 1,         // FXG `content` property
    kFlagFill = 2,            // `fill`
    kFlagSingleChild = 3,     // MarkSingleChildWritten
    kFlagStroke = 4,          // `stroke`
    kFlagMatrix = 5,          // `matrix`
    kFlagColorTransform = 7,  // `colorTransform`
    kFlagFilters = 8,         // `filters`
    kFlagMask = 9,            // `mask`
    kFlagTransform = 10,      // `transform`
};

struct ElementRecord {
    // Made for every open element: the digest stream's buffers are left as
    // they are until it starts, rather than cleared first.
    ElementRecord() noexcept {}

    uint32_t id = kNoElementId;
    std::string name;
    std::array<uint8_t, kElementFlagCount> flags{1};
    vtrs::MD5BinBufferedOutputStream md5;
};

// Back to a fresh record: id -1, empty name, first flag 1 and the others 0,
// MD5 stream restarted.
void ResetElementRecord(ElementRecord& record);

}  // namespace orvl
