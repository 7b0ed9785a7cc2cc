// TLF writer core: the suite table, the entry frame and its sticky failures,
// the layout of a TLF writer on its own, the content model.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/io/host_fakes.h"
#include "frame/suites.h"
#include "frame/vocabulary/keyword_hash.h"
#include "frame/vocabulary/tlf_fxg_names.h"
#include "tlf/tlf_content_model.h"
#include "tlf/tlf_writer_setup.h"
#include "dkm/writer/dkm_writer_context.h"

namespace orvl::test {
namespace {

// Drives the TLF writer suite through writers held in memory and compares what comes back: the
// error record of a call, the text written so far and the state left in the writer context. A null
// record means success, so set-up calls are asserted null before the call under test. Each case
// builds a writer of its own, because a failure stays with the context it happened in. The later
// tests change that context first, by binding a failing host stream or by leaving out the
// callbacks or the namespace, and two tests check the content model and the name lookup without a
// writer.
constexpr const char* kTLFDeclaration = " xmlns=\"" ORVALIS_NS_TLF "\"";

TEST(TLFWriterSuiteTest, TableHasTwentyEightEntriesAndIsSuiteTen) {
    const void* suite = nullptr;
    ASSERT_EQ(GetSuiteById(ORVALIS_SUITE_TLF_WRITER, &suite), 0u);
    ASSERT_EQ(suite, GetTLFWriterSuite());
    uint64_t words[ORVALIS_TLF_WRITER_SUITE_WORDS];
    std::memcpy(words, suite, sizeof words);
    // The first word counts itself, so 29 stands for the 28 entries at indexes 1 to 28, the range
    // the loop below walks.
    EXPECT_EQ(words[0], 29u);
    for (int k = 1; k < 29; ++k) EXPECT_NE(words[k], 0u) << "entry " << k;
    // Ties the named member of the suite struct to its index constant; if the two orders drifted
    // apart, calls by index would reach another entry.
    EXPECT_EQ(reinterpret_cast<uint64_t>(TLFSuite().Beginspan), words[tlf::entry::Beginspan]);
    EXPECT_EQ(tlf::entry::Beginspan, 9u);
    EXPECT_EQ(tlf::entry::EndUnknownElement, 28u);
}

TEST(TLFWriterSuiteTest, ReaderEntriesAndBadHandles) {
    StandaloneTLFWriter w;
    ::TRSError report{};
    // The two reader entries succeed and leave no trace: no text, and a severity of 0 in the
    // writer's own record, so later calls are not refused.
    EXPECT_EQ(TLFSuite().OnError(w.handle(), 3, &report), nullptr);
    EXPECT_EQ(TLFSuite().SetParser(w.handle(), nullptr), nullptr);
    EXPECT_EQ(w.Text(), "");
    EXPECT_EQ(w->record.severity, 0u);

    // No handle, or the handle of a context that is no TLF writer.
    OrvalisTLFReaderData reader;
    // The cast gives both list elements one type, without which the loop's initializer list would
    // not compile.
    for (OrvalisWriter* handle : {static_cast<OrvalisWriter*>(nullptr), WriterHandle(&reader)}) {
        const ::TRSError* e = TLFSuite().EndTextFlow(handle);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->domain, 2u);
        EXPECT_EQ(e->code, 9u);
        EXPECT_EQ(e->severity, 3u);
    }
    // Slots of a shorter table are missing, not read past its count.
    uint64_t shortTable[ORVALIS_TLF_WRITER_SUITE_WORDS];
    std::memcpy(shortTable, GetTLFWriterSuite(), sizeof shortTable);
    // A count of 9 covers slots 0 to 8, so index 9 is the first one outside. The copied pointer is
    // still in the array, which means the null result can only come from the count.
    shortTable[0] = tlf::entry::Beginspan;
    EXPECT_EQ(TLFEventSlot<tlf::entry::Beginspan>(shortTable), nullptr);
    EXPECT_EQ(TLFEventSlot<tlf::entry::Beginspan>(nullptr), nullptr);
}

// A paragraph starts a new line without indentation; between its start and
// end tags nothing is added, since white space there is content.
TEST(TLFWriterCoreTest, ParagraphStartsANewLineAndItsContentFollowsDirectly) {
    StandaloneTLFWriter w;
    TLFCalls tlf(w.handle());
    ASSERT_EQ(tlf.BeginTextFlow(), nullptr);
    ASSERT_EQ(tlf.Paragraph("Hello"), nullptr);
    ASSERT_EQ(tlf.EndTextFlow(), nullptr);
    // The default family is written on all three elements, although the inner ones repeat the
    // outer value. The only line breaks stand before the p and before the end tag of the flow.
    EXPECT_EQ(w.Text(), std::string("<TextFlow fontFamily=\"Arial\"") + kTLFDeclaration +
                            ">\r\n<p fontFamily=\"Arial\"><span fontFamily=\"Arial\">Hello"
                            "</span></p>\r\n</TextFlow>");
    EXPECT_TRUE(w->elementStack.empty());
    EXPECT_EQ(w->tlfMarkupMode, 0);
    // At rest the element stack is empty but each attribute stack still holds one entry, which
    // lies beneath those of open elements. A size of 0 or 2 here would mean that begin and end
    // calls were not balanced.
    EXPECT_EQ(w->tlf.characterStack.size(), 1u);
    EXPECT_EQ(w->tlf.paragraphStack.size(), 1u);
    EXPECT_EQ(w->tlf.textFlowStack.size(), 1u);
    EXPECT_TRUE(w->namespaceScopes.empty());
}

TEST(TLFWriterCoreTest, DivIndentsItsChildrenAndBreaksFollowEachOther) {
    StandaloneTLFWriter w;
    TLFCalls tlf(w.handle());
    // Passed to the flow, the div and the paragraph alike, since a default leaf format would write
    // the Arial family on each of them.
    CTLFTextLeafAttrs family;
    family.fontFamily = "";  // an empty family is not written
    ASSERT_EQ(tlf.BeginTextFlow({}, {}, {}, family), nullptr);
    ASSERT_EQ(tlf.Begindiv({}, {}, family), nullptr);
    ASSERT_EQ(tlf.Beginp({}, family), nullptr);
    // Break and Tab are whole elements and need no end call; placed directly in the paragraph,
    // they get no span around them.
    ASSERT_EQ(tlf.Break(), nullptr);
    ASSERT_EQ(tlf.Break(), nullptr);
    ASSERT_EQ(tlf.Tab(), nullptr);
    ASSERT_EQ(tlf.Endp(), nullptr);
    ASSERT_EQ(tlf.Enddiv(), nullptr);
    ASSERT_EQ(tlf.EndTextFlow(), nullptr);
    EXPECT_EQ(w.Text(), std::string("<TextFlow") + kTLFDeclaration +
                            ">\r\n  <div>\r\n  <p><br/><br/><tab/></p>\r\n</div>\r\n"
                            "</TextFlow>");
}

TEST(TLFWriterCoreTest, FailuresStickAndLaterCallsWriteNothing) {
    StandaloneTLFWriter w;
    TLFCalls tlf(w.handle());
    ASSERT_EQ(tlf.BeginTextFlow(), nullptr);
    ASSERT_EQ(tlf.Beginp(), nullptr);
    const ::TRSError* e = tlf.Endspan();  // the p is innermost
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, 2u);
    EXPECT_EQ(e->code, 12u);
    EXPECT_EQ(e->severity, 2u);
    EXPECT_STREQ(e->message, "Mismatched tag encountered");
    EXPECT_EQ(e->caughtCode, 12u);
    const std::string written = w.Text();
    // Compares pointers, not contents: a stuck writer hands back the very record of the first
    // failure, even for an Endp that would have matched the open paragraph.
    EXPECT_EQ(tlf.Endp(), e);
    EXPECT_EQ(tlf.EndTextFlow(), e);
    EXPECT_EQ(w.Text(), written);
    // The refused calls must not overwrite the record, so the first cause is still readable
    // through the old pointer.
    EXPECT_EQ(e->code, 12u);
}

