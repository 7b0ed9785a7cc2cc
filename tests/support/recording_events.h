// The DKM and TLF event tables of one reading, recorded by two suite
// recorders (suite_recorder.h) into one log, so that the order of events
// across both is kept; each event keeps its arguments as shown. Begin and End
// entries are checked for balance: an End that does not close the innermost
// Begin is flagged.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dkm/writer/dkm_suite_traits.h"
#include "orvalis/orvalis.h"
#include "suite_recorder.h"
#include "tlf/tlf_writer_slots.h"

namespace orvl::test {

struct RecordedEvent {
    char table = 'D';  // 'D' the DKM table, 'T' the TLF table
    uint32_t entry = 0;
    std::string name;
    std::vector<std::string> args;

    std::string Line() const { return CallLine(name, args); }
};

// A report as OnError received it.
struct RecordedReport {
    uint32_t severity = 0;
    uint64_t domain = 0, code = 0;
    int64_t line = 0;
    uint64_t column = 0;
    std::string elementName, attributeName, attributeValue, message;
};

// The recorder: its DKM and TLF tables have every slot filled; the count
// words are the caller's to set.
class EventRecorder {
public:
    EventRecorder() {
        dkm_.answer = [this](const RecordedCall& call) { return Record('D', call); };
        tlf_.answer = [this](const RecordedCall& call) { return Record('T', call); };
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    const void* DKMTable() const { return dkm_.Table(); }
    const void* TLFTable() const { return tlf_.Table(); }
    void* DKMHandle() { return dkm_.Handle(); }
    void* TLFHandle() { return tlf_.Handle(); }
    void SetDKMCount(uint64_t words) { dkm_.SetCount(words); }
    void SetTLFCount(uint64_t words) { tlf_.SetCount(words); }

    // Every event's line, in order (reports excluded).
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const RecordedEvent& e : events)
            if (e.name != "OnError" && e.name != "SetParser")
                lines.push_back((e.table == 'T' ? "T:" : "") + e.Line());
        return lines;
    }
    std::vector<uint64_t> ReportCodes() const {
        std::vector<uint64_t> codes;
        for (const RecordedReport& r : reports) codes.push_back(r.code);
        return codes;
    }

    // What the next calls of an entry return (null when not set), and what
    // OnError answers.
    std::map<uint32_t, ::TRSError*> dkmResults;
    ::TRSError* onErrorAnswer = nullptr;
    // Called inside every DKM event with the entry number (for queries the
    // host makes while an event runs).
    std::function<void(uint32_t)> duringEvent;

    std::vector<RecordedEvent> events;
    std::vector<RecordedReport> reports;
    // Ends that did not close the innermost Begin of their table, and the
    // Begins still open (both tables).
    std::vector<std::string> unbalanced;
    std::vector<std::string> open;
    std::vector<std::string> openDKM, openTLF;
    OrvalisParser* parser = nullptr;

private:
    ::TRSError* Record(char table, const RecordedCall& call) {
        RecordedEvent event{table, call.entry, call.name, call.Shown()};
        // OnError (entry 1) carries the report; SetParser (entry 2) the parser.
        if (call.entry == 1 && call.args.size() > 1 && call.args[1].kind == RecordedArg::kRecord) {
            const RecordedArg& a = call.args[1];
            reports.push_back({static_cast<uint32_t>(a.record.severity), a.record.domain,
                               a.record.code, a.record.line, a.record.column, a.element,
                               a.attribute, a.value, a.message});
        }
        if (table == 'D' && call.entry == 2 && !call.args.empty())
            parser = static_cast<OrvalisParser*>(const_cast<void*>(call.args[0].pointer));
        CheckBalance(event);
        events.push_back(std::move(event));
        if (call.name == "OnError") return onErrorAnswer;
        if (table == 'D') {
            if (duringEvent) duringEvent(call.entry);
            auto it = dkmResults.find(call.entry);
            if (it != dkmResults.end()) return it->second;
        }
        return nullptr;
    }

    // The element a Begin or End entry opens or closes: its name without
    // "Begin"/"End" and a trailing form number; by id or by name for the
    // container and namespaced entries.
    static std::string ElementOf(const RecordedEvent& e, std::string_view stem) {
        while (!stem.empty() && stem.back() >= '2' && stem.back() <= '9') stem.remove_suffix(1);
        if (stem == "ElementById") return "#" + e.args.at(0);
        if (stem == "NamespacedElement") {
            const bool begin = e.name.starts_with("Begin");
            return "ns " + e.args.at(begin ? 3 : 2) + " " + e.args.at(begin ? 2 : 1) + " " +
                   e.args.at(0);
        }
        return std::string(e.table == 'T' ? "T:" : "") + std::string(stem);
    }
    void CheckBalance(const RecordedEvent& e) {
        const std::string_view name = e.name;
        std::vector<std::string>& stack = e.table == 'T' ? openTLF : openDKM;
        if (name.starts_with("Begin")) {
            stack.push_back(ElementOf(e, name.substr(5)));
        } else if (name.starts_with("End")) {
            const std::string element = ElementOf(e, name.substr(3));
            if (stack.empty() || stack.back() != element) {
                unbalanced.push_back(e.Line() + " with " +
                                     (stack.empty() ? "nothing" : stack.back()) + " open");
            } else {
                stack.pop_back();
            }
        }
        open = openDKM;
        open.insert(open.end(), openTLF.begin(), openTLF.end());
    }

    SuiteRecorder<OrvalisDKMWriterSuite> dkm_;
    SuiteRecorder<OrvalisTLFWriterSuite> tlf_;
};

}  // namespace orvl::test
