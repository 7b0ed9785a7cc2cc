// Export properties of the DKM, JSX and FXG writers; the document version
// and its gates.
#include <gtest/gtest.h>

#include "dkm/writer/dkm_export_properties.h"
#include "dkm/writer/dkm_version.h"
#include "dkm/writer/dkm_writer_core.h"
#include "dkm_writer_fixture.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace {

using namespace dkmtest;
using orvl::DKMDocumentVersion;

::TRSError* Set(Writer& w, const char* key, const void* value) {
    // Goes through the suite's function table, as a host would, so the result is the writer's own
    // error record or null. An earlier warning is not cleared here, so a test that expects null
    // after a refusal has to clear the record first.
    return Suite().SetExportProperty(w.handle(), key, value);
}

// The initial value doubles as a marker: when the entry writes nothing, it comes back unchanged.
// The entry takes the address of a pointer to the storage, not the storage itself, hence the extra
// variable.
template <typename T>
T Get(Writer& w, const char* key, T initial = T{}) {
    T value = initial;
    void* storage = &value;
    EXPECT_EQ(Suite().GetExportProperty(w.handle(), key, &storage), nullptr) << key;
    return value;
}

// Compares doubles exactly, with no tolerance, so the expected numbers in the tables below must be
// the very values the version code yields.
bool SameVersion(const DKMDocumentVersion& a, const DKMDocumentVersion& b) {
    return a.number == b.number && a.major == b.major && a.minor == b.minor;
}

TEST(DKMExportProperties, Indentation) {
    Writer w(false);
    // 40000 is above the limit and is cut to 32767 without a warning, unlike the values in the
    // next test that are refused with code 7.
    const int32_t huge = 40000, four = 4;
    EXPECT_EQ(Set(w, ORVALIS_DKM_PROPERTY_INDENT_SPACES, &huge), nullptr);
    EXPECT_EQ(Get<int32_t>(w, ORVALIS_DKM_PROPERTY_INDENT_SPACES), 32767);
    Set(w, ORVALIS_DKM_PROPERTY_INDENT_SPACES, &four);
    const uint8_t on = 1, off = 0;
    Set(w, ORVALIS_DKM_PROPERTY_PRESERVE_SPACE, &on);
    // Preserving space makes the indentation read as 0 but does not lose the 4 set before, which
    // returns once the flag is off. The initial -1 proves that the 0 was really written.
    EXPECT_EQ(Get<int32_t>(w, ORVALIS_DKM_PROPERTY_INDENT_SPACES, -1), 0);
    EXPECT_EQ(Get<uint8_t>(w, ORVALIS_DKM_PROPERTY_PRESERVE_SPACE), 1);
    Set(w, ORVALIS_DKM_PROPERTY_PRESERVE_SPACE, &off);
    EXPECT_EQ(Get<int32_t>(w, ORVALIS_DKM_PROPERTY_INDENT_SPACES), 4);

    // With "layers" as the outermost element, the layer is one level deep, so its line starts with
    // exactly one indentation step of four spaces.
    orvl::BeginDKMElement(&w.context, orvl::DKMContainerId("layers"));
    EXPECT_EQ(Layer{}.Begin(w.handle()), nullptr);
    EXPECT_NE(w.text().find(">\r\n    <DOMLayer"), std::string::npos);
}

