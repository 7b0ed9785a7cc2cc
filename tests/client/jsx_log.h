// The log of suite 14 calls that the client tests' GetAPI keeps (see
// client_support.h): suite 14 comes as a table that logs every call made
// with a library writer and then calls the library's entry.
#pragma once

#include <any>
#include <array>
#include <vector>

namespace client_test {

// The calls of each entry, the arguments of its last call (LoggedArgs of
// the entry, writer first) and the order of the entries called.
struct JSXLog {
    std::array<int, 220> calls{};
    std::array<std::any, 220> last;
    std::vector<int> order;
    void Clear() { *this = JSXLog(); }
};
JSXLog& JSXCalls();

// Suite 14 calls with `handle` go to the JSX bridge, unlogged, with the
// handle (an IJSXHandler) as the bridge's handle (until StopRoutingJSX).
void RouteJSXToBridge(const void* handle);
void StopRoutingJSX();

}  // namespace client_test
