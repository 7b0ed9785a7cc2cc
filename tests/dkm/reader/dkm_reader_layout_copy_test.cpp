// A hand-indented document copied through the DKM reader into the DKM and
// TLF writer suites on one writer: the layout between the elements is the
// writer's own, so the copy holds no line of blanks, copies again to the
// same bytes, and the text in the spans keeps its spaces.
#include <gtest/gtest.h>

#include <string>

#include "../dkm_writer_fixture.h"
#include "dkm/reader/dkm_reader_driver.h"
#include "dkm_read_into_suite.h"
#include "dkm_reader_fixture.h"
#include "frame/suites.h"
#include "tlf/tlf_dkm_text_writer.h"

namespace {

using dkmreadtest::kNs;

// The first line that holds only blanks, or "".
std::string BlankLine(const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            return "line at byte " + std::to_string(start);
        start = end + 1;
    }
    return "";
}

TEST(DKMReaderLayoutCopyTest, IndentedTextObjectCopiesWithTheWritersLayout) {
    const std::string source =
        "<DOMDocument xmlns='" + kNs + "' dkmVersion='2.2'>\n"
        "  <timelines>\n"
        "    <DOMTimeline name='t'>\n"
        "      <layers>\n"
        "        <DOMLayer>\n"
        "          <frames>\n"
        "            <DOMFrame index='0'>\n"
        "              <elements>\n"
        "                <DOMTLFText>\n"
        "                  <markup>\n"
        "                    <tlfTextObject>\n"
        "                      <TextFlow xmlns='" ORVALIS_NS_TLF "'>\n"
        "                        <p>\n"
        "                          <span> two  spaces </span>\n"
        "                        </p>\n"
        "                      </TextFlow>\n"
        "                    </tlfTextObject>\n"
        "                  </markup>\n"
        "                </DOMTLFText>\n"
        "              </elements>\n"
        "            </DOMFrame>\n"
        "          </frames>\n"
        "        </DOMLayer>\n"
        "      </layers>\n"
        "    </DOMTimeline>\n"
        "  </timelines>\n"
        "</DOMDocument>\n";
    vtrs::TRSError* result = nullptr;
    const std::string copy = dkmreadtest::ReadIntoSuitesWithTLF(source, result);
    ASSERT_EQ(result, nullptr) << result->code;
    EXPECT_EQ(BlankLine(copy), "") << copy;
    EXPECT_NE(copy.find("<markup>\r\n"), std::string::npos) << copy;
    EXPECT_NE(copy.find("</tlfTextObject></markup>"), std::string::npos) << copy;
    EXPECT_NE(copy.find("> two spaces </span>"), std::string::npos) << copy;
    EXPECT_EQ(dkmreadtest::ReadIntoSuitesWithTLF(copy, result), copy);
    EXPECT_EQ(result, nullptr);
}

}  // namespace
