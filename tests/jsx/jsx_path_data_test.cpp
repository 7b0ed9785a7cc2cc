// Path data and edge strings of the JSX writer: the compact form (decoded
// back), the verbose form (replayed by node on a recording object), the
// state rules and the edges and cubics texts.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "jsx/jsx_fixture.h"

namespace jsxtest {
namespace {

// 270 is the element id that opens a DOMShape in the tests below.
constexpr int32_t kShape = 270, kEdge = 312;

// A drawing command for the path entries.
struct Command {
    char kind;  // M L Q C Z
    // Pairs of x and y in call order: one pair for M and L, two for Q, three for C and none for Z.
    // Draw indexes them without looking at the size, so the number must match the kind.
    std::vector<double> points;
};

class JSXPathTest : public JSXTest {
protected:
    void SetUp() override { writer.context.rootBegun = 1; }

    ::TRSError* Draw(const Command& c) {
        // The vector is filled completely before addresses are taken, because growing it could
        // move the elements.
        std::vector<TaggedReal> r;
        for (double v : c.points) r.push_back(Real(v));
        switch (c.kind) {
            case 'M': return jsx.PathMoveTo(w(), &r[0], &r[1], 0);
            case 'L': return jsx.PathLineTo(w(), &r[0], &r[1], 0, 0);
            case 'Q': return jsx.PathQuadCurveTo(w(), &r[0], &r[1], &r[2], &r[3], 1, 0);
            case 'C': return jsx.PathCubicCurveTo(w(), &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], 1, 0);
            default: {
                // Closing takes a point as well. It appears in neither form of the data, so zeros
                // will do.
                const TaggedReal zero = Real(0);
                return jsx.PathClosePath(w(), &zero, &zero);
            }
        }
    }
    // A whole Path with these commands; returns its data attribute.
    std::string PathData(const std::vector<Command>& commands) {
        // The checks here are EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(jsx.BeginPath(w(), nullptr, 0, nullptr), nullptr);
        EXPECT_EQ(jsx.BeginPathData(w()), nullptr);
        for (const Command& c : commands) EXPECT_EQ(Draw(c), nullptr) << c.kind;
        EXPECT_EQ(jsx.EndPathData(w()), nullptr);
        EXPECT_EQ(jsx.EndPath(w()), nullptr);
        const std::string text = writer.Take();
        const auto at = text.find("data=\"");
        // A Path without commands writes no data attribute, and the empty result stands for that.
        if (at == std::string::npos) return "";
        // The 6 skips the characters of data=" so that only the value is returned.
        const auto end = text.find('"', at + 6);
        return text.substr(at + 6, end - at - 6);
    }
};

struct CompactCase {
    std::vector<Command> commands;
    const char* data;
};

TEST_F(JSXPathTest, CompactForm) {
    const CompactCase cases[] = {
        {{{'M', {1, 2}}, {'L', {1.5, 2}}}, "AAKAUIAFAA"},
        {{{'M', {0, 0}}, {'L', {-0.1, 0}}}, "AAAAAIgBAA"},
        {{{'M', {0, 0}}, {'L', {204.8, 0}}}, "AAAAAMAgAAAA"},
        {{{'M', {1, 2}}, {'Z', {}}, {'Z', {}}}, "AAKAUg"},
    };
    for (const CompactCase& c : cases) EXPECT_EQ(PathData(c.commands), c.data);
}

// Decodes compact data into commands with coordinates in tenths.
std::vector<std::vector<int64_t>> DecodeCompact(const std::string& data) {
    static const std::string kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Numbers per command, indexed by the command code: move, line, quadratic, cubic, close.
    static const int kCounts[] = {2, 2, 4, 6, 0};
    std::vector<std::vector<int64_t>> out;
    int64_t x = 0, y = 0;
    for (std::size_t i = 0; i < data.size();) {
        const auto header = static_cast<int64_t>(kAlphabet.find(data[i++]));
        // A header character holds the command above its low three bits, and bit 4 chooses three
        // characters per number instead of two. M is 12, which is command 1 with the wide form.
        const int command = static_cast<int>(header >> 3);
        const int width = (header & 4) != 0 ? 3 : 2;
        // A move is measured from the origin, the other commands from the last point.
        if (command == 0) x = y = 0;
        std::vector<int64_t> c{command};
        for (int k = 0; k < kCounts[command]; ++k) {
            int64_t m = 0;
            for (int j = 0; j < width; ++j)
                m = m << 6 | static_cast<int64_t>(kAlphabet.find(data[i++]));
            // The sign is the top bit of the first character: 2048 for two characters, 131072 for
            // three. That leaves magnitudes up to 2047 and 131071 tenths.
            const int64_t signBit = int64_t{32} << (6 * (width - 1));
            // Negative numbers are sign and magnitude, not two's complement, so the sign bit is
            // removed and the rest negated.
            const int64_t d = (m & signBit) != 0 ? -(m & ~signBit) : m;
            int64_t& axis = k % 2 == 0 ? x : y;
            // The running position moves with each pair, control points included, so a curve's
            // second pair is relative to its first.
            axis += d;
            c.push_back(axis);
        }
        out.push_back(c);
    }
    return out;
}

TEST_F(JSXPathTest, CompactDataDecodesBackToTheTenths) {
    // The values cover rounding, both number widths and negative differences. The last move, at
    // -130000 tenths, stays just inside the limit of 131071.
    const std::vector<Command> commands = {
        {'M', {12.34, -5.67}}, {'L', {300.05, -400}},   {'Q', {1, 2, -3000.5, 4}},
        {'C', {0.04, 0.06, 1000, -1000, 7.77, 8.88}},  {'Z', {}}, {'M', {-13000, 13000}},
    };
    const auto decoded = DecodeCompact(PathData(commands));
    ASSERT_EQ(decoded.size(), commands.size());
    const int64_t kinds[] = {0, 1, 2, 3, 4, 0};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        ASSERT_EQ(decoded[i][0], kinds[i]);
        ASSERT_EQ(decoded[i].size(), commands[i].points.size() + 1);
        // Each coordinate must equal its own rounded value, such as 12.34 giving 123 tenths. This
        // holds at the end of a long chain only if differences are taken between rounded
        // positions, so that rounding errors do not add up.
        for (std::size_t k = 0; k < commands[i].points.size(); ++k)
            EXPECT_EQ(decoded[i][k + 1], std::llround(commands[i].points[k] * 10)) << i << " " << k;
    }
}

