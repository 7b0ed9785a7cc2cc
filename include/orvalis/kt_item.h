/* Library items of a document (suite 4, entries 7 to 14): the C++ interface
 * behind an OrvalisItem handle.
 *
 * An OrvalisItem* that the document-file suite hands out is the address of
 * an orvl::IKTItem. Items made by entries 7 (open a folder item), 10 (copy)
 * and 12 (get) belong to the document and stay valid until it is closed;
 * items listed by entry 11 belong to the caller, who destroys them with
 * `delete` (or entry 1 of suite 1 or suite 4, which refuses document-owned
 * items). Every item keeps its own share of the document's container, so
 * the item stays usable after the document is closed.
 *
 * The virtual operations, in slot order:
 *   1 IsFolder        true for a folder item
 *   2 GetName         the item's full entry path in the container; the text
 *                     belongs to the item and lasts until the next call
 *   3 GetSize         the entry's size; -1 for a folder or when unknown
 *   4 GetStoredSize   the entry's stored size; -1 for a folder or when unknown
 *   5 GetDosDateTime  the MS-DOS date (high 16 bits) and time (low 16 bits);
 *                     true when the entry answered
 *   6 GetCRC32        the entry's CRC-32; true when the entry answered
 *   7 Delete          removes the entry from the container; a failure throws
 *   8 the virtual destructor
 *
 * In C this header declares nothing. */
#ifndef ORVALIS_KT_ITEM_H
#define ORVALIS_KT_ITEM_H

#ifdef __cplusplus

#include <cstdint>

#include "orvalis/dkm_file_suite.h"

namespace orvl {

class IKTItem {
public:
    virtual bool IsFolder() = 0;
    virtual const char* GetName() = 0;
    virtual int64_t GetSize() = 0;
    virtual int64_t GetStoredSize() = 0;
    virtual bool GetDosDateTime(uint32_t* dosDateTime) = 0;
    virtual bool GetCRC32(uint32_t* crc) = 0;
    virtual void Delete() = 0;
    virtual ~IKTItem() = default;
};

/* The item behind a handle of suite 4, and back. */
inline IKTItem* ItemFromHandle(OrvalisItem* handle) {
    return reinterpret_cast<IKTItem*>(handle);
}
inline OrvalisItem* ItemHandle(IKTItem* item) { return reinterpret_cast<OrvalisItem*>(item); }

}  // namespace orvl

#endif /* __cplusplus */

#endif /* ORVALIS_KT_ITEM_H */
