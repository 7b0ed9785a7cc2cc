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
std::string ReadIntoSuite(const std::string& text, vtrs::TRSError*& result,
                          bool defaultsWritten = false) {
    dkmtest::Writer w(false);
    w.context.defaultsWritten = defaultsWritten ? 1 : 0;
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

// A document of every version the reader tells apart, with the elements
// the dispatcher reads: the writer's text of it (with and without its
// defaults written) copies through the reader unchanged.
TEST(DKMReaderRoundTripTest, DocumentsOfEveryVersionCopyWhole) {
    for (const char* version : {"2.0", "2.1", "2.2", "2.4"}) {
        for (const bool defaults : {false, true}) {
            const std::string source =
                "<DOMDocument xmlns='" + kNs + "' dkmVersion='" + version +
                "' width='600' gridColor='#102030' gridSnapAccuracy='Always snap' "
                "timelineHeight='40' languageAvailableIndex='2' accName='doc' "
                "autoSaveEnabled='true' filetypeName='kind'>"
                "<any><Point x='1.5' y='-2'/><SolidColor color='#FF0000' alpha='0.5' "
                "colorReferenceID='3'/><MatteColor color='#00FF00'/>"
                "<DOMShape name='s' isFloating='true' privateDataID='2'/>"
                "<FillStyle index='1'/><StrokeStyle index='2'/>"
                "<MorphShape acceleration='5' mappingType='angular vertex'/>"
                "<ConstantWidth left='0.25' right='0.75'/>"
                "<DOMSoundInstance libraryItemName='snd'/><DOMFontInstance libraryItemName='f'/>"
                "<MarkupElement markupChildID='2' referenceType='previous'/>"
                "<PrivateDataItem owner='o' ref='1'/><External href='e.xml'/>"
                "<ClassDefinition value='C'/><AssetMapItem key='k'/>"
                "<VideoDataHRefs href='v'/><DOMTextRun/></any></DOMDocument>";
            vtrs::TRSError* result = nullptr;
            const std::string text = ReadIntoSuite(source, result, defaults);
            ASSERT_EQ(result, nullptr) << version << ": " << result->domain << "/" << result->code << " " << (result->message ? result->message : "");
            ASSERT_NE(text.find("MatteColor"), std::string::npos) << version;
            const std::string copy = ReadIntoSuite(text, result, defaults);
            EXPECT_EQ(result, nullptr) << version << ": " << (result ? result->code : 0);
            EXPECT_EQ(copy, text) << version << (defaults ? " with defaults" : "");
        }
    }
}

}  // namespace
