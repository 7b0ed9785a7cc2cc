/* Turns a suite list into the suite's public C declarations.
 *
 * A suite list is a file of rows
 *     ORVALIS_SUITE_ROW(k, ReturnType, Name, Kind, (parameter list))
 * in entry order, numbered from 1. Kind says how the library frames the
 * entry (each list describes its kinds); it is no part of the layout. A user
 * of a list defines ORVALIS_SUITE_ROW before including it, or only
 *     ORVALIS_ENTRY(k, ReturnType, Name, (parameter list))
 * to get the rows without their kind. Each list undefines ORVALIS_SUITE_ROW
 * at its end, so that it is defined again for every inclusion.
 *
 * Before including this header define
 *     ORVALIS_SUITE_LIST    the list file, as an include name
 *     ORVALIS_SUITE_PREFIX  the prefix of the entry typedefs (OrvCore_ ...)
 *     ORVALIS_SUITE_STRUCT  the name of the table struct
 * It declares one function-pointer typedef per entry, <prefix><Name>_fn, and
 * the table struct: the count word followed by one member per entry.
 * This header has no include guard on purpose: it is included once per suite. */

#define ORVALIS_SUITE_CAT2_(a, b) a##b
#define ORVALIS_SUITE_CAT_(a, b) ORVALIS_SUITE_CAT2_(a, b)
#define ORVALIS_SUITE_FN_(name) ORVALIS_SUITE_CAT_(ORVALIS_SUITE_CAT_(ORVALIS_SUITE_PREFIX, name), _fn)

#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) typedef ret(*ORVALIS_SUITE_FN_(name)) params;
#include ORVALIS_SUITE_LIST

typedef struct ORVALIS_SUITE_STRUCT {
    uint64_t count;
#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) ORVALIS_SUITE_FN_(name) name;
#include ORVALIS_SUITE_LIST
} ORVALIS_SUITE_STRUCT;

#undef ORVALIS_SUITE_FN_
#undef ORVALIS_SUITE_CAT_
#undef ORVALIS_SUITE_CAT2_
#undef ORVALIS_SUITE_LIST
#undef ORVALIS_SUITE_PREFIX
#undef ORVALIS_SUITE_STRUCT
