// The TLF handler interface: the writer handler over suite 10, the bridge
// that turns TLF events into handler calls, and the two together copying
// markup that the library's TLF reader reads.
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "client/tlf_handler.h"
#include "client_support.h"
#include "frame/io/host_fakes.h"
#include "support/external_tools.h"
#include "tlf/tlf_writer_flat.h"

namespace orvl::client_tests {
namespace {

using client_test::LastCall;
using client_test::Log;

// What a handler keeps of the private attributes it was given.
struct PrivSeen {
    // Tells a null pointer from a wrapper over a null handle; both would leave the handle field
    // null.
    bool present = false;
    OrvalisPrivAttrs* handle = nullptr;
};
// Being no template, this overload wins over the one below for a const COVPrivAttrs pointer. It
// keeps the handle rather than the pointer, so the record does not depend on the wrapper living on
// after the call.
PrivSeen Keep(const COVPrivAttrs* priv) {
    return PrivSeen{priv != nullptr, priv != nullptr ? priv->Handle() : nullptr};
}
template <class T>
T Keep(const T& value) {
    // Records are copied by value, but any C string in them is copied as a pointer only, which
    // lets tests compare text addresses.
    return value;
}

// Keeps the parameters of the last call of every operation and counts the
// calls; `before` runs inside every operation (to throw), `answer` is
// returned.
class RecordingHandler : public ITLFHandler {
public:
    // Indexed by the suite's entry number. The entries run from 1 to 28, so place 0 stays unused.
    std::array<int, 29> calls{};
    std::array<std::any, 29> last;
    std::vector<int> order;
    std::function<void()> before;
    TRSError* answer = nullptr;

// Every row of the included list becomes one override. The row's args already have their
// parentheses, so Record with the row's number followed by args forms the whole call.
#define ORVL_TLF_OPERATION(k, name, params, args) \
    TRSError* name params override { return Record<k> args; }
#include "client/tlf_handler_ops.def"
#undef ORVL_TLF_OPERATION

    template <int K, class Tuple>
    const Tuple& Last() const {
        // The tuple type must match the kept one exactly, otherwise the cast throws
        // std::bad_any_cast. The reference lasts until operation K is called again.
        return std::any_cast<const Tuple&>(last[K]);
    }

private:
    template <int K, class... P>
    TRSError* Record(const P&... params) {
        // Counting and keeping come before the hook, so a call whose hook throws is still on
        // record.
        ++calls[K];
        order.push_back(K);
        last[K] = std::make_tuple(Keep(params)...);
        if (before) before();
        return answer;
    }
};

template <class Fn>
using TLFArgsOf = typename client_test::LoggedArgs<Fn>::type;

// The bridge reads its handle as an ITLFHandler. Taking the interface by reference makes a derived
// object convert to that base first, and only then is the address reinterpreted.
OrvalisWriter* AsHandle(ITLFHandler& handler) { return reinterpret_cast<OrvalisWriter*>(&handler); }

const OrvalisTLFWriterSuite& Bridge() {
    const OrvalisTLFWriterSuite* table = nullptr;
    // A gtest ASSERT returns without a value and so cannot stand in a function that returns a
    // reference; EXPECT can.
    EXPECT_EQ(GetTLFBridgeTable(&table), 0u);
    return *table;
}

const OrvalisDKMFileSuite& DocumentFiles() {
    return *client_test::Library().suite<OrvalisDKMFileSuite>(ORVALIS_SUITE_DKM_FILE);
}

// A document-file object with writers on memory streams and TLF reading
// from memory.
class Documents {
public:
    // The constructor and destructor pair creation with release. A writer opened through this
    // object is closed through it too, so it must outlive its writers.
    Documents() { EXPECT_EQ(DocumentFiles().CreateDKMFile(&doc_), nullptr); }
    ~Documents() { EXPECT_EQ(DocumentFiles().ReleaseDKMFileObject(doc_), nullptr); }

