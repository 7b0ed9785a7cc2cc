// Error records of suite functions that have no context of their own.
#pragma once

#include "frame/error.h"

namespace orvl {

// A record whose contents are set once and never change afterwards, so that
// any number of threads may be handed it at once.
template <uint64_t Domain, uint64_t Code, uint64_t Severity, int64_t Line = 0,
          uint64_t Column = 0>
vtrs::TRSError* StaticRecord() {
    static const vtrs::TRSError record = [] {
        vtrs::TRSError r;
        r.domain = Domain;
        r.code = Code;
        r.severity = Severity;
        r.line = Line;
        r.column = Column;
        return r;
    }();
    return const_cast<vtrs::TRSError*>(&record);
}

// Domain 4, code 2 "Unknown exception", severity 3.
inline vtrs::TRSError* GetUnknownErrorRecord() {
    return StaticRecord<ORVALIS_DOMAIN_INTERFACE, 2, ORVALIS_SEVERITY_FATAL>();
}

}  // namespace orvl
