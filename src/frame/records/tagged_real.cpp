/*
 * Rebuilds a real from its flat form, taking the value as it is but the text only when both tags
 * match.
 */
#include "frame/records/tagged_real.h"

namespace orvl {

const char* TaggedRealText(const TaggedReal& tagged) {
    return (tagged.tag1 == kTaggedRealTag1 && tagged.tag2 == kTaggedRealTag2) ? tagged.text
                                                                              : nullptr;
}

CKTReal RealFromTaggedReal(const TaggedReal& tagged) {
    return CKTReal(tagged.value, TaggedRealText(tagged));
}

}  // namespace orvl
