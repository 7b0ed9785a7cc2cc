// The FXG handler interface: the writer handler over suite 3, the bridge
// that turns FXG events into handler calls, and the two (with the TLF
// ones) copying a document that the library's FXG reader reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "client/fxg_handler.h"
#include "client/tlf_handler.h"
#include "client_support.h"
#include "frame/io/host_fakes.h"
#include "orvalis/core_suite.h"
#include "support/external_tools.h"

namespace orvl::client_tests {
namespace {

// The entries of this table take a handler where the suite's own entries take a writer, so the
// tests can call them directly with AsHandle.
const OrvalisFXGWriterSuite& Bridge() {
    const OrvalisFXGWriterSuite* table = nullptr;
    EXPECT_EQ(GetFXGBridgeTable(&table), 0u);
    return *table;
}

// Taking the interface by reference matters: a derived handler is first converted to its
// IFXGHandler part, and the cast then carries that address. Casting the derived pointer itself
// could give a different one.
OrvalisWriter* AsHandle(IFXGHandler& handler) { return reinterpret_cast<OrvalisWriter*>(&handler); }

TaggedReal Real(double value, const char* text = nullptr) {
    return TaggedRealFromReal(CKTReal(value, text));
}

// Keeps what the operations under test received.
class RecordingHandler : public IgnoringFXGHandler {
public:
    // Runs at the start of each recorded operation, before anything is stored; a test makes it
    // throw to see how the bridge deals with a failing handler.
    std::function<void()> before;
    CFXGGroupAttributes group;
    CKTReal version;
    COVGradient gradient;
    CKTColor color;
    COVColorMatrix matrix;
    bool delivered = false;
    // Kept to tell null from not null after the call. What the wrapper holds is read during the
    // call, into privHandle, so nothing relies on the wrapper living longer.
    const COVPrivAttrs* priv = nullptr;
    OrvalisPrivAttrs* privHandle = nullptr;

