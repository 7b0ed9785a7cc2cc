// The frame around suite entries that have no context of their own: no
// exception leaves an entry.
#pragma once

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

}  // namespace orvl