TEST_F(JSXPathTest, VerboseFormReplaysAsTheCallsMade) {
    ASSERT_EQ(Set(ORVALIS_JSX_PROPERTY_VERBOSE_PATH_DATA, 1), nullptr);
    EXPECT_EQ(PathData({{'M', {10, 20}}, {'L', {30.5, 40}}}), "moveTo(10,20).lineTo(30.5,40)");
    // Rounding to tenths gives -1.3 for -1.26 and 0 for 0.04. 1e6 must come out without an
    // exponent, and it is allowed here because this form writes positions and has no limit on
    // differences.
    const std::vector<Command> commands = {
        {'M', {-1.26, 100}}, {'L', {0.04, 7}}, {'Q', {1, 2, 3.5, -4}},
        {'C', {10.01, 20.5, -30, 40, 50.06, 1e6}}, {'Z', {}},
    };
    // The data is built before the check for node, so the writer's own results are tested even
    // where the replay is skipped.
    const std::string data = PathData(commands);
    if (!HaveNode()) GTEST_SKIP() << "no node";
    std::string out;
    // Each method records its name and arguments and returns the same object, so the written chain
    // runs as real script. Quadratic and cubic curves are both curveTo and differ only in having
    // four or six arguments.
    orvl::test::TempFile script(
        "const calls = [];\n"
        "const r = {};\n"
        "for (const n of ['moveTo', 'lineTo', 'curveTo', 'closePath'])\n"
        "  r[n] = (...a) => { calls.push(n + ':' + a.join(',')); return r; };\n"
        "r." + data + ";\n"
        "process.stdout.write(calls.join(' '));\n",
        ".js");
    ASSERT_EQ(orvl::test::RunCommand(std::string(kNode) + " " + orvl::test::Quoted(script.path()), out), 0)
        << out << "\n" << data;
    EXPECT_EQ(out, "moveTo:-1.3,100 lineTo:0,7 curveTo:1,2,3.5,-4 curveTo:10,20.5,-30,40,50.1,1000000 "
                   "closePath:");
}

