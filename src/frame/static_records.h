// Error records of suite functions that have no context of their own.
#pragma once

#include "frame/error.h"

namespace orvl {

// The contents of a static record. Defined out of line on purpose: the
// records below are then initialised at run time in every translation unit.
// Were the initialiser folded into constant data in some units and not in
// others, the linker could keep a never-initialised (zeroed) copy.
vtrs::TRSError MakeStaticRecordContents(uint64_t domain, uint64_t code, uint64_t severity,
                                        int64_t line, uint64_t column);

// A record whose contents are set once and never change afterwards, so that
// any number of threads may be handed it at once.
template <uint64_t Domain, uint64_t Code, uint64_t Severity, int64_t Line = 0,
          uint64_t Column = 0>
vtrs::TRSError* StaticRecord() {
    static const vtrs::TRSError record =
        MakeStaticRecordContents(Domain, Code, Severity, Line, Column);
    return const_cast<vtrs::TRSError*>(&record);
}

// "Unknown exception" of the interface domain, fatal.
inline vtrs::TRSError* GetUnknownErrorRecord() {
    return StaticRecord<ORVALIS_DOMAIN_INTERFACE, kInterfaceUnknownException, ORVALIS_SEVERITY_FATAL>();
}

}  // namespace orvl
