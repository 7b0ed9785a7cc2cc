// The client handshake against the real shared library and against fake
// libraries that hand out shorter tables or older version records.
#include <gtest/gtest.h>

#include <vector>

#include "client/suite_handshake.h"
#include "support/host_library.h"

namespace {

using orvl::client::CheckLibraryVersion;
using orvl::client::LoadSuite;

// Fake entry points serve a suite table and a version record out of two globals. Tests that use
// the fakes fill these globals before calling the handshake, so none relies on what an earlier
// test left there. The first test runs against the real library instead. In all of them a null
// answer means accepted, and a record tells by its code why the handshake refused.
uint64_t g_fakeTable[300];
// Knows id 6 alone and fails for others without touching out.
uint32_t FakeGetAPI(uint32_t id, const void** out) {
    if (id != 6) return 1;
    *out = g_fakeTable;
    return 0;
}

uint32_t g_fakeBuild[8];
// Fills the build record only; the other three results stay unwritten.
uint32_t FakeGetVersion(uint32_t*, const char**, uint32_t*, const uint32_t** build) {
    if (build != nullptr) *build = g_fakeBuild;
    return 0;
}

TEST(ClientHandshake, CopiesTheCoreSuiteOfTheLoadedLibrary) {
    HostLibrary lib;
    ASSERT_TRUE(lib.loaded());
    uint64_t copy[ORVALIS_CORE_SUITE_WORDS] = {};
    EXPECT_EQ(LoadSuite(lib.GetAPI, ORVALIS_SUITE_CORE, ORVALIS_CORE_SUITE_WORDS, copy), nullptr);
    // Word 0 of a table holds its count.
    EXPECT_EQ(copy[0], 24u);
    const auto* core = reinterpret_cast<const OrvalisCoreSuite*>(copy);
    EXPECT_EQ(core->ReservedEntry14(), nullptr);
    EXPECT_EQ(CheckLibraryVersion(lib.GetVersion, true), nullptr);

    // A suite the library does not give is code 1, unlike the code 6 of a table that is too short.
    const TRSError* unknown = LoadSuite(lib.GetAPI, 5, 1, copy);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->domain, 4u);
    EXPECT_EQ(unknown->code, 1u);
}

TEST(ClientHandshake, RefusesAShorterTableAndAcceptsALongerOne) {
    std::vector<uint64_t> copy(236);
    g_fakeTable[0] = 235;
    const TRSError* e = LoadSuite(&FakeGetAPI, 6, 236, copy.data());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, 4u);
    EXPECT_EQ(e->code, 6u);
    // The copy keeps the table's own count, 240, although the buffer has room for just the 236
    // words asked for.
    g_fakeTable[0] = 240;
    EXPECT_EQ(LoadSuite(&FakeGetAPI, 6, 236, copy.data()), nullptr);
    EXPECT_EQ(copy[0], 240u);
}

TEST(ClientHandshake, VersionGates) {
    const uint32_t current[8] = {8, 195, 145, 123, 11, 0x02040192u, 0x02030025u, 0x0200012Du};
    struct Case {
        uint32_t word5, word6;
        bool documents;
        bool accepted;
    };
    // Word 5 is a minimum in both modes: one below 0x02040192 is refused even without documents.
    // Word 6 counts only with documents, so 0x02030024 passes in the second row's successor and
    // fails in the row after it.
    const Case cases[] = {
        {0x02040192u, 0x02030025u, true, true},  {0x02040191u, 0x02030025u, false, false},
        {0x02040192u, 0x02030024u, false, true}, {0x02040192u, 0x02030024u, true, false},
        {0x03000000u, 0x02030025u, true, true},
    };
    for (const Case& c : cases) {
        std::copy(std::begin(current), std::end(current), g_fakeBuild);
        g_fakeBuild[5] = c.word5;
        g_fakeBuild[6] = c.word6;
        const TRSError* e = CheckLibraryVersion(&FakeGetVersion, c.documents);
        EXPECT_EQ(e == nullptr, c.accepted) << std::hex << c.word5 << " " << c.word6;
        if (e != nullptr) {
            EXPECT_EQ(e->code, 6u);
        }
    }
}

}  // namespace
