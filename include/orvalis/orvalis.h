/* Orvalis document-format library: the public C interface.
 *
 * The library's whole outside surface is five exported functions; everything
 * else is reached through function tables ("suites") that Orvalis_GetAPI hands
 * out by id. Every suite is an array of 64-bit words: word 0 holds the number
 * of words in the table (itself included), word k is entry k.
 *
 * This header compiles as C99 and as C++. */
#ifndef ORVALIS_ORVALIS_H
#define ORVALIS_ORVALIS_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define ORVALIS_API __attribute__((visibility("default")))
#else
#define ORVALIS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Suite ids accepted by Orvalis_GetAPI. Every other id names no suite. */
enum {
    ORVALIS_SUITE_CORE = 1,
    ORVALIS_SUITE_PRIV_ATTRS = 2,
    ORVALIS_SUITE_FXG_WRITER = 3,
    ORVALIS_SUITE_DKM_FILE = 4,
    ORVALIS_SUITE_DKM_WRITER = 6,
    ORVALIS_SUITE_EDGE_LIST = 7,
    ORVALIS_SUITE_TLF_WRITER = 10,
    ORVALIS_SUITE_PRIV_CHECKSUM = 12,
    ORVALIS_SUITE_XML_TREE = 13,
    ORVALIS_SUITE_JSX_WRITER = 14
};

/* Status values of the exported functions. */
enum {
    ORVALIS_OK = 0,
    ORVALIS_UNKNOWN_SUITE = 1,
    ORVALIS_FAILED = 2
};

/* Error domains and severities of TRSError. */
enum {
    ORVALIS_DOMAIN_XML_PARSER = 0,
    ORVALIS_DOMAIN_FXG_READER = 1,
    ORVALIS_DOMAIN_WRITER = 2,
    ORVALIS_DOMAIN_DKM_READER = 3,
    ORVALIS_DOMAIN_INTERFACE = 4,
    ORVALIS_DOMAIN_EDGE_LIST = 5
};
enum {
    ORVALIS_SEVERITY_NONE = 0,
    ORVALIS_SEVERITY_WARNING = 1,
    ORVALIS_SEVERITY_ERROR = 2,
    ORVALIS_SEVERITY_FATAL = 3
};

/* The error record every suite function returns by pointer (null for
 * success). The record belongs to the library; hosts read it and never free
 * it. The first word is private to the library. */
typedef struct TRSError {
    const void* opaque;
    uint64_t domain;
    uint64_t code;
    int64_t line;        /* -1 when none */
    uint64_t column;     /* reader: column from 0; writer: repeat count */
    uint64_t severity;   /* 0 none, 1 warning, 2 error, 3 fatal */
    const char* message;
    const char* elementName;
    const char* attributeName;
    const char* attributeValue;
    uint64_t reserved1;
    uint64_t caughtCode;
    uint64_t reserved2;
} TRSError;

/* A real number as it crosses a suite: the value, two tag words and the text
 * the value was read from. The text counts only when both tags hold
 * ORVALIS_TAGGED_REAL_TAG1 and ORVALIS_TAGGED_REAL_TAG2. */
#define ORVALIS_TAGGED_REAL_TAG1 0x7A5E01FEu
#define ORVALIS_TAGGED_REAL_TAG2 0x02FE7A5Eu
typedef struct TaggedReal {
    double value;
    uint32_t tag1;
    uint32_t tag2;
    const char* text;
} TaggedReal;

/* Number of function words that follow the count word of each kind of
 * callback table (the count word itself not included). A host table may be
 * shorter; a longer one is refused. */
#define ORVALIS_INPUT_STREAM_FUNCTIONS 9
#define ORVALIS_OUTPUT_STREAM_FUNCTIONS 6
#define ORVALIS_FILE_FUNCTIONS 12
#define ORVALIS_FILE_SYSTEM_FUNCTIONS 5
#define ORVALIS_CONTAINER_ENTRY_FUNCTIONS 12
#define ORVALIS_CONTAINER_FUNCTIONS 14

