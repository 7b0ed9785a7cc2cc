/*
 * Maps a numeric suite id to its constant table by a linear scan over a compile-time array of id
 * and getter pairs. A getter runs only once its id has matched, so a lookup calls no other suite's
 * getter.
 */
#include "frame/suites.h"

#include <iterator>

#include "orvalis/orvalis.h"

namespace orvl {
namespace {

// Holding the getter's address instead of the table's keeps each row a constant expression.
struct SuiteRow {
    uint32_t id;
    const void* (*get)();
};

// Suites not listed here do not exist yet and are refused with 1.
constexpr SuiteRow kSuites[] = {
    {ORVALIS_SUITE_CORE, &GetCoreSuite},
    {ORVALIS_SUITE_PRIV_ATTRS, &GetPrivAttrsSuite},
    {ORVALIS_SUITE_FXG_WRITER, &GetFXGWriterSuite},
    {ORVALIS_SUITE_DKM_FILE, &GetDKMFileSuite},
    {ORVALIS_SUITE_PRIV_CHECKSUM, &GetPrivChecksumSuite},
    {ORVALIS_SUITE_DKM_WRITER, &GetDKMWriterSuite},
    {ORVALIS_SUITE_EDGE_LIST, &GetEdgeListSuite},
    {ORVALIS_SUITE_TLF_WRITER, &GetTLFWriterSuite},
    {ORVALIS_SUITE_XML_TREE, &GetXmlTreeSuite},
    {ORVALIS_SUITE_JSX_WRITER, &GetJSXWriterSuite},
};

}  // namespace

uint32_t GetSuiteById(uint32_t id, const void** out) {
    for (const SuiteRow& row : kSuites) {
        if (row.id == id) {
            *out = row.get();
            return 0;
        }
    }
    return 1;
}

}  // namespace orvl
