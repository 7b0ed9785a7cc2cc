// Objects over the private-attribute suites: CKTAttrs and COVPrivAttrs over
// suite 2 (a private-attribute set, made by the object or given to it), and
// COVPrivChecksum over suite 12.
//
// CKTAttrs and COVPrivAttrs behave alike and keep one process-wide copy of
// suite 2 each, loaded by their first construction (retried while it
// fails). Made over a handle, an object wraps it without taking it over,
// even when the suite cannot be loaded; made by the default constructor it
// creates an empty set, which it then owns and releases. Handler bridges
// wrap the handles they receive in a COVPrivAttrs; writer handlers pass the
// wrapped handle on.
//
// COVPrivChecksum loads its own copy of suite 12 in every object and
// creates a checksum for one namespace (null for all). Its record is preset
// to domain 2, code 1, severity 3 and returned by AddPrivAttrs when the
// object has no checksum.
#pragma once

#include <cstdint>

#include "client/handler_conventions.h"
#include "frame/error.h"
#include "orvalis/priv_attrs_suite.h"

namespace orvl {

namespace detail {
using PrivAttrsSuiteCopy = SuiteCopy<OrvalisPrivAttrsSuite, ORVALIS_SUITE_PRIV_ATTRS>;

// The behaviour both private-attribute classes share; Owner picks the
// process-wide suite copy.
template <class Owner>
class PrivAttrsObject {
public:
    PrivAttrsObject(const PrivAttrsObject&) = delete;
    PrivAttrsObject& operator=(const PrivAttrsObject&) = delete;
    virtual ~PrivAttrsObject() {
        if (owns_) suite_->ReleasePrivAttrs(handle_);
    }

    OrvalisPrivAttrs* Handle() const { return handle_; }
    bool Owns() const { return owns_; }

protected:
    PrivAttrsObject() {
        PresetRecord();
        if (Copy().Load() != ORVALIS_OK) return;
        suite_ = Copy().get();
        owns_ = suite_->CreatePrivAttrs(&handle_) == nullptr;
        if (!owns_) handle_ = nullptr;
    }
    explicit PrivAttrsObject(OrvalisPrivAttrs* handle) : handle_(handle) {
        PresetRecord();
        if (Copy().Load() == ORVALIS_OK) suite_ = Copy().get();
    }

private:
    static PrivAttrsSuiteCopy& Copy() {
        static constinit PrivAttrsSuiteCopy copy;
        return copy;
    }
    void PresetRecord() {
        record_.ClearError();
        record_.domain = ORVALIS_DOMAIN_WRITER;
        record_.code = 1;
        record_.severity = ORVALIS_SEVERITY_FATAL;
    }

    const OrvalisPrivAttrsSuite* suite_ = nullptr;
    vtrs::TRSError record_;
    OrvalisPrivAttrs* handle_ = nullptr;
    bool owns_ = false;
};
}  // namespace detail

class CKTAttrs : public detail::PrivAttrsObject<CKTAttrs> {
public:
    CKTAttrs() = default;
    explicit CKTAttrs(OrvalisPrivAttrs* handle) : PrivAttrsObject(handle) {}
};

class COVPrivAttrs : public detail::PrivAttrsObject<COVPrivAttrs> {
public:
    COVPrivAttrs() = default;
    explicit COVPrivAttrs(OrvalisPrivAttrs* handle) : PrivAttrsObject(handle) {}
};

}  // namespace orvl

class COVPrivChecksum {
public:
    COVPrivChecksum() : COVPrivChecksum(nullptr) {}
    explicit COVPrivChecksum(const char* namespaceUri);
    COVPrivChecksum(const COVPrivChecksum&) = delete;
    COVPrivChecksum& operator=(const COVPrivChecksum&) = delete;
    ~COVPrivChecksum();

    // *text becomes the checksum's 32 hexadecimal digits, or null without a
    // checksum.
    void GetChecksumText(const char** text);
    // The namespace of the checksum; null for all namespaces or without a
    // checksum.
    const char* GetNamespace();
    // Adds the wrapped set's attributes: null, the suite's failure, or the
    // object's own record when it has no checksum.
    TRSError* AddPrivAttrs(const orvl::COVPrivAttrs& attrs);

private:
    bool Usable() const { return copy_.loaded() && handle_ != nullptr; }

    OrvalisPrivChecksum* handle_ = nullptr;
    vtrs::TRSError record_;
    bool owns_ = false;
    orvl::SuiteCopy<OrvalisPrivChecksumSuite, ORVALIS_SUITE_PRIV_CHECKSUM> copy_;
};
