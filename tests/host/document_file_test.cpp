// Suite 4 as a host sees it through Orvalis_GetAPI of the loaded library:
// documents without a container, writers on the host's own output stream
// driven through the DKM writer suite, and their release.
#include <gtest/gtest.h>

#include <string>

#include "frame/io/host_fakes.h"
#include "support/external_tools.h"
#include "support/host_library.h"

namespace {

#define OK(call) ASSERT_EQ((call), nullptr) << #call

class HostDocumentFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.loaded());
        ASSERT_EQ(lib.Initialize(nullptr), ORVALIS_OK);
        files = lib.suite<OrvalisDKMFileSuite>(ORVALIS_SUITE_DKM_FILE);
        dkm = lib.suite<OrvalisDKMWriterSuite>(ORVALIS_SUITE_DKM_WRITER);
        ASSERT_NE(files, nullptr);
        ASSERT_NE(dkm, nullptr);
        OK(files->CreateDKMFile(&doc));
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(files->ReleaseDKMFileObject(doc), nullptr);
        EXPECT_EQ(lib.Terminate(), ORVALIS_OK);
    }

    static void ExpectXml(const std::string& text) {
        if (!orvl::test::HaveXmllint()) return;
        std::string report;
        EXPECT_TRUE(orvl::test::XmllintAccepts(text, report)) << report << "\n" << text;
    }

    HostLibrary lib;
    const OrvalisDKMFileSuite* files = nullptr;
    const OrvalisDKMWriterSuite* dkm = nullptr;
    OrvalisDKMFile* doc = nullptr;
};

TEST_F(HostDocumentFile, TableAndDocumentsWithoutAContainer) {
    EXPECT_EQ(files->count, uint64_t{ORVALIS_DKM_FILE_SUITE_WORDS});
    EXPECT_EQ(files->count, 34u);
    const auto* words = reinterpret_cast<const uint64_t*>(files);
    for (uint64_t k = 1; k < files->count; ++k) EXPECT_NE(words[k], 0u) << k;
    EXPECT_EQ(lib.suite<OrvalisDKMFileSuite>(ORVALIS_SUITE_DKM_FILE), files);
    EXPECT_EQ(files->ReservedDKMFile17(doc), nullptr);
    EXPECT_EQ(files->ReleaseDKMFileObject(nullptr), nullptr);

    // No container: a writer on a document entry is refused.
    OrvalisWriter* w = nullptr;
    const TRSError* e = files->OpenDocumentWriter(doc, nullptr, 1, 1, &w);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, uint64_t{ORVALIS_DOMAIN_INTERFACE});
    EXPECT_EQ(e->code, 2u);
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(files->GetItemPath(doc, "Symbol 1", 0), nullptr);
}

TEST_F(HostDocumentFile, WriterOnTheHostsStream) {
    fake::OutStream stream;
    OrvalisWriter* w = nullptr;
    OK(files->CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), 0));
    ASSERT_NE(w, nullptr);
    const TaggedReal one{1, 0, 0, nullptr};
    OK(dkm->BeginDOMLayer(w, "Layer 1", 0x4F, 0xFF, 0x4F, -1, 0, 0, 0, 1, 0, 0, 1, &one, &one, 1,
                          nullptr, 0, 0, 0, 100));
    OK(dkm->EndDOMLayer(w));
    EXPECT_EQ(stream.data, "") << "output is buffered until the writer is released";
    OK(files->CloseDocumentWriter(doc, w));
    EXPECT_NE(stream.data.find("<DOMLayer xmlns:xsi="), std::string::npos) << stream.data;
    EXPECT_NE(stream.data.find("xmlns=\"" ORVALIS_NS_DKM "\""), std::string::npos);
    EXPECT_EQ(stream.n[1], 0) << "the host's stream is not released by the library";
    ExpectXml(stream.data);
}

