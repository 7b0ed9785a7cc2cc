/* Callback tables over streams, files, file systems, containers and
 * container entries. The host hands its objects to the library as a handle
 * and one of these tables; the library hands its own objects to the host the
 * same way. Word 0 of each table holds the number of function words that
 * follow it. */
#ifndef ORVALIS_HOST_IO_H
#define ORVALIS_HOST_IO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OrvalisInputStreamTable OrvalisInputStreamTable;
typedef struct OrvalisOutputStreamTable OrvalisOutputStreamTable;
typedef struct OrvalisFileTable OrvalisFileTable;
typedef struct OrvalisFileSystemTable OrvalisFileSystemTable;
typedef struct OrvalisContainerEntryTable OrvalisContainerEntryTable;
typedef struct OrvalisContainerTable OrvalisContainerTable;

#ifdef __cplusplus
}
#endif

#endif
