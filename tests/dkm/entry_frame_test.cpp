// The entry frames of the DKM writer suite: refusal after failures, clearing,
// results, host stream failures, groups that stop their entry.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "dkm/writer/dkm_attribute_writers.h"
#include "dkm/writer/dkm_entry_frame.h"
#include "dkm/writer/dkm_groups.h"
#include "dkm/writer/dkm_suite_traits.h"
#include "dkm/writer/dkm_writer_core.h"
#include "dkm_writer_fixture.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace {

using namespace dkmtest;
using orvl::DKMContainerId;

constexpr int32_t kLayers = DKMContainerId("layers");
constexpr int32_t kFrames = DKMContainerId("frames");

// A library-item writer with "frames" open, ready for DOMFrame entries.
struct FramesWriter : Writer {
    FramesWriter() {
        orvl::BeginDKMElement(&context, kLayers);
        Layer{}.Begin(handle());
        orvl::BeginDKMElement(&context, kFrames);
        Take();
    }
};

TEST(DKMSuite, TableLayout) {
    const OrvalisDKMWriterSuite& s = Suite();
    EXPECT_EQ(s.count, 236u);
    const auto* words = reinterpret_cast<const uint64_t*>(&s);
    for (uint32_t k = 1; k < 236; ++k) EXPECT_NE(words[k], 0u) << k;
    EXPECT_EQ(reinterpret_cast<const void*>(words[25]),
              reinterpret_cast<const void*>(s.BeginDOMLayer));
    EXPECT_EQ(reinterpret_cast<const void*>(words[235]),
              reinterpret_cast<const void*>(s.EndPaintBrushStroke));
}

TEST(DKMFrame, AFailureSticksUntilTheWriterIsReleased) {
    Writer w(true);
    ::TRSError* failed = Layer{}.Begin(w.handle());  // a root document must begin with DOMDocument
    ASSERT_EQ(Of(failed), (Outcome{13, 2}));
    EXPECT_EQ(Suite().BeginDOMFrame(w.handle(), 0, 1, nullptr, 0, 0, 0, nullptr, 0, 1, 1, nullptr,
                                    0, 0, 0, 0, 0, 0, 0, 1, 0, 1536, nullptr, 0, nullptr, 0, 0, 1,
                                    0, 0, -1, 0, nullptr),
              failed);
    EXPECT_EQ(Suite().EndDOMLayer(w.handle()), failed);
    EXPECT_EQ(w.record().column, 1u);  // refused calls record nothing
    EXPECT_EQ(w.text(), "");

    // Entries 1 and 2 do nothing; export properties still work.
    EXPECT_EQ(Suite().OnError(w.handle(), 3, failed), nullptr);
    EXPECT_EQ(Suite().SetParser(w.handle(), nullptr), nullptr);
    const int32_t width = 4;
    EXPECT_EQ(Suite().SetExportProperty(w.handle(), ORVALIS_DKM_PROPERTY_INDENT_SPACES, &width),
              failed);
    EXPECT_EQ(w.context.indentWidth, 4);
    EXPECT_EQ(Of(failed), (Outcome{13, 2}));
}

TEST(DKMFrame, AWarningIsTheCallsResultAndTheNextCallClearsIt) {
    FramesWriter w;
    Frame f;
    f.acceleration = Real(150.0);
    ::TRSError* warned = f.Begin(w.handle());
    EXPECT_EQ(Of(warned), (Outcome{3, 1}));
    EXPECT_EQ(w.text(), ">\r\n      <DOMFrame index=\"0\" acceleration=\"100\"");
    EXPECT_EQ(Suite().EndDOMFrame(w.handle()), nullptr);
    EXPECT_EQ(Of(w.record()), (Outcome{}));
}

