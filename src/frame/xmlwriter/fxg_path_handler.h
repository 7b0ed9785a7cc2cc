// The FXG handler interface orvl::IFXGHandler: one operation per element
// begin, end or whole element of an FXG document, with the attribute
// records where the FXG writer suite takes flat arguments. Its operations
// and their slots are the rows of fxg_handler_ops.def (slot 0 is the
// destructor); the library (the path-data parser, the path-data checksum)
// and the client's handler adapters share this one definition.
//
// Every operation returns null for success, otherwise the failure, which
// the caller does not own. Records are the caller's and valid during the
// call only; priv is the element's private attributes or null. The path-data
// operations and EndVariantContent answer null unless a handler replaces
// them; BeginVariantContent answers DeclinedResult() (the element is
// declined, which a reader does not count as a failure). WritePlaceObject
// and WriteBitmapImage deliver a whole element through the handler's own
// Begin and End operations.
//
// IgnoringFXGHandler answers null to every operation that has no body in
// the interface, for handlers that want only a few of them.
#pragma once

#include <cstdint>
#include <tuple>

#include "frame/error.h"
#include "frame/records/tagged_real.h"

namespace orvl {

class CFXGGroupAttributes;
class CKTColor;
class CKTMatrix;
class CKTFilterCommon;
class COVGradient;
class COVStrokeAttr;
class COVCornerRadii;
class COVColorMatrix;
class CTLFTextFlowAttrs;
class CTLFParagraphAttrs;
class CTLFTextLeafAttrs;
class COVPrivAttrs;

// The result of BeginVariantContent in a handler that declines variant
// content: all bits set, not the address of a record.
inline vtrs::TRSError* DeclinedResult() {
    return reinterpret_cast<vtrs::TRSError*>(~uintptr_t{0});
}

class IFXGHandler {
public:
    IFXGHandler() = default;
    IFXGHandler(const IFXGHandler&) = delete;
    IFXGHandler& operator=(const IFXGHandler&) = delete;
    virtual ~IFXGHandler() = default;

#define ORVL_FXG_BODY_Pure(names) = 0;
#define ORVL_FXG_BODY_Null(names)          \
    {                                      \
        static_cast<void>(std::tie names); \
        return nullptr;                    \
    }
#define ORVL_FXG_BODY_Declined(names)      \
    {                                      \
        static_cast<void>(std::tie names); \
        return DeclinedResult();           \
    }
#define ORVL_FXG_OPERATION(slot, name, body, params, names, call, entry, ...) \
    virtual vtrs::TRSError* name params ORVL_FXG_BODY_##body(names)
#define ORVL_FXG_WHOLE(slot, name, params, names, begin, end, endNames) \
    virtual vtrs::TRSError* name params {                              \
        if (vtrs::TRSError* failed = begin names) return failed;       \
        return end endNames;                                           \
    }
#include "frame/xmlwriter/fxg_handler_ops.def"
#undef ORVL_FXG_BODY_Pure
#undef ORVL_FXG_BODY_Null
#undef ORVL_FXG_BODY_Declined
};

class IgnoringFXGHandler : public IFXGHandler {
public:
#define ORVL_FXG_IGNORED_Pure(name, params, names) \
    vtrs::TRSError* name params override {         \
        static_cast<void>(std::tie names);         \
        return nullptr;                            \
    }
#define ORVL_FXG_IGNORED_Null(name, params, names)
#define ORVL_FXG_IGNORED_Declined(name, params, names)
#define ORVL_FXG_OPERATION(slot, name, body, params, names, call, entry, ...) \
    ORVL_FXG_IGNORED_##body(name, params, names)
#include "frame/xmlwriter/fxg_handler_ops.def"
#undef ORVL_FXG_IGNORED_Pure
#undef ORVL_FXG_IGNORED_Null
#undef ORVL_FXG_IGNORED_Declined
};

}  // namespace orvl
