// Event tables that record every call, made from a suite list: one slot per
// entry with exactly the entry's parameter types, each argument copied into
// text. The DKM and TLF tables of one recorder share one log, so the order
// of events across both is kept. Begin and End entries are checked for
// balance: an End that does not close the innermost Begin is flagged.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <tuple>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "dkm/writer/dkm_suite_traits.h"
#include "frame/error.h"
#include "frame/records/priv_attrs.h"
#include "orvalis/orvalis.h"
#include "tlf/tlf_writer_slots.h"

namespace orvl::test {

struct RecordedEvent {
    char table = 'D';  // 'D' the DKM table, 'T' the TLF table
    uint32_t entry = 0;
    std::string name;
    std::vector<std::string> args;

    // "Name(arg, arg)".
    std::string Line() const {
        std::string line = name + "(";
        for (size_t i = 0; i < args.size(); ++i) line += (i == 0 ? "" : ", ") + args[i];
        return line + ")";
    }
};

// A report as OnError received it.
struct RecordedReport {
    uint32_t severity = 0;
    uint64_t domain = 0, code = 0;
    int64_t line = 0;
    uint64_t column = 0;
    std::string elementName, attributeName, attributeValue, message;
};

class EventRecorder;

namespace recording_detail {

inline std::string Text(const char* text) { return text == nullptr ? "null" : "\"" + std::string(text) + "\""; }

inline std::string Format(const char* v) { return Text(v); }
inline std::string Format(const TaggedReal* r) {
    if (r == nullptr) return "null";
    const bool tagged = r->tag1 == ORVALIS_TAGGED_REAL_TAG1 && r->tag2 == ORVALIS_TAGGED_REAL_TAG2;
    std::string s = std::to_string(r->value);
    if (tagged && r->text != nullptr) s += "'" + std::string(r->text) + "'";
    return s;
}
inline std::string Format(OrvalisPrivAttrs* handle) {
    OVPrivAttrs* map = PrivAttrsFromHandle(handle);
    if (map == nullptr) return "nomap";
    std::string s = "{";
    OVPrivAttrsRewind(*map);
    const char *uri = nullptr, *local = nullptr, *value = nullptr, *prefix = nullptr;
    bool first = true;
    while (OVPrivAttrsNext(*map, &uri, &local, &value, &prefix)) {
        s += (first ? "" : " ") + std::string(uri ? uri : "") + "|" + (prefix ? prefix : "") + "|" +
             (local ? local : "") + "=" + (value ? value : "");
        first = false;
    }
    OVPrivAttrsRewind(*map);
    return s + "}";
}
inline std::string Format(const TRSError* e) {
    return e == nullptr ? "null" : "err" + std::to_string(e->code);
}
template <typename T>
std::string Format(T v) {
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return std::to_string(static_cast<int64_t>(v));
    } else if constexpr (std::is_floating_point_v<T>) {
        return std::to_string(v);
    } else {
        return v == nullptr ? "null" : "ptr";
    }
}

template <class Suite, uint32_t K, typename Fn>
struct Slot;

}  // namespace recording_detail

