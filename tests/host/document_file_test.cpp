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
