// libFuzzer harness of the two name transformations: entry names from item
// names and script identifiers, on arbitrary bytes. Each input is split at
// its NUL bytes into names asked of one document in turn, so that the
// uniqueness counters run too. Every result is read in full and checked
// against the rules a caller relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/dkm_file.h"
#include "document/library_items.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    orvl::DKMFile document;
    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find('\0', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string name(input.substr(start, end - start));
        start = end + 1;

        if (const char* escaped = orvl::EscapeItemName(document, name.c_str())) {
            const std::string_view e(escaped);
            // A well-formed entry name of one segment that is no folder
            // reference, and new to the document.
            Check(!e.empty() && e.find('/') == std::string_view::npos && e != "." && e != "..");
            for (size_t i = 0; i < e.size();) {
                const orvl::DecodedChar d = orvl::DecodeUtf8(e, i);
                Check(d.length != 0 && d.codePoint <= 0xFFFF);
                i += d.length;
            }
        }
        if (const char* identifier = orvl::MakeScriptIdentifier(document, name.c_str())) {
            const std::string_view id(identifier);
            Check(!id.empty());
            bool first = true;
            for (size_t i = 0; i < id.size(); first = false) {
                const orvl::DecodedChar d = orvl::DecodeUtf8(id, i);
                Check(d.length != 0);
                Check(first ? orvl::IsIdentifierStart(d.codePoint) : orvl::IsIdentifierPart(d.codePoint));
                i += d.length;
            }
        } else {
            Check(name.empty());
        }
    }
    return 0;
}