// The recorder: its DKM and TLF tables have every slot filled; the count
// words are the caller's to set.
class EventRecorder {
public:
    EventRecorder() {
        FillTables(std::make_integer_sequence<uint32_t, kDKMEntryCount>(),
                   std::make_integer_sequence<uint32_t, kTLFEntryCount>());
        dkmWords[0] = ORVALIS_DKM_WRITER_SUITE_WORDS;
        tlfWords[0] = ORVALIS_TLF_WRITER_SUITE_WORDS;
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    const void* DKMTable() const { return dkmWords; }
    const void* TLFTable() const { return tlfWords; }
    void* DKMHandle() { return &dkmSide_; }
    void* TLFHandle() { return &tlfSide_; }
    void SetDKMCount(uint64_t words) { dkmWords[0] = words; }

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

    uint64_t dkmWords[ORVALIS_DKM_WRITER_SUITE_WORDS] = {};
    uint64_t tlfWords[ORVALIS_TLF_WRITER_SUITE_WORDS] = {};

    struct Side {
        EventRecorder* recorder;
        char table;
    };

    ::TRSError* Record(char table, uint32_t entry, const char* name, std::vector<std::string> args,
                       const TRSError* report) {
        RecordedEvent event{table, entry, name, std::move(args)};
        if (report != nullptr) {
            RecordedReport r;
            r.severity = static_cast<uint32_t>(report->severity);
            r.domain = report->domain;
            r.code = report->code;
            r.line = report->line;
            r.column = report->column;
            r.elementName = report->elementName ? report->elementName : "";
            r.attributeName = report->attributeName ? report->attributeName : "";
            r.attributeValue = report->attributeValue ? report->attributeValue : "";
            r.message = report->message ? report->message : "";
            reports.push_back(r);
        }
        CheckBalance(event);
        events.push_back(std::move(event));
        if (std::string_view(name) == "OnError") return onErrorAnswer;
        if (table == 'D') {
            if (duringEvent) duringEvent(entry);
            auto it = dkmResults.find(entry);
            if (it != dkmResults.end()) return it->second;
        }
        return nullptr;
    }

private:
    template <uint32_t... D, uint32_t... T>
    void FillTables(std::integer_sequence<uint32_t, D...>, std::integer_sequence<uint32_t, T...>);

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

    Side dkmSide_{this, 'D'};
    Side tlfSide_{this, 'T'};
};

namespace recording_detail {

template <class Suite, uint32_t K, typename... P>
struct Slot<Suite, K, ::TRSError* (*)(OrvalisWriter*, P...)> {
    static ::TRSError* Call(OrvalisWriter* handle, P... args) {
        auto* side = reinterpret_cast<EventRecorder::Side*>(handle);
        std::vector<std::string> texts{Format(args)...};
        const TRSError* report = nullptr;
        if constexpr (K == 1) report = std::get<1>(std::tuple<P...>(args...));
        // A text with its length (the character-data entries): only the
        // length's bytes count. BeginPath's text is followed by its winding.
        if constexpr (sizeof...(P) == 2) {
            using Tuple = std::tuple<P...>;
            if constexpr (std::is_same_v<std::tuple_element_t<0, Tuple>, const char*> &&
                          std::is_same_v<std::tuple_element_t<1, Tuple>, int32_t> &&
                          std::string_view(SuiteEntry<Suite, K>::kName) != "BeginPath") {
                const Tuple t(args...);
                const char* text = std::get<0>(t);
                texts[0] = text == nullptr ? "null"
                                           : "\"" + std::string(text, static_cast<size_t>(std::get<1>(t))) + "\"";
                texts.pop_back();
            }
        }
        ::TRSError* r = side->recorder->Record(side->table, K, SuiteEntry<Suite, K>::kName,
                                               std::move(texts), report);
        if constexpr (K == 2) {
            if constexpr (std::is_same_v<Suite, OrvalisDKMWriterSuite>) {
                side->recorder->parser = std::get<0>(std::tuple<P...>(args...));
            }
        }
        return r;
    }
};

}  // namespace recording_detail

template <uint32_t... D, uint32_t... T>
void EventRecorder::FillTables(std::integer_sequence<uint32_t, D...>,
                               std::integer_sequence<uint32_t, T...>) {
    auto put = [](uint64_t* words, uint32_t k, auto fn) {
        static_assert(sizeof fn == sizeof(uint64_t));
        std::memcpy(&words[k], &fn, sizeof fn);
    };
    (put(dkmWords, D + 1,
         &recording_detail::Slot<OrvalisDKMWriterSuite, D + 1,
                                 typename DKMEntry<D + 1>::Fn>::Call),
     ...);
    (put(tlfWords, T + 1,
         &recording_detail::Slot<OrvalisTLFWriterSuite, T + 1,
                                 typename TLFEntry<T + 1>::Fn>::Call),
     ...);
}

}  // namespace orvl::test
