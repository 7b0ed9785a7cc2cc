/*
 * Fills the two array-backed matrix records on construction: each 3D entry gets the undefined
 * marker, and the colour matrix is copied from one shared identity table.
 */
#include "frame/records/attribute_records.h"

#include <algorithm>
#include <iterator>

namespace orvl {

const double kIdentityColorMatrix[COVColorMatrix::kValueCount] = {
    1, 0, 0, 0, 0,
    0, 1, 0, 0, 0,
    0, 0, 1, 0, 0,
    0, 0, 0, 1, 0};

const char kUndefinedIdText[] = "undefined";

CKTMatrix3D::CKTMatrix3D() { std::fill(std::begin(values), std::end(values), kUndefinedReal); }

COVColorMatrix::COVColorMatrix() {
    std::copy(std::begin(kIdentityColorMatrix), std::end(kIdentityColorMatrix), values);
}

}  // namespace orvl
