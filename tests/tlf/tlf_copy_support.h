// Copies of TLF markup through the TLF reader into a TLF writer (on its own,
// or inside a DKM text object), and what a namespace-aware parser finds in
// them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvalis/dkm_writer_suite.h"
#include "support/external_tools.h"
#include "support/test_input.h"
#include "tlf/tlf_dkm_text_writer.h"
#include "tlf/tlf_reader_driver.h"
#include "tlf/tlf_reader_recorder.h"
#include "tlf/tlf_writer_setup.h"

namespace orvl::test {

enum class TLFTarget { kOnItsOwn, kInDKM };

inline const char* TargetName(TLFTarget target) {
    return target == TLFTarget::kOnItsOwn ? "TLF on its own" : "TLF in DKM";
}

// A TLF writer of either kind. Inside DKM the markup stands in a text
// object in "markup", which Finish closes.
class TLFCopyWriter {
public:
    TLFCopyWriter(TLFTarget target, bool preserveSpace) {
        if (target == TLFTarget::kOnItsOwn) {
            own_ = std::make_unique<StandaloneTLFWriter>();
        } else {
            dkm_ = std::make_unique<DKMTextWriter>();
            EXPECT_EQ(dkm_->Open("elements"), nullptr);
            EXPECT_EQ(BeginTLFText(handle()), nullptr);
            EXPECT_EQ(dkm_->Open("markup"), nullptr);
        }
        if (preserveSpace) {
            const uint8_t on = 1;
            const auto& dkm = *static_cast<const OrvalisDKMWriterSuite*>(GetDKMWriterSuite());
            EXPECT_EQ(dkm.SetExportProperty(handle(), ORVALIS_DKM_PROPERTY_PRESERVE_SPACE, &on),
                      nullptr);
        }
        if (dkm_ != nullptr) {
            EXPECT_EQ(BeginTextObject(handle()), nullptr);
        }
    }

    OrvalisWriter* handle() { return own_ != nullptr ? own_->handle() : dkm_->handle(); }

