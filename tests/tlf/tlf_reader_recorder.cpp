/*
 * Records what the TLF reader delivers during a parse, so that tests can look up calls and
 * arguments by name. The constructor fills an event table with one function per entry, each made
 * from the entry's prototype, and Parse gives the reader that table with the Recorder itself as
 * the writer handle. Each function casts the handle back, turns its arguments into Arg values and
 * appends a Call; diagnostics go to a list of their own. Call::Get finds an argument by its
 * position in the name lists, so these lists must keep the order of the prototypes' parameters.
 */
#include "tlf/tlf_reader_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/test_input.h"

namespace orvl::test {

namespace {

// Member names of the flattened groups, in argument order.
const std::vector<std::string> kGroupNames = {
    "rotation", "scaleX", "scaleY", "x", "y", "blendMode", "alpha", "id", "maskType",
    "visible", "luminosityInvert", "luminosityClip"};
// A Kind name stands directly before the value it qualifies, as two separate arguments.
const std::vector<std::string> kContainerNames = {
    "blockProgression", "paddingLeftKind", "paddingLeft", "paddingRightKind", "paddingRight",
    "paddingTopKind", "paddingTop", "paddingBottomKind", "paddingBottom", "lineBreak",
    "columnGapKind", "columnGap", "columnCountKind", "columnCount", "columnWidthKind",
    "columnWidth", "firstBaselineOffsetKind", "firstBaselineOffset", "verticalAlign"};
const std::vector<std::string> kParagraphNames = {
    "textAlign", "textAlignLast", "textIndent", "paragraphStartIndent", "paragraphEndIndent",
    "paragraphSpaceBefore", "paragraphSpaceAfter", "direction", "justificationRule",
    "justificationStyle", "textJustify", "leadingModel", "tabStops"};
// Names with a dot are parts of one value passed as separate arguments, such as the three bytes of
// a colour.
const std::vector<std::string> kLeafNames = {
    "reserved", "fontFamily", "fontSize", "fontStyle", "fontWeight", "kerning", "lineSpacing",
    "lineSpacing.percent", "textDecoration", "lineThrough", "color.red", "color.green",
    "color.blue", "textAlpha", "whiteSpaceCollapse", "backgroundAlphaKind", "backgroundAlpha",
    "backgroundColorKind", "backgroundColor.red", "backgroundColor.green",
    "backgroundColor.blue", "baselineShiftKind", "baselineShift", "breakOpportunity",
    "digitCase", "digitWidth", "dominantBaseline", "alignmentBaseline", "ligatureLevel",
    "locale", "typographicCase", "trackingLeft", "trackingLeft.percent", "trackingRight",
    "trackingRight.percent", "textRotation"};

// The argument names of each entry after the handle.
const std::map<std::string, std::vector<std::string>, std::less<>>& Layouts() {
    // Built once, on the first lookup. Positions count from the first argument after the handle:
    // for Beginspan the 36 leaf names take 0 to 35, priv is 36 and implicit 37. A name out of
    // order would make Get return a neighbouring argument without any failure.
    static const auto layouts = [] {
        std::map<std::string, std::vector<std::string>, std::less<>> m;
        auto join = [](std::initializer_list<const std::vector<std::string>*> groups,
                       std::initializer_list<const char*> extra) {
            std::vector<std::string> out;
            for (const auto* g : groups) out.insert(out.end(), g->begin(), g->end());
            out.insert(out.end(), extra.begin(), extra.end());
            return out;
        };
        m["BeginTextFlow"] =
            join({&kGroupNames, &kContainerNames, &kParagraphNames, &kLeafNames}, {"priv"});
        m["Begindiv"] = join({&kContainerNames, &kParagraphNames, &kLeafNames}, {"priv"});
        m["Beginp"] = join({&kParagraphNames, &kLeafNames}, {"priv", "implicit"});
        m["Endp"] = {"implicit"};
        m["Beginspan"] = join({&kLeafNames}, {"priv", "implicit"});
        m["Endspan"] = {"implicit"};
        m["Begina"] = join({&kLeafNames}, {"href", "target", "priv"});
        m["Begintcy"] = join({&kLeafNames}, {"priv"});
        m["WriteTextLayoutFormat"] = join({&kLeafNames}, {"priv"});
        for (const char* n : {"BeginlinkNormalFormat", "BeginlinkHoverFormat",
                              "BeginlinkActiveFormat", "Writebr", "Writetab"})
            m[n] = {"priv"};
        m["Writeimg"] = join({&kLeafNames}, {"widthKind", "width", "width.percent", "heightKind",
                                             "height", "height.percent", "source", "priv"});
        m["WriteCharacters"] = {"text"};
        m["WriteRawText"] = {"text"};
        m["BeginUnknownElement"] = {"name", "priv"};
        m["EndUnknownElement"] = {"name"};
        return m;
    }();
    return layouts;
}

Arg Convert(uint64_t v) {
    Arg a;
    a.kind = Arg::kInt;
    a.integer = v;
    return a;
}
// The text is kept only when the real carries one, which is how tests tell a number read from
// markup from an inherited one.
Arg Convert(const TaggedReal* r) {
    Arg a;
    if (r == nullptr) return a;
    a.kind = Arg::kReal;
    a.real = r->value;
    if (const char* t = TaggedRealText(*r)) {
        a.text = t;
        a.hasText = true;
    }
    return a;
}
// Null leaves the Arg as constructed, so it stays apart from an empty text, which sets kText and
// hasText.
Arg Convert(const char* t) {
    Arg a;
    if (t == nullptr) return a;
    a.kind = Arg::kText;
    a.text = t;
    a.hasText = true;
    return a;
}
Arg Convert(OrvalisPrivAttrs* handle) {
    Arg a;
    if (handle == nullptr) return a;
    a.kind = Arg::kPointer;
    OVPrivAttrs& map = *PrivAttrsFromHandle(handle);
    // Iteration moves a position kept in the map itself. It is set back before the walk to see all
    // entries, and again afterwards so that the next user starts at the beginning.
    map.Rewind();
    const char *uri = nullptr, *local = nullptr, *value = nullptr, *prefix = nullptr;
    while (OVPrivAttrsNext(map, &uri, &local, &value, &prefix)) {
        // With the URI "urn:a", local name "b", prefix "p" and value "1" the key is "urn:a^b" and
        // the entry "p=1". Without a URI the key is the local name alone.
        std::string key = std::string(uri) + (*uri != '\0' ? "^" : "") + local;
        a.priv[key] = std::string(prefix) + "=" + value;
    }
    map.Rewind();
    return a;
}
// Takes the pointer types that have no overload above; only whether they are null is kept.
Arg Convert(const void* p) {
    Arg a;
    a.kind = p == nullptr ? Arg::kNull : Arg::kPointer;
    return a;
}

template <class T>
Arg ConvertAny(T v) {
    // Integers are widened to 64 bits unsigned, so a negative one shows as a very large number: -1
    // becomes 2^64 - 1.
    if constexpr (std::is_integral_v<T>) {
        return Convert(static_cast<uint64_t>(v));
    } else {
        return Convert(v);
    }
}

// One recording function per entry, made from the entry's prototype.
template <int K, class F>
struct Thunk;
// Matching the function pointer type splits off the handle and leaves the other parameter types in
// P, so Call has exactly the signature the table needs.
template <int K, class... P>
struct Thunk<K, ::TRSError* (*)(OrvalisWriter*, P...)> {
    static const char* name;
    static ::TRSError* Call(OrvalisWriter* handle, P... args) {
        // Valid because Recorder::Parse passes its own address as the handle.
        auto& recorder = *reinterpret_cast<Recorder*>(handle);
        test::Call call;
        call.entry = K;
        // The fold over the comma operator below runs from left to right, so args keeps the
        // parameter order that Get relies on.
        call.name = name;
        (call.args.push_back(ConvertAny(args)), ...);
        // Stored before the answer is asked for, so the callback sees this call as the last one.
        // What it returns goes back to the reader as the entry's result.
        recorder.calls.push_back(call);
        return recorder.answer ? recorder.answer(recorder.calls.back()) : nullptr;
    }
};
template <int K, class... P>
const char* Thunk<K, ::TRSError* (*)(OrvalisWriter*, P...)>::name = "";

::TRSError* OnErrorThunk(OrvalisWriter* handle, uint32_t severity, const ::TRSError* e) {
    auto& recorder = *reinterpret_cast<Recorder*>(handle);
    // The texts are copied into strings, with null becoming empty, since a std::string can't be
    // built from a null pointer.
    Diagnostic d;
    d.severity = severity;
    d.domain = e->domain;
    d.code = e->code;
    d.line = e->line;
    d.column = e->column;
    d.message = e->message != nullptr ? e->message : "";
    d.element = e->elementName != nullptr ? e->elementName : "";
    d.attribute = e->attributeName != nullptr ? e->attributeName : "";
    d.value = e->attributeValue != nullptr ? e->attributeValue : "";
    recorder.diagnostics.push_back(d);
    return recorder.onErrorAnswer;
}

}  // namespace

const Arg& Call::Get(std::string_view member) const {
    // Static, so the reference returned after a failure stays valid; the test goes on and reports
    // the failure at its end.
    static const Arg missing;
    const auto& layouts = Layouts();
    const auto it = layouts.find(name);
    if (it == layouts.end()) {
        ADD_FAILURE() << name << " has no named arguments";
        return missing;
    }
    const auto& names = it->second;
    const auto at = std::find(names.begin(), names.end(), member);
    // The second condition covers a call recorded with fewer arguments than its layout names.
    if (at == names.end() || static_cast<size_t>(at - names.begin()) >= args.size()) {
        ADD_FAILURE() << name << " has no argument " << member;
        return missing;
    }
    return args[static_cast<size_t>(at - names.begin())];
}

TLFEventTable Recorder::MakeTable(uint64_t count) {
    TLFEventTable t{};
    t.count = count;
// The suite's list expands this once per entry. The type of the table member selects the matching
// Thunk, and its name is set together with the pointer, before the reader can call it.
#define ORVALIS_ENTRY(k, ret, entry, params)                 \
    Thunk<k, decltype(TLFEventTable::entry)>::name = #entry; \
    t.entry = &Thunk<k, decltype(TLFEventTable::entry)>::Call;
#include "orvalis/tlf_writer_suite.def"
#undef ORVALIS_ENTRY
    // Errors get a function of their own, which fills diagnostics and not calls.
    t.OnError = &OnErrorThunk;
    return t;
}

Recorder::Recorder() : table_(MakeTable(kTLFEventTableWords)) {}

// Earlier calls and diagnostics are not cleared, so a second Parse on the same Recorder adds to
// them.
vtrs::TRSError* Recorder::Parse(std::string_view document, const XmlLimits& limits) {
    MemorySource source(document);
    return ParseTLF(source, &table_, this, result, limits);
}

// Paragraphs and spans get their implicit flag, as in "Beginspan:1", so that expected lists can
// tell written elements from implied ones.
std::vector<std::string> Recorder::Names() const {
    std::vector<std::string> out;
    for (const Call& c : calls) {
        if (c.name == "SetParser") continue;
        std::string n = c.name;
        if (c.name == "Beginp" || c.name == "Endp" || c.name == "Beginspan" ||
            c.name == "Endspan") {
            n += ":" + std::to_string(c.Int("implicit"));
        }
        out.push_back(n);
    }
    return out;
}

// Points into calls, so recording further calls can leave the pointers dangling.
std::vector<const Call*> Recorder::Calls(std::string_view name) const {
    std::vector<const Call*> out;
    for (const Call& c : calls)
        if (c.name == name) out.push_back(&c);
    return out;
}

// With no match the test is marked as failed, and a static empty Call is returned so that the
// reference stays valid.
const Call& Recorder::First(std::string_view name) const {
    for (const Call& c : calls)
        if (c.name == name) return c;
    ADD_FAILURE() << "no call of " << name;
    static const Call none;
    return none;
}

}  // namespace orvl::test