    vtrs::TRSError* BeginGraphic(const CFXGGroupAttributes& g, const CKTReal& v, const CKTReal&,
                                 const CKTReal&, COVPrivAttrs* p) override {
        Enter(p);
        group = g;
        version = v;
        return nullptr;
    }
    vtrs::TRSError* BeginPath(const CFXGGroupAttributes& g, uint32_t, const char*,
                              COVPrivAttrs* p) override {
        Enter(p);
        group = g;
        return nullptr;
    }
    vtrs::TRSError* BeginLinearGradient(const COVGradient& g, COVPrivAttrs* p) override {
        Enter(p);
        gradient = g;
        return nullptr;
    }
    vtrs::TRSError* WriteSolidColor(const CKTColor& c, const CKTReal&, COVPrivAttrs* p) override {
        Enter(p);
        color = c;
        return nullptr;
    }
    vtrs::TRSError* WriteColorMatrixFilter(const COVColorMatrix& m, COVPrivAttrs* p) override {
        Enter(p);
        matrix = m;
        return nullptr;
    }
    vtrs::TRSError* EndGraphic() override {
        Enter(nullptr);
        return nullptr;
    }

private:
    // The order counts: when before throws, delivered stays false and the caller's own fields keep
    // their old values, because each operation calls Enter first.
    void Enter(const COVPrivAttrs* p) {
        if (before) before();
        delivered = true;
        priv = p;
        privHandle = p != nullptr ? p->Handle() : nullptr;
    }
};

// ---- The writer handler -------------------------------------------------------

TEST(FXGWriterHandler, LoadsItsSuiteOnceAndCallsNoEntryOnRelease) {
    client_test::BindLibrary();
    // The constructor takes the word waiting in this static slot and sets the slot back to 0, so
    // the 7 moves into the handler and the next handler finds nothing.
    ZFXGWriterHandler::HandOverSlot() = 7;
    auto* handler = new ZFXGWriterHandler(nullptr, true);
    EXPECT_EQ(ZFXGWriterHandler::HandOverSlot(), 0u);
    EXPECT_EQ(handler->GetHandOverWord(), 7u);
    EXPECT_TRUE(handler->KeepWriter());
    ASSERT_EQ(handler->LoadFXGWriterSuite(), 0u);
    // The count is taken after the first load, so the comparison below sees just the requests of
    // the second one, which must add none.
    const int asked = client_test::Requests(ORVALIS_SUITE_FXG_WRITER);
    EXPECT_EQ(handler->LoadFXGWriterSuite(), 0u);
    EXPECT_EQ(client_test::Requests(ORVALIS_SUITE_FXG_WRITER), asked) << "nothing asked again";
    // Reader diagnostics and the parser are not passed on.
    EXPECT_EQ(handler->OnError(3, nullptr), nullptr);
    EXPECT_EQ(handler->SetParser(nullptr), nullptr);
    // A null writer handle: the destructor must not reach the writer.
    delete handler;
    EXPECT_EQ(ZFXGWriterHandler::HandOverSlot(), 0u);
}

// ---- The bridge ----------------------------------------------------------------

TEST(FXGBridge, TableAndErrorRecord) {
    EXPECT_EQ(Bridge().count, 72u);
    TRSError* e = GetFXGBridgeErrorRecord();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, 4u);
    EXPECT_EQ(e->code, 2u);
    EXPECT_EQ(e->severity, 3u);
    // The record is one shared object, so the tests below can recognise a guarded failure by
    // comparing pointers.
    EXPECT_EQ(GetFXGBridgeErrorRecord(), e);
}

TEST(FXGBridge, RebuildsTheGroupForms) {
    RecordingHandler h;
    // Only left carries a text, which shows below that the text travels with the number through
    // the bridge.
    const TaggedReal left = Real(1, "1"), right = Real(2), top = Real(3), bottom = Real(4);
    const TaggedReal view = Real(50);
    const double version = 2.5;
    // BeginGraphic: only the graphic form; the other members keep their
    // defaults whatever comes.
    ASSERT_EQ(Bridge().BeginGraphic(AsHandle(h), &left, &right, &top, &bottom, &version, &view,
                                    &view, 1, 2, 1, nullptr),
              nullptr);
    EXPECT_EQ(h.group.rotation.GetValue(), 0.0);
    EXPECT_EQ(h.group.scaleX.GetValue(), 1.0);
    EXPECT_EQ(h.group.alpha.GetValue(), 1.0);
    EXPECT_STREQ(h.group.id, "undefined");
    EXPECT_TRUE(h.group.visible);
    EXPECT_EQ(h.group.scaleGridLeft.GetValue(), 1.0);
    EXPECT_STREQ(h.group.scaleGridLeft.GetText(), "1");
    EXPECT_EQ(h.group.scaleGridBottom.GetValue(), 4.0);
    EXPECT_EQ(h.group.maskType, 1u);
    EXPECT_FALSE(h.group.luminosityInvert) << "a flag of 2 is false";
    EXPECT_TRUE(h.group.luminosityClip);
    EXPECT_EQ(h.version.GetValue(), 2.5);
    // The version comes as a plain double, so unlike the tagged reals it has no text to pass on.
    EXPECT_EQ(h.version.GetText(), nullptr);
    EXPECT_TRUE(h.delivered);
    // A null attribute handle arrives as a null pointer, not as a wrapper around null.
    EXPECT_EQ(h.priv, nullptr);

    // The display form: the scale grid is 0.0 without text, a null id stays
    // null.
    const TaggedReal one = Real(1), zero = Real(0);
    // The same handler is used again: its left scale grid still holds 1 from BeginGraphic, so the
    // 0.0 below proves that the whole group was rebuilt.
    ASSERT_EQ(Bridge().BeginPath(AsHandle(h), &zero, &one, &one, &zero, &zero, 0, &one, nullptr, 0,
                                 1, 0, 0, 1, "M0 0", nullptr),
              nullptr);
    EXPECT_EQ(h.group.scaleGridLeft.GetValue(), 0.0);
    EXPECT_EQ(h.group.scaleGridTop.GetText(), nullptr);
    EXPECT_EQ(h.group.id, nullptr);
    EXPECT_TRUE(h.group.visible);
}

TEST(FXGBridge, RebuildsGradientsColoursMatricesAndPrivateAttributes) {
    RecordingHandler h;
    const TaggedReal x = Real(5), y = Real(6), scale = Real(7), rotation = Real(8);
    // A linear gradient has a single scale and no focal point, so the bridge has to fill in the
    // members that the entry does not receive.
    ASSERT_EQ(Bridge().BeginLinearGradient(AsHandle(h), &x, &y, &scale, &rotation, 1, 1, nullptr),
              nullptr);
    EXPECT_EQ(h.gradient.x.GetValue(), 5.0);
    EXPECT_EQ(h.gradient.rotation.GetValue(), 8.0);
    EXPECT_EQ(h.gradient.scaleY.GetValue(), 0.0) << "not undefined";
    EXPECT_EQ(h.gradient.focalPointRatio.GetValue(), 0.0);
    EXPECT_EQ(h.gradient.spreadMethod, 1u);

    // Colours keep their low 8 bits; a private-attribute handle arrives
    // wrapped and stays the caller's.
    const TaggedReal alpha = Real(1);
    // A made-up address: it is only passed along and compared, so nothing may read through it.
    auto* handle = reinterpret_cast<OrvalisPrivAttrs*>(uintptr_t{0x1000});
    ASSERT_EQ(Bridge().WriteSolidColor(AsHandle(h), 0x100, 0x1FF, 0x80, &alpha, handle), nullptr);
    // 0x100 keeps only 0x00, 0x1FF keeps 0xFF, and 0x80 fits and stays as it is.
    EXPECT_EQ(h.color, CKTColor(0, 0xFF, 0x80));
    EXPECT_NE(h.priv, nullptr);
    EXPECT_EQ(h.privHandle, handle);

    // A null colour matrix is the identity; a given one is copied.
    ASSERT_EQ(Bridge().WriteColorMatrixFilter(AsHandle(h), nullptr, nullptr), nullptr);
    EXPECT_TRUE(std::equal(std::begin(h.matrix.values), std::end(h.matrix.values),
                           std::begin(kIdentityColorMatrix)));
    double values[20];
    for (int k = 0; k < 20; ++k) values[k] = k;
    ASSERT_EQ(Bridge().WriteColorMatrixFilter(AsHandle(h), values, nullptr), nullptr);
    // The values are 0 to 19, so the last one also shows that all 20 places are covered by the
    // copy.
    EXPECT_EQ(h.matrix.values[19], 19.0);

    // A declined variant content reaches the caller unchanged.
    EXPECT_EQ(Bridge().BeginVariantContent(AsHandle(h), "urn:v", "v", nullptr), ORVALIS_FXG_DECLINED);
    EXPECT_EQ(Bridge().EndVariantContent(AsHandle(h), "urn:v", "v"), nullptr);
}

TEST(FXGBridge, FailuresAreGuarded) {
    RecordingHandler h;
    TRSError thrown{};
    // The handler throws a pointer to a record, and the bridge hands that very pointer back. The
    // exception of another type further down has no record to return, so the shared one stands in
    // for it.
    h.before = [&] { throw &thrown; };
    EXPECT_EQ(Bridge().EndGraphic(AsHandle(h)), &thrown);
    h.before = [] { throw std::runtime_error("handler failed"); };
    EXPECT_EQ(Bridge().EndGraphic(AsHandle(h)), GetFXGBridgeErrorRecord());

    // A null handler, a null real or a null version reaches no handler.
    h.before = nullptr;
    h.delivered = false;
    EXPECT_EQ(Bridge().EndGraphic(nullptr), GetFXGBridgeErrorRecord());
    const TaggedReal one = Real(1);
    // The second real, y, is the null one; the bridge must notice it before it builds the
    // gradient.
    EXPECT_EQ(Bridge().BeginLinearGradient(AsHandle(h), &one, nullptr, &one, &one, 0, 0, nullptr),
              GetFXGBridgeErrorRecord());
    EXPECT_EQ(Bridge().BeginGraphic(AsHandle(h), &one, &one, &one, &one, nullptr, &one, &one, 0, 0,
                                    0, nullptr),
              GetFXGBridgeErrorRecord());
    // One check covers the three calls above, as delivered is never set back to false between
    // them.
    EXPECT_FALSE(h.delivered);
}

// ---- Copying ------------------------------------------------------------------------

const OrvalisCoreSuite& Core() {
    return *client_test::Library().suite<OrvalisCoreSuite>(ORVALIS_SUITE_CORE);
}

// Reads `document` through core entry 3 into the two tables and their
// handles, writing into a new FXG writer; gives what it wrote.
template <class Write>
std::string CopyThrough(const std::string& document, Write&& read) {
    fake::OutStream out;
    OrvalisWriter* writer = nullptr;
    // The stream and its table go to the writer together, so out has to outlive the writer, which
    // is released before this function returns.
    EXPECT_EQ(Core().CreateFXGWriter(&writer, &out, out.Table()), nullptr);
    fake::InStream in;
    in.data = document;
    EXPECT_EQ(read(writer, in), nullptr);
    // Released before out.data is taken, so that output the writer still holds back until its end
    // is not missed.
    EXPECT_EQ(Core().ReleaseFXGWriter(&writer), nullptr);
    return out.data;
}

// A document read into suites 3 and 10 as event tables, and the same read
// into the FXG and TLF bridges driving writer handlers, write the same
// bytes.
TEST(FXGBridge, WriterHandlersBehindTheBridgesCopyLikeTheWriterSuites) {
    client_test::BindLibrary();
    const auto* fxg = client_test::Library().suite<OrvalisFXGWriterSuite>(ORVALIS_SUITE_FXG_WRITER);
    const auto* tlf = client_test::Library().suite<OrvalisTLFWriterSuite>(ORVALIS_SUITE_TLF_WRITER);
    ASSERT_NE(fxg, nullptr);
    ASSERT_NE(tlf, nullptr);
    const OrvalisTLFWriterSuite* tlfBridge = nullptr;
    ASSERT_EQ(GetTLFBridgeTable(&tlfBridge), 0u);
    const std::string head = "<Graphic xmlns=\"" ORVALIS_NS_FXG "\" version=\"2.0\"";
    // The first document exercises group attributes, the basic shapes and the path commands. The
    // second adds a library definition, gradients, a stroke, filters, a transform and rich text,
    // the last of which brings the TLF table into play.
    const std::string documents[] = {
        head + " viewWidth=\"100\" scaleGridLeft=\"1.5\" luminosityClip=\"true\">"
               "<Group x=\"4\" id=\"g\" alpha=\"0.5\" scaleGridTop=\"2\" visible=\"false\">"
               "<Rect width=\"10\" height=\"5\" radiusX=\"2\" topLeftRadiusX=\"1\"/>"
               "<Ellipse width=\"3\" height=\"4\" rotation=\"45\"/>"
               "<Path winding=\"nonZero\" data=\"M0 0 L10 5 h3 Q1 2 3 4 T5 6 C1 2 3 4 5 6 s1 2 3 4 Z\"/>"
               "<Line xFrom=\"1\" yTo=\"2.25\" blendMode=\"multiply\"/>"
               "</Group></Graphic>",
        head + "><Library><Definition name=\"d\"><Group><Rect width=\"1\"/></Group></Definition>"
               "</Library><Rect width=\"10\" height=\"10\"><fill><LinearGradient x=\"1\" "
               "rotation=\"90\" spreadMethod=\"reflect\"><GradientEntry ratio=\"0\" "
               "color=\"#FF0000\" alpha=\"0.5\"/><GradientEntry ratio=\"1\" color=\"#0000FF\"/>"
               "</LinearGradient></fill><stroke><SolidColorStroke weight=\"2\" color=\"#00FF00\" "
               "caps=\"square\"/></stroke><filters><BlurFilter blurX=\"3\"/><DropShadowFilter "
               "distance=\"5\" inner=\"true\"/><ColorMatrixFilter/></filters></Rect>"
               "<Ellipse width=\"4\" height=\"4\"><fill><RadialGradient focalPointRatio=\"0.5\">"
               "<GradientEntry ratio=\"0.5\" color=\"#123456\"/></RadialGradient></fill>"
               "<transform><Transform><matrix><Matrix a=\"2\" tx=\"3\"/></matrix></Transform>"
               "</transform></Ellipse><RichText width=\"100\"><content><p><span fontSize=\"14\">"
               "Hi</span></p></content></RichText></Graphic>",
    };
    for (const std::string& document : documents) {
        // The reference run: the suites serve as event tables themselves, and one writer is the
        // handle for both, so graphic and text events land in the same output.
        const std::string direct = CopyThrough(document, [&](OrvalisWriter* w, fake::InStream& in) {
            return Core().ReadFXG(fxg, w, tlf, w, &in, in.Table(), 0);
        });
        const std::string bridged = CopyThrough(document, [&](OrvalisWriter* w, fake::InStream& in) {
            // Both handlers share the writer that CopyThrough made and do not own it in this test;
            // each must load its suite before the reader sends the first event.
            auto* handler = new ZFXGWriterHandler(w, false);
            auto* text = new ZTLFWriterHandler(w, false);
            EXPECT_EQ(handler->LoadFXGWriterSuite(), 0u);
            EXPECT_EQ(text->LoadTLFWriterSuite(), 0u);
            // The casts pick the interface part of each handler, which is the address the bridge
            // expects behind its handle. Passing the derived pointer could hand over another
            // address without any warning.
            const TRSError* result =
                Core().ReadFXG(&Bridge(), static_cast<IFXGHandler*>(handler), tlfBridge,
                               static_cast<ITLFHandler*>(text), &in, in.Table(), 0);
            // The handlers go while the writer they point to still exists, since CopyThrough
            // releases it once this function has returned.
            delete text;
            delete handler;
            return result;
        });
        // Without this, two runs that both wrote nothing would count as equal.
        ASSERT_NE(direct.find("Graphic"), std::string::npos) << direct;
        EXPECT_EQ(bridged, direct);
        // Equal bytes could still be equally malformed, so the output also goes through xmllint
        // where the machine has it; elsewhere this part is left out and the test can still pass.
        if (orvl::test::HaveXmllint()) {
            std::string report;
            EXPECT_TRUE(orvl::test::XmllintAccepts(bridged, report)) << report << bridged;
        }
    }
}

}  // namespace
}  // namespace orvl::client_tests