    // Everything written.
    std::string Finish() {
        if (own_ != nullptr) return own_->Text();
        const auto& s = dkmtest::Suite();
        EXPECT_EQ(s.EndtlfTextObject(handle()), nullptr);
        EXPECT_EQ(dkm_->Close("markup"), nullptr);
        EXPECT_EQ(s.EndDOMTLFText(handle()), nullptr);
        EXPECT_EQ(dkm_->Close("elements"), nullptr);
        return dkm_->text();
    }

private:
    std::unique_ptr<StandaloneTLFWriter> own_;
    std::unique_ptr<DKMTextWriter> dkm_;
};

// The TextFlow element of a writer's output, as written.
inline std::string TextFlowOf(const std::string& text) {
    const auto start = text.find("<TextFlow");
    const auto end = text.find("</TextFlow>");
    if (start == std::string::npos || end == std::string::npos) return text;
    return text.substr(start, end + std::string_view("</TextFlow>").size() - start);
}

// The markup read by the TLF reader into a writer of the given kind.
inline std::string CopyTLF(std::string_view markup, TLFTarget target, bool preserveSpace) {
    TLFCopyWriter w(target, preserveSpace);
    MemorySource source(markup);
    vtrs::TRSError out;
    EXPECT_EQ(ParseTLF(source, &TLFSuite(), w.handle(), out), nullptr)
        << "code " << out.code << " domain " << out.domain << " line " << out.line;
    return w.Finish();
}

// The events the TLF reader delivers for a document, one text per call: the
// entry's name and every argument.
inline std::vector<std::string> ReadEvents(std::string_view markup) {
    Recorder r;
    EXPECT_EQ(r.Parse(markup), nullptr) << r.result.code;
    std::vector<std::string> events;
    for (const Call& c : r.calls) {
        if (c.name == "SetParser") continue;
        std::string e = c.name;
        for (const Arg& a : c.args) {
            e += " | ";
            switch (a.kind) {
                case Arg::kInt: e += std::to_string(a.integer); break;
                case Arg::kReal: e += std::to_string(a.real) + (a.hasText ? "'" + a.text : ""); break;
                case Arg::kText: e += "\"" + a.text + "\""; break;
                case Arg::kNull: e += "-"; break;
                case Arg::kPointer:
                    for (const auto& [key, value] : a.priv) e += key + "=" + value + ";";
                    break;
            }
        }
        events.push_back(e);
    }
    return events;
}

// Python over several documents in one run (a run costs far more than the
// work): `body`, a block indented by four spaces, runs once for each
// document with its bytes in `data` (and its place in `index`) and passes
// what it finds to out(). The
// outputs in the documents' order; empty, with Python's report in `report`,
// when the run fails.
inline std::vector<std::string> RunPythonOnEach(std::string_view body,
                                                const std::vector<std::string>& documents,
                                                std::string& report) {
    // U+001E cannot stand in an XML document: it parts them.
    constexpr char kPart = '\x1e';
    std::string input;
    for (const std::string& d : documents) (input += d) += kPart;
    const std::string script = std::string(
                                   "import sys\n"
                                   "parts = []\n"
                                   "out = parts.append\n"
                                   "chunks = open(sys.argv[1], 'rb').read().split(b'\\x1e')[:-1]\n"
                                   "for index, data in enumerate(chunks):\n") +
                               std::string(body) +
                               "    out('\\x1e')\n"
                               "sys.stdout.buffer.write(''.join(parts).encode('utf-8'))\n";
    std::string output;
    std::vector<std::string> outputs;
    if (RunPython(script, input, output) != 0) {
        report = output;
        return outputs;
    }
    std::size_t from = 0;
    for (std::size_t at; (at = output.find(kPart, from)) != std::string::npos; from = at + 1)
        outputs.push_back(output.substr(from, at - from));
    if (outputs.size() != documents.size()) report = output;
    return outputs;
}

// One document whose TextFlow element is to be compared.
struct TextFlowDocument {
    std::string text;
    // Without the blank text outside paragraphs, which the reader drops.
    bool stripLayout = false;
};

// The canonical form (xmllint --c14n) of each document's TLF TextFlow
// element, found by namespace and local name wherever it stands (Python's
// namespace-aware DOM takes it out). Empty when a tool fails.
inline std::vector<std::string> CanonicalTextFlows(const std::vector<TextFlowDocument>& documents) {
    std::vector<std::string> texts;
    std::string strip;
    for (const TextFlowDocument& d : documents) {
        texts.push_back(d.text);
        strip += d.stripLayout ? '1' : '0';
    }
    const std::string script = std::string(
        "    from xml.dom import minidom\n"
        "    TLF = '" ORVALIS_NS_TLF "'\n"
        "    strip_layout = '") + strip + "'[index] == '1'\n" +
        "    flows = minidom.parseString(data).getElementsByTagNameNS(TLF, 'TextFlow')\n"
        "    if len(flows) != 1: sys.exit('TextFlow elements: %d' % len(flows))\n"
        "    def in_paragraph(node):\n"
        "        while node is not None and node.nodeType == node.ELEMENT_NODE:\n"
        "            if node.namespaceURI == TLF and node.localName == 'p': return True\n"
        "            node = node.parentNode\n"
        "        return False\n"
        "    def strip(node):\n"
        "        for child in list(node.childNodes):\n"
        "            if child.nodeType == child.TEXT_NODE:\n"
        "                if child.data.strip(' \\t\\r\\n') == '' and not in_paragraph(node):\n"
        "                    node.removeChild(child)\n"
        "            elif child.nodeType == child.ELEMENT_NODE:\n"
        "                strip(child)\n"
        "    if strip_layout: strip(flows[0])\n"
        "    out(flows[0].toxml())\n";
    std::string report;
    std::vector<std::string> flows = RunPythonOnEach(script, texts, report);
    EXPECT_EQ(flows.size(), documents.size()) << report;
    std::vector<std::string> canonical;
    for (const std::string& flow : flows) {
        std::string c;
        EXPECT_TRUE(XmllintCanonical(flow, c, report)) << report << "\n" << flow;
        canonical.push_back(c);
    }
    return canonical;
}

}  // namespace orvl::test
