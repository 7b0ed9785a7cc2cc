/*
 * Rebuilds the four attribute records from flat argument tuples by running RecordFromFlat over
 * each group's field list, so the lists fix which word fills which member.
 */
#include "tlf/tlf_writer_flat.h"

namespace orvl {

CFXGGroupAttributes GroupFromArgs(const TLFGroupArgs& args) {
    return RecordFromFlat<kFXGGroupFields>(args);
}

CTLFTextFlowAttrs ContainerFromArgs(const TLFContainerArgs& args) {
    return RecordFromFlat<kTLFContainerFields>(args);
}

CTLFParagraphAttrs ParagraphFromArgs(const TLFParagraphArgs& args) {
    return RecordFromFlat<kTLFParagraphFields>(args);
}

CTLFTextLeafAttrs CharacterFromArgs(const TLFCharacterArgs& args) {
    return RecordFromFlat<kTLFCharacterFields>(args);
}

}  // namespace orvl
