// The TLF writer suite as a host reaches it: through Orvalis_GetAPI of the
// loaded library. Writer handles come from the document-file suite; here the
// table itself and the refusal of calls without a writer are checked.
#include <cstring>

#include "support/host_library.h"

namespace {

TEST(TLFWriterHostTest, SuiteTenHasTwentyEightEntries) {
    HostLibrary lib;
    ASSERT_TRUE(lib.loaded());
    const auto* suite = lib.suite<OrvalisTLFWriterSuite>(ORVALIS_SUITE_TLF_WRITER);
    ASSERT_NE(suite, nullptr);
    EXPECT_EQ(suite->count, 29u);
    EXPECT_EQ(sizeof(OrvalisTLFWriterSuite), 29 * sizeof(uint64_t));
    uint64_t words[29];
    std::memcpy(words, suite, sizeof words);
    for (int k = 1; k < 29; ++k) EXPECT_NE(words[k], 0u) << "entry " << k;
    EXPECT_EQ(reinterpret_cast<uint64_t>(suite->EndUnknownElement), words[28]);
}

TEST(TLFWriterHostTest, ReaderEntriesAnswerNullAndNoWriterIsRefused) {
    HostLibrary lib;
    ASSERT_TRUE(lib.loaded());
    const auto* suite = lib.suite<OrvalisTLFWriterSuite>(ORVALIS_SUITE_TLF_WRITER);
    ASSERT_NE(suite, nullptr);
    TRSError report{};
    EXPECT_EQ(suite->OnError(nullptr, 3, &report), nullptr);
    EXPECT_EQ(suite->SetParser(nullptr, nullptr), nullptr);

    const TRSError* e = suite->WriteCharacters(nullptr, "text");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, static_cast<uint64_t>(ORVALIS_DOMAIN_WRITER));
    EXPECT_EQ(e->code, 9u);
    EXPECT_EQ(e->severity, static_cast<uint64_t>(ORVALIS_SEVERITY_FATAL));
    EXPECT_EQ(suite->Writebr(nullptr, nullptr), e);
}

}  // namespace
