/*
 * Constructs the TLF contexts, with each format stack starting on its default.
 */
#include "tlf/tlf_context.h"

namespace orvl {

OrvalisTLFData::OrvalisTLFData() {
    // Runs after all members are built, including the defaults declared after the stacks.
    textFlowStack.push_back(defaultTextFlow);
    paragraphStack.push_back(defaultParagraph);
    characterStack.push_back(defaultCharacter);
}
OrvalisTLFData::~OrvalisTLFData() = default;

OrvalisTLFWriterData::OrvalisTLFWriterData() = default;
OrvalisTLFWriterData::~OrvalisTLFWriterData() = default;

OrvalisTLFReaderData::OrvalisTLFReaderData(std::unique_ptr<vtrs::ITRSFile> owned)
    : OrvalisReaderUserData(std::move(owned)) {}
OrvalisTLFReaderData::~OrvalisTLFReaderData() = default;

}  // namespace orvl
