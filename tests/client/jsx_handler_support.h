// What the JSX handler tests share, over the DKM handler tests' support
// (distinct flat arguments, kept parameters and their deep comparison,
// writers on memory streams): the JSX tables, the arguments of a JSX
// entry, and a handler that keeps what every operation received.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <array>
#include <functional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "client/jsx_handler.h"
#include "client/jsx_handler_rows.h"
#include "dkm_handler_support.h"
#include "jsx_log.h"

namespace orvl::jsx_test {

using dkm_test::ArgumentStore;
using dkm_test::Kept;
using dkm_test::KeptOf;
using dkm_test::kRounds;
using dkm_test::MemoryWriter;
using dkm_test::SameTuple;
using orvl::dkm_route::Kind;

inline const OrvalisJSXWriterSuite& LibraryJSX() {
    return *client_test::Library().suite<OrvalisJSXWriterSuite>(ORVALIS_SUITE_JSX_WRITER);
}

inline const OrvalisJSXWriterSuite& Bridge() {
    const OrvalisJSXWriterSuite* table = nullptr;
    EXPECT_EQ(orvl::GetJSXBridgeTable(&table), 0u);
    return *table;
}

inline OrvalisWriter* AsHandle(orvl::IJSXHandler& handler) {
    return reinterpret_cast<OrvalisWriter*>(&handler);
}

// The kind of argument i of JSX entry K: that of the route element that
// fills it (every entry but the End twins of the Write operations has one).
template <uint32_t K>
constexpr Kind ArgumentKind(int i) {
    using Row = typename orvl::jsx_route::EntryRow<K>::type;
    using Leaves = typename Row::Route::Leaves;
    constexpr auto spans = orvl::dkm_route::Spans<Leaves>::value;
    constexpr auto kinds = []<class... Lf>(orvl::dkm_route::List<Lf...>*) {
        return std::array<Kind, sizeof...(Lf)>{Lf::Kind_::kind...};
    }(static_cast<Leaves*>(nullptr));
    return kinds[orvl::dkm_route::LeafOfArgument(spans, i)];
}

// The arguments of JSX entry K after the handle, in round r.
template <uint32_t K>
auto ArgsOf(ArgumentStore& store, int r) {
    using Args = typename orvl::JSXSuiteEntry<K>::Args;
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::tuple<std::tuple_element_t<I + 1, Args>...>(
            store.Make<std::tuple_element_t<I + 1, Args>>(ArgumentKind<K>(int(I) + 1), int(I) + 1,
                                                          r)...);
    }(std::make_index_sequence<std::tuple_size_v<Args> - 1>());
}

// Keeps what every operation received (by slot) and answers `answer`;
// `before` runs inside every operation (to throw).
class RecordingHandler : public orvl::IJSXHandler {
public:
    std::array<int, 204> calls{};
    std::array<std::any, 204> last;
    std::vector<int> order;
    std::function<void()> before;
    TRSError* answer = nullptr;

#define ORVL_JSX_OPERATION(name, body, params, names, call, numbering, ...) \
    TRSError* name params override {                                     \
        return Record<orvl::jsx_route::Operation_##name::kSlot> names;    \
    }
#include "client/jsx_handler_ops.def"

    template <class Row>
    const typename KeptOf<typename Row::Params>::type& Last() const {
        return std::any_cast<const typename KeptOf<typename Row::Params>::type&>(last[Row::kSlot]);
    }
    void Clear() {
        calls = {};
        last = {};
        order.clear();
    }

private:
    template <int Slot, class... P>
    TRSError* Record(const P&... params) {
        ++calls[Slot];
        order.push_back(Slot);
        last[Slot] = std::make_tuple(dkm_test::Keep(params)...);
        if (before) before();
        return answer;
    }
};

// The row of slot k.
template <int Slot>
struct RowAtSlot;
#define ORVL_JSX_OPERATION(name, body, params, names, call, numbering, ...)         \
    template <>                                                                   \
    struct RowAtSlot<orvl::jsx_route::Operation_##name::kSlot> {                  \
        using type = orvl::jsx_route::Operation_##name;                           \
    };
#include "client/jsx_handler_ops.def"

// The JSX vocabulary for the shared handler checks (handler_checks.h). The library
// writer needs an open path for its drawing commands and an open edge for
// its edge and cubic strings.
struct JSXVocab {
    template <uint32_t K>
    using Entry = orvl::JSXSuiteEntry<K>;
    template <uint32_t K>
    using EntryRow = typename orvl::jsx_route::EntryRow<K>::type;
    template <int Slot>
    using SlotRow = typename RowAtSlot<Slot>::type;
    using Interface = orvl::IJSXHandler;
    using Handler = orvl::ZJSXWriterHandler;
    using Recording = RecordingHandler;
    static constexpr int32_t kVersions[] = {0};

    static const OrvalisJSXWriterSuite& Library() { return LibraryJSX(); }
    static const OrvalisJSXWriterSuite& Bridge() { return jsx_test::Bridge(); }
    static TRSError* ErrorRecord() { return orvl::GetJSXBridgeErrorRecord(); }
    static auto& Calls() { return client_test::JSXCalls(); }
    static uint32_t Load(Handler& handler) { return handler.LoadJSXWriterSuite(); }
    static OrvalisWriter* AsHandle(orvl::IJSXHandler& handler) { return jsx_test::AsHandle(handler); }
    static void RouteToBridge(const void* handle) { client_test::RouteJSXToBridge(handle); }
    static void StopRouting() { client_test::StopRoutingJSX(); }
    template <uint32_t K>
    static auto Args(ArgumentStore& store, int r) {
        return ArgsOf<K>(store, r);
    }
    template <uint32_t K>
    static constexpr Kind ArgumentKind(int i) {
        return jsx_test::ArgumentKind<K>(i);
    }
    template <uint32_t K>
    static void OpenContext(OrvalisWriter* w, int32_t) {
        const OrvalisJSXWriterSuite& s = LibraryJSX();
        if constexpr (K >= 7 && K <= 13) s.BeginPath(w, nullptr, 0, nullptr);
        if constexpr ((K >= 7 && K <= 11) || K == 13) s.BeginPathData(w);
        if constexpr (K >= 14 && K <= 20) s.BeginEdge(w, 0, 0, 0, nullptr, nullptr);
    }
};

}  // namespace orvl::jsx_test
