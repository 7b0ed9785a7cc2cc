// A host event table in the layout of any suite list that records every call
// with copies of its arguments.
//
//   SuiteRecorder<Struct> rec;               Struct: a suite's table struct
//                                            with its traits (frame/suite_traits.h)
//                                            and its parameter texts
//                                            (SuiteParamTexts, below)
//   rec.Table(), rec.Handle()                the table (its count word as given,
//                                            any value) and the handle to pass
//   rec.calls                                every call in order
//   rec.answer                               what an entry returns (null by default)
//
// Arguments are copied when the entry is called: texts as texts (a text
// followed by its `length` as that many bytes), TaggedReals as their value
// and text (the text only with both tags), private-attribute maps as their
// entries, error records field by field, other pointers as addresses. A
// call's arguments are named by the list's parameter names, and each is also
// shown as one text (RecordedCall::Line). Looking up an argument or a call
// that is not there throws std::out_of_range.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "dkm/writer/dkm_suite_traits.h"
#include "frame/error.h"
#include "frame/records/priv_attrs.h"
#include "frame/records/tagged_real.h"
#include "frame/suite_entry.h"
#include "fxg/fxg_suite_traits.h"
#include "orvalis/dkm_writer_suite.h"
#include "orvalis/fxg_writer_suite.h"
#include "orvalis/tlf_writer_suite.h"
#include "tlf/tlf_writer_slots.h"

// The parameter lists of a suite list as texts, macros expanded, one per
// entry: define ORVALIS_SUITE_ROW as ORVALIS_TEST_PARAM_TEXT_ROW and include
// the list inside an array initialiser.
#define ORVALIS_TEST_PARAM_TEXT2_(...) #__VA_ARGS__
#define ORVALIS_TEST_PARAM_TEXT_(...) ORVALIS_TEST_PARAM_TEXT2_(__VA_ARGS__)
#define ORVALIS_TEST_PARAM_TEXT_ROW(k, ret, name, kind, params) ORVALIS_TEST_PARAM_TEXT_ params,

namespace orvl::test {

// The parameter texts of a suite's list, one per entry.
template <class Suite>
struct SuiteParamTexts;
template <>
struct SuiteParamTexts<OrvalisDKMWriterSuite> {
    static constexpr const char* kTexts[] = {
#define ORVALIS_SUITE_ROW ORVALIS_TEST_PARAM_TEXT_ROW
#include "orvalis/dkm_writer_suite.def"
    };
};
template <>
struct SuiteParamTexts<OrvalisTLFWriterSuite> {
    static constexpr const char* kTexts[] = {
#define ORVALIS_SUITE_ROW ORVALIS_TEST_PARAM_TEXT_ROW
#include "orvalis/tlf_writer_suite.def"
    };
};
template <>
struct SuiteParamTexts<OrvalisFXGWriterSuite> {
    static constexpr const char* kTexts[] = {
#define ORVALIS_SUITE_ROW ORVALIS_TEST_PARAM_TEXT_ROW
#include "orvalis/fxg_writer_suite.def"
    };
};

// "Name(arg, arg)".
inline std::string CallLine(const std::string& name, const std::vector<std::string>& args) {
    std::string line = name + "(";
    for (size_t i = 0; i < args.size(); ++i) line += (i == 0 ? "" : ", ") + args[i];
    return line + ")";
}

struct RecordedArg {
    enum Kind { kNull, kInt, kReal, kText, kPriv, kRecord, kPointer } kind = kNull;
    uint64_t integer = 0;
    double real = 0;
    std::string text;      // a text, or a real's text
    bool hasText = false;  // a real carried a text
    std::map<std::string, std::string> priv;  // key -> prefix '=' value
    vtrs::TRSError record;                    // an error record (its texts below)
    std::string message, element, attribute, value;
    const void* pointer = nullptr;
    // The argument as one text: a text quoted, a real as its value and its
    // text after a quote, a map as its entries "uri|prefix|local=value", an
    // error record as "err" and its code, a number in decimal, "null" (a
    // null map "nomap"), any other pointer "ptr".
    std::string shown;
    bool isLength = false;  // the length of the text before it
};

struct RecordedCall {
    uint32_t entry = 0;
    std::string name;
    std::vector<std::string> argNames;  // after the handle
    std::vector<RecordedArg> args;

    const RecordedArg& Get(std::string_view argName) const {
        for (size_t i = 0; i < argNames.size(); ++i)
            if (argNames[i] == argName) return args[i];
        throw std::out_of_range(name + " has no argument " + std::string(argName));
    }
    uint64_t Int(std::string_view n) const { return Get(n).integer; }
    double Real(std::string_view n) const { return Get(n).real; }
    const std::string& Text(std::string_view n) const { return Get(n).text; }
    bool IsNull(std::string_view n) const { return Get(n).kind == RecordedArg::kNull; }

    // The arguments as shown, a text's length left out.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const RecordedArg& a : args)
            if (!a.isLength) out.push_back(a.shown);
        return out;
    }
    std::string Line() const { return CallLine(name, Shown()); }
};

