// What every client class and handler adapter shares: the private copy of a
// suite, the hand-over slot of a class, and the guard of a bridge entry.
//
// API
//   SuiteCopy<Suite, Id>   a private copy of suite Id, exactly as many words
//                          as the Suite struct has (the count word as found
//                          first). Load() asks ClientGetAPI once it is
//                          needed: 0, or 1/2 as the request failed (2 too for
//                          a null table), or 6 for a table shorter than the
//                          copy; a failed load copies nothing and is tried
//                          again by the next Load(). Once loaded the copy
//                          never changes.
//   HandOverWord<Owner>    the process-wide hand-over slot of class Owner and
//                          the word an object took from it: constructing
//                          takes the slot's word and clears the slot,
//                          destroying gives the word back; ReleasedObject()
//                          is called once the memory is freed and clears a
//                          slot that holds a word.
//   GuardBridgeCall(record, f)
//                          runs f; a thrown error-record pointer is returned
//                          as it is, anything else thrown gives `record`.
//   BridgeErrorRecord<Bridge>()
//                          the constant record of one bridge: domain 4, code
//                          2 "Unknown exception", severity 3, every other
//                          field zero. It is never written, so any number of
//                          threads may be handed it.
#pragma once

#include <cstdint>

#include "client/client_api.h"
#include "client/suite_handshake.h"
#include "frame/error.h"
#include "frame/static_records.h"

namespace orvl {

namespace detail {
inline uint32_t GetAPIThroughBinding(uint32_t id, const void** out) {
    return ClientGetAPI(nullptr, id, out);
}
}  // namespace detail

template <class Suite, uint32_t Id>
class SuiteCopy {
public:
    static constexpr uint64_t kWords = sizeof(Suite) / sizeof(uint64_t);
    static_assert(sizeof(Suite) == kWords * sizeof(uint64_t));

    constexpr SuiteCopy() = default;
    SuiteCopy(const SuiteCopy&) = delete;
    SuiteCopy& operator=(const SuiteCopy&) = delete;

    uint32_t Load() {
        if (suite_ != nullptr) return ORVALIS_OK;
        const TRSError* refused = client::LoadSuite(&detail::GetAPIThroughBinding, Id, kWords,
                                                    reinterpret_cast<uint64_t*>(&copy_));
        if (refused != nullptr) return static_cast<uint32_t>(refused->code);
        suite_ = &copy_;
        return ORVALIS_OK;
    }
    bool loaded() const { return suite_ != nullptr; }
    // The copy; null until loaded.
    const Suite* get() const { return suite_; }
    const Suite* operator->() const { return suite_; }

private:
    Suite copy_{};
    const Suite* suite_ = nullptr;
};

template <class Owner>
class HandOverWord {
public:
    HandOverWord() : word_(slot_) { slot_ = 0; }
    HandOverWord(const HandOverWord&) = delete;
    HandOverWord& operator=(const HandOverWord&) = delete;
    ~HandOverWord() { slot_ = word_; }

    uint64_t word() const { return word_; }
    static uint64_t& Slot() { return slot_; }
    static void ReleasedObject() {
        if (slot_ != 0) slot_ = 0;
    }

private:
    static inline uint64_t slot_ = 0;
    uint64_t word_;
};

template <class Bridge>
::TRSError* BridgeErrorRecord() {
    static const vtrs::TRSError record =
        MakeStaticRecordContents(ORVALIS_DOMAIN_INTERFACE, 2, ORVALIS_SEVERITY_FATAL, 0, 0);
    return vtrs::ToHost(const_cast<vtrs::TRSError*>(&record));
}

template <class F>
::TRSError* GuardBridgeCall(::TRSError* record, F&& f) noexcept {
    try {
        return f();
    } catch (const ::TRSError* thrown) {
        return const_cast<::TRSError*>(thrown);
    } catch (const vtrs::TRSError* thrown) {
        return vtrs::ToHost(const_cast<vtrs::TRSError*>(thrown));
    } catch (...) {
        return record;
    }
}

}  // namespace orvl
