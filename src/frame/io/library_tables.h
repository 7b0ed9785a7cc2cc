// The constant callback tables over the library's own objects, in the
// layouts of orvalis/host_io.h, so that a host treats library objects and its
// own alike.
//
// The handle handed out with a table is the address of the object as its
// interface type: convert with ToHandle, never from a derived pointer. The
// object then belongs to the receiver, which releases it through function 1
// (deleting it through its virtual destructor; a null handle does nothing).
// Objects the functions return (entries, streams, files, file systems) are
// new objects released the same way.
//
// Container and entry functions return the operation's status, 1 when it
// failed unexpectedly (or the handle is null); an entry comes back with the
// entry table even when it is null (the end of a walk), a stream only on
// status 0. Stream, file and file-system functions clear their value
// out-parameter, store the result and return 0, or 5 when the operation
// failed or no file was opened (the out-parameters then stay as cleared, or
// untouched for functions that return a file).
//
// The tables are constant data, complete before first use and never
// written; any thread may read them.
#pragma once

#include "frame/io/container.h"
#include "frame/io/file_system.h"
#include "frame/io/streams.h"
#include "orvalis/host_io.h"

namespace orvl {

const OrvalisContainerTable* GetContainerSuite();
const OrvalisContainerEntryTable* GetContainerEntrySuite();
const OrvalisInputStreamTable* GetInputStreamSuite();
const OrvalisOutputStreamTable* GetOutputStreamSuite();
const OrvalisFileTable* GetFileSuite();
const OrvalisFileSystemTable* GetFileSystemSuite();

inline void* ToHandle(ICustomContainer* object) { return object; }
inline void* ToHandle(ICustomContainerEntry* object) { return object; }
inline void* ToHandle(vtrs::ITRSInputStream* object) { return object; }
inline void* ToHandle(vtrs::ITRSOutputStream* object) { return object; }
inline void* ToHandle(vtrs::ITRSFile* object) { return object; }
inline void* ToHandle(vtrs::ITRSFileSystem* object) { return object; }

}  // namespace orvl
