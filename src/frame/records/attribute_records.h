// The attribute records shared by the writers, readers and handlers of all
// formats. Text pointers inside records are borrowed; copying a record
// copies every member (shallow). Across a suite a record travels flattened
// (see flat_records.h).
#pragma once

#include <cstdint>

#include "frame/base/fixed_point.h"
#include "frame/records/tagged_real.h"

namespace orvl {

// A colour; each channel holds 0..255.
class CKTColor {
public:
    CKTColor() = default;
    CKTColor(uint8_t r, uint8_t g, uint8_t b) : red(r), green(g), blue(b) {}
    CKTColor(const CKTColor&) = default;
    CKTColor& operator=(const CKTColor&) = default;
    virtual ~CKTColor() = default;

    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
};

inline bool operator==(const CKTColor& a, const CKTColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// A 2D affine transform; the identity by default.
class CKTMatrix {
public:
    CKTMatrix() = default;
    CKTMatrix(const CKTReal& a_, const CKTReal& b_, const CKTReal& c_, const CKTReal& d_,
              const CKTReal& tx_, const CKTReal& ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}
    CKTMatrix(const CKTMatrix&) = default;
    CKTMatrix& operator=(const CKTMatrix&) = default;
    virtual ~CKTMatrix() = default;

    CKTReal a{1.0};
    CKTReal b{0.0};
    CKTReal c{0.0};
    CKTReal d{1.0};
    CKTReal tx{0.0};
    CKTReal ty{0.0};
};

// Sixteen consecutive doubles, all undefined by default. Their order (row or
// column first) is the one of the "matrix3D" attribute text.
class CKTMatrix3D {
public:
    static constexpr int kValueCount = 16;
    CKTMatrix3D();
    CKTMatrix3D(const CKTMatrix3D&) = default;
    CKTMatrix3D& operator=(const CKTMatrix3D&) = default;
    virtual ~CKTMatrix3D() = default;

    virtual double* GetValues() { return values; }
    virtual const double* GetValues() const { return values; }

    double values[kValueCount];
};

// Common gradient settings.
class CKTGradient {
public:
    CKTGradient(uint32_t spread, uint32_t interpolation, const CKTReal& focalRatio)
        : spreadMethod(spread), interpolationMethod(interpolation), focalPointRatio(focalRatio) {}
    CKTGradient(const CKTGradient&) = default;
    CKTGradient& operator=(const CKTGradient&) = default;
    virtual ~CKTGradient() = default;

    uint32_t spreadMethod;         // "pad", "reflect", "repeat"
    uint32_t interpolationMethod;  // "rgb", "linearRGB"
    CKTReal focalPointRatio;
};

// Placement of a gradient fill or stroke.
class COVGradient : public CKTGradient {
public:
    COVGradient() : CKTGradient(0, 0, CKTReal(0.0)) {}
    COVGradient(uint32_t spread, uint32_t interpolation, const CKTReal& focalRatio,
                const CKTReal& x_, const CKTReal& y_, const CKTReal& scaleX_,
                const CKTReal& scaleY_, const CKTReal& rotation_)
        : CKTGradient(spread, interpolation, focalRatio),
          x(x_), y(y_), scaleX(scaleX_), scaleY(scaleY_), rotation(rotation_) {}

    CKTReal x{kUndefinedReal};
    CKTReal y{kUndefinedReal};
    CKTReal scaleX{kUndefinedReal};
    CKTReal scaleY{kUndefinedReal};
    CKTReal rotation{0.0};
};

// Members shared by the bitmap filters.
class CKTFilterCommon {
public:
    CKTFilterCommon() = default;
    CKTFilterCommon(const CKTReal& blurX_, const CKTReal& blurY_, uint32_t quality_,
                    bool knockout_, const CKTReal& strength_)
        : blurX(blurX_), blurY(blurY_), quality(quality_), knockout(knockout_), strength(strength_) {}
    CKTFilterCommon(const CKTFilterCommon&) = default;
    CKTFilterCommon& operator=(const CKTFilterCommon&) = default;
    virtual ~CKTFilterCommon() = default;

    CKTReal blurX{4.0};
    CKTReal blurY{4.0};
    uint32_t quality = 1;
    bool knockout = false;
    CKTReal strength{1.0};
};

// Stroke settings.
class COVStrokeAttr {
public:
    COVStrokeAttr() = default;
    COVStrokeAttr(const CKTReal& weight_, uint32_t scaleMode_, uint32_t caps_, bool pixelHinting_,
                  uint32_t joints_, const CKTReal& miterLimit_)
        : weight(weight_), scaleMode(scaleMode_), caps(caps_), pixelHinting(pixelHinting_),
          joints(joints_), miterLimit(miterLimit_) {}
    COVStrokeAttr(const COVStrokeAttr&) = default;
    COVStrokeAttr& operator=(const COVStrokeAttr&) = default;
    virtual ~COVStrokeAttr() = default;

    CKTReal weight{1.0};
    uint32_t scaleMode = 1;  // "none", "normal", "vertical", "horizontal"
    uint32_t caps = 0;       // "round", "square", "none"
    bool pixelHinting = false;
    uint32_t joints = 0;     // "round", "miter", "bevel"
    CKTReal miterLimit{3.0};
};

// A 4 x 5 colour matrix stored row by row (rows red, green, blue, alpha;
// columns the four multipliers and the offset); the identity by default.
class COVColorMatrix {
public:
    static constexpr int kValueCount = 20;
    COVColorMatrix();
    COVColorMatrix(const COVColorMatrix&) = default;
    COVColorMatrix& operator=(const COVColorMatrix&) = default;
    virtual ~COVColorMatrix() = default;

    double* GetValues() { return values; }
    const double* GetValues() const { return values; }

    double values[kValueCount];
};

extern const double kIdentityColorMatrix[COVColorMatrix::kValueCount];

// Rectangle corner radii, all undefined by default.
class COVCornerRadii {
public:
    COVCornerRadii() = default;
    COVCornerRadii(const COVCornerRadii&) = default;
    COVCornerRadii& operator=(const COVCornerRadii&) = default;
    virtual ~COVCornerRadii() = default;

    CKTReal topLeftRadiusX{kUndefinedReal};
    CKTReal topLeftRadiusY{kUndefinedReal};
    CKTReal topRightRadiusX{kUndefinedReal};
    CKTReal topRightRadiusY{kUndefinedReal};
    CKTReal bottomRightRadiusX{kUndefinedReal};
    CKTReal bottomRightRadiusY{kUndefinedReal};
    CKTReal bottomLeftRadiusX{kUndefinedReal};
    CKTReal bottomLeftRadiusY{kUndefinedReal};
};

// The text "undefined", the default id of a display object.
extern const char kUndefinedIdText[];

// Display-object attributes of an FXG group, graphic, shape or image.
class CFXGGroupAttributes {
public:
    CFXGGroupAttributes() = default;
    CFXGGroupAttributes(const CKTReal& rotation_, const CKTReal& scaleX_, const CKTReal& scaleY_,
                        const CKTReal& x_, const CKTReal& y_, uint32_t blendMode_,
                        const CKTReal& alpha_, const char* id_, uint32_t maskType_, bool visible_,
                        bool luminosityInvert_, bool luminosityClip_,
                        const CKTReal& scaleGridLeft_, const CKTReal& scaleGridRight_,
                        const CKTReal& scaleGridTop_, const CKTReal& scaleGridBottom_)
        : rotation(rotation_), scaleX(scaleX_), scaleY(scaleY_), x(x_), y(y_),
          blendMode(blendMode_), alpha(alpha_), id(id_), maskType(maskType_), visible(visible_),
          luminosityInvert(luminosityInvert_), luminosityClip(luminosityClip_),
          scaleGridLeft(scaleGridLeft_), scaleGridRight(scaleGridRight_),
          scaleGridTop(scaleGridTop_), scaleGridBottom(scaleGridBottom_) {}
    CFXGGroupAttributes(const CFXGGroupAttributes&) = default;
    CFXGGroupAttributes& operator=(const CFXGGroupAttributes&) = default;
    virtual ~CFXGGroupAttributes() = default;

#include "frame/records/attribute_list_members.h"
#include "frame/records/fxg_group_attrs.def"
};

}  // namespace orvl