TEST(DKMExportProperties, ValuesAndRefusals) {
    Writer w(false);
    const uint32_t escape = 1, badEscape = 2, writeDefaults = 1;
    const int32_t precision = 3;
    EXPECT_EQ(Set(w, ORVALIS_DKM_PROPERTY_TEXT_ESCAPE, &escape), nullptr);
    EXPECT_EQ(Of(Set(w, ORVALIS_DKM_PROPERTY_TEXT_ESCAPE, &badEscape)), (Outcome{7, 1}));
    EXPECT_EQ(Of(Set(w, nullptr, &escape)), (Outcome{7, 1}));  // the warning stays: no clearing
    // The column counts the problems recorded so far: the bad escape value and the null key make
    // two.
    EXPECT_EQ(w.record().column, 2u);
    // Without clearing, the old warning would still be the result of the later calls that are
    // expected to return null.
    w.record().ClearError();
    // The refused value 2 has left the earlier 1 in place. The initial value is all ones so that
    // an unwritten result could not pass for it.
    EXPECT_EQ(Get<uint32_t>(w, ORVALIS_DKM_PROPERTY_TEXT_ESCAPE, 0xFFFFFFFF), 1u);
    EXPECT_EQ(Of(Set(w, ORVALIS_DKM_PROPERTY_PRECISION, nullptr)), (Outcome{7, 1}));
    w.record().ClearError();
    // An unknown key is ignored without a warning, whereas a null key or a null value is refused
    // with code 7.
    EXPECT_EQ(Set(w, "no/such/key", &escape), nullptr);
    EXPECT_EQ(Set(w, ORVALIS_DKM_PROPERTY_PRECISION, &precision), nullptr);
    EXPECT_EQ(Get<int32_t>(w, ORVALIS_DKM_PROPERTY_PRECISION), 3);
    EXPECT_EQ(Set(w, ORVALIS_DKM_PROPERTY_WRITE_DEFAULTS, &writeDefaults), nullptr);
    EXPECT_EQ(Get<uint32_t>(w, ORVALIS_DKM_PROPERTY_WRITE_DEFAULTS), 1u);

    // Reading writes nothing for unknown or unreadable keys and null storage.
    EXPECT_EQ(Get<int32_t>(w, ORVALIS_DKM_PROPERTY_SET_VERSION, 77), 77);
    EXPECT_EQ(Get<int32_t>(w, "no/such/key", 77), 77);
    // Two different nulls are covered: a valid pointer that holds a null storage address, and then
    // no pointer at all.
    void* none = nullptr;
    EXPECT_EQ(Suite().GetExportProperty(w.handle(), ORVALIS_DKM_PROPERTY_PRECISION, &none),
              nullptr);
    EXPECT_EQ(Suite().GetExportProperty(w.handle(), ORVALIS_DKM_PROPERTY_PRECISION, nullptr),
              nullptr);

    // Precision 3 and defaults written reach the attributes.
    orvl::BeginDKMElement(&w.context, orvl::DKMContainerId("layers"));
    Layer l;
    // Precision counts significant digits, not decimals: 1.23456 becomes 1.23 at precision 3,
    // where three decimals would give 1.235.
    l.heightMultiplier = Real(1.23456);
    EXPECT_EQ(l.Begin(w.handle()), nullptr);
    EXPECT_NE(w.text().find(" heightMultiplier=\"1.23\""), std::string::npos);
    // The test never sets this attribute. It shows up because writing defaults was switched on
    // above.
    EXPECT_NE(w.text().find(" alphaPercent=\"50\""), std::string::npos);
}

// The property is an integer in tenths: 21 stands for 2.1, split into major 2 and minor 1. The
// values 19 and 100 lie just outside what is accepted and must leave the version unset.
TEST(DKMExportProperties, DocumentVersion) {
    struct Case {
        int32_t value;
        DKMDocumentVersion expected;
        Outcome outcome;
    } const cases[] = {
        {21, {2.1, 2.0, 1.0}, {}}, {22, {2.2, 2.0, 2.0}, {}}, {99, {9.9, 9.0, 9.0}, {}},
        {19, {}, {7, 1}},          {100, {}, {7, 1}},
    };
    for (const Case& c : cases) {
        // A new writer for each case keeps a version or a warning from one case out of the next.
        Writer w(true);
        EXPECT_EQ(Of(Set(w, ORVALIS_DKM_PROPERTY_SET_VERSION, &c.value)), c.outcome) << c.value;
        EXPECT_TRUE(SameVersion(orvl::DocumentVersionOf(w.context), c.expected)) << c.value;
    }
    const uint8_t yes = 1, no = 0;
    Writer root(true);  // content check on: no effect
    Set(root, ORVALIS_DKM_PROPERTY_VERSION_2_1, &yes);
    EXPECT_TRUE(SameVersion(orvl::DocumentVersionOf(root.context), {}));
    // Without the content check the flag takes effect, but only when it is nonzero: a zero leaves
    // the version unset.
    Writer item(false);
    Set(item, ORVALIS_DKM_PROPERTY_VERSION_2_1, &no);
    EXPECT_TRUE(SameVersion(orvl::DocumentVersionOf(item.context), {}));
    Set(item, ORVALIS_DKM_PROPERTY_VERSION_2_1, &yes);
    EXPECT_TRUE(SameVersion(orvl::DocumentVersionOf(item.context), orvl::kDKMVersion2_1));
}

