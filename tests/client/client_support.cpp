/*
 * Puts a recording layer between the client classes and the loaded library. A suite request is
 * counted first; three suites are then answered with tables built here, other requests by the
 * library itself. A logging entry stores its arguments and forwards to the library's entry of the
 * same name, but a DKM or JSX call on the routed writer goes straight to the bridge table. Logs,
 * request counts and routed handles live in function-local statics, so they carry over from one
 * test to the next.
 */
#include "client_support.h"

#include <map>

#include "client/client_api.h"
#include "client/dkm_handler.h"
#include "client/jsx_handler.h"
#include "jsx_log.h"

namespace client_test {
namespace {

// Nothing here resets these counts, so a test that wants its own requests compares the value
// before and after.
std::map<uint32_t, int>& RequestCounts() {
    static std::map<uint32_t, int> counts;
    return counts;
}

const OrvalisTLFWriterSuite* LibraryTLFSuite() {
    return Library().suite<OrvalisTLFWriterSuite>(ORVALIS_SUITE_TLF_WRITER);
}

template <int K, class Member, Member M>
struct LoggedEntry;
// The member pointer is a template argument, so each entry gets a static function of its own with
// exactly the slot's signature, which a plain function pointer in the table can hold. The
// specialisation takes the return and parameter types apart.
template <int K, class R, class... A, R (*OrvalisTLFWriterSuite::*M)(A...)>
struct LoggedEntry<K, R (*OrvalisTLFWriterSuite::*)(A...), M> {
    static R Call(A... args) {
        ++Log().calls[K];
        // Kept before forwarding, so the call is on record whatever the library's entry does.
        // LastCall needs the exact tuple type: a writer and a const int32_t* are stored as the
        // writer pointer and an optional<int32_t>.
        Log().last[K] = std::make_tuple(Logged<A>::Keep(args)...);
        return (LibraryTLFSuite()->*M)(args...);
    }
};

const OrvalisTLFWriterSuite* LoggingTLFSuite() {
    static const OrvalisTLFWriterSuite table = [] {
        OrvalisTLFWriterSuite t{};
        t.count = ORVALIS_TLF_WRITER_SUITE_WORDS;
#define ORVALIS_ENTRY(k, ret, name, params)                                          \
    t.name = &LoggedEntry<k, decltype(&OrvalisTLFWriterSuite::name),                 \
                          &OrvalisTLFWriterSuite::name>::Call;
#include "orvalis/tlf_writer_suite.def"
#undef ORVALIS_ENTRY
        return t;
    }();
    return &table;
}

const void*& RoutedDKMHandle() {
    static const void* handle = nullptr;
    return handle;
}

const OrvalisDKMWriterSuite* LibraryDKMSuite() {
    return Library().suite<OrvalisDKMWriterSuite>(ORVALIS_SUITE_DKM_WRITER);
}

const OrvalisDKMWriterSuite* DKMBridge() {
    const OrvalisDKMWriterSuite* bridge = nullptr;
    orvl::GetDKMBridgeTable(&bridge);
    return bridge;
}

template <int K, class Member, Member M>
struct LoggedDKMEntry;
template <int K, class R, class... A, R (*OrvalisDKMWriterSuite::*M)(OrvalisWriter*, A...)>
struct LoggedDKMEntry<K, R (*OrvalisDKMWriterSuite::*)(OrvalisWriter*, A...), M> {
    static R Call(OrvalisWriter* writer, A... args) {
        // Routing is off while the stored handle is null; without the null check a call with a
        // null writer would then match it and land in the bridge.
        if (writer != nullptr && writer == RoutedDKMHandle()) return (DKMBridge()->*M)(writer, args...);
        ++DKMCalls().calls[K];
        DKMCalls().last[K] =
            std::make_tuple(Logged<OrvalisWriter*>::Keep(writer), Logged<A>::Keep(args)...);
        // Keeps what the counts lose: entries 5, 7, 5 give calls[5] = 2 and calls[7] = 1, while
        // order holds 5, 7, 5.
        DKMCalls().order.push_back(K);
        return (LibraryDKMSuite()->*M)(writer, args...);
    }
};

const OrvalisDKMWriterSuite* LoggingDKMSuite() {
    static const OrvalisDKMWriterSuite table = [] {
        OrvalisDKMWriterSuite t{};
        t.count = ORVALIS_DKM_WRITER_SUITE_WORDS;
#define ORVALIS_SUITE_ROW(k, ret, name, kind, params)                               \
    t.name = &LoggedDKMEntry<k, decltype(&OrvalisDKMWriterSuite::name),             \
                             &OrvalisDKMWriterSuite::name>::Call;
#include "orvalis/dkm_writer_suite.def"
        return t;
    }();
    return &table;
}

const void*& RoutedJSXHandle() {
    static const void* handle = nullptr;
    return handle;
}

const OrvalisJSXWriterSuite* LibraryJSXSuite() {
    return Library().suite<OrvalisJSXWriterSuite>(ORVALIS_SUITE_JSX_WRITER);
}

const OrvalisJSXWriterSuite* JSXBridge() {
    const OrvalisJSXWriterSuite* bridge = nullptr;
    orvl::GetJSXBridgeTable(&bridge);
    return bridge;
}

template <int K, class Member, Member M>
struct LoggedJSXEntry;
template <int K, class R, class... A, R (*OrvalisJSXWriterSuite::*M)(OrvalisWriter*, A...)>
struct LoggedJSXEntry<K, R (*OrvalisJSXWriterSuite::*)(OrvalisWriter*, A...), M> {
    static R Call(OrvalisWriter* writer, A... args) {
        if (writer != nullptr && writer == RoutedJSXHandle()) return (JSXBridge()->*M)(writer, args...);
        ++JSXCalls().calls[K];
        JSXCalls().last[K] =
            std::make_tuple(Logged<OrvalisWriter*>::Keep(writer), Logged<A>::Keep(args)...);
        JSXCalls().order.push_back(K);
        return (LibraryJSXSuite()->*M)(writer, args...);
    }
};

// Entries 1 to 211 log; those behind the count word are the library's.
const OrvalisJSXWriterSuite* LoggingJSXSuite() {
    static const OrvalisJSXWriterSuite table = [] {
        // The copy reads through the library's table, so LoggingGetAPI comes here only after
        // checking that it is not null. It also brings along the count word.
        OrvalisJSXWriterSuite t = *LibraryJSXSuite();
#define ORVALIS_SUITE_ROW(k, ret, name, kind, params)                               \
    if ((k) < ORVALIS_JSX_WRITER_SUITE_WORDS)                                       \
        t.name = &LoggedJSXEntry<k, decltype(&OrvalisJSXWriterSuite::name),         \
                                 &OrvalisJSXWriterSuite::name>::Call;
#include "orvalis/jsx_writer_suite.def"
        return t;
    }();
    return &table;
}

uint32_t LoggingGetAPI(uint32_t id, const void** out) {
    ++RequestCounts()[id];
    if (id == ORVALIS_SUITE_TLF_WRITER && out != nullptr) {
        *out = LoggingTLFSuite();
        return ORVALIS_OK;
    }
    if (id == ORVALIS_SUITE_DKM_WRITER && out != nullptr) {
        *out = LoggingDKMSuite();
        return ORVALIS_OK;
    }
    // Without a library table, or with a null out, the request falls through and the library's own
    // answer is returned.
    if (id == ORVALIS_SUITE_JSX_WRITER && out != nullptr && LibraryJSXSuite() != nullptr) {
        *out = LoggingJSXSuite();
        return ORVALIS_OK;
    }
    return Library().GetAPI(id, out);
}

}  // namespace

HostLibrary& Library() {
    static HostLibrary library;
    return library;
}

void BindLibrary() {
    orvl::ClientExports exports;
    exports.getAPI = &LoggingGetAPI;
    exports.getVersion = Library().GetVersion;
    exports.isInitialized = Library().IsInitialized;
    orvl::BindClientExports(exports);
}

void BindGetAPI(Orvalis_GetAPI_fn getAPI) {
    orvl::ClientExports exports;
    exports.getAPI = getAPI;
    orvl::BindClientExports(exports);
}

void Unbind() { orvl::BindClientExports(orvl::ClientExports()); }

int Requests(uint32_t id) { return RequestCounts()[id]; }

TLFLog& Log() {
    static TLFLog log;
    return log;
}

DKMLog& DKMCalls() {
    static DKMLog log;
    return log;
}

JSXLog& JSXCalls() {
    static JSXLog log;
    return log;
}

void RouteDKMToBridge(const void* handle) { RoutedDKMHandle() = handle; }
// Call it before the handle's object is freed: a later library writer at the same address would
// otherwise be sent to the bridge and be missing from the log.
void StopRoutingDKM() { RoutedDKMHandle() = nullptr; }

void RouteJSXToBridge(const void* handle) { RoutedJSXHandle() = handle; }
void StopRoutingJSX() { RoutedJSXHandle() = nullptr; }

}  // namespace client_test
