#include "dkm/writer/dkm_attribute_writers.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/records/tagged_real.h"
#include "frame/xmlwriter/number_text.h"

namespace orvl {
namespace {

// The text of one attribute, reused (see TagText in dkm_writer_core.cpp).
std::string& AttributeText() {
    thread_local std::string text;
    text.clear();
    return text;
}

// Assembles ` name="value"` and writes it in one write; short attributes
// (nearly all) are assembled on the stack.
void WriteAttribute(OrvalisDKMWriterData& w, const char* name, std::string_view value,
                    char quote = '"') {
    const std::size_t nameSize = std::strlen(name);
    const std::size_t size = nameSize + value.size() + 4;
    char local[256];
    char* p = local;
    std::string* heap = nullptr;
    if (size > sizeof local) {
        heap = &AttributeText();
        heap->resize(size);
        p = heap->data();
    }
    char* q = p;
    *q++ = ' ';
    std::memcpy(q, name, nameSize);
    q += nameSize;
    *q++ = '=';
    *q++ = quote;
    std::memcpy(q, value.data(), value.size());
    q += value.size();
    *q++ = quote;
    WriteOutput(w, std::string_view(p, size));
}

// Bytes a value may hold unescaped in a quoted attribute.
bool IsPlainAttributeText(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F || c == '"' || c == '\'' || c == '&' || c == '<' || c == '>')
            return false;
    }
    return true;
}

// The caller's text of a real: written as it is when it needs no escaping
// (every number text), else escaped, so that no outside text can break the
// start tag.
void WriteCallerText(OrvalisDKMWriterData& w, const char* name, const char* text) {
    if (IsPlainAttributeText(text)) {
        WriteAttribute(w, name, text);
        return;
    }
    thread_local std::string escaped;
    bool apostrophes = false;
    if (vtrs::TRSError* failed = EscapeXmlText(w, text, escaped, apostrophes, true))
        ThrowError(static_cast<uint32_t>(failed->code));
    WriteAttribute(w, name, escaped, apostrophes ? '\'' : '"');
}

}  // namespace

vtrs::TRSError* RecordClampWarning(OrvalisDKMWriterData& writer) {
    return SetError(&writer.record, static_cast<int32_t>(kDKMClampWarning),
                    ORVALIS_SEVERITY_WARNING);
}

vtrs::TRSError* WriteDKMRealAttribute(OrvalisDKMWriterData& w, const char* name,
                                      const TaggedReal* value, const double* defaultValue,
                                      const double* maximum, const double* minimum) {
    if (value == nullptr) throw COrvalis_Export_ErrorCode(kExportInvalidValue);
    const double v = value->value;
    if (std::isnan(v)) return nullptr;
    if (std::isinf(v)) return maximum != nullptr ? RecordClampWarning(w) : nullptr;

    const char* callerText = TaggedRealText(*value);
    if (callerText != nullptr && *callerText == '\0') callerText = nullptr;
    std::string_view text;
    double number = v;
    if (callerText != nullptr) {
        text = callerText;
        number = ParseStrictNumber(callerText);
    } else {
        text = FormatDoubleText(w.number, v, w.precision);
    }

    if (defaultValue != nullptr && w.defaultsWritten == 0) {
        bool equal = number == *defaultValue;
        if (!equal && RealsNearlyEqual(*defaultValue, number)) {
            NumberBuffer formatted;
            equal = FormatDoubleText(formatted, *defaultValue, w.precision) == text;
        }
        if (equal) return nullptr;
    }

    vtrs::TRSError* result = nullptr;
    if (minimum != nullptr || maximum != nullptr) {
        const double back = callerText != nullptr ? number : ParseStrictNumber(text.data(), text.size());
        const double* bound = (minimum != nullptr && back < *minimum)   ? minimum
                              : (maximum != nullptr && back > *maximum) ? maximum
                                                                        : nullptr;
        if (bound != nullptr) {
            text = FormatDoubleText(w.number, *bound, w.precision);
            callerText = nullptr;
            result = RecordClampWarning(w);
        }
    }
    if (callerText != nullptr) WriteCallerText(w, name, callerText);
    else WriteAttribute(w, name, text);
    return result;
}

