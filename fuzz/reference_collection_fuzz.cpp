// libFuzzer harness of the reference collection: the input is a document
// parsed with the path filter loaded with the reference expressions. Every
// record's value is read in full, and each record must name a row of the
// table; a collection that fails leaves a record with a message.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "document/reference_collection.h"
#include "tlf/xml_parse_driver.h"

namespace {

class InputSource final : public orvl::XmlInputSource {
public:
    InputSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t Read(char* buffer, size_t size) override {
        const size_t n = std::min(size, size_ - at_);
        std::memcpy(buffer, data_ + at_, n);
        at_ += n;
        return n;
    }

private:
    const uint8_t* data_;
    size_t size_, at_ = 0;
};

uint64_t sink = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputSource source(data, size);
    orvl::ParsingUserData context;
    vtrs::TRSError record;
    const vtrs::TRSError* failed = orvl::CollectReferences(source, context, record, 10);
    if (failed != nullptr) {
        if (failed->message == nullptr) std::abort();
        return 0;
    }
    for (const orvl::ReferenceRecord& r : context.references) {
        if (orvl::ReferenceAttribute(r.index) == nullptr || r.line == 0) std::abort();
        sink += std::strlen(r.value.c_str()) + r.value.size();
    }
    return 0;
}