// Every framed entry has rows: none is left to record code 11 for want of
// them.
template <uint32_t K>
constexpr bool HasRowsIfFramed() {
    constexpr auto frame = orvl::DKMEntry<K>::kKind;
    if constexpr (frame == orvl::DKMFrameKind::Frame11 || frame == orvl::DKMFrameKind::Frame9 ||
                  frame == orvl::DKMFrameKind::ReducedFrame9)
        return !orvl::kDKMRows<K>.empty();
    return true;
}
template <std::size_t... I>
constexpr bool AllFramedEntriesHaveRows(std::index_sequence<I...>) {
    return (HasRowsIfFramed<static_cast<uint32_t>(I + 1)>() && ...);
}
static_assert(AllFramedEntriesHaveRows(std::make_index_sequence<orvl::kDKMEntryCount>()));

// An older form runs its newer form's frame: a null real is that frame's
// unexpected failure, code 11.
TEST(DKMFrame, OlderFormRunsItsNewerFormsFrame) {
    Writer older(false);
    EXPECT_EQ(Of(Suite().BeginDOMFontItem(older.handle(), "font", 0, 0, 0, 1, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0,
                                          "Arial", 1, 0, 0, 0, nullptr, 0, 0, 0, nullptr, nullptr)),
              (Outcome{11, 2}));
}

TEST(DKMFrame, NullHandleGetsAStaticRecord) {
    const ::TRSError* e = Suite().EndDOMLayer(nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, 2u);
    EXPECT_EQ(Of(e), (Outcome{9, 3}));
    EXPECT_EQ(Suite().OnError(nullptr, 0, nullptr), nullptr);
}

// Fills the writer's output buffer up to a few bytes short of handing it to
// the stream, so that the next element does.
void FillOutputBuffer(Writer& w) {
    w.context.Write(
        std::string(orvl::kOutputFlushSize - w.context.BufferedOutput().size() - 4, ' '));
}

TEST(DKMFrame, AFailingHostStreamIsAnError) {
    // Status 3 is also the number of a warning among the writer's codes; a
    // failed host call must still stop the writer.
    FramesWriter w;
    FillOutputBuffer(w);
    w.stream.failStatus = 3;
    EXPECT_EQ(Of(Frame{}.Begin(w.handle())), (Outcome{3, 2}));
    w.stream.failStatus = 0;
    EXPECT_EQ(Of(Frame{}.Begin(w.handle())), (Outcome{3, 2}));
}

