// Test setup of TLF markup inside a DKM document: a DKM writer for a document
// entry with the TLF callbacks its creator installs (the DKM element begin
// and end, base 353, the DKM namespace), and the DKM elements that hold a
// text object.
#pragma once

#include <cstdint>
#include <string_view>

#include "dkm/dkm_writer_fixture.h"
#include "dkm/writer/dkm_writer_core.h"
#include "frame/context/element_stack.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "frame/vocabulary/namespaces.h"

namespace orvl::test {

inline constexpr const char* kTextGuid = "0123abcd-0123-4567-89ab-0123456789AB";

inline int32_t Container(std::string_view name) {
    for (int32_t i = 0; i < DKMContainerName.count; ++i)
        if (name == DKMContainerName.names[i]) return i;
    return -1;
}

struct DKMTextWriter : dkmtest::Writer {
    DKMTextWriter() {
        context.tlf.startElement = &BeginDKMElement;
        context.tlf.endElement = &EndDKMElement;
        context.tlf.baseId = 353;
        PushNamespaceURI(context, kDKMNamespaceURI);
    }
    // Containers through the DKM writer suite, which switches raw XML on in
    // "markup".
    ::TRSError* Open(const char* container) {
        return dkmtest::Suite().BeginElementById(handle(), Container(container));
    }
    ::TRSError* Close(const char* container) {
        return dkmtest::Suite().EndElementById(handle(), Container(container));
    }
};

inline ::TRSError* BeginTLFText(OrvalisWriter* w) {
    const TaggedReal zero = dkmtest::Real(0);
    return dkmtest::Suite().BeginDOMTLFText(w, "flow", 0, 0, 0, 0, kTextGuid, 0, 0, 0, 200, 100,
                                            11, nullptr, &zero, &zero, &zero, &zero, &zero, &zero,
                                            nullptr, nullptr);
}

inline ::TRSError* BeginTextObject(OrvalisWriter* w) {
    const TaggedReal gap = dkmtest::Real(20), pad = dkmtest::Real(2), one = dkmtest::Real(1),
                     zero = dkmtest::Real(0);
    return dkmtest::Suite().BegintlfTextObject(w, 1, &gap, 0, 0, &zero, &pad, &pad, &pad, &pad, 1,
                                               0, 255, 255, 255, &one, 0, 0, 0, 0, &one, &one, 0,
                                               1, 1, 0, 0, 0, 0, nullptr);
}

}  // namespace orvl::test