    OrvalisWriter* OpenWriter(fake::OutStream& out) {
        OrvalisWriter* writer = nullptr;
        // The stream is handed over by address, so it must stay alive until the writer is closed.
        EXPECT_EQ(DocumentFiles().CreateStreamDocumentWriter(doc_, &writer, &out, out.Table(), 0),
                  nullptr);
        return writer;
    }
    const TRSError* CloseWriter(OrvalisWriter* writer) {
        return DocumentFiles().CloseDocumentWriter(doc_, writer);
    }
    const TRSError* Read(const std::string& markup, const OrvalisTLFWriterSuite* events,
                         void* handle) {
        // A local stream is enough because the handler calls have all been made by the time the
        // parse returns.
        fake::InStream in;
        in.data = markup;
        return DocumentFiles().ParseTLFFromStream(doc_, events, handle, &in, in.Table());
    }

private:
    OrvalisDKMFile* doc_ = nullptr;
};

std::string ReadFixture(const char* name) {
    // A file that cannot be opened gives an empty string, which the caller has to test for. Binary
    // mode keeps line ends as they are in the file.
    std::ifstream file(std::string(ORVALIS_TEST_DATA) + "/tlf/" + name, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// ---- The writer handler -------------------------------------------------------

TEST(TLFWriterHandler, LoadsItsSuiteOnce) {
    client_test::BindLibrary();
    ZTLFWriterHandler handler(nullptr, false);
    ASSERT_EQ(handler.LoadTLFWriterSuite(), 0u);
    const int asked = client_test::Requests(ORVALIS_SUITE_TLF_WRITER);
    EXPECT_EQ(handler.LoadTLFWriterSuite(), 0u);
    EXPECT_EQ(client_test::Requests(ORVALIS_SUITE_TLF_WRITER), asked) << "nothing asked again";
}

TEST(TLFWriterHandler, FlattensItsRecordsForTheWriter) {
    client_test::BindLibrary();
    Documents docs;
    fake::OutStream out;
    OrvalisWriter* writer = docs.OpenWriter(out);
    ASSERT_NE(writer, nullptr);

    // The constructor takes the word waiting in the slot and leaves zero there: 0x77 moves into
    // the handler, where GetHandOverWord finds it.
    ZTLFWriterHandler::HandOverSlot() = 0x77;
    auto* handler = new ZTLFWriterHandler(writer, true);
    EXPECT_EQ(ZTLFWriterHandler::HandOverSlot(), 0u);
    EXPECT_EQ(handler->GetHandOverWord(), 0x77u);
    EXPECT_EQ(handler->WriterContext(), writer);
    EXPECT_TRUE(handler->KeepWriter());
    ASSERT_EQ(handler->LoadTLFWriterSuite(), 0u);
    // Drops what was logged during set-up, so the counts below belong to the handler's own
    // operations.
    Log().Clear();

    CFXGGroupAttributes group;
    group.id = "flow";
    group.visible = false;
    CTLFTextLeafAttrs leaf;
    leaf.fontFamily = nullptr;
    leaf.baselineShift = CTLFDoublePercentUnion(CKTReal(-3.0, "-3"), true);
    leaf.lineThrough = true;
    leaf.color = CKTColor(1, 2, 3);
    CTLFTextLeafAttrs keyword = leaf;
    // The copy still has its percent flag set, but now also a kind of 2. This makes the two
    // compete, and the span check below shows that the kind wins.
    keyword.baselineShiftKind = 2;
    COVPrivAttrs priv;
    ASSERT_NE(priv.Handle(), nullptr);

    EXPECT_EQ(handler->BeginTextFlow(group, CTLFTextFlowAttrs(), CTLFParagraphAttrs(), leaf, &priv),
              nullptr);
    EXPECT_EQ(handler->Beginp(CTLFParagraphAttrs(), leaf, nullptr, true), nullptr);
    EXPECT_EQ(handler->Beginspan(keyword, nullptr, false), nullptr);
    EXPECT_EQ(handler->WriteCharacters("a < b"), nullptr);
    EXPECT_EQ(handler->Endspan(true), nullptr);
    const CTLFDoublePercentUnion width(CKTReal(50.0, "50"), true);
    EXPECT_EQ(handler->Writeimg(CTLFTextLeafAttrs(), 1, width, 0, CTLFDoublePercentUnion(),
                                "pic.png", nullptr),
              nullptr);
    EXPECT_EQ(handler->Endp(false), nullptr);
    EXPECT_EQ(handler->EndTextFlow(), nullptr);

    // The group's display form: id and visible at their places; the leaf
    // led by a null reserved word; baselineShift's percent in its kind.
    const auto& flow = LastCall<3, TLFArgsOf<OrvTLF_BeginTextFlow_fn>>();
    EXPECT_EQ(std::get<0>(flow), writer);
    EXPECT_STREQ(std::get<8>(flow), "flow");
    EXPECT_EQ(std::get<10>(flow), 0u);
    // Position of the leaf in the flat call: the writer, 12 group, 19 container and 13 paragraph
    // arguments come first, which gives 45. The leaf takes 36 places, 45 to 80, so the private
    // attributes follow at 81.
    constexpr std::size_t kLeaf = 1 + 12 + 19 + 13;
    EXPECT_EQ(std::get<kLeaf>(flow), nullptr) << "reserved";
    EXPECT_EQ(std::get<kLeaf + 1>(flow), nullptr) << "fontFamily as it is";
    EXPECT_EQ(std::get<kLeaf + 9>(flow), 1u) << "lineThrough";
    EXPECT_EQ(std::get<kLeaf + 10>(flow), 1u) << "color.red";
    EXPECT_EQ(std::get<kLeaf + 21>(flow), ORVALIS_TLF_BASELINE_SHIFT_PERCENT);
    EXPECT_EQ(std::get<kLeaf + 22>(flow)->value, -3.0);
    EXPECT_STREQ(std::get<kLeaf + 22>(flow)->text, "-3");
    EXPECT_EQ(std::get<81>(flow), priv.Handle());

    const auto& span = LastCall<9, TLFArgsOf<OrvTLF_Beginspan_fn>>();
    // In this call the leaf follows the writer directly, so its kind is at 1 + 21. Its 36 places
    // end at 36, leaving 37 for the private attributes and 38 for the implicit flag.
    EXPECT_EQ(std::get<1 + 21>(span), 2u) << "a keyword kind drops the percent";
    EXPECT_EQ(std::get<37>(span), nullptr) << "no private attributes";
    EXPECT_EQ(std::get<38>(span), 0u);
    // The writer, 13 paragraph and 36 leaf arguments fill places 0 to 49. The private attributes
    // are at 50 and the flag at 51.
    EXPECT_EQ(std::get<51>(LastCall<7, TLFArgsOf<OrvTLF_Beginp_fn>>()), 1u);
    EXPECT_EQ(std::get<1>(LastCall<10, TLFArgsOf<OrvTLF_Endspan_fn>>()), 1u);
    EXPECT_EQ(std::get<1>(LastCall<8, TLFArgsOf<OrvTLF_Endp_fn>>()), 0u);
    const auto& img = LastCall<24, TLFArgsOf<OrvTLF_Writeimg_fn>>();
    // After the writer and the leaf, width and height take three places each: kind, value and
    // percent. Width is at 37 to 39 and height at 40 to 42, so the source comes at 43.
    EXPECT_EQ(std::get<37>(img), 1u) << "widthKind";
    EXPECT_EQ(std::get<38>(img)->value, 50.0);
    EXPECT_EQ(std::get<39>(img), 1u);
    EXPECT_STREQ(std::get<43>(img), "pic.png");

    // Diagnostics and the parser stay with the handler.
    const TRSError report{};
    EXPECT_EQ(handler->OnError(3, &report), nullptr);
    EXPECT_EQ(handler->SetParser(reinterpret_cast<OrvalisParser*>(uintptr_t{0x99})), nullptr);
    // Neither entry 1 nor entry 2 was called, although both operations answered null as if they
    // had succeeded.
    EXPECT_EQ(Log().calls[1] + Log().calls[2], 0);

    // Releasing detaches from the writer once and leaves it open.
    ITLFHandler* base = handler;
    // Deleting through the interface pointer must run the writer handler's destructor, which makes
    // the single SetParser call with null that is checked next.
    delete base;
    EXPECT_EQ(Log().calls[2], 1);
    EXPECT_EQ(std::get<1>(LastCall<2, TLFArgsOf<OrvTLF_SetParser_fn>>()), nullptr);
    // After a delete the slot is empty. Destruction without freeing, as in the next test, leaves
    // the word in the slot instead.
    EXPECT_EQ(ZTLFWriterHandler::HandOverSlot(), 0u);
    EXPECT_EQ(docs.CloseWriter(writer), nullptr);
    // The leaf's fontFamily was null and reached the suite as null, so the Arial seen here was
    // filled in behind the suite entry and not by the handler.
    EXPECT_NE(out.data.find("<span fontFamily=\"Arial\""), std::string::npos) << out.data;
    EXPECT_NE(out.data.find("a &lt; b"), std::string::npos) << out.data;
    EXPECT_NE(out.data.find("baselineShift=\"-3%\""), std::string::npos) << out.data;
    // The skip ends the test, so it has to come after the checks that need no outside tool.
    if (!orvl::test::HaveXmllint()) GTEST_SKIP() << "xmllint not available";
    std::string report2;
    EXPECT_TRUE(orvl::test::XmllintAccepts(out.data, report2)) << report2 << out.data;
}

TEST(TLFWriterHandler, ADestroyedHandlerGivesItsWordBack) {
    client_test::BindLibrary();
    ZTLFWriterHandler::HandOverSlot() = 0x55;
    {
        ZTLFWriterHandler handler(nullptr, false);
        EXPECT_EQ(ZTLFWriterHandler::HandOverSlot(), 0u);
        ASSERT_EQ(handler.LoadTLFWriterSuite(), 0u);
    }
    EXPECT_EQ(ZTLFWriterHandler::HandOverSlot(), 0x55u) << "not freed: only given back";
    // The slot is shared by all handlers of this class; a word left in it would be taken by the
    // next one constructed.
    ZTLFWriterHandler::HandOverSlot() = 0;
}

// ---- The bridge ----------------------------------------------------------------

TEST(TLFBridge, TableAndPassedEntries) {
    const OrvalisTLFWriterSuite& bridge = Bridge();
    EXPECT_EQ(bridge.count, 29u);
    const auto* words = reinterpret_cast<const uint64_t*>(&bridge);
    // Word 0 is the count, so the entries start at word 1.
    for (int k = 1; k < 29; ++k) EXPECT_NE(words[k], 0u) << k;

    RecordingHandler h;
    const TRSError report{};
    auto* parser = reinterpret_cast<OrvalisParser*>(uintptr_t{0x99});
    EXPECT_EQ(bridge.OnError(AsHandle(h), 2, &report), nullptr);
    // The extra parentheses keep the commas between the template arguments from splitting the
    // macro's argument.
    EXPECT_EQ((h.Last<1, std::tuple<uint32_t, const TRSError*>>()),
              std::make_tuple(2u, &report));
    EXPECT_EQ(bridge.SetParser(AsHandle(h), parser), nullptr);
    EXPECT_EQ(std::get<0>(h.Last<2, std::tuple<OrvalisParser*>>()), parser);
    EXPECT_EQ(bridge.WriteRawText(AsHandle(h), nullptr), nullptr);
    EXPECT_EQ(std::get<0>(h.Last<26, std::tuple<const char*>>()), nullptr);

    // The handler's answer comes back unchanged.
    TRSError answer{};
    h.answer = &answer;
    EXPECT_EQ(bridge.EndTextFlow(AsHandle(h)), &answer);

    // Only the exact value 1 is delivered as true. Other nonzero words, such as 2 or 0xFFFFFFFF,
    // are delivered as false, unlike a plain conversion to bool.
    struct Flag {
        uint32_t argument;
        bool delivered;
    };
    for (const Flag f : {Flag{1, true}, Flag{0, false}, Flag{2, false}, Flag{0xFFFFFFFF, false}}) {
        bridge.Endp(AsHandle(h), f.argument);
        bridge.Endspan(AsHandle(h), f.argument);
        EXPECT_EQ(std::get<0>(h.Last<8, std::tuple<bool>>()), f.delivered) << f.argument;
        EXPECT_EQ(std::get<0>(h.Last<10, std::tuple<bool>>()), f.delivered) << f.argument;
    }
}

TEST(TLFBridge, RebuildsTheLeafByTheFlatRules) {
    RecordingHandler h;
    CTLFTextLeafAttrs leaf;
    leaf.fontFamily = nullptr;
    leaf.locale = nullptr;
    leaf.whiteSpaceCollapse = 0;
    const FlatTLFCharacter flat(leaf);
    TLFCharacterArgs args = flat.Args();
    // The second tag word is 0, so the bridge takes the value 14.0 but ignores the text. The real
    // below has both tags and keeps its text.
    const TaggedReal oneTagWrong{14.0, ORVALIS_TAGGED_REAL_TAG1, 0, "14"};
    const TaggedReal tagged{0.5, ORVALIS_TAGGED_REAL_TAG1, ORVALIS_TAGGED_REAL_TAG2, "0.50"};
    std::get<2>(args) = &oneTagWrong;      // fontSize
    std::get<9>(args) = 2;                 // lineThrough
    // Only the low byte of a colour part is kept: 0x1FF arrives as 0xFF.
    std::get<10>(args) = 0x1FF;            // color.red
    std::get<13>(args) = &tagged;          // textAlpha
    std::get<21>(args) = ORVALIS_TLF_BASELINE_SHIFT_PERCENT;

    // The tuple spreads into the leaf's flat arguments, with the handler before them and the null
    // private attributes and the implicit flag after.
    std::apply([&](auto... a) { return Bridge().Beginspan(AsHandle(h), a..., nullptr, 1); },
               args);
    const auto& [got, priv, implicit] =
        h.Last<9, std::tuple<CTLFTextLeafAttrs, PrivSeen, bool>>();
    EXPECT_STREQ(got.fontFamily, "Arial");
    EXPECT_STREQ(got.locale, "en");
    EXPECT_EQ(got.whiteSpaceCollapse, 0u) << "integers pass unchanged";
    EXPECT_EQ(got.fontSize.GetValue(), 14.0);
    EXPECT_EQ(got.fontSize.GetText(), nullptr) << "one tag word wrong: no text";
    EXPECT_EQ(got.textAlpha.GetText(), tagged.text);
    EXPECT_FALSE(got.lineThrough);
    EXPECT_EQ(got.color.red, 0xFFu);
    // The percent kind is taken apart again into kind 0 and a set percent flag, the reverse of
    // what the writer handler does.
    EXPECT_EQ(got.baselineShiftKind, 0u);
    EXPECT_TRUE(got.baselineShift.percent);
    EXPECT_TRUE(priv.present) << "a wrapper, even over no handle";
    EXPECT_EQ(priv.handle, nullptr);
    EXPECT_TRUE(implicit);

    // Any percent seen before came from the kind alone, so with the keyword kind 2 the flag is
    // clear.
    std::get<21>(args) = 2;
    std::apply([&](auto... a) { return Bridge().Begintcy(AsHandle(h), a..., nullptr); }, args);
    const auto& tcy = std::get<0>(h.Last<13, std::tuple<CTLFTextLeafAttrs, PrivSeen>>());
    EXPECT_EQ(tcy.baselineShiftKind, 2u);
    EXPECT_FALSE(tcy.baselineShift.percent);
}

TEST(TLFBridge, TextDefaultsOfTheOtherFormats) {
    RecordingHandler h;
    CFXGGroupAttributes group;
    group.id = nullptr;
    CTLFParagraphAttrs paragraph;
    paragraph.tabStops = nullptr;
    const CTLFTextFlowAttrs container;
    const CTLFTextLeafAttrs leaf;
    auto* handle = reinterpret_cast<OrvalisPrivAttrs*>(uintptr_t{0x4000});
    // Only the group varies between the calls. The other three records are flattened again each
    // time, in the order the entry takes them: group, container, paragraph, leaf.
    const auto call = [&](const CFXGGroupAttributes& g) {
        return WithTLFGroups(
            [&](auto... a) { return Bridge().BeginTextFlow(AsHandle(h), a..., handle); },
            FlatTLFGroup(g), FlatTLFContainer(container), FlatTLFParagraph(paragraph),
            FlatTLFCharacter(leaf));
    };
    using Flow = std::tuple<CFXGGroupAttributes, CTLFTextFlowAttrs, CTLFParagraphAttrs,
                            CTLFTextLeafAttrs, PrivSeen>;
    EXPECT_EQ(call(group), nullptr);
    EXPECT_STREQ(std::get<0>(h.Last<3, Flow>()).id, "undefined");
    EXPECT_STREQ(std::get<2>(h.Last<3, Flow>()).tabStops, "");
    EXPECT_EQ(std::get<4>(h.Last<3, Flow>()).handle, handle);
    group.id = "g1";
    group.scaleGridLeft = CKTReal(9.0);
    EXPECT_EQ(call(group), nullptr);
    // A given id crosses as the same pointer; only a null one is replaced, by the text
    // "undefined".
    EXPECT_EQ(std::get<0>(h.Last<3, Flow>()).id, group.id);
    EXPECT_EQ(std::get<0>(h.Last<3, Flow>()).scaleGridLeft.GetValue(), 0.0)
        << "no place in the display form";
}

TEST(TLFBridge, PrivateAttributesAndImages) {
    RecordingHandler h;
    auto* handle = reinterpret_cast<OrvalisPrivAttrs*>(uintptr_t{0x4000});
    EXPECT_EQ(Bridge().Writebr(AsHandle(h), nullptr), nullptr);
    EXPECT_TRUE(std::get<0>(h.Last<22, std::tuple<PrivSeen>>()).present);
    EXPECT_EQ(Bridge().BeginUnknownElement(AsHandle(h), "x", nullptr), nullptr);
    // Here a null handle reaches the operation as a null pointer, while Writebr above delivers a
    // wrapper over the null handle. A handler must expect both forms.
    EXPECT_FALSE((std::get<1>(h.Last<27, std::tuple<const char*, PrivSeen>>()).present));
    EXPECT_EQ(Bridge().BeginUnknownElement(AsHandle(h), "x", handle), nullptr);
    EXPECT_EQ((std::get<1>(h.Last<27, std::tuple<const char*, PrivSeen>>()).handle), handle);

    const CTLFTextLeafAttrs leaf;
    const TaggedReal width{50.0, ORVALIS_TAGGED_REAL_TAG1, ORVALIS_TAGGED_REAL_TAG2, nullptr};
    const TaggedReal height{7.0, ORVALIS_TAGGED_REAL_TAG1, ORVALIS_TAGGED_REAL_TAG2, "7"};
    FlatTLFCharacter(leaf).With([&](auto... a) {
        // Width is passed as kind 1, value, flag 1, and height as kind 0, value, flag 2. Only the
        // flag of exactly 1 becomes a percent.
        return Bridge().Writeimg(AsHandle(h), a..., 1, &width, 1, 0, &height, 2, "pic.png",
                                 handle);
    });
    const auto& [l, widthKind, w, heightKind, hgt, source, priv] =
        h.Last<24, std::tuple<CTLFTextLeafAttrs, uint32_t, CTLFDoublePercentUnion, uint32_t,
                              CTLFDoublePercentUnion, const char*, PrivSeen>>();
    EXPECT_EQ(widthKind, 1u);
    EXPECT_EQ(w.value.GetValue(), 50.0);
    EXPECT_TRUE(w.percent);
    EXPECT_EQ(heightKind, 0u);
    EXPECT_STREQ(hgt.value.GetText(), "7");
    EXPECT_FALSE(hgt.percent) << "a flag of 2";
    EXPECT_STREQ(source, "pic.png");
    EXPECT_EQ(priv.handle, handle);
    (void)l;
}

TEST(TLFBridge, FailuresAreGuarded) {
    RecordingHandler h;
    TRSError thrown{};
    // A thrown TRSError pointer is taken as the operation's answer and returned as it is, with no
    // record of the bridge's own.
    h.before = [&] { throw &thrown; };
    EXPECT_EQ(Bridge().Enddiv(AsHandle(h)), &thrown);

    // Any other exception must not leave through the table's C entry. It is turned into the
    // bridge's shared record, and the exception's own text is replaced by a fixed message.
    h.before = [] { throw std::runtime_error("handler failed"); };
    TRSError* e = Bridge().Writetab(AsHandle(h), nullptr);
    EXPECT_EQ(e, GetTLFBridgeErrorRecord());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, 4u);
    EXPECT_EQ(e->code, 2u);
    EXPECT_EQ(e->severity, 3u);
    EXPECT_EQ(e->line, 0);
    EXPECT_STREQ(e->message, "Unknown exception");

    // A null handler or a null real reaches no handler.
    h.before = nullptr;
    // The same record as above comes back, so its contents describe the latest failure only as
    // long as no other follows.
    EXPECT_EQ(Bridge().Enda(nullptr), e);
    const CTLFTextLeafAttrs leaf;
    TLFCharacterArgs args = FlatTLFCharacter(leaf).Args();
    std::get<2>(args) = nullptr;
    // With the counts at zero and the hook removed, a call that reached the handler would both
    // succeed and show in entry 15. The null font size must be caught before that.
    h.calls = {};
    EXPECT_EQ(std::apply([&](auto... a) { return Bridge().WriteTextLayoutFormat(AsHandle(h), a..., nullptr); },
                         args),
              e);
    EXPECT_EQ(h.calls[15], 0);
}

// ---- Reading and copying ---------------------------------------------------------

TEST(TLFBridge, ReceivesTheReadersEvents) {
    client_test::BindLibrary();
    Documents docs;
    RecordingHandler h;
    const std::string markup = "<TextFlow xmlns=\"" ORVALIS_NS_TLF "\" xmlns:o=\"urn:o\">loose"
                               "<p><br/><span o:tag=\"t\">x</span></p></TextFlow>";
    // The parameter is a void pointer, so the cast to the interface has to come first. Otherwise
    // the address of the derived object would be passed, which the bridge would read as an
    // ITLFHandler.
    ASSERT_EQ(docs.Read(markup, &Bridge(), static_cast<ITLFHandler*>(&h)), nullptr);
    // After 2 and 3, the loose text gets its own paragraph and span: 7, 9, 25, 10, 8. In the
    // document's p, the br is wrapped in a span (9, 22, 10), then the real span follows (9, 25,
    // 10), and 8 and 4 close.
    EXPECT_EQ(h.order, (std::vector<int>{2, 3, 7, 9, 25, 10, 8, 7, 9, 22, 10, 9, 25, 10, 8, 4}));
    EXPECT_EQ(h.calls[1], 0);
    // Beginspan and Endspan last saw the document's own span; Beginp and
    // Endp the document's p.
    EXPECT_FALSE((std::get<3>(h.Last<7, std::tuple<CTLFParagraphAttrs, CTLFTextLeafAttrs, PrivSeen, bool>>())));
    EXPECT_FALSE((std::get<2>(h.Last<9, std::tuple<CTLFTextLeafAttrs, PrivSeen, bool>>())));
    // The attribute from the foreign namespace on the span arrives as private attributes, so the
    // handle is set. It is only compared with null after the read.
    EXPECT_NE((std::get<1>(h.Last<9, std::tuple<CTLFTextLeafAttrs, PrivSeen, bool>>()).handle),
              nullptr);
    EXPECT_TRUE(std::get<0>(h.Last<22, std::tuple<PrivSeen>>()).present);

    // The paragraph and span around "loose" are the reader's own.
    RecordingHandler loose;
    ASSERT_EQ(docs.Read("<TextFlow xmlns=\"" ORVALIS_NS_TLF "\">loose</TextFlow>", &Bridge(),
                        static_cast<ITLFHandler*>(&loose)),
              nullptr);
    EXPECT_TRUE((std::get<3>(loose.Last<7, std::tuple<CTLFParagraphAttrs, CTLFTextLeafAttrs, PrivSeen, bool>>())));
    EXPECT_TRUE((std::get<2>(loose.Last<9, std::tuple<CTLFTextLeafAttrs, PrivSeen, bool>>())));
    EXPECT_TRUE(std::get<0>(loose.Last<8, std::tuple<bool>>()));
    EXPECT_TRUE(std::get<0>(loose.Last<10, std::tuple<bool>>()));
}

// Markup read into the TLF writer suite as event table, and the same read
// into the bridge driving a writer handler, write the same bytes.
TEST(TLFBridge, AWriterHandlerBehindTheBridgeCopiesLikeTheWriterSuite) {
    client_test::BindLibrary();
    const auto* writerSuite =
        client_test::Library().suite<OrvalisTLFWriterSuite>(ORVALIS_SUITE_TLF_WRITER);
    ASSERT_NE(writerSuite, nullptr);
    for (const char* fixture : {"all_elements.xml", "round_trip.xml"}) {
        const std::string markup = ReadFixture(fixture);
        // Stops at a fixture that could not be read; two copies of nothing would otherwise agree.
        ASSERT_FALSE(markup.empty()) << fixture;
        Documents docs;

        fake::OutStream direct;
        OrvalisWriter* first = docs.OpenWriter(direct);
        // The writer suite serves as the event table and the writer as its handle, so events go
        // straight to the writer with no handler between.
        ASSERT_EQ(docs.Read(markup, writerSuite, first), nullptr) << fixture;
        ASSERT_EQ(docs.CloseWriter(first), nullptr);

        fake::OutStream bridged;
        OrvalisWriter* second = docs.OpenWriter(bridged);
        auto* handler = new ZTLFWriterHandler(second, false);
        ASSERT_EQ(handler->LoadTLFWriterSuite(), 0u);
        ASSERT_EQ(docs.Read(markup, &Bridge(), static_cast<ITLFHandler*>(handler)), nullptr)
            << fixture;
        // Destroying the handler makes a last call on its writer to detach the parser, so it must
        // happen while the writer is still open.
        delete handler;
        ASSERT_EQ(docs.CloseWriter(second), nullptr);

        // Guards the comparison below: two outputs cut short in the same way would be equal, so
        // the direct copy must exceed half the size of its source.
        ASSERT_GT(direct.data.size(), markup.size() / 2) << fixture;
        EXPECT_EQ(bridged.data, direct.data) << fixture;
        // Without the tool only this check is left out; the loop goes on and the byte comparison
        // still counts.
        if (orvl::test::HaveXmllint()) {
            std::string report;
            EXPECT_TRUE(orvl::test::XmllintAccepts(bridged.data, report)) << report;
        }
    }
}

}  // namespace
}  // namespace orvl::client_tests
