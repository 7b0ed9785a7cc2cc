// What the document, XML-tree and core client classes share: a class's
// process-wide error record, the hand-over slot of a class whose objects do
// not give their word back, and the bookkeeping of writers that two
// handlers hold.
//
// API
//   ClassRecord<Owner>::Fill(domain, code, severity, clear)
//                          sets the three fields in the class's one record
//                          and returns the record as the host sees it. With
//                          `clear` every other field is zeroed first and the
//                          code's message text set; without it line, column
//                          and texts keep what an earlier failure left.
//   ClassRecord<Owner>::Take(answer)
//                          copies domain, code and severity of another
//                          record into the class's record (cleared first).
//   ObjectHandOver<Owner>  the process-wide hand-over slot of class Owner:
//                          Take() gives the slot's word and clears the
//                          slot; Released() clears a slot that holds a word
//                          once an object's memory is freed.
//   WriterPairs            writers that a pair of handlers holds. Open()
//                          records a writer with two holders; Share() tells
//                          whether a writer is held alone (not recorded),
//                          by a partner as well, or by its last holder;
//                          Released() counts one holder gone; Alone()
//                          records a new writer as held by one handler (a
//                          pair left unreleased must not hold on to an
//                          address that a later writer reuses).
//
// The records, slots and pairs are process-wide; creating and releasing
// objects belongs to one thread at a time (the pairs are guarded all the
// same, they are a map).
#pragma once

#include <cstdint>

#include "frame/error.h"
#include "orvalis/orvalis.h"

namespace orvl {

template <class Owner>
class ClassRecord {
public:
    static ::TRSError* Fill(uint64_t domain, uint64_t code, uint64_t severity, bool clear) {
        vtrs::TRSError& r = Record();
        if (clear) {
            r.ClearError();
            r.message = GetErrorMessage(static_cast<uint32_t>(domain), static_cast<uint32_t>(code));
        }
        r.domain = domain;
        r.code = code;
        r.severity = severity;
        return vtrs::ToHost(&r);
    }
    static ::TRSError* Take(const ::TRSError& answer) {
        return Fill(answer.domain, answer.code, answer.severity, true);
    }
    static ::TRSError* Get() { return vtrs::ToHost(&Record()); }

private:
    static vtrs::TRSError& Record() {
        static vtrs::TRSError record;
        return record;
    }
};

template <class Owner>
class ObjectHandOver {
public:
    static uint64_t& Slot() { return slot_; }
    static uint64_t Take() {
        const uint64_t word = slot_;
        slot_ = 0;
        return word;
    }
    static void Released() {
        if (slot_ != 0) slot_ = 0;
    }

private:
    static inline uint64_t slot_ = 0;
};

class WriterPairs {
public:
    enum class Holders { kAlone, kWithPartner, kLast };
    static void Open(const OrvalisWriter* writer);
    static Holders Share(const OrvalisWriter* writer);
    static void Released(const OrvalisWriter* writer);
    static void Alone(const OrvalisWriter* writer);
};

}  // namespace orvl
