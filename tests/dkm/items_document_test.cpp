// One document that uses every element of the library-item, instance,
// support, script and IK rows, together with the layer, frame and class-item
// rows, each under its parent of the content model, written with the content
// check on. xmllint must accept it.
#include <string_view>

#include "items_fixture.h"
#include "items_values.h"
#include "support/external_tools.h"

namespace {

using namespace dkmtest;

// Whether the text holds a start tag of the element.
bool HasElement(const std::string& text, std::string_view name) {
    // The bracket keeps end tags out, since those start with a slash after it. The name alone is
    // not enough, because one element name can begin another.
    const std::string open = "<" + std::string(name);
    for (auto at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        // Looking for Swc, the search also meets SwcItem; the next character is then I, so it
        // moves on. A name at the very end of the text yields a null character, which is no match
        // either.
        const char next = at + open.size() < text.size() ? text[at + open.size()] : '\0';
        if (next == ' ' || next == '/' || next == '>' || next == '\r') return true;
    }
    return false;
}

// Builds the document; every entry must succeed.
class DocumentWriter : public Writer {
public:
    // Turns the content check on, so an element opened under the wrong parent is meant to show up
    // as a failed call and not just as odd text.
    DocumentWriter() : Writer(true) {}

    // A failed expectation does not end the test. Since a failure sticks to the writer and later
    // entries return it too, the first message in the log names the real cause.
    void Ok(::TRSError* result, const char* what) {
        EXPECT_EQ(Of(result), Outcome{}) << what;
    }
    // Containers, the document and the timeline have no rows of their own
    // here: they are opened and closed by the writer core.
    void Open(uint32_t id) { orvl::BeginDKMElement(&context, static_cast<int32_t>(id)); }
    // Elements must be closed in the reverse order of opening, with the same id that opened them.
    void Close(uint32_t id) { orvl::EndDKMElement(&context, static_cast<int32_t>(id)); }
    template <class F>
    void In(uint32_t id, F&& body) {
        // Closes what it opened once the body returns, which keeps nested elements balanced. The
        // body must leave nothing of its own open.
        Open(id);
        body();
        Close(id);
    }
    // A Point of the custom ease, with the count its own entry keeps.
    void EasePoint() {
        In(Element("Point"), [] {});
        // Opening the element through the core bypasses the entry that would count the point, so
        // the count is raised by hand. Dropping this line would leave the open custom ease with
        // fewer points counted than were written.
        ++context.pointCount;
    }
};

// What a frame holds besides its drawn elements, then its elements.
void WriteFrameContents(DocumentWriter& d) {
    // Expects a frame to be open in the writer and leaves it open: the caller ends it. Everything
    // written in between must be balanced.
    OrvalisWriter* w = d.handle();
    auto ok = [&](::TRSError* r, const char* what) { d.Ok(r, what); };
    const auto& s = Suite();

    ok(s.BeginActionscript(w, "1", nullptr, nullptr), "Actionscript");
    // The entry for the script's parent does not open this container, so it is added through the
    // core before the parent is ended.
    d.In(Container("script"), [] {});
    ok(s.EndActionscript(w), "EndActionscript");
    ok(s.BeginFramescript(w, "AS3", nullptr, nullptr, "f.as"), "Framescript");
    ok(s.EndFramescript(w), "EndFramescript");
    ok(s.BeginSoundEnvelope(w), "SoundEnvelope");
    // The loop index feeds two arguments, so the first runs from 0 to 7000 and no two points are
    // alike.
    for (uint32_t i = 0; i < 8; ++i)
        ok(s.WriteSoundEnvelopePoint(w, i * 1000, 32768, i), "SoundEnvelopePoint");
    ok(s.EndSoundEnvelope(w), "EndSoundEnvelope");

    ok(s.BeginMorphShape(w, 10, 1), "MorphShape");
    d.In(Container("morphSegments"), [&] {
        ok(s.BeginMorphSegment(w, 256, 256, 512, 512, 0, 1, 2, 3), "MorphSegment");
        // Whole joins a begin call and its end call into one callable, which is run on the writer
        // at once. It suits elements without children; those with children call begin and end
        // separately.
        ok(Whole([](OrvalisWriter* h) {
                     return Suite().BeginMorphCurves(h, 1, 2, 3, 4, 5, 6, 7, 8, 1);
                 },
                 Suite().EndMorphCurves)(w), "MorphCurves");
        ok(s.EndMorphSegment(w), "EndMorphSegment");
    });
    // The hints follow the closed segments container as its sibling, both directly inside the
    // morph shape.
    d.In(Container("morphHintsList"), [&] { ok(s.WriteMorphHint(w, 0, 0, 256, 256, 1), "MorphHint"); });
    ok(s.EndMorphShape(w), "EndMorphShape");

    d.In(Container("tweens"), [&] {
        // The two points must be written while the custom ease is open, because the helper raises
        // the count kept in the context.
        ok(s.BeginCustomEase(w, 5), "CustomEase");
        d.EasePoint();
        d.EasePoint();
        ok(s.EndCustomEase(w), "EndCustomEase");
    });

    ok(s.BeginIKTree(w, "Armature", nullptr, 0, 1, "0", nullptr, 1), "IKTree");
    // One value type serves both levels of the skeleton: Node writes it as the root and Child as a
    // nested bone.
    Bone root;
    root.name = "root";
    root.locationX = 2560;
    ok(root.Node(w), "IKNode");
    // The children, and after them the pins, belong to the root node, so both containers are
    // closed before the node ends.
    d.In(Container("childNodes"), [&] {
        Bone child;
        // The angle brackets must be escaped in the attribute, or xmllint would reject the
        // document.
        child.boneName = "b<1>";
        ok(child.Child(w), "ChildNode");
        // The same pose values go to two entries, passed in as the function to call: State here
        // under a child node, and IKState further down under the tree.
        d.In(Container("states"), [&] { ok(Pose{}.Call(Suite().WriteState, w), "State"); });
        ok(s.EndChildNode(w), "EndChildNode");
    });
    d.In(Container("pins"), [&] { ok(s.WritePin(w, 256, 0), "Pin"); });
    ok(s.EndIKNode(w), "EndIKNode");
    // This second states container comes after the root node has ended, so it hangs directly under
    // the tree.
    d.In(Container("states"), [&] {
        Pose pose;
        pose.duration = 5;
        ok(pose.Call(Suite().WriteIKState, w), "IKState");
    });
    ok(s.BeginIKContour(w, 1, 0, 0, 0, 10, 10, 0, 0, 0), "IKContour");
    // The next contour and the contained contour are siblings inside the outer contour, so the
    // first is ended before the second begins and the outer one is ended last.
    ok(s.BeginNextContour(w, 0, 1, 0, 0, 0, 0, 0, 0, 0), "NextContour");
    d.In(Container("dataPoints"), [&] { ok(s.WriteDataPoint(w, 0, 256), "DataPoint"); });
    ok(s.EndNextContour(w), "EndNextContour");
    ok(s.BeginIKContainedContour(w, 0, 2, 0, 0, 0, 0, 0, 0, 0), "IKContainedContour");
    ok(s.EndIKContainedContour(w), "EndIKContainedContour");
    ok(s.EndIKContour(w), "EndIKContour");
    ok(s.EndIKTree(w), "EndIKTree");

    d.In(Container("elements"), [&] {
        // Gives the first symbol instance a reference id. The instances that follow use default
        // placements, so both the filled and the unfilled case are written.
        Placement p;
        p.referenceID = kGuid;
        ok(SymbolInstance(w, p), "DOMSymbolInstance");
        ok(s.EndDOMSymbolInstance(w), "EndDOMSymbolInstance");
        ok(SymbolInstance2(w, Placement{}), "DOMSymbolInstance2");
        ok(s.EndDOMSymbolInstance2(w), "EndDOMSymbolInstance2");
        ok(ComponentInstance(w, Placement{}), "DOMComponentInstance");
        // The script element is valid below an instance as well as below a frame. Here all its
        // strings are null, where the frame's script passes a version text.
        ok(s.BeginActionscript(w, nullptr, nullptr, nullptr), "instance Actionscript");
        ok(s.EndActionscript(w), "instance EndActionscript");
        ok(s.EndDOMComponentInstance(w), "EndDOMComponentInstance");
        ok(ComponentInstance2(w, Placement{}), "DOMComponentInstance2");
        ok(s.EndDOMComponentInstance2(w), "EndDOMComponentInstance2");
        ok(s.BeginDOMBitmapInstance(w, "a.png", nullptr, 0, 0, 0, 0, nullptr, 0),
           "DOMBitmapInstance");
        ok(s.EndDOMBitmapInstance(w), "EndDOMBitmapInstance");
        ok(s.BeginDOMVideoInstance(w, "v", nullptr, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, 10, 10),
           "DOMVideoInstance");
        ok(s.EndDOMVideoInstance(w), "EndDOMVideoInstance");
        ok(s.BeginDOMCompiledClipInstance(w, "clip", nullptr, 0, nullptr, nullptr, nullptr, 0, 0,
                                          0, 1, 0, 0, 0, 0, nullptr, 0, 1, 11, 1),
           "DOMCompiledClipInstance");
        ok(s.EndDOMCompiledClipInstance(w), "EndDOMCompiledClipInstance");
        ok(s.BeginDOMVideoDeprecatedInstance(w, "old", nullptr, 0, 0, 0, 0, nullptr, 0),
           "DOMVideoDeprecatedInstance");
        ok(s.EndDOMVideoDeprecatedInstance(w), "EndDOMVideoDeprecatedInstance");
        ok(s.BeginDOMGroup(w, "g", 0, 0, 0, 0, nullptr, 0), "DOMGroup");
        // The sound instance is written twice, once as a member of the group and once directly
        // among the elements, to cover both parents.
        d.In(Container("members"), [&] {
            ok(s.WriteDOMSoundInstance(w, "s.wav"), "DOMSoundInstance in a group");
        });
        ok(s.EndDOMGroup(w), "EndDOMGroup");
        ok(ThreeD{}.Begin(w), "DOMThreeDObject");
        ok(s.EndDOMThreeDObject(w), "EndDOMThreeDObject");
        ok(s.WriteDOMSoundInstance(w, "s.wav"), "DOMSoundInstance");
        ok(s.WriteDOMFontInstance(w, "Arial"), "DOMFontInstance");
        // The text element is opened through the core just to give the font row its required
        // parent.
        d.In(Element("DOMTLFText"), [&] {
            d.In(Container("tlfFonts"), [&] {
                ok(s.WriteTLFFont(w, "Arial", "ArialMT", 0, 1), "TLFFont");
            });
        });
    });
}

TEST(ItemsDocument, XmllintAcceptsEveryElement) {
    DocumentWriter d;
    OrvalisWriter* w = d.handle();
    auto ok = [&](::TRSError* r, const char* what) { d.Ok(r, what); };
    const auto& s = Suite();

    // With the content check on, a root document must begin with this element; any other first
    // call would fail and block the rest.
    d.Open(Element("DOMDocument"));
    // An unset version fails the 2.1 gate. Setting it before any child is written lets everything
    // gated at 2.1 take part in the document.
    orvl::SetDocumentVersion(d.context, orvl::kDKMVersion2_1);

    d.In(Container("folders"), [&] {
        FolderItem f;
        // The ampersand has to be escaped for the document to stay well formed.
        f.item.name = "Folder & co";
        ok(f.Begin(w), "DOMFolderItem");
        d.In(Container("persistentData"), [&] { ok(s.WritePD(w, "key", 1, "42"), "PD"); });
        ok(s.EndDOMFolderItem(w), "EndDOMFolderItem");
    });
    d.In(Container("fonts"), [&] {
        // Both font forms are written, the newer one with its extra argument first. They share one
        // end entry, while the newer symbol and component items below have their own.
        ok(Whole([](OrvalisWriter* h) { return FontItem{}.Begin2(h, 12); },
                 Suite().EndDOMFontItem)(w), "DOMFontItem2");
        FontItem older;
        older.item.name = "older";
        ok(Whole([&](OrvalisWriter* h) { return older.Begin(h); }, Suite().EndDOMFontItem)(w),
           "DOMFontItem");
    });
    d.In(Container("media"), [&] {
        BitmapItem bitmap;
        bitmap.href = "a.png";
        ok(bitmap.Begin(w), "DOMBitmapItem");
        // The container and the element inside it differ only in the case of the first letter: the
        // container comes from the core and the element from its entry.
        d.In(Container("bitmap"), [&] {
            ok(s.BeginBitmap(w, 4, 3, 1, 1, 0, 0, 20, 20, 1, 0, "bin/a.dat"), "Bitmap");
            ok(s.EndBitmap(w), "EndBitmap");
        });
        ok(s.EndDOMBitmapItem(w), "EndDOMBitmapItem");

        ok(Whole([](OrvalisWriter* h) { return SoundItem{}.Begin(h); }, Suite().EndDOMSoundItem)(w),
           "DOMSoundItem");

        // The settings, the nodes and the data reference are children of the video item, so each
        // is begun and ended before the item itself ends.
        ok(VideoItem{}.Begin(w), "DOMVideoItem");
        ok(s.BeginEncoderSettings(w, 1, 0, 0, 1, 100, 24), "EncoderSettings");
        ok(s.EndEncoderSettings(w), "EndEncoderSettings");
        ok(s.BeginNodes(w, 1, 2, 3, 4), "Nodes");
        ok(s.EndNodes(w), "EndNodes");
        ok(s.BeginVideoDataHRefs(w, "bin/v.dat"), "VideoDataHRefs");
        ok(s.EndVideoDataHRefs(w), "EndVideoDataHRefs");
        ok(s.EndDOMVideoItem(w), "EndDOMVideoItem");

        // The compiled clip has the deepest nesting among the media. Its library, item, tasks and
        // icon are siblings that must all be closed before it ends.
        ok(ClipItem{}.Begin(w), "DOMCompiledClipItem");
        ok(s.BeginSwc(w, "k", "x.swc"), "Swc");
        d.In(Container("classDefinitions"), [&] {
            ok(s.BeginClassDefinition(w, "mx.A"), "ClassDefinition");
            ok(s.EndClassDefinition(w), "EndClassDefinition");
        });
        ok(s.EndSwc(w), "EndSwc");
        ok(s.BeginSwcItem(w, "top", nullptr, 1, 1, nullptr, nullptr), "SwcItem");
        // An item may contain further items through its asset map: the inner one sits in a map
        // entry inside the outer one, so the same entry runs while its own element is still open.
        d.In(Container("assetMap"), [&] {
            ok(s.BeginAssetMapItem(w, "k"), "AssetMapItem");
            ok(Whole([](OrvalisWriter* h) {
                         return Suite().BeginSwcItem(h, "inner", nullptr, 0, 0, nullptr, nullptr);
                     },
                     Suite().EndSwcItem)(w),
               "inner SwcItem");
            ok(s.EndAssetMapItem(w), "EndAssetMapItem");
        });
        d.In(Container("includesList"), [&] {
            ok(s.BeginIncludesItem(w, "inc", nullptr, 0, 0, nullptr, nullptr), "IncludesItem");
            ok(s.EndIncludesItem(w), "EndIncludesItem");
        });
        d.In(Container("exportAfterList"), [&] {
            ok(s.BeginExportAfterItem(w, "after", nullptr, 0, 0, nullptr, nullptr),
               "ExportAfterItem");
            ok(s.EndExportAfterItem(w), "EndExportAfterItem");
        });
        ok(s.EndSwcItem(w), "EndSwcItem");
        // Both kinds of quote and a less-than sign go into the values, so the escaping is tested
        // together with the structure.
        d.In(Container("tasks"), [&] { ok(s.WriteTask(w, "a \"b\" 'c'", "x<y"), "Task"); });
        d.In(Container("customIcon"), [&] {
            ok(s.BeginCustomIcon(w, 1, 3, 16, 16, 0, 0, 0, 0, 0, 1, nullptr), "CustomIcon");
            ok(s.EndCustomIcon(w), "EndCustomIcon");
        });
        ok(s.EndDOMCompiledClipItem(w), "EndDOMCompiledClipItem");

        // This entry is called with plain arguments, so the macros spread the default item and
        // media values into the argument list.
        const ItemValues i;
        const MediaValues m;
        ok(s.BeginDOMVideoDeprecatedItem(w, ITEM_ARGS(i), MEDIA_ARGS(m), "old.flv"),
           "DOMVideoDeprecatedItem");
        ok(s.EndDOMVideoDeprecatedItem(w), "EndDOMVideoDeprecatedItem");
    });
    d.In(Container("symbols"), [&] {
        ok(s.WriteInclude(w, "LIBRARY/a.xml"), "Include");
        ok(s.WriteInclude2(w, "LIBRARY/b.xml", 0, 0, "I", 5), "Include2");
        SymbolItem symbol;
        symbol.symbol.centerX = 256;
        ok(symbol.Begin(w), "DOMSymbolItem");
        // A symbol carries a timeline of its own. An empty one is enough here, since the layers
        // and frames are written under the document's timelines further down.
        d.In(Container("timeline"), [&] {
            d.In(Element("DOMTimeline"), [] {});
        });
        ok(s.EndDOMSymbolItem(w), "EndDOMSymbolItem");
        ok(Whole([](OrvalisWriter* h) { return SymbolItem{}.Begin2(h, "src"); },
                 Suite().EndDOMSymbolItem2)(w), "DOMSymbolItem2");
        ok(Whole([](OrvalisWriter* h) { return ComponentItem{}.Begin(h); },
                 Suite().EndDOMComponentItem)(w), "DOMComponentItem");
        ok(Whole([](OrvalisWriter* h) { return ComponentItem{}.Begin2(h, "src"); },
                 Suite().EndDOMComponentItem2)(w), "DOMComponentItem2");
    });
    // Reals are passed by address, so the value needs a variable that outlives the call.
    const TaggedReal scale = Real(50);
    ok(s.WritePrinterSettings(w, 360, 400, 360, 360, 180, 0, 1, 0, &scale, 1, 1, 0, 3, 1, "m&d",
                              nullptr),
       "PrinterSettings");
    d.In(Container("publishHistory"), [&] { ok(s.WritePublishItem(w, 10, 20, 1), "PublishItem"); });
    d.In(Container("externalZPD"), [&] {
        ok(s.BeginPrivateDataItem(w, "me", 1), "PrivateDataItem");
        ok(s.BeginExternal(w, "ext.dat"), "External");
        ok(s.EndExternal(w), "EndExternal");
        ok(s.EndPrivateDataItem(w), "EndPrivateDataItem");
    });

    // The main timeline opens its levels one by one instead of nesting callbacks. The closing
    // calls below must mirror that order exactly, from the frame's end outwards.
    d.In(Container("timelines"), [&] {
        d.Open(Element("DOMTimeline"));
        d.Open(Container("layers"));
        ok(Layer{}.Begin(w), "DOMLayer");
        d.Open(Container("frames"));
        ok(Frame{}.Begin(w), "DOMFrame");
        WriteFrameContents(d);
        ok(s.EndDOMFrame(w), "EndDOMFrame");
        d.Close(Container("frames"));
        ok(s.EndDOMLayer(w), "EndDOMLayer");
        d.Close(Container("layers"));
        d.Close(Element("DOMTimeline"));
    });
    d.Close(Element("DOMDocument"));
    // No open element may remain. A missing close anywhere above would show up here even if every
    // call had succeeded.
    EXPECT_TRUE(orvl::TopOpenElement(d.context) == nullptr);

    // The text is taken after the root has closed, so it is a complete document.
    const std::string document = d.text();
    // A successful call does not prove that its element reached the text, so the names are looked
    // up as well. The forms ending in 2 are not listed and are checked by their results.
    for (const char* name : {"DOMFolderItem", "DOMFontItem", "DOMSoundItem", "DOMBitmapItem",
                             "DOMVideoItem", "DOMCompiledClipItem", "DOMSymbolItem",
                             "DOMComponentItem", "DOMVideoDeprecatedItem", "DOMSymbolInstance",
                             "DOMBitmapInstance", "DOMVideoInstance", "DOMCompiledClipInstance",
                             "DOMComponentInstance", "DOMVideoDeprecatedInstance", "DOMGroup",
                             "DOMThreeDObject", "DOMSoundInstance", "DOMFontInstance", "Include",
                             "Task", "PD", "PrinterSettings", "EncoderSettings", "VideoDataHRefs",
                             "SwcItem", "Swc", "ClassDefinition", "IncludesItem", "AssetMapItem",
                             "ExportAfterItem", "CustomIcon", "Bitmap", "PublishItem",
                             "PrivateDataItem", "External", "TLFFont", "Actionscript",
                             "Framescript", "CustomEase", "MorphShape", "MorphSegment",
                             "MorphCurves", "MorphHint", "SoundEnvelope", "SoundEnvelopePoint",
                             "Nodes", "IKTree", "IKNode", "IKContour", "ChildNode", "NextContour",
                             "IKContainedContour", "IKState", "State", "Pin", "DataPoint"})
        EXPECT_TRUE(HasElement(document, name)) << name;
    // The skip comes after the structural checks, so a machine without the tool still runs those
    // and leaves out just the outside validation.
    if (!orvl::test::HaveXmllint()) GTEST_SKIP() << "no xmllint";
    std::string report;
    // On a rejection both the tool's report and the whole document are printed, so that the
    // position it names can be found.
    EXPECT_TRUE(orvl::test::XmllintAccepts(document, report)) << report << "\n" << document;
}

}  // namespace
