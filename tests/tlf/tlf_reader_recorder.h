// A TLF event table that records every call with its arguments, and reads
// the flattened formats back by attribute name.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "frame/error.h"
#include "frame/records/priv_attrs.h"
#include "frame/records/tagged_real.h"
#include "tlf/tlf_reader_driver.h"
#include "tlf/tlf_reader_internal.h"

namespace orvl::test {

using tlf_reader::TLFEventTable;
using tlf_reader::kTLFEventTableWords;

// One argument of a call.
struct Arg {
    enum Kind { kInt, kReal, kText, kNull, kPointer } kind = kNull;
    uint64_t integer = 0;
    double real = 0;
    std::string text;  // of a text, or of a real read with its text
    bool hasText = false;
    std::map<std::string, std::string> priv;  // a private-attribute map: key -> prefix '=' value
};

// A diagnostic as OnError received it.
struct Diagnostic {
    uint32_t severity = 0;
    uint64_t domain = 0, code = 0, column = 0;
    int64_t line = 0;
    std::string message, element, attribute, value;
};

struct Call {
    int entry = 0;
    std::string name;
    std::vector<Arg> args;

    // The value of a format member by its name in the entry's groups
    // ("fontSize", "lineSpacing.percent", ...) or an extra argument
    // ("implicit", "href", "priv", ...); fails the test when absent.
    const Arg& Get(std::string_view member) const;
    uint64_t Int(std::string_view member) const { return Get(member).integer; }
    double Real(std::string_view member) const { return Get(member).real; }
    const std::string& Text(std::string_view member) const { return Get(member).text; }
};

class Recorder {
public:
    Recorder();

    const TLFEventTable* Table() const { return &table_; }
    void* Handle() { return this; }

    // Parses a document from memory (in pieces of the driver's chunk size).
    vtrs::TRSError* Parse(std::string_view document, const XmlLimits& limits = {});

    // The calls, without OnError and SetParser, as "name" or "name:flag"
    // for the entries with an implicit flag, in order.
    std::vector<std::string> Names() const;
    // The calls of one entry.
    std::vector<const Call*> Calls(std::string_view name) const;
    const Call& First(std::string_view name) const;

    std::vector<Call> calls;
    std::vector<Diagnostic> diagnostics;
    vtrs::TRSError result;  // the record the parse returned into

    // Decides what an entry returns (null for success); by default nothing fails.
    std::function<::TRSError*(const Call&)> answer;
    // What OnError returns; null lets reading go on.
    ::TRSError* onErrorAnswer = nullptr;

    // Builds a table with the table's layout and its own count word.
    static TLFEventTable MakeTable(uint64_t count);

private:
    TLFEventTable table_;
};

}  // namespace orvl::test
