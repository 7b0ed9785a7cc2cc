// Suite 6 as a host sees it through Orvalis_GetAPI of the loaded library.
#include <gtest/gtest.h>

#include "support/host_library.h"

namespace {

TEST(HostDKMWriterSuite, TableAndEntriesWithoutAWriter) {
    HostLibrary lib;
    ASSERT_TRUE(lib.loaded());
    ASSERT_EQ(lib.Initialize(nullptr), ORVALIS_OK);
    const auto* suite = lib.suite<OrvalisDKMWriterSuite>(ORVALIS_SUITE_DKM_WRITER);
    ASSERT_NE(suite, nullptr);
    EXPECT_EQ(suite->count, static_cast<uint64_t>(ORVALIS_DKM_WRITER_SUITE_WORDS));
    EXPECT_EQ(suite->count, 236u);
    const auto* words = reinterpret_cast<const uint64_t*>(suite);
    for (uint64_t k = 1; k < suite->count; ++k) EXPECT_NE(words[k], 0u) << k;

    // The same table every time.
    EXPECT_EQ(lib.suite<OrvalisDKMWriterSuite>(ORVALIS_SUITE_DKM_WRITER), suite);

    // Entries 1 and 2 belong to the event-table layout and do nothing.
    EXPECT_EQ(suite->OnError(nullptr, 3, nullptr), nullptr);
    EXPECT_EQ(suite->SetParser(nullptr, nullptr), nullptr);

    // A framed entry refuses a null writer with a record of its own.
    const TRSError* e = suite->EndDOMLayer(nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, static_cast<uint64_t>(ORVALIS_DOMAIN_WRITER));
    EXPECT_EQ(e->code, 9u);
    EXPECT_EQ(e->severity, static_cast<uint64_t>(ORVALIS_SEVERITY_FATAL));
    EXPECT_EQ(lib.Terminate(), ORVALIS_OK);
}

}  // namespace
