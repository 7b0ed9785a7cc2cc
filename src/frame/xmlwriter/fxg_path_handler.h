// The part of the FXG handler interface orvl::IFXGHandler that the path-data
// parser and the path-data checksum use: error reports, the path-data
// operations, and the operations the interface itself gives a default body
// (whole placed objects and bitmap images, variant content).
//
// The full interface (every FXG element, in its fixed slot order) comes with
// the handler adapters; it takes over these declarations and defaults as
// they stand.
#pragma once

#include <cstdint>

#include "frame/error.h"

#include "frame/records/tagged_real.h"

namespace orvl {

class CFXGGroupAttributes;
class COVPrivAttrs;

// The result of BeginVariantContent in a handler that declines variant
// content: all bits set, not the address of a record.
inline vtrs::TRSError* DeclinedResult() {
    return reinterpret_cast<vtrs::TRSError*>(~uintptr_t{0});
}

// Every operation returns null for success, otherwise the failure. Numbers
// are CKTReal values; the integer flags are 32-bit, the has-control-point
// flags bool.
class IFXGHandler {
public:
    virtual ~IFXGHandler();

    // A reader's diagnostic; a non-null answer asks the reader to stop.
    virtual vtrs::TRSError* OnError(uint32_t severity, const vtrs::TRSError* report) = 0;

    virtual vtrs::TRSError* BeginPlaceObject(const char* name, const CFXGGroupAttributes& group,
                                             COVPrivAttrs* priv) = 0;
    virtual vtrs::TRSError* EndPlaceObject(const char* name) = 0;
    // BeginPlaceObject, then, when that succeeded, EndPlaceObject.
    virtual vtrs::TRSError* WritePlaceObject(const char* name, const CFXGGroupAttributes& group,
                                             COVPrivAttrs* priv);

    // The path data of a Path element, segment by segment. By default they
    // do nothing and succeed.
    virtual vtrs::TRSError* BeginPathData();
    virtual vtrs::TRSError* PathMoveTo(const CKTReal& x, const CKTReal& y, uint32_t relative);
    // lineKind: 0 line, 1 horizontal, 2 vertical.
    virtual vtrs::TRSError* PathLineTo(const CKTReal& x, const CKTReal& y, uint32_t lineKind,
                                       uint32_t relative);
    virtual vtrs::TRSError* PathQuadCurveTo(const CKTReal& controlX, const CKTReal& controlY,
                                            const CKTReal& x, const CKTReal& y, bool hasControl,
                                            uint32_t relative);
    virtual vtrs::TRSError* PathCubicCurveTo(const CKTReal& control1X, const CKTReal& control1Y,
                                             const CKTReal& control2X, const CKTReal& control2Y,
                                             const CKTReal& x, const CKTReal& y,
                                             bool hasControl1, uint32_t relative);
    virtual vtrs::TRSError* PathClosePath();
    virtual vtrs::TRSError* EndPathData();

    virtual vtrs::TRSError* BeginBitmapImage(const CFXGGroupAttributes& group, const char* source,
                                             const CKTReal& width, const CKTReal& height,
                                             uint32_t fillMode, COVPrivAttrs* priv) = 0;
    virtual vtrs::TRSError* EndBitmapImage() = 0;
    // BeginBitmapImage, then, when that succeeded, EndBitmapImage.
    virtual vtrs::TRSError* WriteBitmapImage(const CFXGGroupAttributes& group, const char* source,
                                             const CKTReal& width, const CKTReal& height,
                                             uint32_t fillMode, COVPrivAttrs* priv);

    // By default variant content is declined (DeclinedResult) and its end
    // succeeds.
    virtual vtrs::TRSError* BeginVariantContent(const char* namespaceUri, const char* prefix,
                                                COVPrivAttrs* priv);
    virtual vtrs::TRSError* EndVariantContent(const char* namespaceUri, const char* prefix);
};

}  // namespace orvl
