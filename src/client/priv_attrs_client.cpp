/*
 * Wraps the checksum entries of a suite copy that each object loads for itself; construction
 * settles whether a checksum exists, and without one the methods answer null or the preset record.
 */
#include "client/priv_attrs_client.h"

COVPrivChecksum::COVPrivChecksum(const char* namespaceUri) {
    record_.ClearError();
    record_.domain = ORVALIS_DOMAIN_WRITER;
    record_.code = 1;
    record_.severity = ORVALIS_SEVERITY_FATAL;
    if (copy_.Load() != ORVALIS_OK) return;
    owns_ = copy_->CreatePrivChecksum(&handle_, namespaceUri) == nullptr;
    // Clears whatever a failed create left, since Usable looks at the handle and not at owns_.
    if (!owns_) handle_ = nullptr;
}

COVPrivChecksum::~COVPrivChecksum() {
    if (owns_) copy_->ReleasePrivChecksum(handle_);
}

void COVPrivChecksum::GetChecksumText(const char** text) {
    if (text == nullptr) return;
    *text = Usable() ? copy_->GetPrivChecksumText(handle_) : nullptr;
}

const char* COVPrivChecksum::GetNamespace() {
    return Usable() ? copy_->GetPrivChecksumNamespace(handle_) : nullptr;
}

TRSError* COVPrivChecksum::AddPrivAttrs(const orvl::COVPrivAttrs& attrs) {
    if (!Usable()) return vtrs::ToHost(&record_);
    return copy_->AddPrivAttrsToChecksum(handle_, attrs.Handle());
}
