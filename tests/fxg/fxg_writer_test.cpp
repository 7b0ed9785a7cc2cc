// The FXG writer: layout of elements, the Graphic root, groups, shapes,
// path data, the frame around the entries and symbol names.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "frame/records/priv_attrs.h"
#include "frame/vocabulary/namespaces.h"
#include "fxg/fxg_ids.h"
#include "fxg_writer_support.h"
#include "tlf/tlf_writer_core.h"
#include "support/external_tools.h"

namespace {

using namespace orvl::test;
namespace ids = orvl::fxg;

const std::string kNS = ORVALIS_NS_FXG;

// Whether xmllint accepts the whole output as a well-formed document.
void ExpectWellFormed(FXGDoc& doc) {
    // Without xmllint this check is skipped silently, and the test goes on with its other
    // expectations.
    if (!HaveXmllint()) return;
    doc.w().FlushOutput();
    TempFile file(doc.stream.bytes);
    std::string output;
    EXPECT_EQ(RunCommand(std::string(ORVALIS_XMLLINT) + " --noout " + file.path(), output), 0)
        << output << "\n" << doc.stream.bytes;
}

TEST(FXGWriter, LayoutOfNestedElements) {
    FXGDoc doc;
    // The declaration reaches the stream during creation, before any entry is called or any flush
    // is made.
    EXPECT_EQ(doc.stream.bytes, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n");
    ASSERT_EQ(doc.Graphic(), nullptr);
    ASSERT_EQ(doc.Group(), nullptr);
    // Out of range: written unchanged, warning 3.
    EXPECT_EQ(Of(doc.Rect(Real(10), Real(-1))), (Outcome{3, 1}));
    // The warning left the Rect open, so it has to be ended like one that succeeded.
    ASSERT_EQ(doc.s.EndRect(doc.handle), nullptr);
    TaggedReal w = Real(4, "4.50"), h = Real(2);
    ASSERT_EQ(doc.s.BeginEllipse(doc.handle, FXG_DISPLAY(doc.d), &w, &h, nullptr), nullptr);
    ASSERT_EQ(doc.s.EndEllipse(doc.handle), nullptr);
    ASSERT_EQ(doc.s.EndGroup(doc.handle), nullptr);
    // The size is taken without a flush, so the growth seen after EndGraphic comes from that call
    // alone.
    const size_t before = doc.stream.bytes.size();
    ASSERT_EQ(doc.s.EndGraphic(doc.handle), nullptr);
    EXPECT_GT(doc.stream.bytes.size(), before);  // the document's end reaches the stream
    // Each level indents by two spaces, an element without content closes itself, and no line
    // break follows the root's end tag.
    EXPECT_EQ(doc.Text(), "<Graphic version=\"2.0\" xmlns=\"" + kNS +
                              "\">\r\n  <Group>\r\n    <Rect width=\"10\" height=\"-1\"/>\r\n"
                              "    <Ellipse width=\"4.50\" height=\"2\"/>\r\n  </Group>\r\n"
                              "</Graphic>");
    ExpectWellFormed(doc);
}

TEST(FXGWriter, DisplayAttributesAndLine) {
    FXGDoc doc;
    ASSERT_EQ(doc.Graphic(), nullptr);
    doc.d.rotation = Real(45);
    doc.d.alpha = Real(2);  // out of range
    doc.d.id = "a<b";       // not an identifier: warning 7 first, written escaped
    doc.d.visible = 0;
    TaggedReal x1 = Real(1), y1 = Real(0), x2 = Real(3), y2 = Real(4);
    // Both the alpha and the id are faulty, yet the call returns one outcome, that of the id.
    // Neither fault stops the element from being written.
    EXPECT_EQ(Of(doc.s.BeginLine(doc.handle, FXG_DISPLAY(doc.d), &x1, &y1, &x2, &y2, nullptr)),
              (Outcome{7, 1}));
    ASSERT_EQ(doc.s.EndLine(doc.handle), nullptr);
    // yFrom is missing because y1 is 0, its default. The root is still open, so the expected text
    // stops after the Line.
    EXPECT_EQ(doc.Text(), "<Graphic version=\"2.0\" xmlns=\"" + kNS +
                              "\">\r\n  <Line rotation=\"45\" alpha=\"2\" id=\"a&lt;b\" "
                              "visible=\"false\" xFrom=\"1\" xTo=\"3\" yTo=\"4\"/>");
}

TEST(FXGWriter, GraphicVersions) {
    {
        FXGDoc doc;
        // A version of 2.5 is only a warning, so the document continues and keeps the number it
        // was given.
        EXPECT_EQ(Of(doc.Graphic(2.5)), (Outcome{29, 1}));
        EXPECT_EQ(doc.s.EndGraphic(doc.handle), nullptr);
        EXPECT_NE(doc.Text().find("version=\"2.5\""), std::string::npos);
    }
    {
        FXGDoc doc;
        EXPECT_EQ(Of(doc.Graphic(3.0)), (Outcome{28, 2}));
        // The stream is read without a flush: the failing call has itself pushed out the start
        // tag.
        EXPECT_NE(doc.stream.bytes.find("version=\"3.0\""), std::string::npos);
        const std::string written = doc.stream.bytes;
        // The earlier failure is returned again, and the end tag is not written.
        EXPECT_EQ(Of(doc.s.EndGraphic(doc.handle)), (Outcome{28, 2}));  // blocked
        EXPECT_EQ(doc.stream.bytes, written);
        // Two failing calls close the stream once, not twice.
        EXPECT_EQ(doc.stream.closes, 1);
    }
    {
        FXGDoc doc;
        EXPECT_EQ(Of(doc.Graphic(0.5)), (Outcome{30, 3}));
    }
    {
        FXGDoc doc;  // a null version
        // The entry is called directly because the Graphic helper always passes a version.
        EXPECT_EQ(Of(doc.s.BeginGraphic(doc.handle, &doc.zero, &doc.zero, &doc.zero, &doc.zero,
                                        nullptr, &doc.undefined, &doc.undefined, 0, 0, 0, nullptr)),
                  (Outcome{2, 3}));
        EXPECT_EQ(doc.Text(), "");
    }
}

TEST(FXGWriter, RootRefusals) {
    {
        FXGDoc doc;  // Graphic inside Graphic: 13, nothing written
        ASSERT_EQ(doc.Graphic(), nullptr);
        const std::string text = doc.Text();
        // With a root open, the second Graphic gets 13 at severity 2. Once the root has ended, as
        // in the next block, the answer is 34 at severity 3.
        EXPECT_EQ(Of(doc.Graphic()), (Outcome{13, 2}));
        EXPECT_EQ(doc.Text(), text);
    }
    {
        FXGDoc doc;  // a second root
        ASSERT_EQ(doc.Graphic(), nullptr);
        ASSERT_EQ(doc.s.EndGraphic(doc.handle), nullptr);
        EXPECT_EQ(Of(doc.Graphic()), (Outcome{34, 3}));
    }
    {
        FXGDoc doc;  // a shape without a root
        EXPECT_EQ(Of(doc.Group()), (Outcome{13, 2}));
    }
}

TEST(FXGWriter, FrameRefusalsAndStickyFailures) {
    FXGDoc doc;
    // With no handle there is no writer to hold the error, yet the entry still returns a complete
    // record with the writer domain.
    const TRSError* none = doc.s.EndGroup(nullptr);
    EXPECT_EQ(Of(none), (Outcome{9, 3}));
    EXPECT_EQ(none->domain, static_cast<uint64_t>(ORVALIS_DOMAIN_WRITER));
    EXPECT_EQ(doc.s.OnError(nullptr, 3, nullptr), nullptr);
    EXPECT_EQ(doc.s.SetParser(doc.handle, nullptr), nullptr);
    ASSERT_EQ(doc.Graphic(), nullptr);
    // Graphic is the open element, so ending a Group does not match. The pointer is kept because
    // the next check compares the record itself and not just its code.
    const TRSError* e = doc.s.EndGroup(doc.handle);  // mismatched
    EXPECT_EQ(Of(e), (Outcome{12, 2}));
    const std::string written = doc.stream.bytes;
    // Later calls return the very same record and write nothing more.
    EXPECT_EQ(doc.s.EndGraphic(doc.handle), e);
    EXPECT_EQ(doc.stream.bytes, written);
    EXPECT_EQ(doc.stream.closes, 1);
    EXPECT_EQ(doc.stream.releases, 0);  // the host's stream is not the writer's
}

TEST(FXGWriter, NullRealsPendingEntriesAndTextFlow) {
    {
        FXGDoc doc;
        ASSERT_EQ(doc.Graphic(), nullptr);
        const std::string text = doc.Text();
        TaggedReal w = Real(1);
        // The width is valid, but the missing height makes the entry refuse the whole element
        // before any part of the start tag is written.
        EXPECT_EQ(Of(doc.s.BeginEllipse(doc.handle, FXG_DISPLAY(doc.d), &w, nullptr, nullptr)),
                  (Outcome{9, 3}));
        EXPECT_EQ(doc.Text(), text);
    }
    {
        FXGDoc doc;  // TextFlow arrives as element 47 (VariantContent)
        ASSERT_EQ(doc.Graphic(), nullptr);
        // This inner function throws, whereas the suite entries return a record. The code is
        // therefore read from the writer's own record after the throw.
        EXPECT_THROW(orvl::StartTLFElementAt(doc.w(), orvl::kTLFIndexTextFlow), orvl::error);
        EXPECT_EQ(doc.w().record.code, 5u);
    }
}

TEST(FXGWriter, PathDataComesLastAndDataAlone) {
    FXGDoc doc;
    ASSERT_EQ(doc.Graphic(), nullptr);
    ASSERT_EQ(doc.Path("M0 0 L10 10", 1), nullptr);
    // The data attribute has to be out before this point, since nothing can be added to a start
    // tag once a child has closed it.
    orvl::BeginFXGElement(doc.w(), ids::kFillProperty);  // a child closes the start tag
    orvl::EndFXGElement(doc.w(), ids::kFillProperty);
    ASSERT_EQ(doc.s.EndPath(doc.handle), nullptr);
    EXPECT_NE(doc.Text().find("<Path winding=\"nonZero\" data=\"M0 0 L10 10\">\r\n    <fill/>\r\n"
                              "  </Path>"),
              std::string::npos)
        << doc.Text();
    // Data that does not parse is dropped with warning 7; markup never gets in.
    EXPECT_EQ(Of(doc.Path("M0 0\"/><x a=\"")), (Outcome{7, 1}));
    ASSERT_EQ(doc.s.EndPath(doc.handle), nullptr);
    // The warning leaves the Path open and without data. Neither the quote nor the tag inside the
    // rejected string reaches the output.
    EXPECT_NE(doc.Text().find("<Path/>"), std::string::npos);
    ASSERT_EQ(doc.s.EndGraphic(doc.handle), nullptr);
    ExpectWellFormed(doc);
}

// One path command: entry, coordinates, kind or control flag, relative.
struct Cmd {
    // For a line, kind 0 uses both coordinates, 1 only x and 2 only y. For a curve, 1 writes the
    // first control point and 0 leaves it out.
    char op;  // M L Q C Z
    std::vector<double> values;
    uint32_t kind = 0;
    uint32_t relative = 0;
};

// Runs the commands inside BeginPathData .. EndPathData of a new Path;
// returns the data written, or the first failing call's code.
struct PathRun {
    // After a full run this is the data attribute as written. After a failed call it is what the
    // earlier commands had collected, so a test can see that the failing command added nothing.
    std::string data;
    uint64_t code = 0;
};
// With begin false the commands run outside a data block. The text, when given, is the path data
// passed to BeginPath before any command.
PathRun RunCommands(const std::vector<Cmd>& cmds, bool begin = true, const char* text = nullptr) {
    FXGDoc doc;
    PathRun run;
    EXPECT_EQ(doc.Graphic(), nullptr);
    EXPECT_EQ(doc.Path(text), nullptr);
    if (begin) {
        EXPECT_EQ(doc.s.BeginPathData(doc.handle), nullptr);
    }
    for (const Cmd& c : cmds) {
        std::vector<TaggedReal> v;
        for (double x : c.values) v.push_back(Real(x));
        // Padding to six values makes the addresses up to v[5] valid for each command, including a
        // close, which has none. The vector must not grow after this, or the pointers would
        // dangle.
        v.resize(6, Real(0));
        const TRSError* e = nullptr;
        switch (c.op) {
            case 'M': e = doc.s.PathMoveTo(doc.handle, &v[0], &v[1], c.relative); break;
            case 'L': e = doc.s.PathLineTo(doc.handle, &v[0], &v[1], c.kind, c.relative); break;
            case 'Q':
                e = doc.s.PathQuadCurveTo(doc.handle, &v[0], &v[1], &v[2], &v[3], c.kind,
                                          c.relative);
                break;
            case 'C':
                e = doc.s.PathCubicCurveTo(doc.handle, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                                           c.kind, c.relative);
                break;
            default: e = doc.s.PathClosePath(doc.handle); break;
        }
        if (e != nullptr) {
            run.code = e->code;
            // The data has not become an attribute yet, so it is taken from the writer's buffer.
            // The document is left unfinished and the destructor of doc releases it.
            run.data = doc.w().pathBuffer;
            return run;
        }
    }
    if (begin) {
        EXPECT_EQ(doc.s.EndPathData(doc.handle), nullptr);
    }
    EXPECT_EQ(doc.s.EndPath(doc.handle), nullptr);
    EXPECT_EQ(doc.s.EndGraphic(doc.handle), nullptr);
    const std::string text2 = doc.Text();
    const auto at = text2.find("data=\"");
    // The offset 6 skips the attribute name, the equals sign and the opening quote, and the length
    // runs to the closing quote. Without a data attribute the result stays empty.
    if (at != std::string::npos) run.data = text2.substr(at + 6, text2.find('"', at + 6) - at - 6);
    ExpectWellFormed(doc);
    return run;
}

TEST(FXGWriter, PathCommands) {
    const double nan = std::nan("");
    // A letter is left out when the command continues the one before. A move to 1 2 and lines to 3
    // 4 and 5 6 give "M1 2 3 4 5 6", while a relative line after an absolute move needs its own
    // "l". Kind 1 with 10, 99 gives "H10", so the 99 is dropped. A curve without its control point
    // becomes T or S, as in "T5 6" from 9, 9, 5, 6. A second close in a row adds nothing.
    struct Case {
        const char* what;
        std::vector<Cmd> cmds;
        std::string data;
        uint64_t code;
    } const cases[] = {
        {"lines after a move repeat it", {{'M', {1, 2}}, {'L', {3, 4}}, {'L', {5, 6}}},
         "M1 2 3 4 5 6", 0},
        {"a relative line after an absolute move", {{'M', {1, 2}}, {'L', {3, 4}, 0, 1}},
         "M1 2l3 4", 0},
        {"closed square", {{'M', {0, 0}}, {'L', {10, 0}}, {'L', {10, 10}}, {'Z', {}}},
         "M0 0 10 0 10 10Z", 0},
        {"horizontal, vertical, close twice",
         {{'M', {0, 0}}, {'L', {10, 99}, 1}, {'L', {99, 10}, 2}, {'Z', {}}, {'Z', {}}},
         "M0 0H10V10Z", 0},
        {"curves with and without control points",
         {{'M', {0, 0}}, {'Q', {1, 2, 3, 4}, 1}, {'Q', {9, 9, 5, 6}, 0},
          {'C', {1, 2, 3, 4, 5, 6}, 1, 1}, {'C', {1, 2, 3, 4, 5, 6}, 1, 1},
          {'C', {9, 9, 3, 4, 5, 6}, 0}},
         "M0 0Q1 2 3 4T5 6c1 2 3 4 5 6 1 2 3 4 5 6S3 4 5 6", 0},
        {"a line before any move", {{'L', {1, 1}}}, "", 9},
        {"relative 2 appends nothing", {{'M', {1, 1}}, {'L', {2, 2}, 0, 2}}, "M1 1", 9},
        {"kind 3 appends nothing", {{'M', {1, 1}}, {'L', {2, 2}, 3}}, "M1 1", 9},
        {"a NaN coordinate", {{'M', {1, 1}}, {'C', {1, 2, 3, nan, 5, 6}, 1}}, "M1 1", 9},
        {"an infinite coordinate", {{'M', {INFINITY, 1}}}, "", 9},
    };
    // In the failing cases the arguments are checked before anything is appended. A NaN in the
    // fourth value of a curve leaves "M1 1", with no letter or half a curve behind it.
    for (const Case& c : cases) {
        const PathRun run = RunCommands(c.cmds);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_EQ(run.data, c.data) << c.what;
    }
    // Commands outside a data block, and data replaced by the commands.
    EXPECT_EQ(RunCommands({{'M', {1, 1}}}, false).code, 9u);
    // The data given to BeginPath is discarded once commands supply their own: "M1 2" does not
    // appear next to "M7 8".
    EXPECT_EQ(RunCommands({{'M', {7, 8}}}, true, "M1 2").data, "M7 8");
}

TEST(FXGWriter, LongPathDataWraps) {
    std::vector<Cmd> cmds{{'M', {0, 0}}};
    // The 200 points yield far more text than the limit checked below, so at least one line break
    // must occur. Steps of 1.25 and 0.5 are exact in binary and keep each number short.
    for (int i = 0; i < 200; ++i) cmds.push_back({'L', {i * 1.25, i * 0.5}});
    const PathRun run = RunCommands(cmds);
    ASSERT_EQ(run.code, 0u);
    const auto brk = run.data.find("\r\n");
    ASSERT_NE(brk, std::string::npos);
    // The first break may come at offset 263 at the latest. Where later breaks fall is not checked
    // here.
    EXPECT_LE(brk, 233u + 30u);
}

TEST(FXGWriter, PathDataStates) {
    FXGDoc doc;
    EXPECT_EQ(Of(doc.s.BeginPathData(doc.handle)), (Outcome{38, 3}));  // no Path open
    // A second document is needed because the failure above has blocked the first one.
    FXGDoc d2;
    ASSERT_EQ(d2.Graphic(), nullptr);
    ASSERT_EQ(d2.Path(nullptr), nullptr);
    ASSERT_EQ(d2.s.BeginPathData(d2.handle), nullptr);
    // Until EndPathData is called the Path accepts path commands but no child element.
    EXPECT_EQ(Of(d2.Group()), (Outcome{38, 3}));  // no element while data is open
}

TEST(FXGWriter, GroupsInDefinitions) {
    FXGDoc doc;
    ASSERT_EQ(doc.Graphic(), nullptr);
    // Library and definition are opened through the writer's inner calls, which is enough to put
    // the Group inside a definition.
    orvl::BeginFXGElement(doc.w(), ids::kLibrary);
    orvl::BeginFXGElement(doc.w(), ids::kDefinition);
    // Rotation and visibility are set so that their absence can be checked. A Group directly
    // inside a definition keeps its scale grid but drops the display attributes, and the call
    // gives no warning about it.
    doc.d.rotation = Real(30);
    doc.d.visible = 0;
    TaggedReal grid = Real(5);
    ASSERT_EQ(doc.s.BeginGroup(doc.handle, FXG_DISPLAY(doc.d), &grid, &doc.zero, &doc.zero,
                               &doc.zero, nullptr),
              nullptr);
    ASSERT_EQ(doc.s.EndGroup(doc.handle), nullptr);
    EXPECT_NE(doc.Text().find("<Group scaleGridLeft=\"5\"/>"), std::string::npos) << doc.Text();
    // One Group has already been written in this definition, and a second one is refused.
    EXPECT_EQ(Of(doc.Group()), (Outcome{27, 3}));
}

TEST(FXGWriter, PreserveSpaceAddsNoLayout) {
    FXGDoc doc;
    const uint8_t on = 1;
    ASSERT_EQ(doc.s.SetExportProperty(doc.handle, ORVALIS_DKM_PROPERTY_PRESERVE_SPACE, &on),
              nullptr);
    ASSERT_EQ(doc.Graphic(), nullptr);
    ASSERT_EQ(doc.Group(), nullptr);
    ASSERT_EQ(doc.s.EndGroup(doc.handle), nullptr);
    // Text waiting to be written is placed straight into the writer. It comes out unchanged before
    // the next start tag, which is where the expected string has the space, line feed and space.
    doc.w().pendingText = " \n ";
    ASSERT_EQ(doc.Group(), nullptr);
    ASSERT_EQ(doc.s.EndGroup(doc.handle), nullptr);
    ASSERT_EQ(doc.s.EndGraphic(doc.handle), nullptr);
    // No line break or indentation appears apart from the text supplied above, not even around the
    // nested elements.
    EXPECT_EQ(doc.Text(), "<Graphic version=\"2.0\" xmlns=\"" + kNS +
                              "\"><Group/> \n <Group/></Graphic>");
}

TEST(FXGWriter, SparkPrefix) {
    const char* key = "library://ns.orvalis.org/flex/spark/prefix";
    {
        FXGDoc doc;
        // The prefix is part of the root's name and of its namespace declaration, so it has to be
        // set before Graphic.
        ASSERT_EQ(doc.s.SetExportProperty(doc.handle, key, "s"), nullptr);
        ASSERT_EQ(doc.Graphic(), nullptr);
        // Once the root is written a new prefix is refused with a warning. The old one stays in
        // force, as the later Group shows.
        EXPECT_EQ(Of(doc.s.SetExportProperty(doc.handle, key, "t")), (Outcome{7, 1}));
        ASSERT_EQ(doc.Group(), nullptr);
        ASSERT_EQ(doc.s.EndGroup(doc.handle), nullptr);
        ASSERT_EQ(doc.s.EndGraphic(doc.handle), nullptr);
        EXPECT_EQ(doc.Text(), "<s:Graphic version=\"2.0\" xmlns:s=\"" + kNS +
                                  "\">\r\n  <s:Group/>\r\n</s:Graphic>");
        ExpectWellFormed(doc);
    }
    // A prefix must be a valid XML name without a colon, which rules out the space and the leading
    // digit. The names xml and xmlns are reserved by XML namespaces.
    for (const char* bad : {"a b", "xmlns", "xml", "1a"}) {
        FXGDoc doc;
        EXPECT_EQ(Of(doc.s.SetExportProperty(doc.handle, key, bad)), (Outcome{7, 1})) << bad;
    }
}

TEST(FXGWriter, ExportProperties) {
    FXGDoc doc;
    const char* hash = ORVALIS_EXPORT_PROPERTY_PREFIX "subtree/hashcalculation";
    const uint32_t three = 3, one = 1;
    // The value 3 is not accepted for this property. The valid call that follows returns null, so
    // a warning does not stick to the writer as an error does.
    EXPECT_EQ(Of(doc.s.SetExportProperty(doc.handle, hash, &three)), (Outcome{7, 1}));
    EXPECT_EQ(doc.s.SetExportProperty(doc.handle, hash, &one), nullptr);  // warning cleared
    const int32_t four = 4;
    const uint8_t on = 1;
    doc.s.SetExportProperty(doc.handle, ORVALIS_DKM_PROPERTY_INDENT_SPACES, &four);
    doc.s.SetExportProperty(doc.handle, ORVALIS_DKM_PROPERTY_PRESERVE_SPACE, &on);
    // Starting from -1 shows that the entry really stores a value.
    int32_t indent = -1;
    // The entry takes the address of a pointer and stores the result through it, so storage must
    // already point at an integer of the right size.
    void* storage = &indent;
    EXPECT_EQ(doc.s.GetExportProperty(doc.handle, ORVALIS_DKM_PROPERTY_INDENT_SPACES, &storage),
              nullptr);
    // Turning preserve space on overrides the indent of 4 set just before, and the property reads
    // back as 0.
    EXPECT_EQ(indent, 0);
    // A null property name is ignored and is not an error.
    EXPECT_EQ(doc.s.SetExportProperty(doc.handle, nullptr, &one), nullptr);
}

TEST(FXGWriter, ChecksumOfPathData) {
    FXGDoc a, b;
    const uint32_t on = 1;
    // The property is set before the root is opened, so both writers calculate digests from the
    // start.
    for (FXGDoc* doc : {&a, &b}) {
        ASSERT_EQ(doc->s.SetExportProperty(
                      doc->handle, ORVALIS_EXPORT_PROPERTY_PREFIX "subtree/hashcalculation", &on),
                  nullptr);
        ASSERT_EQ(doc->Graphic(), nullptr);
    }
    // The same segments in two forms give the same digest.
    ASSERT_EQ(a.Path("M0 0 L10 0"), nullptr);
    ASSERT_EQ(a.s.EndPath(a.handle), nullptr);
    ASSERT_EQ(b.Path(nullptr), nullptr);
    ASSERT_EQ(b.s.BeginPathData(b.handle), nullptr);
    TaggedReal z = Real(0), ten = Real(10);
    ASSERT_EQ(b.s.PathMoveTo(b.handle, &z, &z, 0), nullptr);
    ASSERT_EQ(b.s.PathLineTo(b.handle, &ten, &z, 0, 0), nullptr);
    ASSERT_EQ(b.s.EndPathData(b.handle), nullptr);
    ASSERT_EQ(b.s.EndPath(b.handle), nullptr);
    // The first writer got "M0 0 L10 0" as text, while the commands produce "M0 0 10 0". Equal
    // digests show that the segments are hashed and not the characters.
    EXPECT_EQ(a.w().lastDigest, b.w().lastDigest);
}

TEST(FXGWriter, ReleaseHandsOverTheBuffer) {
    // Stream and handle are held directly, without FXGDoc, because the test calls release itself
    // and then looks at both.
    HostMemoryStream stream;
    OrvalisWriter* handle = nullptr;
    ASSERT_EQ(orvl::CreateFXGWriterOnStream(&handle, &stream, HostMemoryStream::Table()), nullptr);
    const auto& s = *static_cast<const OrvalisFXGWriterSuite*>(orvl::GetFXGWriterSuite());
    TaggedReal z = Real(0);
    const double version = 2.0;
    ASSERT_EQ(s.BeginGraphic(handle, &z, &z, &z, &z, &version, &z, &z, 0, 0, 0, nullptr), nullptr);
    const size_t before = stream.bytes.size();
    EXPECT_EQ(orvl::ReleaseFXGWriterHandle(&handle), nullptr);
    EXPECT_GT(stream.bytes.size(), before);  // open elements stay open
    EXPECT_NE(handle, nullptr);              // not cleared
    EXPECT_EQ(stream.releases, 0);

    // The handle still has its old value after the release, and creation overwrites it. The same
    // stream is reused, so the new document is appended to the old bytes.
    ASSERT_EQ(orvl::CreateFXGWriterOnStream(&handle, &stream, HostMemoryStream::Table()), nullptr);
    ASSERT_EQ(s.BeginGraphic(handle, &z, &z, &z, &z, &version, &z, &z, 0, 0, 0, nullptr), nullptr);
    // Writes start failing only after the root is buffered, so the release is the first call to
    // meet the failure and is the one that reports it.
    stream.failWrites = true;
    const TRSError* e = vtrs::ToHost(orvl::ReleaseFXGWriterHandle(&handle));
    EXPECT_EQ(Of(e), (Outcome{37, 3}));
    OrvalisWriter* none = nullptr;
    // A handle variable that holds null is accepted and nothing is released.
    EXPECT_EQ(orvl::ReleaseFXGWriterHandle(&none), nullptr);

    // Creation failures: the static record, code 15.
    stream.failWrites = true;
    // Creation writes the declaration at once, so a stream that cannot be written to already fails
    // here.
    const TRSError* c =
        vtrs::ToHost(orvl::CreateFXGWriterOnStream(&handle, &stream, HostMemoryStream::Table()));
    EXPECT_EQ(Of(c), (Outcome{15, 3}));
    orvl::ReleaseFXGWriterHandle(&handle);  // the writer was handed out
    EXPECT_EQ(Of(vtrs::ToHost(
                  orvl::CreateFXGWriterOnStream(nullptr, &stream, HostMemoryStream::Table()))),
              (Outcome{15, 3}));
    // The count is changed on a copy, which leaves the table used by the other tests as it was.
    OrvalisOutputStreamTable longer = *HostMemoryStream::Table();
    longer.count = 7;
    EXPECT_EQ(Of(vtrs::ToHost(orvl::CreateFXGWriterOnStream(&handle, &stream, &longer))),
              (Outcome{15, 3}));
}

TEST(FXGWriter, SymbolNames) {
    struct Case {
        const char* name;
        const char* symbol;
    } const fresh[] = {
        {"Star", "Star"},        {"class", "_class"}, {"Class", "_Class"},
        {"Graphic", "_Graphic"}, {"my shape 2", "my_shape_2"}, {"3d", "sym3d"},
        {"-x", "sym_x"},         {"!!", "sym1"},      {"a___b!", "sym1"},
        {"_x", "sym_x"},         {"x___y", "x___y"},  {"a  b", "a_b"},
    };
    // Each name gets a new writer, so no earlier symbol can collide and numbering starts at 1.
    // Unsuitable characters become underscores and a run of spaces becomes one. A reserved name
    // such as class gets a leading underscore, a leading digit gets "sym" in front, and a name
    // with nothing usable, such as "!!", becomes a numbered symbol.
    for (const Case& c : fresh) {
        FXGDoc doc;
        const char* out = nullptr;
        ASSERT_EQ(orvl::MangleFXGNameOnWriter(&doc.handle, c.name, &out, 0), nullptr) << c.name;
        EXPECT_STREQ(out, c.symbol) << c.name;
    }
    FXGDoc doc;
    // These calls share one writer, so each name meets the symbols handed out before it. A null
    // result is turned into an empty string because building a string from null is undefined.
    auto mangle = [&](const char* name) {
        const char* out = nullptr;
        EXPECT_EQ(orvl::MangleFXGNameOnWriter(&doc.handle, name, &out, 1), nullptr);
        return std::string(out != nullptr ? out : "");
    };
    // One counter serves both collision suffixes and numbered symbols, and a name that is free
    // uses no number. So "a  b" takes 1, "!!" takes 2, "sym2" is then in use and takes 3, the
    // first "Star" takes none and the second takes 4.
    EXPECT_EQ(mangle("a b"), "a_b");
    EXPECT_EQ(mangle("a  b"), "a_b_1");
    EXPECT_EQ(mangle("!!"), "sym2");
    EXPECT_EQ(mangle("sym2"), "sym2_3");
    EXPECT_EQ(mangle("Star"), "Star");
    EXPECT_EQ(mangle("Star"), "Star_4");
    // An empty name is fatal and blocks the writer.
    const char* out = nullptr;
    const TRSError* e = vtrs::ToHost(orvl::MangleFXGNameOnWriter(&doc.handle, "", &out, 1));
    EXPECT_EQ(Of(e), (Outcome{35, 3}));
    EXPECT_STREQ(e->elementName, "");
    // The same record comes back from an ordinary entry, which shows that the failed name has
    // blocked the writer.
    EXPECT_EQ(doc.Graphic(), e);
    EXPECT_EQ(mangle("again"), "again");  // the sticky error plays no part
}

// Random call sequences: every document whose calls all succeeded is well
// formed.
TEST(FXGWriter, RandomSequencesStayWellFormed) {
    if (!HaveXmllint()) GTEST_SKIP() << "no xmllint";
    // The fixed seed makes a given build repeat the same sequences, so a failure can be
    // reproduced.
    std::mt19937 random(7);
    int written = 0;
    for (int round = 0; round < 12; ++round) {
        FXGDoc doc;
        bool failed = doc.Graphic() != nullptr;
        int open = 0;
        std::vector<int> kinds;  // 0 group, 1 path
        // The loop stops at the first failure, because a blocked writer would only return the same
        // error for the remaining steps.
        for (int step = 0; step < 60 && !failed; ++step) {
            const TRSError* e = nullptr;
            // The first value runs from 0 to about 142.7 and the second from -33 to 0, so negative
            // sizes and their warnings turn up in the sequences.
            TaggedReal a = Real(random() % 1000 / 7.0), b = Real(-(random() % 100 / 3.0));
            switch (random() % 7) {
                case 0: e = doc.Group(); if (!e) { kinds.push_back(0); ++open; } break;
                case 1:
                    // An end call with nothing to end would be a mismatch and would block the
                    // writer, so this step does nothing then.
                    if (open > 0) {
                        e = kinds.back() == 0 ? doc.s.EndGroup(doc.handle)
                                              : doc.s.EndPath(doc.handle);
                        kinds.pop_back();
                        --open;
                    }
                    break;
                // A warning still leaves the element open, so it must be ended. From severity 2
                // on, the error is kept and the end call is skipped.
                case 2: e = doc.Rect(a, b); if (!e || e->severity < 2) e = doc.s.EndRect(doc.handle); break;
                case 3:
                    e = doc.Path(random() % 2 ? "M1 1 2 2z" : nullptr);
                    if (!e) {
                        // Each call in this chain runs only if the one before returned null, so
                        // the first error or warning is what the step reports.
                        e = doc.s.BeginPathData(doc.handle);
                        if (!e) e = doc.s.PathMoveTo(doc.handle, &a, &b, random() % 2);
                        for (int i = 0; !e && i < 40; ++i)
                            e = doc.s.PathLineTo(doc.handle, &b, &a, random() % 3, random() % 2);
                        if (!e) e = doc.s.PathClosePath(doc.handle);
                        if (!e) e = doc.s.EndPathData(doc.handle);
                        if (!e) e = doc.s.EndPath(doc.handle);
                    }
                    break;
                default: {
                    // The text "1e3" goes with the value 1, so the sequences also cover numbers
                    // supplied as text.
                    TaggedReal w = Real(1, "1e3");
                    e = doc.s.BeginEllipse(doc.handle, FXG_DISPLAY(doc.d), &w, &a, nullptr);
                    if (!e || e->severity < 2) e = doc.s.EndEllipse(doc.handle);
                }
            }
            // Warnings do not end a round. Only an error of severity 2 or more does.
            failed = e != nullptr && e->severity >= 2;
        }
        // Elements left open are closed from the innermost outwards, with the last entry of kinds
        // choosing the matching end call.
        while (!failed && open-- > 0) {
            failed = (kinds.back() == 0 ? doc.s.EndGroup(doc.handle) : doc.s.EndPath(doc.handle)) !=
                     nullptr;
            kinds.pop_back();
        }
        // A document with a failed call may be cut off in the middle, so it is not checked for
        // being well formed.
        if (failed) continue;
        ASSERT_EQ(doc.s.EndGraphic(doc.handle), nullptr);
        ExpectWellFormed(doc);
        ++written;
    }
    // Guards against the test passing without having checked a single document, which would happen
    // if each round had failed.
    EXPECT_GT(written, 0);
}

}  // namespace
