/*
 * Splits a version, given as text or integer, into the major and minor parts that PassesGate
 * compares.
 */
#include "dkm/writer/dkm_version.h"

#include <cmath>

#include "frame/base/number_text.h"

namespace orvl {

DKMDocumentVersion DocumentVersionFromText(const char* text) {
    const double v = ParseStrictNumber(text);
    const double whole = std::trunc(v);
    return {std::floor(v * 100.0) / 100.0, whole, std::floor((v - whole) * 100.0) / 10.0};
}

// Integer division drops the last digit: 22 gives major 2, minor 2.
DKMDocumentVersion DocumentVersionFromNumber(int32_t value) {
    return {static_cast<double>(value) / 10.0, static_cast<double>(value / 10),
            static_cast<double>(value % 10)};
}

}  // namespace orvl