// Container ids of the DKM vocabulary (BeginElementById).
enum : int32_t {
    kEdges = 9,
    kElements = 10,
    kFill = 13,
    kFills = 14,
    kFrames = 18,
    kLayers = 20,
    kMatrix = 21,
    kStrokes = 32,
    kSymbols = 37,
    kTimelines = 42,
};

TaggedReal Real(double value) { return TaggedReal{value, 0, 0, nullptr}; }

// A complete document: a scene with a layer and a frame holding a shape with
// fills, strokes and an edge, and a symbol instance.
void WriteDocument(const OrvalisDKMWriterSuite& s, OrvalisWriter* w) {
    const TaggedReal zero = Real(0), one = Real(1), two = Real(2), three = Real(3),
                     width = Real(320), height = Real(240), rate = Real(24), grid = Real(10),
                     angle = Real(55), vx = Real(160), vy = Real(120), minus = Real(-1);
    OK(s.BeginDOMDocument(w, 0xFF, 0xFF, 0xFF, &one, &width, &height, &rate, 0, "", "2.0",
                          "host test", nullptr, nullptr, 0, 0, 0, &grid, &grid, 0x94, 0x94, 0x94,
                          1, 0, 0x58, 0xFF, 0xFF, 0, 1, 1, 1, 0, 0, 0, 1, 1, 0, &zero, 0, &zero,
                          0, &zero, 1, 2, 1, 1, 0, -1, -1, 0, nullptr, 1, &angle, &vx, &vy, 0,
                          nullptr, nullptr, nullptr, 0, 5, 3, 0, 0, -1, nullptr, nullptr, nullptr,
                          nullptr, 1, 0, 0, 1, 1, nullptr, nullptr, 1, 0, 1, 1, 1, 1, 1, 1,
                          nullptr, nullptr, nullptr, 0, 0, 0, 1, 0));
    OK(s.BeginElementById(w, kSymbols));
    OK(s.WriteInclude(w, "Star & Moon.xml"));
    OK(s.EndElementById(w, kSymbols));
    OK(s.BeginElementById(w, kTimelines));
    OK(s.BeginDOMTimeline(w, "Scene <1>", 0, nullptr));
    OK(s.BeginElementById(w, kLayers));
    OK(s.BeginDOMLayer(w, "Layer 1", 0x4F, 0x80, 0xFF, -1, 1, 0, 0, 1, 0, 0, 1, &one, &minus, 1,
                       nullptr, 0, 0, 0, 50));
    OK(s.BeginElementById(w, kFrames));
    OK(s.BeginDOMFrame(w, 0, 24, nullptr, 0, 0, 0, nullptr, 0, 1, 1, &zero, 0, 0, 0, 0, 0, 0, 0,
                       1, 0, 1536, &zero, 0, nullptr, 0, 0, 1, 0, 1073741823, -1, 0, nullptr));
    OK(s.BeginElementById(w, kElements));

    OK(s.BeginDOMShape(w, nullptr, 0, 0, 0, 0, nullptr, 0, 0, 0));
    OK(s.BeginElementById(w, kFills));
    OK(s.BeginFillStyle(w, 1));
    OK(s.WriteSolidColor(w, 0xFF, 0x99, 0x00, &one, 0));
    OK(s.EndFillStyle(w));
    OK(s.EndElementById(w, kFills));
    OK(s.BeginElementById(w, kStrokes));
    OK(s.BeginStrokeStyle(w, 1));
    OK(s.BeginSolidStroke(w, &two, 1, 0, 0, 0, &three, 0, 0));
    OK(s.BeginElementById(w, kFill));
    OK(s.WriteSolidColor(w, 0, 0, 0, &one, 0));
    OK(s.EndElementById(w, kFill));
    OK(s.EndSolidStroke(w));
    OK(s.EndStrokeStyle(w));
    OK(s.EndElementById(w, kStrokes));
    OK(s.BeginElementById(w, kEdges));
    OK(s.BeginEdge(w, 0, 1, 1, nullptr, nullptr));
    OK(s.EdgesMoveTo(w, 0, 0));
    OK(s.EdgesLineTo(w, 2000 << 8, 0, 0, 0));
    OK(s.EdgesCurveTo(w, 1000 << 8, 3000 << 8, 0, 2000 << 8, 0, 0));
    OK(s.EdgesLineTo(w, 0, 0, 0, 0));
    OK(s.EndEdge(w));
    OK(s.EndElementById(w, kEdges));
    OK(s.EndDOMShape(w));

    OK(s.BeginDOMSymbolInstance(w, "Star & Moon", 0, nullptr, 2, 11, 0, nullptr, &zero, &zero,
                                &zero, &zero, &zero, &zero, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                nullptr, nullptr, 0, 0, 0, 1, 0, 0, 0, nullptr, 0));
    OK(s.BeginElementById(w, kMatrix));
    const TaggedReal x = Real(150), y = Real(40);
    OK(s.WriteMatrix(w, &one, &zero, &zero, &one, &x, &y));
    OK(s.EndElementById(w, kMatrix));
    OK(s.EndDOMSymbolInstance(w));

    OK(s.EndElementById(w, kElements));
    OK(s.EndDOMFrame(w));
    OK(s.EndElementById(w, kFrames));
    OK(s.EndDOMLayer(w));
    OK(s.EndElementById(w, kLayers));
    OK(s.EndDOMTimeline(w));
    OK(s.EndElementById(w, kTimelines));
    OK(s.EndDOMDocument(w));
}