inline RecordedArg Null(const char* shown = "null") {
    RecordedArg a;
    a.shown = shown;
    return a;
}
inline RecordedArg CopyArg(uint64_t v) {
    RecordedArg a;
    a.kind = RecordedArg::kInt;
    a.integer = v;
    a.shown = std::to_string(static_cast<int64_t>(v));
    return a;
}
inline RecordedArg CopyText(std::string text) {
    RecordedArg a;
    a.kind = RecordedArg::kText;
    a.text = std::move(text);
    a.shown = "\"" + a.text + "\"";
    return a;
}
inline RecordedArg CopyArg(const char* t) { return t == nullptr ? Null() : CopyText(t); }
// A text with its length: only the length's bytes count (all of it when the
// length is negative).
inline RecordedArg CopyArg(const char* t, int32_t length) {
    if (t == nullptr) return Null();
    return length < 0 ? CopyText(t) : CopyText(std::string(t, static_cast<size_t>(length)));
}
inline RecordedArg CopyArg(const TaggedReal* r) {
    if (r == nullptr) return Null();
    RecordedArg a;
    a.kind = RecordedArg::kReal;
    a.real = r->value;
    a.shown = std::to_string(r->value);
    if (const char* t = TaggedRealText(*r)) {
        a.text = t;
        a.hasText = true;
        a.shown += "'" + a.text + "'";
    }
    return a;
}
// A pointer to a double: the value it points at (a version is the address of
// a whole TaggedReal, so its text is read as well when it carries the tags).
inline RecordedArg CopyArg(const double* d) {
    if (d == nullptr) return Null();
    RecordedArg a;
    a.shown = "ptr";
    a.kind = RecordedArg::kReal;
    a.real = *d;
    TaggedReal tagged;
    std::memcpy(&tagged, d, sizeof tagged);
    if (const char* t = TaggedRealText(tagged)) {
        a.text = t;
        a.hasText = true;
    }
    return a;
}
inline RecordedArg CopyArg(OrvalisPrivAttrs* handle) {
    if (handle == nullptr) return Null("nomap");
    RecordedArg a;
    a.kind = RecordedArg::kPriv;
    OVPrivAttrs& map = *PrivAttrsFromHandle(handle);
    map.Rewind();
    const char *uri = nullptr, *local = nullptr, *value = nullptr, *prefix = nullptr;
    auto text = [](const char* t) { return std::string(t != nullptr ? t : ""); };
    a.shown = "{";
    while (OVPrivAttrsNext(map, &uri, &local, &value, &prefix)) {
        std::string key = uri != nullptr && *uri != '\0' ? std::string(uri) + "^" + local : local;
        a.priv[key] = text(prefix) + "=" + text(value);
        a.shown += (a.shown.size() == 1 ? "" : " ") + text(uri) + "|" + text(prefix) + "|" +
                   text(local) + "=" + text(value);
    }
    a.shown += "}";
    map.Rewind();
    return a;
}
inline RecordedArg CopyArg(const ::TRSError* e) {
    if (e == nullptr) return Null();
    RecordedArg a;
    a.kind = RecordedArg::kRecord;
    a.shown = "err" + std::to_string(e->code);
    std::memcpy(static_cast<void*>(&a.record), static_cast<const void*>(e), sizeof *e);
    auto text = [](const char* t) { return std::string(t != nullptr ? t : ""); };
    a.message = text(e->message);
    a.element = text(e->elementName);
    a.attribute = text(e->attributeName);
    a.value = text(e->attributeValue);
    a.record.message = a.record.elementName = a.record.attributeName = a.record.attributeValue =
        nullptr;
    return a;
}
template <class T>
RecordedArg CopyAny(T v) {
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return CopyArg(static_cast<uint64_t>(v));
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, const TaggedReal*> ||
                         std::is_same_v<T, const double*> ||
                         std::is_same_v<T, OrvalisPrivAttrs*> ||
                         std::is_same_v<T, const ::TRSError*>) {
        return CopyArg(v);
    } else {
        if (v == nullptr) return Null();
        RecordedArg a;
        a.kind = RecordedArg::kPointer;
        a.pointer = reinterpret_cast<const void*>(v);
        a.shown = "ptr";
        return a;
    }
}

// The parameter names of a parameter-list text, the first (the handle) left out.
inline std::vector<std::string> ParameterNames(std::string_view text) {
    std::vector<std::string> names;
    size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        size_t last = piece.size();
        while (last > 0 && !(std::isalnum(static_cast<unsigned char>(piece[last - 1])) ||
                             piece[last - 1] == '_'))
            --last;
        size_t begin = last;
        while (begin > 0 && (std::isalnum(static_cast<unsigned char>(piece[begin - 1])) ||
                             piece[begin - 1] == '_'))
            --begin;
        if (!first) names.emplace_back(piece.substr(begin, last - begin));
        first = false;
        start = end + 1;
    }
    return names;
}

template <class Suite>
class SuiteRecorder {
public:
    static constexpr uint32_t kEntries = SuiteList<Suite>::kEntries;
    static_assert(std::size(SuiteParamTexts<Suite>::kTexts) == kEntries);

