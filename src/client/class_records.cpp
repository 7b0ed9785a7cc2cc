/*
 * Keeps a process-wide, mutex-guarded count of how many handlers still hold each writer, keyed by
 * the writer's address. Share only reads the count, so a caller giving up a handler asks Share
 * first and calls Released afterwards; the other way round, the last holder would look like a
 * writer held alone.
 */
#include "client/class_records.h"

#include <map>
#include <mutex>

namespace orvl {
namespace {

struct Pairs {
    std::mutex mutex;
    std::map<const OrvalisWriter*, int> holders;
};

Pairs& Registry() {
    static Pairs pairs;
    return pairs;
}

}  // namespace

void WriterPairs::Open(const OrvalisWriter* writer) {
    Pairs& pairs = Registry();
    std::lock_guard<std::mutex> lock(pairs.mutex);
    // Assignment rather than insertion, so a count left under a reused address is overwritten.
    pairs.holders[writer] = 2;
}

WriterPairs::Holders WriterPairs::Share(const OrvalisWriter* writer) {
    Pairs& pairs = Registry();
    std::lock_guard<std::mutex> lock(pairs.mutex);
    const auto found = pairs.holders.find(writer);
    if (found == pairs.holders.end()) return Holders::kAlone;
    return found->second > 1 ? Holders::kWithPartner : Holders::kLast;
}

void WriterPairs::Released(const OrvalisWriter* writer) {
    Pairs& pairs = Registry();
    std::lock_guard<std::mutex> lock(pairs.mutex);
    const auto found = pairs.holders.find(writer);
    if (found == pairs.holders.end()) return;
    // Two releases take the count 2, 1, 0; at 0 the entry goes.
    if (--found->second == 0) pairs.holders.erase(found);
}

void WriterPairs::Alone(const OrvalisWriter* writer) {
    Pairs& pairs = Registry();
    std::lock_guard<std::mutex> lock(pairs.mutex);
    pairs.holders.erase(writer);
}

}  // namespace orvl
