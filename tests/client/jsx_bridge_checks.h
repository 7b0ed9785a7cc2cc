// The JSX handler interface checked entry by entry: the bridge over a writer
// handler against the library's JSX writer for every counted entry, and every
// operation of a writer handler through the bridge into a recording handler.
// Each test source instantiates a range of entries (all of them in one source
// took the compiler 5 GB and four minutes).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "jsx_handler_support.h"

namespace orvl::client_tests::jsx_bridge_checks {

using namespace jsx_test;
using client_test::JSXCalls;
namespace route = jsx_route;

// The library writer needs an open path for its drawing commands and an
// open edge for its edge and cubic strings.
template <uint32_t K>
void OpenContext(OrvalisWriter* w) {
    const OrvalisJSXWriterSuite& s = LibraryJSX();
    if constexpr (K >= 7 && K <= 13) s.BeginPath(w, nullptr, 0, nullptr);
    if constexpr ((K >= 7 && K <= 11) || K == 13) s.BeginPathData(w);
    if constexpr (K >= 14 && K <= 20) s.BeginEdge(w, 0, 0, 0, nullptr, nullptr);
}

// Entry k of the bridge, over a writer handler on writer B, against entry k
// of the library on writer A: the same answer, the same bytes, and (but for
// the two the writer handler keeps) the entry of the writer called with the
// same arguments. A whole element is written with its End entry after it.
template <uint32_t K>
void CheckEntryAgainstTheLibrary(ArgumentStore& store) {
    using Row = typename route::EntryRow<K>::type;
    if constexpr (!std::is_same_v<Row, dkm_route::NoOperation>) {
        using Entry = JSXSuiteEntry<K>;
        constexpr bool whole = std::is_same_v<typename Row::Call, dkm_route::Whole>;
        for (int r = 0; r < kRounds; ++r) {
            SCOPED_TRACE(std::string(Entry::kName) + " round " + std::to_string(r));
            MemoryWriter a, b;
            OpenContext<K>(a.handle());
            OpenContext<K>(b.handle());
            const auto args = ArgsOf<K>(store, r);

            TRSError* answerA = std::apply(
                [&](auto... x) { return (LibraryJSX().*Entry::kMember)(a.handle(), x...); }, args);
            if constexpr (whole) {
                if (answerA == nullptr)
                    answerA = (LibraryJSX().*JSXSuiteEntry<K + 1>::kMember)(a.handle());
            }

            ZJSXWriterHandler handler(b.handle(), false);
            ASSERT_EQ(handler.LoadJSXWriterSuite(), 0u);
            JSXCalls().Clear();
            TRSError* answerB = std::apply(
                [&](auto... x) { return (Bridge().*Entry::kMember)(AsHandle(handler), x...); }, args);
            if constexpr (whole) {
                EXPECT_EQ((Bridge().*JSXSuiteEntry<K + 1>::kMember)(AsHandle(handler)), nullptr);
            }

            ASSERT_EQ(answerA == nullptr, answerB == nullptr);
            if (answerA != nullptr) {
                EXPECT_EQ(answerA->domain, answerB->domain);
                EXPECT_EQ(answerA->code, answerB->code);
            }
            if constexpr (std::is_same_v<typename Row::Call, dkm_route::Receives>) {
                EXPECT_TRUE(JSXCalls().order.empty()) << "kept by the handler";
            } else {
                constexpr uint32_t called = Row::kCalledEntry;
                ASSERT_FALSE(JSXCalls().order.empty());
                EXPECT_EQ(JSXCalls().order[0], static_cast<int>(called));
                if (whole && answerB == nullptr) {
                    EXPECT_EQ(JSXCalls().order, (std::vector<int>{int(called), int(called) + 1}));
                }
                using Logged =
                    typename client_test::LoggedArgs<typename JSXSuiteEntry<called>::Fn>::type;
                const auto& logged = std::any_cast<const Logged&>(JSXCalls().last[called]);
                EXPECT_EQ(std::get<0>(logged), b.handle());
                const auto given = std::apply(
                    [](auto... x) { return std::make_tuple(client_test::Logged<decltype(x)>::Keep(x)...); },
                    args);
                dkm_test::ExpectSameLoggedArguments(
                    logged, given, [](int i) { return ArgumentKind<K>(i) == Kind::Supplied; },
                    std::make_index_sequence<std::tuple_size_v<decltype(given)>>());
            }
            EXPECT_EQ(a.Close(), b.Close());
        }
    }
}

// Counted entries From + 1 to To of the bridge against the library.
template <std::size_t From, std::size_t To>
void CheckEntriesAgainstTheLibrary() {
    client_test::BindLibrary();
    ArgumentStore store;
    [&]<std::size_t... k>(std::index_sequence<k...>) {
        (CheckEntryAgainstTheLibrary<From + k + 1>(store), ...);
    }(std::make_index_sequence<To - From>());
}

// Operation k of a writer handler whose suite 14 is the bridge hands a
// recording handler operation k with the same parameters (the parameters
// first made by the bridge from distinct flat arguments).
template <int Slot>
void CheckOperationThroughTheFlatForm(ArgumentStore& store, RecordingHandler& first,
                                      RecordingHandler& second, ZJSXWriterHandler& handler) {
    using Row = typename RowAtSlot<Slot>::type;
    SCOPED_TRACE(std::string(Row::kName));
    for (int r = 0; r < kRounds; ++r) {
        first.Clear();
        second.Clear();
        const auto args = ArgsOf<Row::kEntry>(store, r);
        std::apply([&](auto... x) {
            return (Bridge().*JSXSuiteEntry<Row::kEntry>::kMember)(AsHandle(first), x...);
        }, args);
        ASSERT_EQ(first.calls[Slot], 1);
        auto kept = first.Last<Row>();
        EXPECT_EQ(std::apply([&](auto&... p) { return (handler.*Row::kMethod)(p.Arg()...); }, kept),
                  nullptr);
        if constexpr (std::is_same_v<typename Row::Call, dkm_route::Receives>) {
            EXPECT_TRUE(second.order.empty());
        } else {
            ASSERT_EQ(second.order, std::vector<int>{static_cast<int>(Slot)});
            EXPECT_TRUE(SameTuple(second.Last<Row>(), kept));
        }
    }
}

}  // namespace orvl::client_tests::jsx_bridge_checks