    explicit SuiteRecorder(uint64_t count = SuiteList<Suite>::kWords) : names_(kEntries) {
        SetCount(count);
    }
    SuiteRecorder(const SuiteRecorder&) = delete;
    SuiteRecorder& operator=(const SuiteRecorder&) = delete;

    // The count word; the table always holds every entry of the list (and
    // zeroes past it).
    void SetCount(uint64_t count);
    const void* Table() const { return words_.data(); }
    void* Handle() { return this; }

    // The calls by name, OnError and SetParser left out.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.name != "OnError" && c.name != "SetParser") out.push_back(c.name);
        return out;
    }
    std::vector<const RecordedCall*> Calls(std::string_view name) const {
        std::vector<const RecordedCall*> out;
        for (const auto& c : calls)
            if (c.name == name) out.push_back(&c);
        return out;
    }
    const RecordedCall& First(std::string_view name) const {
        for (const auto& c : calls)
            if (c.name == name) return c;
        throw std::out_of_range("no call of " + std::string(name));
    }
    // The codes of the diagnostics OnError received, in order.
    std::vector<uint64_t> Codes() const {
        std::vector<uint64_t> out;
        for (const auto& c : calls)
            if (c.name == "OnError") out.push_back(c.args[1].record.code);
        return out;
    }

    std::vector<RecordedCall> calls;
    std::function<::TRSError*(const RecordedCall&)> answer;

private:
    template <uint32_t K, class Fn>
    struct Thunk;
    template <uint32_t K, class... P>
    struct Thunk<K, ::TRSError* (*)(OrvalisWriter*, P...)> {
        using Args = std::tuple<P...>;
        static ::TRSError* Call(OrvalisWriter* handle, P... args) {
            auto& self = *reinterpret_cast<SuiteRecorder*>(handle);
            RecordedCall call;
            call.entry = K;
            call.name = SuiteEntry<Suite, K>::kName;
            call.argNames = self.Names(K);
            Copy(call, Args(args...), std::index_sequence_for<P...>());
            self.calls.push_back(std::move(call));
            return self.answer ? self.answer(self.calls.back()) : nullptr;
        }
        template <size_t... I>
        static void Copy(RecordedCall& call, const Args& t, std::index_sequence<I...>) {
            (call.args.push_back(CopyAt<I>(call, t)), ...);
        }
        // A text followed by an int32_t named "length" is copied by its
        // length, and the length is marked.
        template <size_t I>
        static bool IsTextLength(const RecordedCall& call) {
            if constexpr (I + 1 < sizeof...(P)) {
                if constexpr (std::is_same_v<std::tuple_element_t<I, Args>, const char*> &&
                              std::is_same_v<std::tuple_element_t<I + 1, Args>, int32_t>)
                    return call.argNames.size() > I + 1 && call.argNames[I + 1] == "length";
            }
            return false;
        }
        template <size_t I>
        static RecordedArg CopyAt(const RecordedCall& call, const Args& t) {
            if constexpr (I + 1 < sizeof...(P)) {
                if constexpr (std::is_same_v<std::tuple_element_t<I, Args>, const char*> &&
                              std::is_same_v<std::tuple_element_t<I + 1, Args>, int32_t>) {
                    if (IsTextLength<I>(call)) return CopyArg(std::get<I>(t), std::get<I + 1>(t));
                }
            }
            RecordedArg a = CopyAny(std::get<I>(t));
            if constexpr (I > 0) a.isLength = IsTextLength<I - 1>(call);
            return a;
        }
    };

    // The parameter names of entry K, read from the list's text once.
    const std::vector<std::string>& Names(uint32_t k) {
        std::optional<std::vector<std::string>>& names = names_[k - 1];
        if (!names) names = ParameterNames(SuiteParamTexts<Suite>::kTexts[k - 1]);
        return *names;
    }

    template <uint32_t... I>
    void Fill(std::integer_sequence<uint32_t, I...>) {
        ((words_[I + 1] = reinterpret_cast<uint64_t>(
              &Thunk<I + 1, typename SuiteEntry<Suite, I + 1>::Fn>::Call)),
         ...);
    }

    std::vector<std::optional<std::vector<std::string>>> names_;
    std::vector<uint64_t> words_;
};

// Defined out of the class, not inline, so that the declarations below keep
// every test source from instantiating a thunk per entry again: the three
// suites' recorders are instantiated once, in suite_recorder.cpp (each is
// several hundred entries of templates, gigabytes of compiler memory).
template <class Suite>
void SuiteRecorder<Suite>::SetCount(uint64_t count) {
    words_.assign(std::max<uint64_t>(count, SuiteList<Suite>::kWords) + 1, 0);
    words_[0] = count;
    Fill(std::make_integer_sequence<uint32_t, kEntries>());
}

extern template class SuiteRecorder<OrvalisDKMWriterSuite>;
extern template class SuiteRecorder<OrvalisTLFWriterSuite>;
extern template class SuiteRecorder<OrvalisFXGWriterSuite>;

}  // namespace orvl::test