TEST(TLFWriterCoreTest, ContentModelRefusesElementsOutOfPlace) {
    struct Case {
        const char* what;
        ::TRSError* (*call)(TLFCalls&);
    };
    const Case cases[] = {
        {"p as root", [](TLFCalls& t) { return t.Beginp(); }},
        {"TextFlow in TextFlow",
         [](TLFCalls& t) {
             // Results of the set-up calls can be dropped, because a failure among them would
             // stick and come back from the last call.
             t.BeginTextFlow();
             return t.BeginTextFlow();
         }},
        {"div in p",
         [](TLFCalls& t) {
             t.BeginTextFlow();
             t.Beginp();
             return t.Begindiv();
         }},
        {"TextLayoutFormat in p",
         [](TLFCalls& t) {
             t.BeginTextFlow();
             t.Beginp();
             return t.TextLayoutFormat();
         }},
        {"p in an unknown element",
         [](TLFCalls& t) {
             t.BeginTextFlow();
             // The unknown element itself is accepted in the flow; it is the paragraph inside it
             // that is refused.
             t.BeginUnknown("extra");
             return t.Beginp();
         }},
    };
    for (const Case& c : cases) {
        StandaloneTLFWriter w;
        TLFCalls tlf(w.handle());
        const ::TRSError* e = c.call(tlf);
        ASSERT_NE(e, nullptr) << c.what;
        // Code 13 marks an element in the wrong place, as distinct from code 12 for an end tag
        // that does not match.
        EXPECT_EQ(e->code, 13u) << c.what;
        EXPECT_EQ(e->severity, 2u) << c.what;
    }
}