TEST(DKMFrame, AGroupThatFailsStopsItsEntry) {
    // The element group meets a text cut short inside a character: it records
    // code 11 and nothing after it is written.
    Writer w(false);
    orvl::BeginDKMElement(&w.context, kLayers);
    w.Take();
    const char cut[] = {'a', '\xC3', '\0'};
    constexpr orvl::DKMGroupCall kCall = orvl::GroupRun(orvl::kDKMElementGroup, 1, 7);
    const uint64_t args[] = {
        0, orvl::DKMArgWord(static_cast<const char*>(cut)), 1, 0, 0, 0, orvl::DKMArgWord("ref"), 0};
    bool after = false;
    ::TRSError* e = orvl::RunFullFrame(w.context, 11, [&] {
        orvl::RunDKMGroup(w.context, kCall, args);
        after = true;
    });
    EXPECT_EQ(Of(e), (Outcome{11, 2}));
    EXPECT_FALSE(after);
    EXPECT_EQ(w.text(), "");

    // A failing host stream inside a group is an error as well.
    Writer s(false);
    orvl::BeginDKMElement(&s.context, kLayers);
    FillOutputBuffer(s);
    s.stream.failStatus = 7;
    const uint64_t named[] = {0, orvl::DKMArgWord("layer"), 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(
        Of(orvl::RunFullFrame(s.context, 11, [&] { orvl::RunDKMGroup(s.context, kCall, named); })),
        (Outcome{7, 2}));
}

TEST(DKMFrame, ReducedFrameRefusesAfterFailuresAndReportsOnlyItsOwnProblems) {
    Writer w(false);
    int runs = 0;
    auto quiet = [&] { ++runs; };
    auto clamps = [&] {
        ++runs;
        orvl::RecordClampWarning(w.context);
    };
    auto fails = [&] {
        ++runs;
        orvl::ThrowError(13);
    };

    orvl::RecordClampWarning(w.context);  // a warning left by an earlier call
    EXPECT_EQ(orvl::RunReducedFrame(w.context, 9, quiet), nullptr);
    EXPECT_EQ(Of(w.record()), (Outcome{3, 1}));
    EXPECT_EQ(Of(orvl::RunReducedFrame(w.context, 9, clamps)), (Outcome{3, 1}));
    EXPECT_EQ(w.record().column, 2u);
    EXPECT_EQ(Of(orvl::RunReducedFrame(w.context, 9, fails)),
              (Outcome{13, 2}));  // takes the record
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(Of(orvl::RunReducedFrame(w.context, 9, quiet)), (Outcome{13, 2}));
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(Of(orvl::RunReducedFrame(w.context, 9, [] { throw 1; })), (Outcome{13, 2}));

    Writer u(false);
    EXPECT_EQ(Of(orvl::RunReducedFrame(u.context, 9, [] { throw 1; })), (Outcome{9, 3}));
}

TEST(DKMFrame, UnexpectedFailuresTakeTheFramesCode) {
    for (const uint32_t code : {9u, 11u}) {
        Writer w(false);
        EXPECT_EQ(Of(orvl::RunFullFrame(w.context, code, [] { throw std::bad_alloc(); })).code,
                  code);
    }
    // A null real is an unexpected failure of the real writer.
    FramesWriter w;
    Frame f;
    ::TRSError* e = Suite().BeginDOMFrame(
        w.handle(), f.index, f.duration, nullptr, 0, 0, 0, nullptr, 0, 1, 1, nullptr, 0, 0, 0, 0, 0,
        0, 0, 1, 0, 1536, &f.acceleration, 0, nullptr, 0, 0, 1, 0, 0, -1, 0, nullptr);
    EXPECT_EQ(Of(e), (Outcome{11, 2}));
    EXPECT_EQ(w.text(), ">\r\n      <DOMFrame index=\"0\"");  // what came before stays
}

}  // namespace

namespace {

TEST(DKMEventTable, SlotsAreCalledWithTheEntrysTypesAndOnlyWhenPresent) {
    // A reader delivering to a writer: the writer's own table as event table.
    Writer w(false);
    orvl::BeginDKMElement(&w.context, orvl::DKMContainerId("layers"));
    const TaggedReal one = Real(1.0), none = Real(-1.0);
    EXPECT_EQ(orvl::CallDKMEvent<orvl::dkm::entry::BeginDOMLayer>(&Suite(), w.handle(), "L", 0, 0,
                                                                  0, -1, 1, 0, 0, 1, 0, 0, 0, &one,
                                                                  &none, 1, nullptr, 0, 0, 0, 50u),
              nullptr);
    EXPECT_EQ(orvl::CallDKMEvent<orvl::dkm::entry::EndDOMLayer>(&Suite(), w.handle()), nullptr);
    EXPECT_NE(w.text().find("<DOMLayer name=\"L\" color=\"#000000\"/>"), std::string::npos);

    // A host table whose count word leaves the slot out is not read past it.
    // Storage for the whole layout, but a count word of 21: the count alone
    // must keep the calls from reading later slots (which hold garbage).
    std::vector<uint64_t> storage(ORVALIS_DKM_WRITER_SUITE_WORDS, 0xDEADBEEFDEADBEEFull);
    uint64_t* shortTable = storage.data();
    shortTable[0] = 21;
    std::memcpy(shortTable + 1, reinterpret_cast<const uint64_t*>(&Suite()) + 1, 20 * 8);
    EXPECT_NE(orvl::DKMEventSlot<20>(shortTable), nullptr);
    EXPECT_EQ(orvl::DKMEventSlot<21>(shortTable), nullptr);
    EXPECT_EQ(orvl::CallDKMEvent<orvl::dkm::entry::EndDOMLayer>(shortTable, w.handle()), nullptr);
    EXPECT_EQ(orvl::DKMEventSlot<1>(nullptr), nullptr);
}

}  // namespace
