// An object over one XML tree of suite 13.
//
// The object owns its tree: its destructor releases it. The class keeps one
// process-wide copy of the suite (8 words), loaded by the first
// construction and, while it cannot be loaded, tried again by every
// operation; an operation that finds no copy answers the constant record of
// domain 4, code 3 "Invalid initialization", severity 3, and a tree whose
// suite never loaded cannot be released.
//
// GetNode hands each attribute of the node to the caller's map; a name
// already in the map keeps its first value. The map orders its keys byte by
// byte, a shorter key before a longer one that begins with it.
//
// Creators store a word in the class's hand-over slot right before they
// make an object; the object keeps it. Releasing the memory clears the slot;
// destroying an object does not give the word back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "client/class_records.h"
#include "orvalis/xml_tree_suite.h"

namespace orvl {

using CKTAttributeMap = std::map<std::string, std::string>;

class CKTXmlTree {
public:
    // Takes the word of the class's hand-over slot (and clears the slot).
    explicit CKTXmlTree(OrvalisXmlTree* handle);
    CKTXmlTree(const CKTXmlTree&) = delete;
    CKTXmlTree& operator=(const CKTXmlTree&) = delete;
    virtual ~CKTXmlTree();
    static void* operator new(std::size_t size);
    static void operator delete(void* memory);

    // count is stored whatever the suite answers (0 when it set nothing).
    virtual TRSError* GetNodeCount(uint32_t& count);
    // name and text come from the suite; depth is stored whatever it
    // answers; attributes may be null.
    virtual TRSError* GetNode(uint32_t index, const char*& name, const char*& text,
                              uint32_t& depth, CKTAttributeMap* attributes);
    // The conversions of a node's text: value is stored whatever the suite
    // answers (true exactly when it answered 1, or 0 when it set nothing).
    virtual TRSError* GetNodeBool(const char* text, bool& value);
    virtual TRSError* GetNodeInt(const char* text, uint32_t& value);
    // value goes to the suite as it is.
    virtual TRSError* GetNodeDouble(const char* text, double* value);

    OrvalisXmlTree* Handle() const { return handle_; }
    uint64_t GetHandOverWord() const { return handOver_; }
    static uint64_t& HandOverSlot() { return ObjectHandOver<CKTXmlTree>::Slot(); }

    // The attribute callback: context is the tree object.
    static void AddAttributeToMap(void* context, const char* name, const char* value);
    // Releases a tree no object was made for (nothing while the suite
    // cannot be loaded).
    static void ReleaseHandle(OrvalisXmlTree* handle);

private:
    const OrvalisXmlTreeSuite* suite_;
    OrvalisXmlTree* handle_;
    uint64_t handOver_;
    CKTAttributeMap* currentMap_ = nullptr;
};

// The class's release function: frees an object's memory and clears a
// hand-over slot that holds a word.
void CKTXmlTreeDelete(void* memory);

}  // namespace orvl
