// What the DKM and JSX handler interfaces share, checked for either
// vocabulary (described by V): the bridge's guards and default answers, a
// writer handler's hand-over and release, the bridge over a writer handler
// against the library's own writer entry by entry, and every operation of a
// writer handler through the bridge into a recording handler. Each test
// source instantiates a range of entries: all of them in one source took
// the compiler over 6 GB and five minutes.
//
// V gives: Entry<K> (suite entry K), EntryRow<K> and SlotRow<S> (the route
// rows), Interface (the handler interface), Handler (the writer handler) and
// Recording (a recording handler), Library(), Bridge(), ErrorRecord() (the
// bridge's own failure record), Calls() (the log of calls reaching the
// library), Load(handler), Args<K>(store, round), ArgumentKind<K>(i),
// kVersions (the document versions each entry is written at),
// OpenContext<K>(writer, version) and AsHandle(handler).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "dkm_handler_support.h"

namespace orvl::client_tests::handler_checks {

using dkm_test::ArgumentStore;
using dkm_test::kRounds;
using dkm_test::MemoryWriter;
namespace route = dkm_route;

// A handler's own record thrown by an operation passes, anything else thrown
// becomes the bridge's record, an answer passes, and a null handler is
// refused.
template <class V>
void CheckFailuresAreGuarded() {
    const auto& b = V::Bridge();
    typename V::Recording h;
    OrvalisWriter* w = V::AsHandle(h);
    TRSError own{};
    h.before = [&] { throw &own; };
    EXPECT_EQ(b.BeginDOMTextRun(w), &own);
    h.before = [] { throw std::runtime_error("no"); };
    EXPECT_EQ(b.BeginDOMTextRun(w), V::ErrorRecord());
    h.before = nullptr;
    h.answer = &own;
    EXPECT_EQ(b.EndDOMTextRun(w), &own) << "an answer passes";
    EXPECT_EQ(b.BeginDOMTextRun(nullptr), V::ErrorRecord());
    EXPECT_EQ(V::ErrorRecord()->code, 2u);
}

// The answer of a bridge entry on a handler that keeps only the operations
// without a body (answering 0x10 from them): null for the others.
template <class V, uint32_t K, class Handler>
void ExpectDefaultAnswer(ArgumentStore& store, Handler& handler) {
    using Row = typename V::template EntryRow<K>;
    if constexpr (!std::is_same_v<Row, route::NoOperation>) {
        for (int r = 0; r < 2; ++r) {
            TRSError* answer = std::apply(
                [&](auto... a) {
                    return (V::Bridge().*V::template Entry<K>::kMember)(V::AsHandle(handler), a...);
                },
                V::template Args<K>(store, r));
            SCOPED_TRACE(std::string(V::template Entry<K>::kName));
            if constexpr (requires { Row::kPure; }) {
                EXPECT_EQ(answer, Row::kPure ? reinterpret_cast<TRSError*>(uintptr_t{0x10}) : nullptr);
            }
        }
    }
}

template <class V, std::size_t Entries, class Handler>
void ExpectDefaultAnswers(Handler& handler) {
    client_test::BindLibrary();
    ArgumentStore store;
    [&]<std::size_t... k>(std::index_sequence<k...>) {
        (ExpectDefaultAnswer<V, k + 1>(store, handler), ...);
    }(std::make_index_sequence<Entries>());
}

// A writer handler takes the hand-over word, keeps diagnostics and the
// parser to itself, and on release detaches from its writer (entry 2 with a
// null parser) and leaves the writer open; one whose writer is already
// closed only detaches; one not made by a creator gives the word back.
template <class V>
void CheckHandOverAndRelease() {
    using Handler = typename V::Handler;
    client_test::BindLibrary();
    MemoryWriter writer;
    Handler::HandOverSlot() = 0x77;
    auto* handler = new Handler(writer.handle(), true);
    EXPECT_EQ(Handler::HandOverSlot(), 0u);
    EXPECT_EQ(handler->GetHandOverWord(), 0x77u);
    EXPECT_EQ(handler->WriterContext(), writer.handle());
    EXPECT_TRUE(handler->KeepWriter());
    ASSERT_EQ(V::Load(*handler), 0u);

    auto& calls = V::Calls();
    calls.Clear();
    const TRSError report{};
    EXPECT_EQ(handler->OnError(3, &report), nullptr);
    EXPECT_EQ(handler->SetParser(reinterpret_cast<OrvalisParser*>(uintptr_t{0x99})), nullptr);
    EXPECT_TRUE(calls.order.empty());

    typename V::Interface* base = handler;
    delete base;
    EXPECT_EQ(calls.order, std::vector<int>{2});
    using Logged = typename client_test::LoggedArgs<typename V::template Entry<2>::Fn>::type;
    EXPECT_EQ(std::get<1>(std::any_cast<const Logged&>(calls.last[2])), nullptr);
    EXPECT_EQ(Handler::HandOverSlot(), 0u) << "released";
    EXPECT_EQ(V::Library().BeginDOMTextRun(writer.handle()), nullptr) << "the writer is still open";
    EXPECT_NE(writer.Close().find("DOMTextRun"), std::string::npos);

    {
        MemoryWriter closed;
        Handler late(closed.handle(), false);
        closed.Close();
        calls.Clear();
    }
    EXPECT_EQ(calls.order, std::vector<int>{2});

    Handler::HandOverSlot() = 0x55;
    { Handler onStack(nullptr, false); }
    EXPECT_EQ(Handler::HandOverSlot(), 0x55u) << "not freed: only given back";
    Handler::HandOverSlot() = 0;
}

// Entry K of the bridge, over a writer handler on writer B, against entry K
// of the library on writer A: the same answer, the same bytes, and (but for
// the entries the writer handler keeps) the entry of the writer called with
// the same arguments. A whole element is written with its End entry after it.
template <class V, uint32_t K>
void CheckEntryAgainstTheLibrary(ArgumentStore& store) {
    using Row = typename V::template EntryRow<K>;
    if constexpr (!std::is_same_v<Row, route::NoOperation>) {
        using Entry = typename V::template Entry<K>;
        using EndEntry = typename V::template Entry<K + 1>;
        constexpr bool whole = std::is_same_v<typename Row::Call, route::Whole>;
        for (const int32_t version : V::kVersions) {
            for (int r = 0; r < kRounds; ++r) {
                SCOPED_TRACE(std::string(Entry::kName) + " round " + std::to_string(r) +
                             " version " + std::to_string(version));
                MemoryWriter a, b;
                V::template OpenContext<K>(a.handle(), version);
                V::template OpenContext<K>(b.handle(), version);
                const auto args = V::template Args<K>(store, r);

                TRSError* answerA = std::apply(
                    [&](auto... x) { return (V::Library().*Entry::kMember)(a.handle(), x...); }, args);
                if constexpr (whole) {
                    if (answerA == nullptr) answerA = (V::Library().*EndEntry::kMember)(a.handle());
                }

                typename V::Handler handler(b.handle(), false);
                ASSERT_EQ(V::Load(handler), 0u);
                auto& calls = V::Calls();
                calls.Clear();
                TRSError* answerB = std::apply(
                    [&](auto... x) { return (V::Bridge().*Entry::kMember)(V::AsHandle(handler), x...); },
                    args);
                if constexpr (whole) {
                    EXPECT_EQ((V::Bridge().*EndEntry::kMember)(V::AsHandle(handler)), nullptr);
                }

                ASSERT_EQ(answerA == nullptr, answerB == nullptr);
                if (answerA != nullptr) {
                    EXPECT_EQ(answerA->domain, answerB->domain);
                    EXPECT_EQ(answerA->code, answerB->code);
                }
                if constexpr (std::is_same_v<typename Row::Call, route::Receives>) {
                    EXPECT_TRUE(calls.order.empty()) << "kept by the handler";
                } else {
                    constexpr uint32_t called = Row::kCalledEntry;
                    ASSERT_FALSE(calls.order.empty());
                    EXPECT_EQ(calls.order[0], static_cast<int>(called));
                    if (whole && answerB == nullptr) {
                        EXPECT_EQ(calls.order, (std::vector<int>{int(called), int(called) + 1}));
                    }
                    using Logged = typename client_test::LoggedArgs<
                        typename V::template Entry<called>::Fn>::type;
                    const auto& logged = std::any_cast<const Logged&>(calls.last[called]);
                    EXPECT_EQ(std::get<0>(logged), b.handle());
                    const auto given = std::apply(
                        [](auto... x) {
                            return std::make_tuple(client_test::Logged<decltype(x)>::Keep(x)...);
                        },
                        args);
                    dkm_test::ExpectSameLoggedArguments(
                        logged, given,
                        [](int i) { return V::template ArgumentKind<K>(i) == route::Kind::Supplied; },
                        std::make_index_sequence<std::tuple_size_v<decltype(given)>>());
                }
                EXPECT_EQ(a.Close(), b.Close());
            }
        }
    }
}

// Entries From + 1 to To of the bridge against the library.
template <class V, std::size_t From, std::size_t To>
void CheckEntriesAgainstTheLibrary() {
    client_test::BindLibrary();
    ArgumentStore store;
    [&]<std::size_t... k>(std::index_sequence<k...>) {
        (CheckEntryAgainstTheLibrary<V, From + k + 1>(store), ...);
    }(std::make_index_sequence<To - From>());
}

// Operation Slot of a writer handler whose suite is the bridge hands a
// recording handler operation Slot with the same parameters (the parameters
// first made by the bridge from distinct flat arguments).
template <class V, int Slot>
void CheckOperationThroughTheFlatForm(ArgumentStore& store, typename V::Recording& first,
                                      typename V::Recording& second, typename V::Handler& handler) {
    using Row = typename V::template SlotRow<Slot>;
    SCOPED_TRACE(std::string(Row::kName));
    for (int r = 0; r < kRounds; ++r) {
        first.Clear();
        second.Clear();
        const auto args = V::template Args<Row::kEntry>(store, r);
        std::apply([&](auto... x) {
            return (V::Bridge().*V::template Entry<Row::kEntry>::kMember)(V::AsHandle(first), x...);
        }, args);
        ASSERT_EQ(first.calls[Slot], 1);
        auto kept = first.template Last<Row>();
        EXPECT_EQ(std::apply([&](auto&... p) { return (handler.*Row::kMethod)(p.Arg()...); }, kept),
                  nullptr);
        if constexpr (std::is_same_v<typename Row::Call, route::Receives>) {
            EXPECT_TRUE(second.order.empty());
        } else {
            ASSERT_EQ(second.order, std::vector<int>{static_cast<int>(Slot)});
            EXPECT_TRUE(dkm_test::SameTuple(second.template Last<Row>(), kept));
        }
    }
}

// Every operation of a writer handler (suite loaded from the bridge, which
// routes into `second`) through the bridge.
template <class V, int Operations>
void CheckEveryOperationThroughTheFlatForm() {
    client_test::BindLibrary();
    ArgumentStore store;
    typename V::Recording first, second;
    V::RouteToBridge(&second);
    {
        typename V::Handler handler(V::AsHandle(second), true);
        ASSERT_EQ(V::Load(handler), 0u);
        [&]<int... k>(std::integer_sequence<int, k...>) {
            (CheckOperationThroughTheFlatForm<V, k + 1>(store, first, second, handler), ...);
        }(std::make_integer_sequence<int, Operations>());
    }
    V::StopRouting();
}

}  // namespace orvl::client_tests::handler_checks