void WriteDKMRealListAttribute(OrvalisDKMWriterData& w, const char* name, const double* values,
                               int32_t count) {
    if (values == nullptr) return;
    for (int32_t i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) return;
    std::string& a = AttributeText();
    a += ' ';
    a += name;
    a += "=\"";
    for (int32_t i = 0; i < count; ++i) {
        if (i != 0) a += ' ';
        a += FormatDoubleText(w.number, values[i], w.precision);
    }
    a += '"';
    WriteOutput(w, a);
}

template <typename T>
static vtrs::TRSError* WriteIntegerAttribute(OrvalisDKMWriterData& w, const char* name, T value,
                                             const T* defaultValue, const T* maximum,
                                             const T* minimum) {
    if (defaultValue != nullptr && value == *defaultValue && w.defaultsWritten == 0)
        return nullptr;
    vtrs::TRSError* result = nullptr;
    if (minimum != nullptr && value < *minimum) {
        value = *minimum;
        result = RecordClampWarning(w);
    } else if (maximum != nullptr && value > *maximum) {
        value = *maximum;
        result = RecordClampWarning(w);
    }
    if constexpr (std::is_signed_v<T>) WriteAttribute(w, name, FormatInt32(w.number, value));
    else WriteAttribute(w, name, FormatUInt32(w.number, value));
    return result;
}

vtrs::TRSError* WriteDKMIntAttribute(OrvalisDKMWriterData& w, const char* name, int32_t value,
                                     const int32_t* defaultValue, const int32_t* maximum,
                                     const int32_t* minimum) {
    return WriteIntegerAttribute(w, name, value, defaultValue, maximum, minimum);
}

vtrs::TRSError* WriteDKMUIntAttribute(OrvalisDKMWriterData& w, const char* name, uint32_t value,
                                      const uint32_t* defaultValue, const uint32_t* maximum,
                                      const uint32_t* minimum) {
    return WriteIntegerAttribute(w, name, value, defaultValue, maximum, minimum);
}

void WriteDKMFlagAttribute(OrvalisDKMWriterData& w, const char* name, int32_t value,
                           const int32_t* defaultValue) {
    if (defaultValue != nullptr && value == *defaultValue && w.defaultsWritten == 0) return;
    WriteAttribute(w, name, value != 0 ? "true" : "false");
}

void WriteDKMBlendModeAttribute(OrvalisDKMWriterData& w, uint32_t mode) {
    constexpr uint32_t kInvalidValue = 7;
    const char* word = nullptr;
    if (!BlendModeName(mode, word)) ThrowError(kInvalidValue);
    WriteStringAttribute(w, "blendMode", word, "normal");
}

void WriteDKMEnumAttribute(OrvalisDKMWriterData& w, const char* name, const NameTable& words,
                           int32_t index, const int32_t* defaultIndex, bool escaped) {
    const char* word = words(index);
    const char* defaultWord = defaultIndex != nullptr ? words(*defaultIndex) : nullptr;
    if (escaped) WriteEscapedStringAttribute(w, name, word, defaultWord, false);
    else WriteStringAttribute(w, name, word, defaultWord);
}

void WriteDKMColorAttribute(OrvalisDKMWriterData& w, const char* name, uint16_t red,
                            uint16_t green, uint16_t blue, const char* defaultText) {
    char text[8];
    FormatColorHex(text, red, green, blue);
    WriteEscapedStringAttribute(w, name, text, defaultText, false);
}

vtrs::TRSError* WriteDKMPointAttribute(OrvalisDKMWriterData& w, const char* name,
                                       FixedPoint value, const FixedPoint* defaultValue) {
    auto clamp = [](int32_t& c) {
        if (c > kDKMMaxFixedCoordinate) c = kDKMMaxFixedCoordinate;
        else if (c < -kDKMMaxFixedCoordinate) c = -kDKMMaxFixedCoordinate;
        else return false;
        return true;
    };
    const bool clampedX = clamp(value.x);
    const bool clampedY = clamp(value.y);
    vtrs::TRSError* result = (clampedX || clampedY) ? RecordClampWarning(w) : nullptr;
    char text[kFixedPointTextCapacity];
    FormatFixedPoint(value, text);
    char defaultText[kFixedPointTextCapacity];
    if (defaultValue != nullptr) FormatFixedPoint(*defaultValue, defaultText);
    WriteEscapedStringAttribute(w, name, text, defaultValue != nullptr ? defaultText : nullptr,
                                false);
    return result;
}

}  // namespace orvl
