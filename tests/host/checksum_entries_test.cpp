// The element-checksum entries of the core suite, reached as a host reaches
// them. A host has no writer or parser of its own to pass, so what can be
// seen from here is the refusal of missing handles.
#include <gtest/gtest.h>

#include "support/host_library.h"

namespace {

TEST(HostChecksumEntries, MissingHandlesGiveTheUnknownExceptionRecord) {
    HostLibrary library;
    ASSERT_TRUE(library.loaded());
    const auto* core = library.suite<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
    ASSERT_NE(core, nullptr);
    const char* text = "unchanged";
    for (::TRSError* record : {core->GetElementChecksum(nullptr, &text),
                               core->GetParsedElementChecksum(nullptr, &text)}) {
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->domain, 4u);
        EXPECT_EQ(record->code, 2u);
        EXPECT_EQ(record->severity, 3u);
    }
    EXPECT_STREQ(text, "unchanged");
}

}  // namespace
