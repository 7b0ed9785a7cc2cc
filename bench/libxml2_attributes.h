// Attribute helpers for the libxml2 side of the writer benchmarks: texts as
// given, integers with "%lld" and reals with "%.15g" (the writers' default
// precision).
#pragma once

#include <libxml/xmlwriter.h>

#include <cstdio>

namespace orvl::bench {

inline const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

inline void Attribute(xmlTextWriterPtr tw, const char* name, const char* value) {
    xmlTextWriterWriteAttribute(tw, X(name), X(value));
}
inline void Real(xmlTextWriterPtr tw, const char* name, double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    Attribute(tw, name, text);
}
inline void Integer(xmlTextWriterPtr tw, const char* name, long long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    Attribute(tw, name, text);
}

}  // namespace orvl::bench