TEST(TLFContentModelTest, ParentsByElement) {
    struct Case {
        uint32_t id;
        bool hasParent;
        uint32_t parent;
        uint32_t writer;  // not strict
        uint32_t reader;  // strict
    };
    // A result of 0 means allowed. A misplaced element gives 13 to a writer and 11 to a reader,
    // and an id that is no TLF element, such as 0 or 15, gives 5 and 8. A span in a link is
    // allowed, for example, while a span in a span gives 13 or 11. Where hasParent is false, the
    // parent column is only a filler.
    const Case cases[] = {
        {kTLFTextFlow, false, 0, 0, 0},
        {kTLFTextFlow, true, kTLFUnknownElement, 0, 0},
        {kTLFTextFlow, true, kTLFDiv, 13, 11},
        {kTLFParagraph, false, 0, 13, 11},
        {kTLFParagraph, true, kTLFDiv, 0, 0},
        {kTLFSpan, true, kTLFLink, 0, 0},
        {kTLFSpan, true, kTLFSpan, 13, 11},
        {kTLFLink, true, kTLFLink, 13, 11},
        {kTLFLink, true, kTLFTcy, 0, 0},
        {kTLFTcy, true, kTLFTcy, 13, 11},
        {kTLFTextLayoutFormat, true, kTLFLinkActiveFormat, 0, 0},
        {kTLFTextLayoutFormat, true, kTLFTextFlow, 13, 11},
        {kTLFBreak, true, kTLFSpan, 0, 0},
        {kTLFImage, true, kTLFSpan, 13, 11},
        {kTLFSpan, true, kTLFPlaceholderId, 13, 11},
        {kTLFSpan, true, 39, 13, 11},  // the writers' unknown element
        {kTLFUnknownElement, true, kTLFPlaceholderId, 0, 0},
        {kTLFUnknownElement, false, 0, 0, 0},
        {0, false, 0, 5, 8},
        {15, true, kTLFTextFlow, 5, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckTLFChild(c.id, c.hasParent, c.parent, false), c.writer)
            << c.id << " in " << c.parent;
        EXPECT_EQ(CheckTLFChild(c.id, c.hasParent, c.parent, true), c.reader)
            << c.id << " in " << c.parent;
    }
}

// The readers' lookup of TLF element names gives what the TLF hash table
// gives for the vocabulary, and nothing for other names.
TEST(TLFContentModel, ElementNamesAreFoundAsTheHashTableFindsThem) {
    const TLF_Hash_Table table;
    for (int32_t id = 1; id <= 13; ++id)
        EXPECT_EQ(FindTLFElementId(TLFElementName(id)), table.Lookup(TLFElementName(id)));
    for (const char* other : {"", "%UnknownElement", "P", "spa", "spans", "TextFlowX", "linkFormat",
                              "textflow", "b"})
        EXPECT_EQ(FindTLFElementId(other), 0u) << other;
    // Every name with one letter changed, cut short or lengthened: found
    // only when it is a name itself.
    const std::string letters = "aAbcdeFfgHiklmNnoprsTtuvwxy%";
    for (int32_t id = 1; id <= 13; ++id) {
        const std::string name = TLFElementName(id);
        // For "span" this starts the list with "spa" and "spans".
        std::vector<std::string> near{name.substr(0, name.size() - 1), name + "s"};
        for (size_t at = 0; at < name.size(); ++at) {
            for (const char c : letters) {
                std::string changed = name;
                changed[at] = c;
                near.push_back(changed);
            }
        }
        for (const std::string& other : near) {
            // A changed name can be a valid one: "p" with its letter replaced by "a" is the link
            // element, and replacing a letter by itself gives the same name. The expected id is
            // therefore looked up, and ids outside 1 to 13 count as not found.
            const uint32_t known = table.Lookup(other.c_str());
            EXPECT_EQ(FindTLFElementId(other), known >= 1 && known <= 13 ? known : 0u) << other;
        }
    }
}

