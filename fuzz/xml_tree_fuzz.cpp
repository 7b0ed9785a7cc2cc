// libFuzzer harness of the XML-tree loader. The input is the document, read
// through a stream in pieces of varying size (the first byte picks the
// largest piece). Every node of a loaded tree is visited through the tree
// suite, its texts read in full and its attribute texts converted, so that a
// text that does not live as long as its tree shows under AddressSanitizer.
// The loader's limits keep the tree's memory bounded by the input.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "document/xml_tree.h"
#include "frame/io/streams.h"
#include "frame/suites.h"
#include "orvalis/xml_tree_suite.h"

namespace {

class PieceStream final : public vtrs::ITRSInputStream {
public:
    PieceStream(const uint8_t* data, size_t size, size_t piece)
        : data_(data), size_(size), piece_(piece) {}
    uint64_t Tell() override { return at_; }
    uint64_t GetSize() override { return size_; }
    uint64_t GetRemaining() override { return size_ - at_; }
    uint64_t Read(void* buffer, uint64_t size) override {
        size_t n = size_ - at_;
        if (n > size) n = static_cast<size_t>(size);
        if (n > piece_) n = piece_;
        std::memcpy(buffer, data_ + at_, n);
        at_ += n;
        return n;
    }

private:
    const uint8_t* data_;
    size_t size_, piece_, at_ = 0;
};

uint64_t sink = 0;

void Attribute(void* context, const char* name, const char* value) {
    auto* tree = static_cast<OrvalisXmlTree*>(context);
    const auto& suite = *static_cast<const OrvalisXmlTreeSuite*>(orvl::GetXmlTreeSuite());
    uint32_t u = 0;
    suite.GetXmlNodeInt(tree, value, &u);
    sink += std::strlen(name) + std::strlen(value) + u;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = 1 + (size_t{data[0]} << 6);
    PieceStream stream(data + 1, size - 1, piece);
    const auto& suite = *static_cast<const OrvalisXmlTreeSuite*>(orvl::GetXmlTreeSuite());
    vtrs::TRSError record;
    orvl::KTXmlTree* tree = nullptr;
    if (orvl::ReadXmlTreeFromStream(stream, &tree, record) != nullptr) return 0;
    OrvalisXmlTree* handle = orvl::XmlTreeHandle(tree);
    uint32_t count = 0;
    suite.GetXmlNodeCount(handle, &count);
    for (uint32_t i = 0; i <= count; ++i) {
        const char* name = nullptr;
        const char* text = nullptr;
        uint32_t depth = 0;
        suite.GetXmlNode(handle, i, &name, &text, &depth, handle, &Attribute);
        if (name != nullptr) sink += std::strlen(name) + depth;
        if (text != nullptr) {
            uint32_t b = 0, n = 0;
            double d = 0;
            suite.GetXmlNodeBool(handle, text, &b);
            suite.GetXmlNodeInt(handle, text, &n);
            suite.GetXmlNodeDouble(handle, text, &d);
            sink += std::strlen(text) + b + n;
        }
    }
    suite.ReleaseXmlTree(handle);
    return 0;
}
