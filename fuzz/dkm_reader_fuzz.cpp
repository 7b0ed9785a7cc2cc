// libFuzzer harness of the DKM reader. The first input byte picks the DKM
// table's count word, whether a TLF table is given, whether the content
// check is on and whether OnError asks to stop; the rest is the document.
// Events go to a recording table that copies every argument; an End that
// does not close the innermost Begin, or a Begin left open by a parse that
// ended in success, aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string_view>

#include "../tests/support/recording_events.h"
#include "dkm/reader/dkm_reader_driver.h"

namespace {

class Source final : public orvl::XmlInputSource {
public:
    explicit Source(std::string_view text) : text_(text) {}
    size_t Read(char* buffer, size_t size) override {
        const size_t n = size < text_.size() - at_ ? size : text_.size() - at_;
        std::memcpy(buffer, text_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

constexpr uint64_t kCounts[] = {196, 206, 207, 236};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t choice = data[0];
    orvl::test::EventRecorder recorder;
    recorder.SetDKMCount(kCounts[choice & 3]);
    static vtrs::TRSError stop;
    if ((choice & 16) != 0) recorder.onErrorAnswer = vtrs::ToHost(&stop);

    orvl::DKMParseSettings settings;
    settings.dkmEvents = recorder.DKMTable();
    settings.dkmHandle = recorder.DKMHandle();
    if ((choice & 4) != 0) {
        settings.tlfEvents = recorder.TLFTable();
        settings.tlfHandle = recorder.TLFHandle();
    }
    settings.contentCheck = (choice & 8) != 0;
    Source source(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    vtrs::TRSError out;
    const vtrs::TRSError* result = orvl::ParseDKM(source, settings, out);

    if (!recorder.unbalanced.empty()) {
        std::fprintf(stderr, "unbalanced: %s\n", recorder.unbalanced.front().c_str());
        std::abort();
    }
    if (result == nullptr && !recorder.open.empty()) {
        std::fprintf(stderr, "left open: %s\n", recorder.open.back().c_str());
        std::abort();
    }
    return 0;
}
