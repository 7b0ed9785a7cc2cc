// Fragments written by the DKM writer, read back into the DKM writer suite,
// come out byte for byte as they went in.
#include <gtest/gtest.h>

#include "../dkm_writer_fixture.h"
#include "dkm/reader/dkm_reader_driver.h"
#include "dkm_read_into_suite.h"
#include "dkm_reader_fixture.h"
#include "frame/records/priv_attrs.h"
#include "support/test_input.h"

namespace {

using dkmreadtest::kNs;

// Writes a fragment with the suite into a library-entry writer.
template <class Fn>
std::string Written(Fn&& write) {
    dkmtest::Writer w(false);
    write(dkmtest::Suite(), w.handle());
    return w.Take();
}

using dkmreadtest::ReadIntoSuite;

TEST(DKMReaderRoundTripTest, WriterFragmentsReadBackUnchanged) {
    // Raw XML in the form the reader gives it back: attributes, then the
    // declarations the names need.
    const std::string raw = "<a k=\"v &amp; w\" xmlns=\"\"><p:b xmlns:p=\"urn:p\">t</p:b></a>";
    const std::string text = Written([&](const OrvalisDKMWriterSuite& s, OrvalisWriter* h) {
        s.BeginNamespacedElement(h, "frame", nullptr, "", kNs.c_str());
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
        s.EndNamespacedElement(h, "frame", "", kNs.c_str());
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

std::string Fixture(const char* name) {
    return orvl::test::ReadTestData(std::string("dkm/") + name);
}

// Every element of the fixture reaches its handler (only unknown wrappers
// go namespaced), nothing is reported and every Begin has its End.
void ExpectEveryElementRead(const std::string& text) {
    dkmreadtest::Reading r;
    r.Read(text, false, false);
    EXPECT_EQ(r.result, nullptr);
    EXPECT_TRUE(r.recorder.reports.empty()) << r.recorder.reports.size();
    EXPECT_TRUE(r.recorder.unbalanced.empty());
    for (const auto& e : r.recorder.events) EXPECT_NE(e.name, "BeginNamespacedElement") << e.Line();
}

// Library items, timelines, instances (with and without matrix3D), shape
// objects, text fields with their attributes, colours, fills, eases,
// bitmaps and IK trees: the writer's text of the fixture, with and without
// defaults written, copies through the reader unchanged.
TEST(DKMReaderRoundTripTest, LibraryItemsDocumentCopiesWhole) {
    const std::string source = Fixture("library_items.xml");
    ASSERT_FALSE(source.empty());
    ExpectEveryElementRead(source);
    for (const bool defaults : {false, true}) {
        vtrs::TRSError* result = nullptr;
        const std::string text = ReadIntoSuite(source, result, defaults);
        ASSERT_EQ(result, nullptr) << result->code << " " << (result->message ? result->message : "");
        for (const char* element : {"DOMCompiledClipItem", "CustomIcon", "DOMComponentInstance",
                                    "ChildNode", "IKContainedContour", "DOMTextAttrs",
                                    "DOMThreeDObject", "BitmapFill", "DOMTLFText"}) {
            EXPECT_NE(text.find(element), std::string::npos) << element;
        }
        const std::string copy = ReadIntoSuite(text, result, defaults);
        EXPECT_EQ(result, nullptr) << (result ? result->code : 0);
        EXPECT_EQ(copy, text) << (defaults ? "with defaults" : "");
    }
}

// A library item's own file has no DOMDocument to give a version: it is
// read with every entry the table holds, and written by a writer the host
// sets to the newest version before the first element ("set_dkmversion"
// 22). A fresh writer (version 1.0) refuses the gated timeline form.
TEST(DKMReaderRoundTripTest, ItemFileCopiesWhole) {
    const std::string source = Fixture("symbol_item.xml");
    ASSERT_FALSE(source.empty());
    ExpectEveryElementRead(source);
    const auto copy = [](const std::string& text, bool setVersion, vtrs::TRSError*& result) {
        dkmtest::Writer w(false);
        if (setVersion) {
            const int32_t version = 22;
            EXPECT_EQ(dkmtest::Suite().SetExportProperty(w.handle(), ORVALIS_DKM_PROPERTY_SET_VERSION,
                                                         &version),
                      nullptr);
        }
        dkmreadtest::MemorySource input(text);
        orvl::DKMParseSettings settings;
        settings.dkmEvents = &dkmtest::Suite();
        settings.dkmHandle = w.handle();
        settings.contentCheck = false;
        static vtrs::TRSError out;
        result = orvl::ParseDKM(input, settings, out);
        return w.Take();
    };
    vtrs::TRSError* result = nullptr;
    copy(source, false, result);
    ASSERT_NE(result, nullptr);
    const std::string text = copy(source, true, result);
    ASSERT_EQ(result, nullptr) << result->code;
    EXPECT_NE(text.find("hrefDataBindingsFile=\"bindings.xml\""), std::string::npos);
    EXPECT_NE(text.find("exportAsBitmap=\"true\""), std::string::npos);
    EXPECT_EQ(copy(text, true, result), text);
    EXPECT_EQ(result, nullptr);
}

}  // namespace
