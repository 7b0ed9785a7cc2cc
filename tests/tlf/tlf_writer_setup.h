// Test setup of the TLF writer: a TLF writer context on its own over a memory
// stream, configured the way the document-file suite's creator of a TLF
// writer on a host stream configures it (TLF element callbacks with base 1,
// the DKM namespace URI pushed, the root counted as begun), and calls of
// suite 10 that take records instead of flat arguments.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "frame/context/context.h"
#include "frame/records/attribute_records.h"
#include "frame/records/priv_attrs.h"
#include "frame/records/tlf_records.h"
#include "frame/suites.h"
#include "frame/context/element_stack.h"
#include "frame/vocabulary/namespaces.h"
#include "support/memory_writer.h"
#include "tlf/tlf_writer_core.h"
#include "tlf/tlf_writer_flat.h"
#include "tlf/tlf_writer_slots.h"
#include "dkm/writer/dkm_writer_context.h"

namespace orvl::test {

inline const OrvalisTLFWriterSuite& TLFSuite() {
    return *static_cast<const OrvalisTLFWriterSuite*>(GetTLFWriterSuite());
}

// Configures a DKM writer context as a TLF writer on its own.
inline void MakeStandaloneTLFWriter(OrvalisDKMWriterData& w, uint32_t defaultsWritten = 0) {
    w.tlf.startElement = &BeginTLFElement;
    w.tlf.endElement = &EndTLFElement;
    w.tlf.baseId = 1;
    PushNamespaceURI(w, kDKMNamespaceURI);
    w.rootBegun = 1;
    w.defaultsWritten = defaultsWritten;
    w.supportedMajor = 2;
    w.supportedMinor = 4;
}

class StandaloneTLFWriter : public MemoryWriter<OrvalisDKMWriterData> {
public:
    explicit StandaloneTLFWriter(uint32_t defaultsWritten = 0) : MemoryWriter(0u) {
        MakeStandaloneTLFWriter(context(), defaultsWritten);
    }
    OrvalisWriter* handle() { return WriterHandle(&context()); }
};

// Suite 10 called through its table the way a reader calls an event table:
// records flattened into exactly the entry's parameters.
class TLFCalls {
public:
    explicit TLFCalls(OrvalisWriter* handle) : handle_(handle) {}

    ::TRSError* BeginTextFlow(const CFXGGroupAttributes& g = {}, const CTLFTextFlowAttrs& f = {},
                              const CTLFParagraphAttrs& p = {}, const CTLFTextLeafAttrs& l = {},
                              OVPrivAttrs* priv = nullptr) {
        FlatTLFGroup fg(g);
        FlatTLFContainer ff(f);
        FlatTLFParagraph fp(p);
        FlatTLFCharacter fl(l);
        return Call<tlf::entry::BeginTextFlow>(fg.Args(), ff.Args(), fp.Args(), fl.Args(),
                                               std::tuple(Priv(priv)));
    }
    ::TRSError* Begindiv(const CTLFTextFlowAttrs& f = {}, const CTLFParagraphAttrs& p = {},
                         const CTLFTextLeafAttrs& l = {}, OVPrivAttrs* priv = nullptr) {
        FlatTLFContainer ff(f);
        FlatTLFParagraph fp(p);
        FlatTLFCharacter fl(l);
        return Call<tlf::entry::Begindiv>(ff.Args(), fp.Args(), fl.Args(), std::tuple(Priv(priv)));
    }
    ::TRSError* Beginp(const CTLFParagraphAttrs& p = {}, const CTLFTextLeafAttrs& l = {},
                       OVPrivAttrs* priv = nullptr) {
        FlatTLFParagraph fp(p);
        FlatTLFCharacter fl(l);
        return Call<tlf::entry::Beginp>(fp.Args(), fl.Args(), std::tuple(Priv(priv), 0u));
    }
    ::TRSError* Beginspan(const CTLFTextLeafAttrs& l = {}, OVPrivAttrs* priv = nullptr) {
        FlatTLFCharacter fl(l);
        return Call<tlf::entry::Beginspan>(fl.Args(), std::tuple(Priv(priv), 0u));
    }
    ::TRSError* Begina(const char* href, const char* target, const CTLFTextLeafAttrs& l = {},
                       OVPrivAttrs* priv = nullptr) {
        FlatTLFCharacter fl(l);
        return Call<tlf::entry::Begina>(fl.Args(), std::tuple(href, target, Priv(priv)));
    }
    ::TRSError* Begintcy(const CTLFTextLeafAttrs& l = {}, OVPrivAttrs* priv = nullptr) {
        FlatTLFCharacter fl(l);
        return Call<tlf::entry::Begintcy>(fl.Args(), std::tuple(Priv(priv)));
    }
    ::TRSError* TextLayoutFormat(const CTLFTextLeafAttrs& l = {}, OVPrivAttrs* priv = nullptr) {
        FlatTLFCharacter fl(l);
        return Call<tlf::entry::WriteTextLayoutFormat>(fl.Args(), std::tuple(Priv(priv)));
    }
    ::TRSError* Image(uint32_t widthKind, const TaggedReal* width, uint32_t widthPercent,
                      uint32_t heightKind, const TaggedReal* height, uint32_t heightPercent,
                      const char* source, const CTLFTextLeafAttrs& l = {},
                      OVPrivAttrs* priv = nullptr) {
        FlatTLFCharacter fl(l);
        return Call<tlf::entry::Writeimg>(
            fl.Args(), std::tuple(widthKind, width, widthPercent, heightKind, height,
                                  heightPercent, source, Priv(priv)));
    }

    ::TRSError* EndTextFlow() { return TLFSuite().EndTextFlow(handle_); }
    ::TRSError* Enddiv() { return TLFSuite().Enddiv(handle_); }
    ::TRSError* Endp() { return TLFSuite().Endp(handle_, 0); }
    ::TRSError* Endspan() { return TLFSuite().Endspan(handle_, 0); }
    ::TRSError* Enda() { return TLFSuite().Enda(handle_); }
    ::TRSError* Endtcy() { return TLFSuite().Endtcy(handle_); }
    ::TRSError* Characters(const char* text) { return TLFSuite().WriteCharacters(handle_, text); }
    ::TRSError* Raw(const char* text) { return TLFSuite().WriteRawText(handle_, text); }
    ::TRSError* Break() { return TLFSuite().Writebr(handle_, nullptr); }
    ::TRSError* Tab() { return TLFSuite().Writetab(handle_, nullptr); }
    ::TRSError* BeginUnknown(const char* name, OVPrivAttrs* priv = nullptr) {
        return TLFSuite().BeginUnknownElement(handle_, name, Priv(priv));
    }
    ::TRSError* EndUnknown(const char* name) {
        return TLFSuite().EndUnknownElement(handle_, name);
    }

    // The Begin and End entries of a TLF element with no attributes of its
    // own: a text flow, paragraph and span around a text.
    ::TRSError* Paragraph(const char* text) {
        ::TRSError* e = Beginp();
        if (e == nullptr) e = Beginspan();
        if (e == nullptr) e = Characters(text);
        if (e == nullptr) e = Endspan();
        if (e == nullptr) e = Endp();
        return e;
    }

private:
    static OrvalisPrivAttrs* Priv(OVPrivAttrs* map) { return PrivAttrsHandle(map); }

    template <uint32_t K, class... Tuples>
    ::TRSError* Call(Tuples&&... groups) {
        return CallTLFEventFlat<K>(&TLFSuite(),
                                   std::tuple_cat(std::tuple(handle_), std::move(groups)...));
    }

    OrvalisWriter* handle_;
};

}  // namespace orvl::test
