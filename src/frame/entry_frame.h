// The frame around suite entries that have no context of their own: no
// exception leaves an entry.
#pragma once

#include <type_traits>

#include "frame/error.h"
#include "frame/static_records.h"

namespace orvl {

// CoreFrame<&Body>::Call has Body's parameters and returns the host's view of
// the record. A thrown record pointer is returned as it is; anything else
// becomes the unknown-exception record.
template <auto Body>
struct CoreFrame;

template <typename... Args, vtrs::TRSError* (*Body)(Args...)>
struct CoreFrame<Body> {
    static ::TRSError* Call(Args... args) {
        try {
            return vtrs::ToHost(Body(args...));
        } catch (vtrs::TRSError* record) {
            return vtrs::ToHost(record);
        } catch (...) {
            return vtrs::ToHost(GetUnknownErrorRecord());
        }
    }
};

// ValueFrame<&Body>::Call frames an entry that returns a plain value (a
// number, a text pointer or nothing) instead of an error record: whatever is
// thrown is swallowed and the entry returns the value-initialised result (0,
// null), the neutral answer of such entries.
template <auto Body>
struct ValueFrame;

template <typename R, typename... Args, R (*Body)(Args...)>
struct ValueFrame<Body> {
    static R Call(Args... args) {
        try {
            return Body(args...);
        } catch (...) {
            if constexpr (!std::is_void_v<R>) return R{};
        }
    }
};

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
