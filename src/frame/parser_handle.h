// What the core suite needs of a reader's parser: the handle a reader hands
// to its event table is a ParserHandle.
#pragma once

#include <cstdint>

namespace orvl {

class OrvalisUserData;

class ParserHandle {
public:
    virtual ~ParserHandle() = default;
    virtual uint32_t CurrentLine() const = 0;    // counted from 1
    virtual uint32_t CurrentColumn() const = 0;  // counted from 0
    virtual OrvalisUserData* UserData() const = 0;
};

// The reader context's slot for the attributes of the start tag being
// reported ((qualified name, value) pairs ending with a null name, or null):
// a parser sets it around each start-tag event, the core suite's attribute
// query reads it.
const char* const*& ReportedAttributes(OrvalisUserData& context);

}  // namespace orvl
