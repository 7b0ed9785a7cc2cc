// The DKM reader's rows: DOMDocument in its three forms, the entries chosen
// by table size and document version, and the small elements the
// dispatcher reads itself.
#include <gtest/gtest.h>

#include "dkm_reader_fixture.h"

namespace {

using dkmreadtest::Doc;
using dkmreadtest::kNs;
using dkmreadtest::Reading;
using Lines = std::vector<std::string>;
using Codes = std::vector<uint64_t>;

const orvl::test::RecordedEvent* Event(const Reading& r, std::string_view name) {
    for (const auto& e : r.recorder.events)
        if (e.name == name) return &e;
    return nullptr;
}
// Matches by prefix because the three forms differ only in the digit at the end of the name. The
// tests can then check which form was chosen, and a null result means that the document was never
// opened.
const orvl::test::RecordedEvent* DocumentBegin(const Reading& r) {
    for (const auto& e : r.recorder.events)
        if (e.name.starts_with("BeginDOMDocument")) return &e;
    return nullptr;
}

// Begin and End are chosen separately, each by whether the table reaches its entry. Begin changes
// at 202 and 225 words, End at 203, so a table of 202 words opens with the second form and closes
// with the first End. The recorder must count that mixture as balanced. The two attributes stay
// free of reports at every size.
TEST(DKMReaderDocument, FormByCountWord) {
    struct Case {
        uint64_t words;
        const char* begin;
        size_t args;
        const char* end;
    } cases[] = {
        {201, "BeginDOMDocument", 91, "EndDOMDocument"},
        {202, "BeginDOMDocument2", 96, "EndDOMDocument"},
        {203, "BeginDOMDocument2", 96, "EndDOMDocument2"},
        {224, "BeginDOMDocument2", 96, "EndDOMDocument2"},
        {225, "BeginDOMDocument3", 98, "EndDOMDocument2"},
        {236, "BeginDOMDocument3", 98, "EndDOMDocument2"},
    };
    for (const Case& c : cases) {
        Reading r;
        r.recorder.SetDKMCount(c.words);
        r.Read(Doc("", " filetypeName='f' scaleContentWithStage='true'"));
        const auto* begin = DocumentBegin(r);
        ASSERT_NE(begin, nullptr) << c.words;
        EXPECT_EQ(begin->name, c.begin) << c.words;
        EXPECT_EQ(begin->args.size(), c.args) << c.words;
        EXPECT_NE(Event(r, c.end), nullptr) << c.words;
        EXPECT_TRUE(r.recorder.reports.empty()) << c.words;
        EXPECT_TRUE(r.recorder.unbalanced.empty()) << c.words;
    }
}

// The table has its full size here, so only dkmVersion limits the choice. Version 2.1 closes with
// EndDOMDocument2 after the second form, and 2.2 uses the same End after the third.
TEST(DKMReaderDocument, OlderDocumentsTakeTheFormTheirVersionAllows) {
    // A 2.0 document into a full table: the oldest form and its End; its
    // MatteColor and ConstantWidth, whose entries a 2.0 writer refuses, go
    // as namespaced elements.
    struct Case {
        const char* version;
        const char* begin;
        const char* end;
        bool matteEntry;
    } cases[] = {
        {"2.0", "BeginDOMDocument", "EndDOMDocument", false},
        {"2.1", "BeginDOMDocument2", "EndDOMDocument2", true},
        {"2.2", "BeginDOMDocument3", "EndDOMDocument2", true},
    };
    for (const Case& c : cases) {
        Reading r;
        r.Read("<DOMDocument xmlns='" + kNs + "' dkmVersion='" + c.version +
               "'><any><MatteColor color='#010203'/></any></DOMDocument>");
        const auto* begin = DocumentBegin(r);
        ASSERT_NE(begin, nullptr);
        EXPECT_EQ(begin->name, c.begin) << c.version;
        EXPECT_NE(Event(r, c.end), nullptr) << c.version;
        EXPECT_EQ(Event(r, "WriteMatteColor") != nullptr, c.matteEntry) << c.version;
        bool namespacedMatte = false;
        // Arguments are compared as recorded, so the name carries its own quotes. The check of the
        // event name comes first, which keeps args[0] from being read on events of other kinds.
        for (const auto& e : r.recorder.events)
            namespacedMatte |= e.name == "BeginNamespacedElement" && e.args[0] == "\"MatteColor\"";
        EXPECT_EQ(namespacedMatte, !c.matteEntry) << c.version;
        EXPECT_TRUE(r.recorder.unbalanced.empty()) << c.version;
    }
}

// A value that can be read but lies out of range is kept and gives 21, as width='9000' does. One
// that cannot be read gives 18 and leaves the default, as frameRate='fast' leaves 24. Colours have
// their own code 7: '0x102030' leaves the red at 148, while '#102030' gives 0x10 = 16.
// languageAvailableIndex is never reported here: 'abc' gives 0 and '7.9' is cut to 7.
TEST(DKMReaderDocument, ValuesDefaultsAndReports) {
    // Argument numbers of the entry (from 1 after the handle).
    constexpr size_t kWidth = 5, kFrameRate = 7, kTimeline = 8, kReserved = 9, kGridRed = 19,
                     kGridSnap = 22, kTimelineHeight = 47, kLanguageIndex = 64,
                     kAutoSave = 94;
    // The integer cases depend on the sign of the type. timelineHeight is signed and stops at
    // 2147483647. currentTimeline is unsigned: 4294967296 is one too many and becomes 4294967295
    // with code 21, while -1 is refused with 18 and leaves 0.
    struct Case {
        const char* attributes;
        size_t arg;
        std::string value;
        Codes reports;
    } cases[] = {
        {"", kReserved, "\"\"", {}},
        {" width='9000'", kWidth, "9000.000000'9000'", {21}},
        {" frameRate='0'", kFrameRate, "0.000000'0'", {21}},
        {" frameRate='fast'", kFrameRate, "24.000000", {18}},
        {" gridColor='0x102030'", kGridRed, "148", {7}},
        {" gridColor='#102030'", kGridRed, "16", {}},
        {" gridSnapAccuracy='normal'", kGridSnap, "1", {18}},
        {" gridSnapAccuracy='Always snap'", kGridSnap, "3", {}},
        {" autoSaveIntervalMinutes='0'", kAutoSave, "0", {21}},
        {" languageAvailableIndex='abc'", kLanguageIndex, "0", {}},
        {" languageAvailableIndex='7.9'", kLanguageIndex, "7", {}},
        {" timelineHeight='-2'", kTimelineHeight, "-2", {21}},
        // Beyond 32 bits: saturated, reported, kept.
        {" timelineHeight='99999999999'", kTimelineHeight, "2147483647", {21}},
        {" currentTimeline='4294967296'", kTimeline, "4294967295", {21}},
        {" currentTimeline='-1'", kTimeline, "0", {18}},
        {" other='1'", kWidth, "550.000000", {15}},
    };
    for (const Case& c : cases) {
        Reading r;
        r.Read(Doc("", c.attributes));
        const auto* begin = DocumentBegin(r);
        ASSERT_NE(begin, nullptr) << c.attributes;
        // The argument constants count from 1, the vector from 0. at() throws if a shorter form
        // was called, where operator[] would read past the end.
        EXPECT_EQ(begin->args.at(c.arg - 1), c.value) << c.attributes;
        EXPECT_EQ(r.recorder.ReportCodes(), c.reports) << c.attributes;
    }
}

// A missing dkmVersion is fatal before the first element is sent, since the form of the document
// depends on it. Neither the valid width nor the timelines child leaves an event, and the report
// names the attribute.
TEST(DKMReaderDocument, MissingVersionStopsWithoutEvent) {
    Reading r;
    r.Read("<DOMDocument xmlns='" + kNs + "' width='10'><timelines/></DOMDocument>");
    EXPECT_EQ(r.Lines(), Lines{});
    EXPECT_EQ(r.recorder.ReportCodes(), Codes{6});
    EXPECT_EQ(r.recorder.reports.at(0).attributeName, "dkmVersion");
    ASSERT_NE(r.result, nullptr);
    EXPECT_EQ(r.result->code, 6u);
}

// The small elements, read as a library entry under an unknown root.
struct InlineCase {
    // Printed with every failure, because the parameterized tests are otherwise told apart only by
    // number.
    const char* what;
    std::string xml;
    Lines events;
    Codes reports;
    // The full table by default; a case sets fewer words to make the reader fall back to a
    // namespaced element.
    uint64_t words = 236;
};

class DKMReaderInline : public ::testing::TestWithParam<InlineCase> {};

TEST_P(DKMReaderInline, EventsAndReports) {
    const InlineCase& c = GetParam();
    Reading r;
    r.recorder.SetDKMCount(c.words);
    // An unknown root takes any child.
    r.Read("<any xmlns='" + kNs + "'>" + c.xml + "</any>", false, false);
    Lines lines = r.Lines();
    // Guards the erase and the pop_back below, which need a line each. Only one line goes from
    // either end, since the unknown root is the sole wrapper here.
    ASSERT_GE(lines.size(), 2u) << c.what;
    lines.erase(lines.begin());
    lines.pop_back();
    EXPECT_EQ(lines, c.events) << c.what;
    EXPECT_EQ(r.recorder.ReportCodes(), c.reports) << c.what;
    EXPECT_TRUE(r.recorder.unbalanced.empty()) << c.what;
}

// Builds the line expected when an element is sent under its name and namespace instead of through
// an entry of its own. The map lists its attributes separated by blanks, so left='0' right='1' is
// written {||left=0 ||right=1}.
std::string NsBegin(const std::string& local, const std::string& map) {
    return "BeginNamespacedElement(\"" + local + "\", " + map + ", \"\", \"" + kNs + "\")";
}
std::string NsEnd(const std::string& local) {
    return "EndNamespacedElement(\"" + local + "\", \"\", \"" + kNs + "\")";
}

// Falling back to the namespaced form does not skip the checks: at 217 words MatteColor still
// reports alpha='3' and then passes it on as text. Reports follow the attributes in order, so the
// SolidColor case gives 7 for the G in its colour, 21 for alpha, 21 for the id that is sent as 0,
// and 15 for q.
INSTANTIATE_TEST_SUITE_P(
    Elements, DKMReaderInline,
    ::testing::Values(
        InlineCase{"Point: other names ignored, bounds kept",
                   "<Point x='1.5' y='200000' z='3'/>",
                   {"WritePoint(1.500000'1.5', 200000.000000'200000')"},
                   {21}},
        InlineCase{"SolidColor: bad colour without names, id beyond 16 bits not stored",
                   "<SolidColor color='#12345G' alpha='2' colorReferenceID='70000' q='1'/>",
                   {"WriteSolidColor(0, 0, 0, 2.000000'2', 0)"},
                   {7, 21, 21, 15}},
        InlineCase{"MatteColor: colorReferenceID read, not sent",
                   "<MatteColor colorReferenceID='-1'/>",
                   {"WriteMatteColor(255, 255, 255, 1.000000)"},
                   {21}},
        InlineCase{"MatteColor with a table of 217 words: walked, then namespaced",
                   "<MatteColor alpha='3'/>",
                   {NsBegin("MatteColor", "{||alpha=3}"), NsEnd("MatteColor")},
                   {21},
                   217},
        InlineCase{"eight sound envelope points, the ninth refused; none before an envelope",
                   "<SoundEnvelopePoint/><SoundEnvelope>" +
                       [] {
                           std::string s;
                           // The eight points that are accepted report their negative mark44 with
                           // 18. The ninth gives 17 and 20 instead, for the refused start and for
                           // the end tag that has nothing to close, so its attribute is not read.
                           // The point before the envelope gives the same pair.
                           for (int i = 0; i < 9; ++i) s += "<SoundEnvelopePoint mark44='-1'/>";
                           return s;
                       }() +
                       "</SoundEnvelope>",
                   [] {
                       Lines l{"BeginSoundEnvelope()"};
                       // The refused mark44 leaves its default, so all eight calls carry zeros.
                       for (int i = 0; i < 8; ++i) l.push_back("WriteSoundEnvelopePoint(0, 0, 0)");
                       l.push_back("EndSoundEnvelope()");
                       return l;
                   }(),
                   {17, 20, 18, 18, 18, 18, 18, 18, 18, 18, 17, 20}},
        InlineCase{"MarkupElement: GUID check, negative id kept",
                   "<MarkupElement referenceID='nope' markupChildID='-5' referenceType='next'/>",
                   {"BeginMarkupElement(null, -5, 2)", "EndMarkupElement()"},
                   {18}},
        InlineCase{"DOMShape and styles: not-negative integers",
                   "<FillStyle index='-2'/><StrokeStyle index='3'/>"
                   "<MorphShape acceleration='101' mappingType='linear walk'/>",
                   {"BeginFillStyle(0)", "EndFillStyle()", "BeginStrokeStyle(3)",
                    "EndStrokeStyle()", "BeginMorphShape(101, 3)", "EndMorphShape()"},
                   {18, 21}},
        InlineCase{"ConstantWidth: both numbers required, others ignored",
                   "<ConstantWidth left='0.5' right='2' top='x'/>",
                   {"BeginConstantWidth(0.500000'0.5', 2.000000'2')", "EndConstantWidth()"},
                   {21}},
        InlineCase{"ConstantWidth with a table of 227 words: namespaced",
                   "<ConstantWidth left='0' right='1'/>",
                   {NsBegin("ConstantWidth", "{||left=0 ||right=1}"), NsEnd("ConstantWidth")},
                   {},
                   227},
        InlineCase{"sound and font instances, text runs, variable widths",
                   "<DOMSoundInstance libraryItemName='s'/><DOMFontInstance/><DOMTextRun/>"
                   "<VariablePointWidth/>",
                   {"WriteDOMSoundInstance(\"s\")", "WriteDOMFontInstance(null)",
                    "BeginDOMTextRun()", "EndDOMTextRun()", "BeginVariablePointWidth()",
                    "EndVariablePointWidth()"},
                   {}},
        InlineCase{"texts: PrivateDataItem, ClassDefinition, AssetMapItem, VideoDataHRefs",
                   "<PrivateDataItem owner='o' ref='4'/><ClassDefinition value='v'/>"
                   "<AssetMapItem key='k'/><VideoDataHRefs href='h' x='1'/>",
                   {"BeginPrivateDataItem(\"o\", 4)", "EndPrivateDataItem()",
                    "BeginClassDefinition(\"v\")", "EndClassDefinition()",
                    "BeginAssetMapItem(\"k\")", "EndAssetMapItem()", "BeginVideoDataHRefs(\"h\")",
                    "EndVideoDataHRefs()"},
                   {15}}));

// A value that cannot be read is reported first and then counts as missing, so right='x' gives 18
// and 6, while leaving right out gives 6 alone. For External an unknown first attribute uses up
// the only look: href='x' behind it does not help.
TEST(DKMReaderInlineStops, MissingRequiredValuesStopTheParse) {
    // External looks at its first attribute only.
    struct Case {
        const char* xml;
        Codes reports;
    } cases[] = {
        {"<External href=''/>", {6}},
        {"<External a='1' href='x'/>", {15, 6}},
        {"<ConstantWidth left='0.5' right='x'/>", {18, 6}},
        {"<ConstantWidth left='0.5'/>", {6}},
    };
    for (const auto& [xml, reports] : cases) {
        Reading r;
        // The Point behind the element shows that the parse stopped, since its WritePoint would be
        // recorded if reading went on.
        r.Read("<any xmlns='" + kNs + "'>" + std::string(xml) + "<Point/></any>", false, false);
        EXPECT_EQ(r.recorder.ReportCodes(), reports) << xml;
        // These reports leave the attribute name empty, unlike the one for a missing dkmVersion.
        EXPECT_EQ(r.recorder.reports.back().attributeName, "") << xml;
        EXPECT_EQ(Event(r, "WritePoint"), nullptr) << xml;
    }
}

}  // namespace
