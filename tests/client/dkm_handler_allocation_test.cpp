// No operation of the DKM writer handler and no entry of the DKM bridge
// allocates memory: every call is counted by the replaced global allocator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "dkm_handler_support.h"

namespace {
bool g_counting = false;
long g_allocations = 0;

void* Allocate(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace orvl::client_tests {
namespace {

using namespace dkm_test;
namespace route = dkm_route;

// Answers null to everything.
class SilentHandler : public IDKMHandler {
public:
#define ORVL_DKM_OPERATION(slot, name, body, params, names, call, entry, ...) \
    TRSError* name params override {                                        \
        static_cast<void>(std::tie names);                                  \
        return nullptr;                                                     \
    }
#include "client/dkm_handler_ops.def"
};

struct Counted {
    Counted() {
        g_allocations = 0;
        g_counting = true;
    }
    ~Counted() { g_counting = false; }
};

// Entry K of the bridge into a silent handler, then the operation it
// reaches on a writer handler whose suite is the bridge again.
template <uint32_t K>
void ExpectNoAllocation(ArgumentStore& store, SilentHandler& sink, ZDKMWriterHandler& writer) {
    using Row = typename route::EntryRow<K>::type;
    const auto args = store.ArgsOf<K>(1);
    const auto entry = DKMSuiteEntry<K>::kMember;
    RecordingHandler keeper;
    std::apply([&](auto... a) { return (Bridge().*entry)(AsHandle(keeper), a...); }, args);
    long allocations = 0;
    {
        Counted counted;
        std::apply([&](auto... a) { return (Bridge().*entry)(AsHandle(sink), a...); }, args);
        allocations = g_allocations;
    }
    EXPECT_EQ(allocations, 0) << "bridge entry " << DKMSuiteEntry<K>::kName;
    if constexpr (requires { Row::kSlot; }) {
        auto kept = keeper.Last<Row>();
        std::apply([&](auto&... p) { (static_cast<void>(p.Arg()), ...); }, kept);
        {
            Counted counted;
            std::apply([&](auto&... p) { return (writer.*Row::kMethod)(p.Arg()...); }, kept);
            allocations = g_allocations;
        }
        EXPECT_EQ(allocations, 0) << "operation " << Row::kName;
    }
}

TEST(DKMHandlerAllocation, NoOperationOrBridgeEntryAllocates) {
    client_test::BindLibrary();
    ArgumentStore store;
    SilentHandler sink;
    client_test::RouteDKMToBridge(&sink);
    {
        ZDKMWriterHandler writer(AsHandle(sink), true);
        ASSERT_EQ(writer.LoadDKMWriterSuite(), 0u);
        // The private-attribute suite the bridge's wrappers use is loaded once.
        { COVPrivAttrs warm(store.privHandle()); }
        [&]<std::size_t... k>(std::index_sequence<k...>) {
            (ExpectNoAllocation<k + 1>(store, sink, writer), ...);
        }(std::make_index_sequence<kDKMSuiteEntries>());
    }
    client_test::StopRoutingDKM();
}

}  // namespace
}  // namespace orvl::client_tests
