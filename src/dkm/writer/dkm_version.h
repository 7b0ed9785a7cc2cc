// The document version a DKM writer knows, and the version gates of the
// newer entries.
//
// The version is three doubles: the number (2.1), its major part (2.0) and
// its minor part (1.0). Gates compare major and minor separately, never the
// number, so a version 3.0 passes neither gate.
#pragma once

#include <cstdint>

namespace orvl {

struct DKMDocumentVersion {
    double number = 0.0;
    double major = 1.0;
    double minor = 0.0;
};

enum class DKMGate : uint8_t { None, V2_1, V2_2 };

constexpr bool PassesGate(const DKMDocumentVersion& version, DKMGate gate) {
    switch (gate) {
        case DKMGate::None:
            return true;
        case DKMGate::V2_1:
            return version.major >= 2.0 && version.minor >= 1.0;
        case DKMGate::V2_2:
            return version.major >= 2.0 && version.minor >= 2.0;
    }
    return false;
}

// From a document's "dkmVersion" text, read with the library's own number
// reader (a text that does not start with a number reads as 0): the number
// is floor(v * 100) / 100, the major part the integer part of v, the minor
// part floor(fraction * 100) / 10 ("2.1" gives 2.1, 2.0, 1.0; "2.25" gives
// 2.25, 2.0, 2.5).
DKMDocumentVersion DocumentVersionFromText(const char* text);

// From the "set_dkmversion" property, an integer 20 to 99: value / 10 as a
// real, value / 10 and value % 10 as integers (21 gives 2.1, 2.0, 1.0).
DKMDocumentVersion DocumentVersionFromNumber(int32_t value);

// The version "dkmversion2_1" sets.
inline constexpr DKMDocumentVersion kDKMVersion2_1{2.1, 2.0, 1.0};

}  // namespace orvl