TEST(JSXAndFXGExportProperties, TheirOwnKeys) {
    using orvl::ApplyExportProperty;
    using orvl::ReadExportProperty;
    // These calls pass a key table directly instead of going through the suite, so the same
    // context can be tried with the keys of several formats.
    Writer w(false);
    const uint32_t five = 5, three = 3, two = 2;
    const int32_t version = 22;
    uint32_t out = 77;
    void* storage = &out;

    ApplyExportProperty(w.context, orvl::kJSXExportKeys, ORVALIS_DKM_PROPERTY_SET_VERSION,
                        &version);
    EXPECT_TRUE(SameVersion(orvl::DocumentVersionOf(w.context), {}));  // not a JSX key
    const char* verbose = "glint/pro/private/jsx/export/property/emit/verbose/path/data";
    ApplyExportProperty(w.context, orvl::kJSXExportKeys, verbose, &five);
    ReadExportProperty(w.context, orvl::kJSXExportKeys, verbose, &storage);
    // The 5 reads back as 1, so this key is reported as a flag and not as the number that was
    // given.
    EXPECT_EQ(out, 1u);
    // Being in a guide layer overrides the flag on reading: the result is 0 although the property
    // has not been set again.
    w.context.jsxInGuideLayer = 1;
    ReadExportProperty(w.context, orvl::kJSXExportKeys, verbose, &storage);
    EXPECT_EQ(out, 0u);
    ApplyExportProperty(w.context, orvl::kDKMExportKeys, verbose, &five);  // not a DKM key
    EXPECT_EQ(Of(w.record()), (Outcome{}));

    Writer f(false);
    const char* hash = ORVALIS_EXPORT_PROPERTY_PREFIX "subtree/hashcalculation";
    // The FXG keys ignore a null key without a record, while the DKM entry answers it with a
    // warning.
    ApplyExportProperty(f.context, orvl::kFXGExportKeys, nullptr, &five);  // ignored
    EXPECT_EQ(Of(f.record()), (Outcome{}));
    ApplyExportProperty(f.context, orvl::kFXGExportKeys, hash, &three);
    EXPECT_EQ(Of(f.record()), (Outcome{7, 1}));
    // The refused 3 must not reach the context; the 2 that follows is accepted and reads back
    // unchanged.
    EXPECT_EQ(f.context.subtreeHashMode, 0u);
    ApplyExportProperty(f.context, orvl::kFXGExportKeys, hash, &two);
    ReadExportProperty(f.context, orvl::kFXGExportKeys, hash, &storage);
    EXPECT_EQ(out, 2u);

    Writer p(false);
    const char* spark = "library://ns.orvalis.org/flex/spark/prefix";
    // A prefix may mix letters, digits, hyphen, dot and underscore. The space in "a b" makes it
    // refused, and the last prefix in the list stays the one accepted before.
    ApplyExportProperty(p.context, orvl::kFXGExportKeys, spark, "s-1.x_Y");
    EXPECT_EQ(p.context.prefixList.back(), "s-1.x_Y");
    ApplyExportProperty(p.context, orvl::kFXGExportKeys, spark, "a b");
    EXPECT_EQ(Of(p.record()), (Outcome{7, 1}));
    EXPECT_EQ(p.context.prefixList.back(), "s-1.x_Y");
    ApplyExportProperty(p.context, orvl::kFXGExportKeys,
                        ORVALIS_EXPORT_PROPERTY_PREFIX "mxml/subset/prefix", "mx");
    EXPECT_EQ(p.context.mxmlSubsetPrefix, "mx");
    ApplyExportProperty(p.context, orvl::kFXGExportKeys,
                        "fxg/private/export/property/debug/disable/default/suppression", &five);
    // Unlike the JSX flag, the raw 5 is kept. The warning from the refused prefix is still on
    // record here and does not stop later properties from being applied.
    EXPECT_EQ(p.context.defaultsWritten, 5u);
    ApplyExportProperty(
        p.context, orvl::kFXGExportKeys,
        "quill/private/export/property/debug/disable/blend/mode/default/suppression", &two);
    EXPECT_EQ(p.context.blendModeDefaults, 2u);
}

// Leading blanks and trailing text are tolerated, and text without a number gives zeros. The
// second digit after the point goes into the minor part, so 2.25 has minor 2.5. The double nearest
// to 2.15 lies slightly below it, which fits the expected 1.4 instead of 1.5.
TEST(DocumentVersion, FromTextAndGates) {
    struct Case {
        const char* text;
        DKMDocumentVersion expected;
    } const cases[] = {
        {"2.1", {2.1, 2.0, 1.0}},   {"2.25", {2.25, 2.0, 2.5}}, {"2.15", {2.15, 2.0, 1.4}},
        {" 2.2x", {2.2, 2.0, 2.0}}, {"abc", {0.0, 0.0, 0.0}},   {"3.0", {3.0, 3.0, 0.0}},
    };
    for (const Case& c : cases) {
        const DKMDocumentVersion v = orvl::DocumentVersionFromText(c.text);
        EXPECT_TRUE(SameVersion(v, c.expected))
            << c.text << ": " << v.number << " " << v.major << " " << v.minor;
    }
    using orvl::DKMGate;
    using orvl::PassesGate;
    // A version that was never set fails the 2.1 gate and passes where there is no gate, so gated
    // output needs a version to be set first.
    EXPECT_FALSE(PassesGate(DKMDocumentVersion{}, DKMGate::V2_1));
    EXPECT_TRUE(PassesGate(DKMDocumentVersion{}, DKMGate::None));
    EXPECT_TRUE(PassesGate({2.1, 2.0, 1.0}, DKMGate::V2_1));
    EXPECT_FALSE(PassesGate({2.1, 2.0, 1.0}, DKMGate::V2_2));
    EXPECT_TRUE(PassesGate({2.2, 2.0, 2.0}, DKMGate::V2_2));
    EXPECT_FALSE(PassesGate({3.0, 3.0, 0.0}, DKMGate::V2_1));  // parts are tested on their own
}

}  // namespace