/* The host context handed to Orvalis_Initialize. The library stores it for
 * the host's bookkeeping only. */
typedef struct OrvalisAllocator OrvalisAllocator;

/* Namespace URIs of the vocabularies and the prefix of the export-property
 * keys that writers accept. */
#define ORVALIS_NAMESPACE_BASE "http://ns.orvalis.org"
#define ORVALIS_NS_DKM ORVALIS_NAMESPACE_BASE "/dkm/2008/"
#define ORVALIS_NS_DKM_MOTION ORVALIS_NAMESPACE_BASE "/dkm/2008/motion"
#define ORVALIS_NS_FXG ORVALIS_NAMESPACE_BASE "/fxg/2008"
#define ORVALIS_NS_TLF ORVALIS_NAMESPACE_BASE "/textLayout/2008"
#define ORVALIS_NS_JSX ORVALIS_NAMESPACE_BASE "/dkm/create_js_subset/2012/"
#define ORVALIS_NS_PACKAGE_PROPERTIES ORVALIS_NAMESPACE_BASE "/tdc/1.0/"
#define ORVALIS_NS_ZPD ORVALIS_NAMESPACE_BASE "/orvalis/zpd"
#define ORVALIS_NS_XMLNS "http://www.w3.org/2000/xmlns/"
#define ORVALIS_EXPORT_PROPERTY_PREFIX ORVALIS_NAMESPACE_BASE "/orvalis/export/property/"

/* Library objects the host holds only by pointer. Every suite header uses
 * only these and the records above, so the suite headers can be included in
 * any order. */
typedef struct OrvalisInstance OrvalisInstance;         /* made by CreateInstance */
typedef struct OrvalisWriter OrvalisWriter;             /* a writer context */
typedef struct OrvalisParser OrvalisParser;             /* a reader's parser, as handed to SetParser */
typedef struct OrvalisDKMFile OrvalisDKMFile;           /* an open DKM document */
typedef struct OrvalisXmlTree OrvalisXmlTree;           /* a loaded XML tree */
typedef struct OrvalisPrivAttrs OrvalisPrivAttrs;       /* made by CreatePrivAttrs */
typedef struct OrvalisPrivChecksum OrvalisPrivChecksum; /* made by CreatePrivChecksum */

/* Version number: major << 24 | minor << 16 | build. */
#define ORVALIS_VERSION_NUMBER 0x02040192u
#define ORVALIS_VERSION_TEXT "2.4.402"
#define ORVALIS_BUILD_RECORD_WORDS 8

ORVALIS_API uint32_t Orvalis_Initialize(OrvalisAllocator* allocator);
ORVALIS_API uint32_t Orvalis_IsInitialized(uint32_t* initialized);
ORVALIS_API uint32_t Orvalis_Terminate(void);
ORVALIS_API uint32_t Orvalis_GetVersion(uint32_t* version, const char** versionText,
                                        uint32_t* reserved, const uint32_t** buildRecord);
ORVALIS_API uint32_t Orvalis_GetAPI(uint32_t suiteId, const void** suite);

/* Function-pointer types of the exports, for hosts that load the library at
 * run time. */
typedef uint32_t (*Orvalis_Initialize_fn)(OrvalisAllocator*);
typedef uint32_t (*Orvalis_IsInitialized_fn)(uint32_t*);
typedef uint32_t (*Orvalis_Terminate_fn)(void);
typedef uint32_t (*Orvalis_GetVersion_fn)(uint32_t*, const char**, uint32_t*, const uint32_t**);
typedef uint32_t (*Orvalis_GetAPI_fn)(uint32_t, const void**);

#ifdef __cplusplus
}
#endif

#include "orvalis/host_io.h"
#include "orvalis/core_suite.h"
#include "orvalis/priv_attrs_suite.h"
#include "orvalis/edge_list_suite.h"
#include "orvalis/dkm_writer_suite.h"
#include "orvalis/tlf_writer_suite.h"
#include "orvalis/dkm_file_suite.h"

#endif