TEST_F(JSXPathTest, GuideLayersGetCompactDataAndReadTheVerbosePropertyAsZero) {
    ASSERT_EQ(Set(ORVALIS_JSX_PROPERTY_VERBOSE_PATH_DATA, 1), nullptr);
    writer.context.jsxInGuideLayer = 1;
    // Starts from a value other than 0 so that the zero read back must have come from the call.
    uint32_t read = 7;
    void* slot = &read;
    ASSERT_EQ(jsx.GetExportProperty(w(), ORVALIS_JSX_PROPERTY_VERBOSE_PATH_DATA, &slot), nullptr);
    EXPECT_EQ(read, 0u);
    // The guide layer overrides the property that was just set, for writing as well as for
    // reading.
    EXPECT_EQ(PathData({{'M', {1, 2}}}), "AAKAU");
}

TEST_F(JSXPathTest, MixedFormsInOneValue) {
    ASSERT_EQ(jsx.BeginPath(w(), nullptr, 0, nullptr), nullptr);
    ASSERT_EQ(jsx.BeginPathData(w()), nullptr);
    ASSERT_EQ(Draw({'M', {1, 2}}), nullptr);
    // The form is chosen for each command when it is appended, not once at BeginPathData, so a
    // change in the middle affects only what follows.
    ASSERT_EQ(Set(ORVALIS_JSX_PROPERTY_VERBOSE_PATH_DATA, 1), nullptr);
    ASSERT_EQ(Draw({'L', {3, 4}}), nullptr);
    ASSERT_EQ(jsx.EndPathData(w()), nullptr);
    ASSERT_EQ(jsx.EndPath(w()), nullptr);
    // The later command brings its own leading dot. The space before "/>" belongs to the exact
    // text here, whereas a Path given its data whole ends without one.
    EXPECT_EQ(writer.text(), "<Path data=\"AAKAU.lineTo(3,4)\" />");
}

struct StateCase {
    const char* what;
    // Which of the two begin calls come before the command. Path data needs an open Path, so the
    // second is set only together with the first.
    bool beginPath, beginData;
    Command command;
    Outcome want;
};

