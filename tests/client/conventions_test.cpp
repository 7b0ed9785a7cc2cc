// The conventions every client class shares: the binding of the exports,
// the suite loader, the hand-over slot and the bridge guard.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "client/client_api.h"
#include "client/handler_conventions.h"
#include "client_support.h"

namespace {

using client_test::BindGetAPI;
using client_test::BindLibrary;
using client_test::Unbind;

TEST(ClientBinding, UnboundQueriesAnswerTwo) {
    Unbind();
    // The pointer starts as its own address, which no library would hand out, so finding it
    // unchanged shows that the out was not written.
    const void* table = &table;
    EXPECT_EQ(orvl::ClientGetAPI(nullptr, ORVALIS_SUITE_CORE, &table), 2u);
    EXPECT_EQ(table, &table) << "nothing stored";
    const uint32_t* build = nullptr;
    EXPECT_EQ(orvl::ClientGetVersion(nullptr, nullptr, nullptr, &build), 2u);
    // 7 is neither answer, so the 0 below shows that this query stores a value even when it fails,
    // unlike the suite query above.
    uint32_t initialized = 7;
    EXPECT_EQ(orvl::ClientIsInitialized(&initialized), 2u);
    EXPECT_EQ(initialized, 0u);
}

TEST(ClientBinding, BoundQueriesReachTheLibrary) {
    ASSERT_TRUE(client_test::Library().loaded());
    BindLibrary();
    int context = 0;
    const void* table = nullptr;
    EXPECT_EQ(orvl::ClientGetAPI(&context, ORVALIS_SUITE_EDGE_LIST, &table), 0u);
    // The pointer must equal the library's own table: the query hands it through and makes no
    // copy.
    EXPECT_EQ(table, client_test::Library().suite<void>(ORVALIS_SUITE_EDGE_LIST));
    // Two refusals with different codes: an id the library does not know gives 1, a null out gives
    // 2.
    EXPECT_EQ(orvl::ClientGetAPI(nullptr, 5, &table), 1u);
    EXPECT_EQ(orvl::ClientGetAPI(nullptr, ORVALIS_SUITE_CORE, nullptr), 2u);
    const uint32_t* build = nullptr;
    uint32_t version = 0;
    EXPECT_EQ(orvl::ClientGetVersion(&version, nullptr, nullptr, &build), 0u);
    EXPECT_EQ(version, ORVALIS_VERSION_NUMBER);
    uint32_t initialized = 7;
    EXPECT_EQ(orvl::ClientIsInitialized(&initialized), 0u);
    // Both states are accepted here; what counts is that the 7 was replaced by 0 or 1.
    EXPECT_LE(initialized, 1u);
}

// A fake library for the loader: one table of 40 words whose count word
// the test sets, and an answer the test picks.
struct FakeLibrary {
    uint64_t table[40] = {};
    uint32_t status = 0;
    bool nullTable = false;
    int requests = 0;
};
// FakeGetAPI is bound as a plain function without a context, so its settings must be global. Each
// loader test assigns a new FakeLibrary first, which also sets requests back to 0.
FakeLibrary g_fake;

// The call is counted before anything is refused. A set status returns without touching out, while
// nullTable gives the odd pair of status 0 and a null table.
uint32_t FakeGetAPI(uint32_t id, const void** out) {
    ++g_fake.requests;
    if (id != ORVALIS_SUITE_TLF_WRITER) return 1;
    if (g_fake.status != 0) return g_fake.status;
    *out = g_fake.nullTable ? nullptr : g_fake.table;
    return 0;
}

using TLFCopy = orvl::SuiteCopy<OrvalisTLFWriterSuite, ORVALIS_SUITE_TLF_WRITER>;

TEST(SuiteLoader, LoadsTheMinimumAndTriesAgainAfterAFailure) {
    g_fake = FakeLibrary();
    // Each word holds its own index, so an entry copied to the wrong place would show: word 28
    // must be 0x101C.
    for (uint64_t k = 1; k < 40; ++k) g_fake.table[k] = 0x1000 + k;
    BindGetAPI(&FakeGetAPI);

    TLFCopy copy;
    // The suite struct is 29 words with the count word included, and 29 is the lowest count that
    // loads. One less gives 6 and leaves the copy empty.
    g_fake.table[0] = 28;
    EXPECT_EQ(copy.Load(), 6u);
    EXPECT_FALSE(copy.loaded());
    EXPECT_EQ(copy.get(), nullptr);

    g_fake.table[0] = 29;
    EXPECT_EQ(copy.Load(), 0u) << "a failed load is tried again";
    // An ASSERT, because words below is read through copy.get(), which is null after a failed
    // load.
    ASSERT_TRUE(copy.loaded());
    EXPECT_EQ(g_fake.requests, 2);
    const auto* words = reinterpret_cast<const uint64_t*>(copy.get());
    EXPECT_EQ(words[0], 29u);
    EXPECT_EQ(words[28], 0x1000u + 28);
    EXPECT_NE(static_cast<const void*>(copy.get()), g_fake.table) << "a copy, not the table";

    // A count of 5 would be refused if the table were looked at again, so the answer 0 can only
    // come from the copy already held.
    g_fake.table[0] = 5;
    EXPECT_EQ(copy.Load(), 0u);
    EXPECT_EQ(g_fake.requests, 2) << "a second load asks nothing";
    EXPECT_EQ(words[0], 29u) << "and refreshes nothing";
    Unbind();
}

TEST(SuiteLoader, LongerTablesAndRefusals) {
    g_fake = FakeLibrary();
    for (uint64_t k = 1; k < 40; ++k) g_fake.table[k] = 0x2000 + k;
    BindGetAPI(&FakeGetAPI);
    {
        // A longer table: the count word as found, the first 28 entries.
        g_fake.table[0] = 35;
        // The loaded state belongs to the object: this new copy asks the library again although
        // the previous test loaded one.
        TLFCopy copy;
        ASSERT_EQ(copy.Load(), 0u);
        uint64_t words[29];
        std::memcpy(words, copy.get(), sizeof words);
        EXPECT_EQ(words[0], 35u);
        EXPECT_EQ(words[28], 0x2000u + 28);
        // Ties the array above to the struct, so that the memcpy of 29 words cannot run past the
        // copy.
        static_assert(sizeof(*copy.get()) == 29 * sizeof(uint64_t));
    }
    struct Case {
        uint32_t status;
        bool nullTable;
        uint32_t expected;
    };
    // A refusal by the library comes back with its own number, 1 or 2. Success with a null table
    // has no number of its own and becomes 2, the same as when nothing is bound.
    for (const Case c : {Case{1, false, 1}, Case{2, false, 2}, Case{0, true, 2}}) {
        g_fake.status = c.status;
        g_fake.nullTable = c.nullTable;
        TLFCopy copy;
        EXPECT_EQ(copy.Load(), c.expected) << c.status << " " << c.nullTable;
        EXPECT_FALSE(copy.loaded());
    }
    Unbind();
    TLFCopy unbound;
    EXPECT_EQ(unbound.Load(), 2u);
}

// Declared but never defined: it serves only as the template argument that names the slot's owner.
struct SlotOwner;
using Slot = orvl::HandOverWord<SlotOwner>;

TEST(HandOverSlot, ObjectsTakeTheWordAndGiveItBack) {
    Slot::Slot() = 0xABC;
    {
        // The constructor moves the word: the object holds 0xABC and the slot is 0 until the
        // object goes.
        Slot first;
        EXPECT_EQ(first.word(), 0xABCu);
        EXPECT_EQ(Slot::Slot(), 0u);
        Slot second;  // made while the slot is empty
        EXPECT_EQ(second.word(), 0u);
    }
    EXPECT_EQ(Slot::Slot(), 0xABCu) << "destroyed in reverse order, the first gives its word back";
    // The word given back would otherwise wait in the slot for the next object; this call clears
    // it.
    Slot::ReleasedObject();
    EXPECT_EQ(Slot::Slot(), 0u);
}

struct GuardTag;

TEST(BridgeGuard, ThrownRecordsPassAndEverythingElseGivesTheConstantRecord) {
    ::TRSError* record = orvl::BridgeErrorRecord<GuardTag>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->domain, 4u);
    EXPECT_EQ(record->code, 2u);
    EXPECT_EQ(record->severity, 3u);
    EXPECT_EQ(record->line, 0);
    EXPECT_STREQ(record->message, "Unknown exception");

    ::TRSError own{};
    // The library's error class is a different type from the host record, so when thrown by
    // pointer it must come back converted, as ToHost gives it.
    vtrs::TRSError library;
    // The return type is written out because a lambda that only throws would deduce void.
    EXPECT_EQ(orvl::GuardBridgeCall(record, [&]() -> ::TRSError* { throw &own; }), &own);
    EXPECT_EQ(orvl::GuardBridgeCall(record, [&]() -> ::TRSError* { throw &library; }),
              vtrs::ToHost(&library));
    EXPECT_EQ(orvl::GuardBridgeCall(record, []() -> ::TRSError* { throw std::runtime_error("x"); }),
              record);
    // An int is not a std::exception, so the guard needs a catch for any type to turn this into
    // the record too.
    EXPECT_EQ(orvl::GuardBridgeCall(record, []() -> ::TRSError* { throw 5; }), record);
    EXPECT_EQ(orvl::GuardBridgeCall(record, [&]() -> ::TRSError* { return &own; }), &own);
    EXPECT_NE(orvl::BridgeErrorRecord<struct OtherBridge>(), record) << "one record per bridge";
    EXPECT_EQ(record->code, 2u);
}

}  // namespace
