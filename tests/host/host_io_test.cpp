// Host callback tables as a host hands them to the core suite of the loaded
// library: a table longer than its kind is refused without a single call into
// the host, and a failing host function always fails the entry with error
// severity, whatever status number it returns.
#include "frame/io/host_fakes.h"
#include "support/host_library.h"

namespace {

class HostIOTest : public HostCoreTest {
protected:
    static void ExpectFailure(const TRSError* record, const char* what) {
        ASSERT_NE(record, nullptr) << what;
        EXPECT_GE(record->severity, uint64_t{ORVALIS_SEVERITY_ERROR}) << what;
    }
};

TEST_F(HostIOTest, TablesLongerThanTheirKindAreRefused) {
    fake::InStream in;
    fake::OutStream out;
    fake::FileSystem fs;
    fake::Container container;

    double version = 0;
    ExpectFailure(core->ReadFXGVersion(&in, in.Table(10), &version), "ReadFXGVersion");
    OrvalisXmlTree* tree = nullptr;
    ExpectFailure(core->ReadXmlTree(&in, in.Table(10), &tree), "ReadXmlTree");
    EXPECT_EQ(tree, nullptr);
    OrvalisWriter* writer = nullptr;
    ExpectFailure(core->CreateFXGWriter(&writer, &out, out.Table(7)), "CreateFXGWriter");
    EXPECT_EQ(writer, nullptr);
    OrvalisDKMFile* doc = nullptr;
    ExpectFailure(core->OpenDocumentOnFileSystem("doc.pkg", 1, &doc, &fs, "proxy", fs.Table(6)),
                  "OpenDocumentOnFileSystem");
    ExpectFailure(core->OpenDocumentOnContainer(&container, container.Table(15), 1, &doc, "proxy"),
                  "OpenDocumentOnContainer");
    EXPECT_EQ(doc, nullptr);

    const std::array<int, 16> none{};
    EXPECT_EQ(in.n, none);
    EXPECT_EQ(out.n, none);
    EXPECT_EQ(fs.n, none);
    EXPECT_EQ(container.n, none);
}

TEST_F(HostIOTest, FailingHostFunctionsFailWithErrorSeverity) {
    // Among them numbers that are warnings among the writer's own codes.
    for (uint32_t status : {1u, 2u, 3u, 7u, 25u, 29u, 41u, 1000u}) {
        fake::InStream in;
        in.data = "<Graphic version=\"2.0\" xmlns=\"http://ns.example/fxg/2008\"/>";
        in.fail[2] = status;
        double version = 0;
        ExpectFailure(core->ReadFXGVersion(&in, in.Table(), &version), "ReadFXGVersion");
        OrvalisXmlTree* tree = nullptr;
        ExpectFailure(core->ReadXmlTree(&in, in.Table(), &tree), "ReadXmlTree");
        EXPECT_EQ(tree, nullptr);

        fake::OutStream out;
        out.fail[2] = status;
        OrvalisWriter* writer = nullptr;
        ExpectFailure(core->CreateFXGWriter(&writer, &out, out.Table()), "CreateFXGWriter");
        if (writer != nullptr) core->ReleaseFXGWriter(&writer);
    }
}

TEST_F(HostIOTest, ShortHostWriteIsAFailure) {
    fake::OutStream out;
    out.countDelta = -1;
    OrvalisWriter* writer = nullptr;
    ExpectFailure(core->CreateFXGWriter(&writer, &out, out.Table()), "CreateFXGWriter");
    if (writer != nullptr) core->ReleaseFXGWriter(&writer);
}

}  // namespace
