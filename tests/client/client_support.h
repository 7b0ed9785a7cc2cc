// What the client tests share: the shared library, loaded once for the
// whole process (client classes keep the suite copies they load for the
// life of the process, so the library they point into must stay), and the
// binding of the client layer to it.
//
// The bound GetAPI counts the requests per suite id and hands out the
// library's tables, except that suites 10 and 6 come as tables that log
// every call (entry number and arguments) and then call the library's
// entry. A writer handle given to RouteDKMToBridge is not the library's:
// suite 6 calls with it go to the DKM handler bridge, unlogged, with the
// handle (an IDKMHandler) as the bridge's handle.
// Every test binds the same way, so the suite copies the client classes
// load never depend on the order the tests run in.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "orvalis/orvalis.h"
#include "support/host_library.h"

namespace client_test {

HostLibrary& Library();

// Binds the client layer to the logging exports over the library.
void BindLibrary();
// Binds the given GetAPI alone (version and initialisation queries unbound).
void BindGetAPI(Orvalis_GetAPI_fn getAPI);
void Unbind();

// Requests of the bound GetAPI, by suite id.
int Requests(uint32_t id);

// An argument as the log keeps it: a real by value (the caller's record is
// gone after the call), anything else as it came.
template <class A>
struct Logged {
    using type = A;
    static A Keep(A a) { return a; }
};
template <>
struct Logged<const TaggedReal*> {
    using type = std::optional<TaggedReal>;
    static type Keep(const TaggedReal* a) { return a != nullptr ? type(*a) : type(); }
};
template <>
struct Logged<const double*> {
    using type = std::optional<std::array<double, 16>>;
    static type Keep(const double* a) {
        if (a == nullptr) return type();
        std::array<double, 16> values{};
        for (int k = 0; k < 16; ++k) values[k] = a[k];
        return values;
    }
};
template <>
struct Logged<const int32_t*> {
    using type = std::optional<int32_t>;
    static type Keep(const int32_t* a) { return a != nullptr ? type(*a) : type(); }
};

// The log's form of the arguments of an entry of function type Fn.
template <class Fn>
struct LoggedArgs;
template <class R, class... A>
struct LoggedArgs<R (*)(A...)> {
    using type = std::tuple<typename Logged<A>::type...>;
};

// The log of suite 10 calls: how often each entry was called and the
// arguments of its last call, as LoggedArgs of the entry (writer first).
struct TLFLog {
    std::array<int, 29> calls{};
    std::array<std::any, 29> last;
    void Clear() { *this = TLFLog(); }
};
TLFLog& Log();

template <int K, class Tuple>
const Tuple& LastCall() {
    return std::any_cast<const Tuple&>(Log().last[K]);
}

// The log of suite 6 calls made with library writers: the calls of each
// entry, the arguments of its last call (LoggedArgs of the entry) and the
// order of the entries called.
struct DKMLog {
    std::array<int, 236> calls{};
    std::array<std::any, 236> last;
    std::vector<int> order;
    void Clear() { *this = DKMLog(); }
};
DKMLog& DKMCalls();

// Suite 6 calls with `handle` go to the bridge (until StopRoutingDKM).
void RouteDKMToBridge(const void* handle);
void StopRoutingDKM();

}  // namespace client_test