TEST_F(HostDocumentFile, ACompleteDocumentOnTheHostsStream) {
    // Both forms of the defaults flag.
    for (uint32_t writeDefaults : {0u, 1u}) {
        fake::OutStream stream;
        OrvalisWriter* w = nullptr;
        OK(files->CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), writeDefaults));
        WriteDocument(*dkm, w);
        if (HasFatalFailure()) return;
        OK(files->CloseDocumentWriter(doc, w));
        ASSERT_EQ(stream.data.rfind("<DOMDocument xmlns:xsi=", 0), 0u) << stream.data;
        EXPECT_NE(stream.data.find("edges=\"!0 0|2000 0[1000 3000 0 2000|0 0\""),
                  std::string::npos)
            << stream.data;
        EXPECT_NE(stream.data.find("libraryItemName=\"Star &amp; Moon\""), std::string::npos);
        // Attributes at their defaults appear only with the flag.
        EXPECT_EQ(stream.data.find("frameRate=\"24\"") != std::string::npos, writeDefaults == 1)
            << stream.data;
        ExpectXml(stream.data);
    }
}

TEST_F(HostDocumentFile, FailuresOfTheHostsStream) {
    OrvalisWriter* w = nullptr;
    const TRSError* e = files->CreateStreamDocumentWriter(doc, &w, nullptr, nullptr, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, uint64_t{ORVALIS_DOMAIN_WRITER});
    EXPECT_EQ(e->code, 15u);
    EXPECT_STREQ(e->message, "Unable to create a root writer");
    EXPECT_EQ(w, nullptr);

    // A stream that fails when the writer hands it its text.
    fake::OutStream stream;
    stream.fail[2] = 3;
    OK(files->CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), 1));
    e = files->CloseDocumentWriterC(doc, w);
    EXPECT_EQ(e, nullptr) << "nothing was buffered";

    OK(files->CreateStreamDocumentWriter(doc, &w, &stream, stream.Table(), 1));
    const TaggedReal one{1, 0, 0, nullptr};
    OK(dkm->BeginDOMLayer(w, "Layer 1", 0, 0, 0, -1, 0, 0, 0, 1, 0, 0, 1, &one, &one, 1, nullptr,
                          0, 0, 0, 100));
    OK(dkm->EndDOMLayer(w));
    e = files->CloseDocumentWriterB(doc, w);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, uint64_t{ORVALIS_DOMAIN_WRITER});
    EXPECT_EQ(e->code, 37u);
    EXPECT_EQ(e->severity, uint64_t{ORVALIS_SEVERITY_FATAL});
    EXPECT_EQ(stream.n[2], 1);
}

}  // namespace