TEST_F(JSXPathTest, CommandsInTheWrongStateOrWithBadCoordinatesAppendNothing) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // 3e8 is 3000000000 tenths, more than a signed 32-bit number holds. 13107.2 is 131072 tenths,
    // one more than the compact form can carry as a difference, and the move is measured from 0.
    const StateCase cases[] = {
        {"move without data", true, false, {'M', {1, 2}}, {9, 3}},
        {"line before a move", true, true, {'L', {1, 2}}, {9, 3}},
        {"close before a move", true, true, {'Z', {}}, {9, 3}},
        {"NaN move", true, true, {'M', {std::nan(""), 2}}, {11, 2}},
        {"infinite move", true, true, {'M', {1, kInf}}, {11, 2}},
        {"tenths past 32 bits", true, true, {'M', {3e8, 0}}, {11, 2}},
        {"difference too large", true, true, {'M', {13107.2, 0}}, {11, 2}},
    };
    for (const StateCase& c : cases) {
        dkmtest::Writer fresh;
        fresh.context.rootBegun = 1;
        auto& s = Suite();
        if (c.beginPath) {
            ASSERT_EQ(s.BeginPath(fresh.handle(), nullptr, 0, nullptr), nullptr);
        }
        if (c.beginData) {
            ASSERT_EQ(s.BeginPathData(fresh.handle()), nullptr);
        }
        std::vector<TaggedReal> r;
        for (double v : c.command.points) r.push_back(Real(v));
        const TaggedReal zero = Real(0);
        // The conditional evaluates only the branch it selects. This matters for the close, where
        // the vector is empty and has no first element.
        const ::TRSError* e = c.command.kind == 'M'   ? s.PathMoveTo(fresh.handle(), &r[0], &r[1], 0)
                              : c.command.kind == 'L' ? s.PathLineTo(fresh.handle(), &r[0], &r[1], 0, 0)
                                                      : s.PathClosePath(fresh.handle(), &zero, &zero);
        EXPECT_EQ(Of(e), c.want) << c.what;
        EXPECT_EQ(fresh.context.pathBuffer, "") << c.what;
    }
    // Beginning or ending path data without an open Path gives the same failure. The second check
    // uses another writer, so its outcome cannot be the one left by the first.
    EXPECT_EQ(Of(jsx.BeginPathData(w())), (Outcome{38, 3}));
    dkmtest::Writer other;
    EXPECT_EQ(Of(Suite().EndPathData(other.handle())), (Outcome{38, 3}));
}

TEST_F(JSXPathTest, AFailedCompactCommandStillMovesThePreviousPoint) {
    ASSERT_EQ(jsx.BeginPath(w(), nullptr, 0, nullptr), nullptr);
    ASSERT_EQ(jsx.BeginPathData(w()), nullptr);
    ASSERT_EQ(Draw({'M', {0, 0}}), nullptr);
    // The difference is 200000 tenths, above the limit of 131071, so nothing is appended, but the
    // remembered point still moves to 20000.
    EXPECT_EQ(Of(Draw({'L', {20000, 0}})), (Outcome{11, 2}));
    // Without clearing the failure the next command would be refused before it computed a
    // difference.
    writer.context.record.ClearError();
    // Measured from the failed point this is a step of 1 tenth, written as AB. Measured from 0 it
    // would be 200001 tenths and fail again.
    ASSERT_EQ(Draw({'L', {20000.1, 0}}), nullptr);
    ASSERT_EQ(jsx.EndPathData(w()), nullptr);
    EXPECT_NE(writer.text().find("data=\"AAAAAIABAA\""), std::string::npos) << writer.text();
}

TEST_F(JSXPathTest, PendingDataGoesIntoItsOwnStartTagOnly) {
    // Empty data writes no attribute.
    EXPECT_EQ(PathData({}), "");
    // Character data closing the Path start tag writes the data first.
    ASSERT_EQ(jsx.BeginPath(w(), nullptr, 0, nullptr), nullptr);
    ASSERT_EQ(jsx.BeginPathData(w()), nullptr);
    ASSERT_EQ(Draw({'M', {1, 2}}), nullptr);
    // The start tag can take attributes only until it is closed, so the buffered commands must go
    // out now.
    ASSERT_EQ(jsx.WriteCharacters(w(), "t", 0), nullptr);
    // Ending the data is still accepted after it has been written, so callers need not know that
    // something closed the tag early.
    EXPECT_EQ(jsx.EndPathData(w()), nullptr);
    ASSERT_EQ(jsx.EndPath(w()), nullptr);
    EXPECT_EQ(writer.Take(), "\r\n<Path data=\"AAKAU\">t\r\n</Path>");
    // A child element takes the data first too; EndPathData then has none.
    ASSERT_EQ(jsx.BeginPath(w(), nullptr, 0, nullptr), nullptr);
    ASSERT_EQ(jsx.BeginPathData(w()), nullptr);
    ASSERT_EQ(Draw({'M', {1, 2}}), nullptr);
    ASSERT_EQ(jsx.BeginElementById(w(), kShape), nullptr);
    ASSERT_EQ(jsx.EndElementById(w(), kShape), nullptr);
    // With the buffer gone, a command has no move to continue from and fails as it would without
    // path data.
    EXPECT_EQ(Of(Draw({'L', {2, 2}})), (Outcome{9, 3})) << "the data was written out";
    writer.context.record.ClearError();
    EXPECT_EQ(jsx.EndPathData(w()), nullptr);
    ASSERT_EQ(jsx.EndPath(w()), nullptr);
    EXPECT_EQ(writer.Take(), "\r\n<Path data=\"AAKAU\">\r\n  <DOMShape/>\r\n</Path>");
}

