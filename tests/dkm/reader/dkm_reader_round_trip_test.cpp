// Fragments written by the DKM writer, read back into the DKM writer suite,
// come out byte for byte as they went in.
#include <gtest/gtest.h>

#include "../dkm_writer_fixture.h"
#include "dkm/reader/dkm_reader_driver.h"
#include "dkm_reader_fixture.h"
#include "frame/records/priv_attrs.h"

namespace {

using dkmreadtest::kNs;

// Writes a fragment with the suite into a library-entry writer.
template <class Fn>
std::string Written(Fn&& write) {
    dkmtest::Writer w(false);
    write(dkmtest::Suite(), w.handle());
    return w.Take();
}

// Reads a text into a new library-entry writer through the suite.
std::string ReadIntoSuite(const std::string& text, vtrs::TRSError*& result) {
    dkmtest::Writer w(false);
    dkmreadtest::MemorySource source(text);
    orvl::DKMParseSettings settings;
    settings.dkmEvents = &dkmtest::Suite();
    settings.dkmHandle = w.handle();
    settings.contentCheck = false;
    static vtrs::TRSError out;
    result = orvl::ParseDKM(source, settings, out);
    return w.Take();
}

TEST(DKMReaderRoundTripTest, WriterFragmentsReadBackUnchanged) {
    // Raw XML in the form the reader gives it back: attributes, then the
    // declarations the names need.
    const std::string raw = "<a k=\"v &amp; w\" xmlns=\"\"><p:b xmlns:p=\"urn:p\">t</p:b></a>";
    const std::string text = Written([&](const OrvalisDKMWriterSuite& s, OrvalisWriter* h) {
        s.BeginNamespacedElement(h, "DOMFrame", nullptr, "", kNs.c_str());
        s.BeginActionscript(h, "1", nullptr, "scripts/a.as");
        s.BeginElementById(h, 59);  // script
        s.WriteCDATA(h, "if (a < b) go();", 16);
        s.EndElementById(h, 59);
        s.EndActionscript(h);
        s.BeginElementById(h, 26);  // motionObjectXML
        s.WriteRawText(h, raw.c_str(), static_cast<int32_t>(raw.size()));
        s.EndElementById(h, 26);
        orvl::OVPrivAttrs map;
        map.Add("urn:x", "x", "mark", "it's \"here\"");
        map.Add("", "", "plain", "1");
        s.BeginNamespacedElement(h, "note", orvl::PrivAttrsHandle(&map), "x", "urn:x");
        s.BeginNamespacedElement(h, "inner", nullptr, "", "urn:y");
        s.EndNamespacedElement(h, "inner", "", "urn:y");
        s.EndNamespacedElement(h, "note", "x", "urn:x");
        s.EndNamespacedElement(h, "DOMFrame", "", kNs.c_str());
    });
    ASSERT_FALSE(text.empty());
    vtrs::TRSError* result = nullptr;
    const std::string copy = ReadIntoSuite(text, result);
    EXPECT_EQ(result, nullptr) << (result ? result->code : 0);
    EXPECT_EQ(copy, text);
}

}  // namespace
