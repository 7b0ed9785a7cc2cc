// Suite dispatch: every suite the library hands out, by id.
#pragma once

#include <cstdint>

namespace orvl {

// Stores the table of a known suite id and returns 0; returns 1 and stores
// nothing for any other id.
uint32_t GetSuiteById(uint32_t id, const void** out);

// Getters of the individual suites; each returns the suite's constant table.
const void* GetCoreSuite();
const void* GetPrivAttrsSuite();
const void* GetPrivChecksumSuite();
const void* GetEdgeListSuite();
const void* GetDKMWriterSuite();
const void* GetTLFWriterSuite();
const void* GetFXGWriterSuite();
const void* GetJSXWriterSuite();
const void* GetDKMFileSuite();
const void* GetXmlTreeSuite();

// Compares two texts: equal when both are the same pointer or hold the same
// bytes; a null text equals only another null.
bool StringsEqual(const char* a, const char* b);

}  // namespace orvl