TEST_F(JSXPathTest, GivenDataIsTakenEscaped) {
    // A given string is not parsed as path data, only escaped: the quote and the less-than sign
    // become entities.
    ASSERT_EQ(jsx.BeginPath(w(), "a\"<b", 1, "n"), nullptr);
    ASSERT_EQ(jsx.EndPath(w()), nullptr);
    EXPECT_EQ(writer.Take(), "<Path name=\"n\" winding=\"nonZero\" data=\"a&quot;&lt;b\"/>");
    // The byte C3 begins a two-byte UTF-8 sequence and the bracket cannot continue it. The text is
    // dropped with a warning, but the Path is open and must be ended.
    EXPECT_EQ(Of(jsx.BeginPath(w(), "bad \xC3(", 0, nullptr)), (Outcome{7, 1}));
    ASSERT_EQ(jsx.EndPath(w()), nullptr);
    EXPECT_EQ(writer.Take(), "\r\n<Path/>");
}

// ---- Edge strings -------------------------------------------------------------

TEST_F(JSXPathTest, EdgeAndCubicsTexts) {
    // Null texts leave both attributes to be built by the calls below. A fill style of 0 writes
    // nothing.
    ASSERT_EQ(jsx.BeginEdge(w(), 1, 0, 2, nullptr, nullptr), nullptr);
    ASSERT_EQ(jsx.EdgesMoveTo(w(), 256, 512), nullptr);
    // Coordinates are divided by 256, so 768 and 512 are "3 2". The 0 selects "|" where a 1 gives
    // "/" in the next test, and the final 1 gives S1, written once before the first segment.
    ASSERT_EQ(jsx.EdgesLineTo(w(), 768, 512, 0, 1), nullptr);
    // A second line of the same kind repeats no command sign and adds only " 3 3".
    ASSERT_EQ(jsx.EdgesLineTo(w(), 768, 768, 0, 1), nullptr);
    ASSERT_EQ(jsx.EdgesCurveTo(w(), 0, 0, 256, 256, 0, 1), nullptr);
    ASSERT_EQ(jsx.CubicsMoveTo(w(), 0, 0), nullptr);
    const int32_t ax = 256, ay = 512;
    // The optional point comes first, before the semicolon: "1,2;". The three curve points follow.
    ASSERT_EQ(jsx.CubicsBeginGroup(w(), 0, 0, 256, 256, 512, 512, &ax, &ay), nullptr);
    // A group is already open, so this call only warns and adds nothing to the text.
    EXPECT_EQ(Of(jsx.CubicsBeginGroup(w(), 0, 0, 0, 0, 0, 0, nullptr, nullptr)), (Outcome{41, 1}));
    ASSERT_EQ(jsx.CubicsPoint(w(), 256, 256, 1, 1), nullptr);
    // With null pointers no closing point is written, just ");".
    ASSERT_EQ(jsx.CubicsEndGroup(w(), nullptr, nullptr), nullptr);
    ASSERT_EQ(jsx.EndEdge(w()), nullptr);
    EXPECT_EQ(writer.text(), "<Edge fillStyle0=\"1\" strokeStyle=\"2\" edges=\"!1 2S1|3 2 3 3[0 0 1 1\" "
                             "cubics=\"!0 0(1,2;0,0 1,1 2,2P1 1);\"/>");
    EXPECT_EQ(Of(jsx.EdgesMoveTo(w(), 0, 0)), (Outcome{41, 1})) << "no open edge";
}

