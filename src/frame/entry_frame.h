// The frames around suite entries: no exception leaves an entry. Every frame
// catches the same way (CatchInto); the writer suites' frame is
// frame/writer_frame.h.
#pragma once

#include <type_traits>

#include "frame/error.h"
#include "frame/static_records.h"
#include "frame/suite_entry.h"  // the kinds of the suite lists

namespace orvl {

// The one way an entry catches: returns body(); when it throws, returns
// caught() instead, called inside the handler, where `throw;` rethrows the
// failure so that it can be told apart. caught() must not throw.
template <typename Body, typename Caught>
inline auto CatchInto(Body&& body, Caught&& caught) -> decltype(body()) {
    try {
        return body();
    } catch (...) {
        return caught();
    }
}

// Inside a handler: the record a core frame answers for what was caught, a
// thrown record pointer as it is, anything else the unknown-exception record.
inline vtrs::TRSError* CaughtCoreRecord() {
    try {
        throw;
    } catch (vtrs::TRSError* record) {
        return record;
    } catch (...) {
        return GetUnknownErrorRecord();
    }
}

// CoreFrame<&Body>::Call has Body's parameters and returns the host's view of
// the record Body returns or CaughtCoreRecord.
template <auto Body>
struct CoreFrame;

template <typename... Args, vtrs::TRSError* (*Body)(Args...)>
struct CoreFrame<Body> {
    static ::TRSError* Call(Args... args) {
        return vtrs::ToHost(
            CatchInto([&] { return Body(args...); }, [] { return CaughtCoreRecord(); }));
    }
};

// ValueFrame<&Body>::Call frames an entry that returns a plain value (a
// number, a text pointer or nothing) instead of an error record: whatever is
// thrown is swallowed and the entry returns the value-initialised result (0,
// null), the neutral answer of such entries. ValueFrameOr<&Body, V> answers
// V instead.
struct NeutralAnswer {
    template <typename R>
    static R Answer() {
        if constexpr (!std::is_void_v<R>) return R{};
    }
};
template <auto V>
struct FixedAnswer {
    template <typename R>
    static R Answer() {
        return static_cast<R>(V);
    }
};

template <auto Body, typename Failed>
struct ValueFrameWith;

template <typename R, typename... Args, R (*Body)(Args...), typename Failed>
struct ValueFrameWith<Body, Failed> {
    static R Call(Args... args) {
        return CatchInto([&] { return Body(args...); },
                         [] { return Failed::template Answer<R>(); });
    }
};

template <auto Body>
using ValueFrame = ValueFrameWith<Body, NeutralAnswer>;
template <auto Body, auto Failed>
using ValueFrameOr = ValueFrameWith<Body, FixedAnswer<Failed>>;

// The frame of an entry by its return type: CoreFrame for entries that
// return an error record, ValueFrame for the others.
template <typename F>
struct EntryResult;
template <typename R, typename... Args>
struct EntryResult<R (*)(Args...)> {
    using type = R;
};

template <auto Body>
using EntryFrame =
    std::conditional_t<std::is_same_v<typename EntryResult<decltype(Body)>::type, vtrs::TRSError*>,
                       CoreFrame<Body>, ValueFrame<Body>>;

}  // namespace orvl