// A writer over a host stream whose Write fails: the entry closes the stream,
// keeps the code and refuses every later call.
TEST(TLFWriterCoreTest, HostStreamFailureClosesTheStreamAndSticks) {
    struct Case {
        uint32_t status;  // Write's status
        int64_t delta;    // bytes taken beyond those offered
        uint64_t code;    // the caught code
    };
    // The first case fails with status 5, which becomes the caught code. The second reports
    // success but takes one byte fewer than offered, and such a short write is a failure with code
    // 2.
    for (const Case c : {Case{5, 0, 5}, Case{0, -1, 2}}) {
        fake::OutStream host;
        host.fail[2] = c.status;
        host.countDelta = c.delta;
        StandaloneTLFWriter w;
        w->BindHostOutput(&host, host.Table(), false);
        TLFCalls tlf(w.handle());
        // These calls succeed on a failing stream because their few bytes stay in the output
        // buffer.
        ASSERT_EQ(tlf.BeginTextFlow(), nullptr);
        ASSERT_EQ(tlf.Beginp(), nullptr);
        ASSERT_EQ(tlf.Beginspan(), nullptr);
        // Enough text to fill the output buffer, so the entry hands it over.
        const std::string text(kOutputFlushSize + 10, 'x');
        const ::TRSError* e = tlf.Characters(text.c_str());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->caughtCode, c.code);
        EXPECT_GE(e->severity, 2u);
        EXPECT_EQ(host.n[6], 1) << "the stream is closed";
        // Taken after the failure, so that the calls below, an explicit flush included, can be
        // shown not to reach the host's Write again.
        const int writes = host.n[2];
        EXPECT_EQ(tlf.Endspan(), e);
        EXPECT_EQ(tlf.Characters("more"), e);
        w->FlushOutput();
        EXPECT_EQ(host.n[2], writes) << "nothing more is written";
        EXPECT_EQ(host.n[6], 1);
    }
}

TEST(TLFWriterCoreTest, ContextWithoutCallbacksRefusesElements) {
    MemoryWriter<OrvalisDKMWriterData> w(0u);
    // The namespace is supplied so that the absent element callbacks are the only reason left for
    // a refusal, which shows as code 5 and not 13.
    PushNamespaceURI(*w, kDKMNamespaceURI);
    TLFCalls tlf(WriterHandle(&*w));
    const ::TRSError* e = tlf.BeginTextFlow();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 5u);
    EXPECT_EQ(w.Text(), "");
}

TEST(TLFWriterCoreTest, TextFlowNeedsTheDocumentNamespace) {
    MemoryWriter<OrvalisDKMWriterData> w(0u);
    // The reverse of the test above: the callbacks are set and no TLF namespace is pushed.
    w->tlf.startElement = &BeginTLFElement;
    w->tlf.endElement = &EndTLFElement;
    TLFCalls tlf(WriterHandle(&*w));
    const ::TRSError* e = tlf.BeginTextFlow();  // the current URI is the FXG one
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 13u);
    EXPECT_EQ(w.Text(), "");
}

TEST(TLFWriterCoreTest, NullRealIsAnInvalidParameter) {
    StandaloneTLFWriter w;
    TLFCalls tlf(w.handle());
    ASSERT_EQ(tlf.BeginTextFlow(), nullptr);
    const CTLFTextLeafAttrs leaf;
    FlatTLFCharacter flat(leaf);
    auto args = flat.Args();
    // Index 2 counts within the character arguments alone; the writer handle is put in front of
    // them only in the call below.
    std::get<2>(args) = nullptr;  // fontSize
    const ::TRSError* e = CallTLFEventFlat<tlf::entry::Beginspan>(
        &TLFSuite(), std::tuple_cat(std::tuple(w.handle()), args,
                                    std::tuple(static_cast<OrvalisPrivAttrs*>(nullptr), 0u)));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 9u);
    EXPECT_EQ(e->severity, 3u);
    // The caught code stays 0 here, whereas a mismatched end tag sets it to the same value as the
    // code.
    EXPECT_EQ(e->caughtCode, 0u);
}

}  // namespace
}  // namespace orvl::test