TEST_F(JSXPathTest, EdgeChecksAndMismatchedEnds) {
    // Given edges text has to start with a move, so "/1 2" is rejected with a warning.
    EXPECT_EQ(Of(jsx.BeginEdge(w(), 0, 0, 0, "/1 2", nullptr)), (Outcome{7, 1}));
    ASSERT_EQ(jsx.BeginElementById(w(), kShape), nullptr);
    // The innermost open element is the shape, so ending an edge does not match it.
    EXPECT_EQ(Of(jsx.EndEdge(w())), (Outcome{12, 2}));

    dkmtest::Writer fresh;
    fresh.context.rootBegun = 1;
    auto& s = Suite();
    // Both texts begin with a move and are accepted whole.
    ASSERT_EQ(s.BeginEdge(fresh.handle(), 0, 0, 0, "!1 2|3 4", "!0 0(;1 1 2 2 3 3);"), nullptr);
    EXPECT_EQ(Of(s.EdgesLineTo(fresh.handle(), 0, 0, 1, 0)), (Outcome{9, 3}))
        << "a given text leaves the commands without a move";
    fresh.context.record.ClearError();
    ASSERT_EQ(s.EdgesMoveTo(fresh.handle(), 0, 0), nullptr);
    ASSERT_EQ(s.EdgesLineTo(fresh.handle(), 0, 0, 1, 0), nullptr);
    ASSERT_EQ(s.EndEdge(fresh.handle()), nullptr);
    // The first move replaces the edges text given whole; the cubics text stays.
    EXPECT_EQ(fresh.text(), "<Edge edges=\"!0 0/0 0\" cubics=\"!0 0(;1 1 2 2 3 3);\"/>");
    (void)kEdge;
}

TEST_F(JSXPathTest, LongEdgeTextsBreakAfterTheLineWidth) {
    const int32_t zero = 0;
    // Precision 0 keeps the coordinates to whole numbers, so each command is short and the place
    // of the break can be bounded tightly.
    ASSERT_EQ(Suite().SetExportProperty(w(), ORVALIS_DKM_PROPERTY_PRECISION, &zero), nullptr);
    for (int edge = 0; edge < 2; ++edge) {
        ASSERT_EQ(jsx.BeginEdge(w(), 0, 0, 0, nullptr, nullptr), nullptr);
        ASSERT_EQ(jsx.EdgesMoveTo(w(), 0, 0), nullptr);
        // Eighty lines make well over 247 characters, enough for at least one break in each Edge.
        for (int i = 0; i < 80; ++i) ASSERT_EQ(jsx.EdgesLineTo(w(), 256 * 100, 256 * i, 1, 0), nullptr);
        ASSERT_EQ(jsx.EndEdge(w()), nullptr);
    }
    const std::string text = writer.text();
    const auto first = text.find("\r\n");
    ASSERT_NE(first, std::string::npos);
    const auto start = text.find("edges=\"") + 7;
    // The break comes after the command that passes 247 characters, not in the middle of one, so
    // the line may run over by part of a command. The 12 allows for that.
    EXPECT_GT(first - start, 247u);
    EXPECT_LT(first - start, 247u + 12u);
    // Searching from position 1 skips the first Edge, which starts at 0.
    const auto second = text.find("<Edge", 1);
    // The search begins at the attribute because a line break also stands between the two
    // elements.
    const auto secondBreak = text.find("\r\n", text.find("edges=\"", second));
    EXPECT_EQ(secondBreak - (text.find("edges=\"", second) + 7), first - start)
        << "a new Edge starts its lines afresh";
}

}  // namespace
}  // namespace jsxtest
