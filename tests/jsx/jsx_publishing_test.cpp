// JSX sound envelopes, scripts, project data, private data and the SWC and
// class data: the envelope's place and point count, the printer settings'
// clamps, and the elements that differ from the DKM writer's (Include,
// Framescript, External).
#include "jsx/jsx_cases.h"

namespace jsxtest {
namespace {

// An envelope start is checked against the open parent: under a layer it is refused with {13, 2}
// before a character is written, under a frame it is accepted. A point that has no room gets the
// same outcome, so the empty text after each refusal is what shows that the document was left
// alone.
TEST(JSXPublishing, SoundEnvelopeStandsInAFrameAndHoldsEightPoints) {
    const auto& s = Suite();
    Under layer({kElements, kLayer});
    EXPECT_EQ(Of(s.BeginSoundEnvelope(layer.handle())), (Outcome{13, 2}));
    EXPECT_EQ(layer.text(), "");

    Under frame({kFrame});
    // No point before the first envelope: the count starts full.
    EXPECT_EQ(Of(s.WriteSoundEnvelopePoint(frame.handle(), 1, 2, 3)), (Outcome{13, 2}));
    EXPECT_EQ(frame.Take(), "");

    // Eight points per envelope; a new envelope starts the count again.
    Under w({kFrame});
    // The second round closes the first envelope, then opens another and fills it too. That second
    // envelope stays open, so the ninth point below is turned down because of the count and not
    // for want of an envelope.
    for (int envelope = 0; envelope < 2; ++envelope) {
        if (envelope == 1) {
            ASSERT_EQ(s.EndSoundEnvelope(w.handle()), nullptr);
        }
        ASSERT_EQ(s.BeginSoundEnvelope(w.handle()), nullptr);
        // The index goes in as mark44 and 7 as level1, while level0 stays 0. Zeros are left out,
        // so point 0 shows only level1 and point 7 shows both mark44 and level1.
        for (uint32_t i = 0; i < 8; ++i)
            ASSERT_EQ(s.WriteSoundEnvelopePoint(w.handle(), i, 0, 7), nullptr) << i;
    }
    // Take hands over the text and empties it, so the last check sees only what the refused point
    // added.
    const std::string points = w.Take();
    EXPECT_NE(points.find("<SoundEnvelope>\r\n    <SoundEnvelopePoint level1=\"7\"/>"),
              std::string::npos)
        << points;
    // Only the first envelope is closed by now, so this match must come from it: its end tag
    // follows its eighth point directly.
    EXPECT_NE(points.find("<SoundEnvelopePoint mark44=\"7\" level1=\"7\"/>\r\n  "
                          "</SoundEnvelope>"),
              std::string::npos)
        << points;
    EXPECT_EQ(Of(s.WriteSoundEnvelopePoint(w.handle(), 8, 0, 0)), (Outcome{13, 2}));
    EXPECT_EQ(w.Take(), "");
}

TEST(JSXPublishing, ProjectScriptAndClassElements) {
    const auto& s = Suite();
    // A row holds a name, a call, the expected text and, for a warning or a refusal, the outcome.
    // Whole joins a start call with its end call; the plain lambdas call writers that finish the
    // element themselves. In the first row icon 2, load flag 1 and time 0 leave no attribute. PD
    // type 6 fails after n is out, so its tag stays open.
    RunCases({kElements}, {
        {"include", [&](OrvalisWriter* w) { return s.WriteInclude(w, "a.as", 2, 1, "id1", 0); },
         "<Include href=\"a.as\" itemID=\"id1\"/>"},
        {"include: a negative icon and a later load are written",
         [&](OrvalisWriter* w) { return s.WriteInclude(w, nullptr, -1, 0, nullptr, 5); },
         "<Include itemIcon=\"-1\" loadImmediate=\"false\" lastModified=\"5\"/>"},
        {"task", [&](OrvalisWriter* w) { return s.WriteTask(w, "d", "s"); },
         "<Task description=\"d\" script=\"s\"/>"},
        {"PD type 2", [&](OrvalisWriter* w) { return s.WritePD(w, "n", 2, "v"); },
         "<PD n=\"n\" t=\"d\" v=\"v\"/>"},
        {"PD type 0 is the default", [&](OrvalisWriter* w) { return s.WritePD(w, "n", 0, ""); },
         "<PD n=\"n\"/>"},
        {"PD type without a word", [&](OrvalisWriter* w) { return s.WritePD(w, "n", 6, ""); },
         "<PD n=\"n\"", {9, 3}},
        {"printer settings at their defaults",
         [&](OrvalisWriter* w) {
             // These arguments are the values whose attributes are left out, scale 100 among them,
             // so the element comes out bare. The next row changes some of them and leaves the
             // rest as they are here.
             const TaggedReal scale = Real(100);
             return s.WritePrinterSettings(w, 360, 360, 360, 360, 180, 1, 1, 0, &scale, 0, 0, 0,
                                           3, 0, nullptr, nullptr);
         },
         "<PrinterSettings/>"},
        {"printer settings clamped",
         [&](OrvalisWriter* w) {
             const TaggedReal scale = Real(0.5);
             // A clamp is a warning: the element is still finished. Margin 100 is raised to 239,
             // scale 0.5 to 1, and frame count 200 is lowered to 128. The sixth number, 2, is
             // written as true although 1 in the same place is left out.
             return s.WritePrinterSettings(w, 100, 360, 360, 360, 180, 2, 1, 0, &scale, 4, 1, 0,
                                           200, 1, nullptr, nullptr);
         },
         "<PrinterSettings pageMarginLeft=\"239\" centerHorizontal=\"true\" scale=\"1\" layout=\"storyboard - blank\" "
         "framesToPrint=\"all frames\" frameCountAcrossPage=\"128\" platform=\"macintosh\"/>",
         {3, 1}},
        {"publish item", [&](OrvalisWriter* w) { return s.WritePublishItem(w, 10, 0, 1); },
         "<PublishItem publishSize=\"10\" publishDebug=\"true\"/>"},
        {"SWC item",
         Whole([&](OrvalisWriter* w) { return s.BeginSwcItem(w, "a", "b", 3, 1, nullptr, "x"); },
               s.EndSwcItem),
         "<SwcItem name=\"a\" implementation=\"b\" version=\"3\" isTopLevel=\"true\" "
         "intrinsicScript=\"x\"/>"},
        {"includes item",
         Whole([&](OrvalisWriter* w) {
             return s.BeginIncludesItem(w, "i", nullptr, 0, 0, nullptr, nullptr);
         }, s.EndIncludesItem),
         "<IncludesItem name=\"i\"/>"},
        {"export-after item",
         Whole([&](OrvalisWriter* w) {
             // The string before the last is intrinsicClass and the last one is intrinsicScript,
             // as the SWC item row shows with its "x".
             return s.BeginExportAfterItem(w, "e", nullptr, 0, 0, "c", nullptr);
         }, s.EndExportAfterItem),
         "<ExportAfterItem name=\"e\" intrinsicClass=\"c\"/>"},
        {"SWC", Whole([&](OrvalisWriter* w) { return s.BeginSwc(w, "k", "h"); }, s.EndSwc),
         "<Swc hashKey=\"k\" href=\"h\"/>"},
        {"class definition",
         Whole([&](OrvalisWriter* w) { return s.BeginClassDefinition(w, "v"); },
               s.EndClassDefinition),
         "<ClassDefinition value=\"v\"/>"},
        {"asset map item",
         Whole([&](OrvalisWriter* w) { return s.BeginAssetMapItem(w, "k"); }, s.EndAssetMapItem),
         "<AssetMapItem key=\"k\"/>"},
        {"actionscript",
         Whole([&](OrvalisWriter* w) { return s.BeginActionscript(w, "1", nullptr, "a.as"); },
               s.EndActionscript),
         "<Actionscript breakpoints=\"1\" href=\"a.as\"/>"},
        {"frame script is JSX element 373",
         Whole([&](OrvalisWriter* w) { return s.BeginFramescript(w, "js", nullptr, "0", nullptr); },
               s.EndFramescript),
         "<Framescript language=\"js\" offsets=\"0\"/>"},
        {"frame script without a language",
         Whole([&](OrvalisWriter* w) {
             return s.BeginFramescript(w, nullptr, nullptr, nullptr, nullptr);
         }, s.EndFramescript),
         "<Framescript/>"},
        {"private data item",
         Whole([&](OrvalisWriter* w) { return s.BeginPrivateDataItem(w, "o", 4); },
               s.EndPrivateDataItem),
         "<PrivateDataItem owner=\"o\" ref=\"4\"/>"},
        {"external without href",
         Whole([&](OrvalisWriter* w) { return s.BeginExternal(w, nullptr); }, s.EndExternal),
         "<External/>"},
        {"external", Whole([&](OrvalisWriter* w) { return s.BeginExternal(w, "x.bin"); },
                           s.EndExternal),
         "<External href=\"x.bin\"/>"},
    });
}

}  // namespace
}  // namespace jsxtest
