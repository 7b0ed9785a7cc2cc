// The exports and the core suite as a host reaches them.
#include <cstring>
#include <thread>
#include <vector>

#include "support/host_library.h"

namespace {

// Checks the library's exported functions and its core suite, with the initialization count as the
// state the tests share. The count belongs to the loaded library and not to the fixture, so SetUp
// calls Terminate until IsInitialized reports zero. From there the tests cover nested and
// concurrent counting, version data, refused suite requests, and core calls that work while the
// count is zero.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.loaded());
        // Leave the count at zero whatever an earlier test did.
        uint32_t on = 1;
        while (lib.IsInitialized(&on), on != 0) lib.Terminate();
    }
    HostLibrary lib;
};

TEST_F(HostTest, InitializationCountsNestedCalls) {
    uint32_t on = 7;
    // An extra Terminate succeeds and leaves the count at zero. If it went to -1, the two
    // Initialize calls below would reach 1 and the first Terminate would already report 0.
    EXPECT_EQ(lib.Terminate(), 0u);  // without a prior initialise
    lib.IsInitialized(&on);
    EXPECT_EQ(on, 0u);

    EXPECT_EQ(lib.Initialize(nullptr), 0u);
    EXPECT_EQ(lib.Initialize(nullptr), 0u);
    EXPECT_EQ(lib.Terminate(), 0u);
    lib.IsInitialized(&on);
    EXPECT_EQ(on, 1u);
    EXPECT_EQ(lib.Terminate(), 0u);
    lib.IsInitialized(&on);
    EXPECT_EQ(on, 0u);
    EXPECT_EQ(lib.IsInitialized(nullptr), 0u);
}

TEST_F(HostTest, ConcurrentInitializeAndTerminateBalance) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([this] {
            // Each Terminate follows an Initialize of the same thread, so the count is at least 1
            // when it runs. A lost update in the 8000 pairs could leave it above zero.
            for (int i = 0; i < 1000; ++i) {
                lib.Initialize(nullptr);
                lib.Terminate();
            }
        });
    // All threads must finish before the count is read.
    for (auto& t : threads) t.join();
    uint32_t on = 1;
    lib.IsInitialized(&on);
    EXPECT_EQ(on, 0u);
}

TEST_F(HostTest, VersionInformation) {
    EXPECT_EQ(lib.GetVersion(nullptr, nullptr, nullptr, nullptr), 0u);
    uint32_t version = 0, reserved = 9;
    const char* text = nullptr;
    const uint32_t* build = nullptr;
    EXPECT_EQ(lib.GetVersion(&version, &text, &reserved, &build), 0u);
    // The parts are packed as 02, 04 and 0192; hexadecimal 192 is 402, which gives the text
    // 2.4.402.
    EXPECT_EQ(version, 0x02040192u);
    EXPECT_STREQ(text, "2.4.402");
    EXPECT_EQ(reserved, 0u);
    ASSERT_NE(build, nullptr);
    const uint32_t expected[8] = {8, 195, 145, 123, 11, 0x02040192u, 0x02030025u, 0x0200012Du};
    EXPECT_EQ(std::memcmp(build, expected, sizeof expected), 0);
}

TEST_F(HostTest, GetAPIRefusesUnknownIdsAndNullOut) {
    for (uint32_t id : {0u, 5u, 8u, 9u, 11u, 15u, 0xFFFFFFFFu}) {
        // The variable's own address serves as a marker no suite table can have, so the check
        // below shows that a refused request leaves the output untouched.
        const void* table = &table;
        EXPECT_EQ(lib.GetAPI(id, &table), 1u) << id;
        EXPECT_EQ(table, &table) << id;
        // An unknown id gives 1 even with a null output, so the id decides first; the null output
        // gives 2 only for a known id.
        EXPECT_EQ(lib.GetAPI(id, nullptr), 1u) << id;
    }
    EXPECT_EQ(lib.GetAPI(ORVALIS_SUITE_CORE, nullptr), 2u);
}

TEST_F(HostTest, CoreSuiteWithoutInitialize) {
    const auto* core = lib.suite<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->count, 24u);
    EXPECT_EQ(core, lib.suite<OrvalisCoreSuite>(ORVALIS_SUITE_CORE));  // same table every time

    // The reserved entries share one signature, which lets them stand in a single list, and each
    // returns null when called.
    for (auto reserved : {core->ReservedEntry14, core->ReservedEntry15, core->ReservedEntry16,
                          core->ReservedEntry19, core->ReservedEntry20})
        EXPECT_EQ(reserved(), nullptr);

    EXPECT_EQ(core->ReleaseObject(nullptr), nullptr);
    // An instance can be created and released while the initialization count is zero.
    OrvalisInstance* instance = nullptr;
    EXPECT_EQ(core->CreateInstance(&instance), nullptr);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(core->ReleaseObject(instance), nullptr);

    uint32_t line = 5, column = 5;
    EXPECT_EQ(core->GetParserPosition(nullptr, &line, &column), nullptr);
    uint32_t present = 9;
    // A null handle is no error here; the attribute is reported as absent.
    EXPECT_EQ(core->IsAttributePresent(nullptr, "x", &present), nullptr);
    EXPECT_EQ(present, 0u);
}

TEST_F(HostTest, TreeLoaderRefusesNullArguments) {
    const auto* core = lib.suite<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
    ASSERT_NE(core, nullptr);
    const TRSError* e = core->ReadXmlTree(nullptr, nullptr, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, 4u);
    EXPECT_EQ(e->code, 4u);
    EXPECT_EQ(e->severity, 3u);
    EXPECT_EQ(e->line, 0);
    EXPECT_STREQ(e->message, "Invalid param");
    // The OR is zero only if all three fields are zero.
    EXPECT_EQ(e->reserved1 | e->caughtCode | e->reserved2, 0u);
}

}  // namespace
