// TLF markup reached through an element the TLF vocabulary does not know:
// a TextFlow starts afresh and gives the outer flow its state back, a
// paragraph or span inside an explicit one is refused, and every End the
// TLF table receives closes its own Begin.
#include <gtest/gtest.h>

#include "dkm_reader_fixture.h"

namespace {

using dkmreadtest::kNs;
using dkmreadtest::Reading;

TEST(DKMReaderTLFNesting, ElementsNestedThroughAnUnknownElement) {
    struct Case {
        const char* inner;
        std::vector<uint64_t> reports;
    } cases[] = {
        {"<TextFlow><p>b</p></TextFlow>", {}},
        {"<TextFlow><p>b<w><TextFlow>d</TextFlow></w></p></TextFlow>", {}},
        {"<p>b</p>", {17, 20}},
        {"<span>x</span><span>b<v><span/></v></span>", {17, 20}},
        {"<br/>", {}},
        {"<span>x<v><p>y</p></v></span>", {17, 20}},
        {"<tcy><v><div/></v></tcy>", {17, 20}},
    };
    for (const Case& c : cases) {
        Reading r;
        r.Read("<tlfTextObject xmlns='" + kNs + "'><TextFlow><p>a<u>" + std::string(c.inner) +
                   "</u>c</p></TextFlow></tlfTextObject>",
               true, false);
        EXPECT_TRUE(r.recorder.unbalanced.empty()) << c.inner << ": " << r.recorder.unbalanced.front();
        EXPECT_TRUE(r.recorder.open.empty()) << c.inner;
        EXPECT_EQ(r.recorder.ReportCodes(), c.reports) << c.inner;
    }
}

}  // namespace
