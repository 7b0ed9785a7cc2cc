// Helpers for the libxml2 side of the writer benchmarks: elements, texts as
// given, integers with "%lld" and reals with "%.15g" (the writers' default
// precision), also appended to a text being built (path data).
#pragma once

#include <libxml/xmlwriter.h>

#include <cstddef>
#include <cstdio>
#include <string>

namespace orvl::bench {

inline const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

inline void Start(xmlTextWriterPtr tw, const char* name) { xmlTextWriterStartElement(tw, X(name)); }
inline void End(xmlTextWriterPtr tw) { xmlTextWriterEndElement(tw); }

inline void Attribute(xmlTextWriterPtr tw, const char* name, const char* value) {
    xmlTextWriterWriteAttribute(tw, X(name), X(value));
}
// The "%.15g" text of a real in `text`; its length.
inline std::size_t RealText(char (&text)[32], double value) {
    return static_cast<std::size_t>(std::snprintf(text, sizeof text, "%.15g", value));
}
inline void AppendReal(std::string& out, double value) {
    char text[32];
    out.append(text, RealText(text, value));
}
inline void Real(xmlTextWriterPtr tw, const char* name, double value) {
    char text[32];
    RealText(text, value);
    Attribute(tw, name, text);
}
inline void Integer(xmlTextWriterPtr tw, const char* name, long long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    Attribute(tw, name, text);
}

}  // namespace orvl::bench
