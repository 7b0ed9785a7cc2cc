// Real numbers that remember the text they were read from, and their flat
// form TaggedReal (include/orvalis/orvalis.h) in which they cross a suite.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "orvalis/orvalis.h"

namespace orvl {

static_assert(sizeof(TaggedReal) == 24);
static_assert(offsetof(TaggedReal, value) == 0 && offsetof(TaggedReal, tag1) == 8 &&
              offsetof(TaggedReal, tag2) == 12 && offsetof(TaggedReal, text) == 16);

inline constexpr uint32_t kTaggedRealTag1 = 0x7A5E01FEu;
inline constexpr uint32_t kTaggedRealTag2 = 0x02FE7A5Eu;

// The "undefined" real: a quiet NaN with the bit pattern 0x7FF8000000000000.
// Members and default tables that hold it carry no text.
inline constexpr double kUndefinedReal = std::bit_cast<double>(uint64_t{0x7FF8000000000000});

class CKTReal final {
public:
    CKTReal() = default;
    CKTReal(double value) : value_(value) {}  // implicit: records default their reals from doubles
    // An empty text is kept as none, so that reading the text is one load.
    CKTReal(double value, const char* text)
        : value_(value), text_(text != nullptr && *text != '\0' ? text : nullptr) {}
    CKTReal(const CKTReal&) = default;
    CKTReal& operator=(const CKTReal&) = default;
    virtual ~CKTReal() = default;

    virtual double GetValue() const { return value_; }
    virtual const double* GetValuePtr() const { return &value_; }
    // Rounded to nearest single precision.
    virtual float GetFloatValue() const { return static_cast<float>(value_); }
    // The text the value was read from; null when there is none or it is empty.
    virtual const char* GetText() const { return text_; }

private:
    double value_ = 0.0;
    const char* text_ = nullptr;  // borrowed; null or not empty
};

// A real holding the undefined value.
inline CKTReal UndefinedReal() { return CKTReal(kUndefinedReal); }

// The flat form of a real: both tags set, the value, and its text (an empty
// text becomes null).
inline TaggedReal TaggedRealFromReal(const CKTReal& real) {
    TaggedReal tagged;
    tagged.value = real.GetValue();
    tagged.tag1 = kTaggedRealTag1;
    tagged.tag2 = kTaggedRealTag2;
    tagged.text = real.GetText();
    return tagged;
}
// The text of a flat real: its text pointer when both tags hold their
// values, else null.
const char* TaggedRealText(const TaggedReal& tagged);
// The real a flat real stands for: its value, and its text as read by
// TaggedRealText (so an empty text gives a real without text).
CKTReal RealFromTaggedReal(const TaggedReal& tagged);

}  // namespace orvl
