// Shared attribute writers, default suppression, group writers and the
// private-attribute writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/records/priv_attrs.h"
#include "frame/xmlwriter/attribute_writers.h"
#include "frame/context/element_stack.h"
#include "frame/vocabulary/namespaces.h"
#include "support/memory_writer.h"
#include "support/recording_stream.h"
#include "fxg/fxg_context.h"

namespace orvl {
namespace {

using test::MemoryWriter;

// A writer whose checksum stream feeds one open element; Digest() finishes a
// copy of that element's stream.
struct Writer : MemoryWriter<OrvalisFXGWriterData> {
    // Hashing is switched on before the element is pushed, and the element stays open for the
    // whole test. Digest() reads elementStack.back(), so without this push it would have no
    // element to look at.
    Writer() {
        context().checksumStream.SetHashMode(1);
        ElementRecord record;
        record.id = 23;
        PushOpenElement(context(), std::move(record));
    }
    // Finish() runs on a copy, so the element's own stream stays open and later attributes still
    // add to it. The bool test relies on this: it takes the digest, writes another attribute and
    // takes it again.
    std::string Digest() {
        vtrs::MD5BinBufferedOutputStream copy(context().elementStack.back().md5);
        std::string text;
        FormatDigestHex(copy.Finish(), kMD5DigestSize, text);
        return text;
    }
};

// The digest of zero bytes, made by the same class and formatter as Writer::Digest(). Equality
// with it means that no attribute reached the element's hash.
std::string EmptyDigest() {
    vtrs::MD5BinBufferedOutputStream md5;
    std::string text;
    FormatDigestHex(md5.Finish(), kMD5DigestSize, text);
    return text;
}

TEST(BoolAttribute, DefaultIsLeftOutOrWrittenWithoutReachingTheDigest) {
    Writer w;
    const uint8_t no = 0;
    WriteBoolAttribute(*w, "visible", 0, &no);
    EXPECT_EQ(w.Text(), "");
    w->defaultsWritten = 1;
    // The value 0 equals the default 0, so the text appears only because defaultsWritten is set.
    // The digest stays that of no bytes, which keeps the checksum the same whether or not defaults
    // are spelled out.
    WriteBoolAttribute(*w, "visible", 0, &no);
    EXPECT_EQ(w.Text(), " visible=\"false\"");
    EXPECT_EQ(w.Digest(), EmptyDigest());
    WriteBoolAttribute(*w, "luminosityClip", 1, &no);
    EXPECT_EQ(w.Text(), " visible=\"false\" luminosityClip=\"true\"");
    EXPECT_NE(w.Digest(), EmptyDigest());
}

TEST(RealAttribute, TextAndPrecisionDecideDefaultSuppression) {
    const double one = 1.0;
    const double oneAndAHalf = 1.5;
    {
        Writer w;
        // The number decides here, not its spelling: 1.5 equals the default although the kept text
        // is "1.50".
        WriteRealAttribute(*w, "x", CKTReal(1.5, "1.50"), &oneAndAHalf);
        // The value is the next double above 1. At 15 significant digits it rounds to "1" and
        // counts as the default; at 17 digits, in the next block, it keeps its own text and is
        // written.
        WriteRealAttribute(*w, "y", CKTReal(1.0000000000000002), &one);
        EXPECT_EQ(w.Text(), "");
    }
    {
        Writer w;
        w->precision = 17;
        WriteRealAttribute(*w, "y", CKTReal(1.0000000000000002), &one);
        EXPECT_EQ(w.Text(), " y=\"1.0000000000000002\"");
    }
    {
        Writer w;
        // A number's kept text wins over formatting, so "2.50" keeps its trailing zero. The sum on
        // the next line has no text and is formatted from the value: 0.30000000000000004 rounds to
        // "0.3".
        WriteRealAttribute(*w, "x", CKTReal(2.5, "2.50"), &one);
        WriteRealAttribute(*w, "z", CKTReal(0.1 + 0.2), nullptr);
        EXPECT_EQ(w.Text(), " x=\"2.50\" z=\"0.3\"");
    }
}

TEST(RealAttribute, TextThatIsNotANumberIsReplacedByTheValue) {
    Writer w;
    // The kept text is copied out only if it reads as a number. This one holds a quote that would
    // end the attribute early, so the value 1.5 is formatted instead.
    WriteRealAttribute(*w, "x", CKTReal(1.5, "1\" onload=\"evil"), nullptr);
    WriteRealAttribute(*w, "y", CKTReal(2.0, "<b/>"), nullptr);
    WriteRealAttribute(*w, "z", CKTReal(3.0, "3e2"), nullptr);  // number text: kept as given
    // The literal is split because a hex escape takes as many hex digits as follow: "\x0B4" would
    // be one escape, not a vertical tab and a "4".
    WriteRealAttribute(*w, "v", CKTReal(4.0, "\x0B" "4"), nullptr);  // VT would be forbidden
    EXPECT_EQ(w.Text(), " x=\"1.5\" y=\"2\" z=\"3e2\" v=\"4\"");
}

TEST(RealAttribute, UndefinedAndInfiniteValuesAreNotWritten) {
    Writer w;
    const double maximum = 10;
    // An undefined value is skipped before the bound matters: there is no text and no warning,
    // even with a maximum.
    WriteRealAttribute(*w, "x", UndefinedReal(), nullptr, &maximum);
    EXPECT_TRUE(w->HasNoError());
    WriteRealAttribute(*w, "x", CKTReal(HUGE_VAL), nullptr);
    EXPECT_TRUE(w->HasNoError());
    // Minus infinity lies below the maximum of 10, yet with a bound given it leaves warning 3. The
    // attribute is still left out, unlike a finite value out of range, which is written.
    WriteRealAttribute(*w, "x", CKTReal(-HUGE_VAL), nullptr, &maximum);
    EXPECT_EQ(w->record.code, 3u);
    EXPECT_EQ(w->record.severity, 1u);
    EXPECT_EQ(w.Text(), "");
}

TEST(RealAttribute, OutOfRangeIsAWarningAndTheValueIsWrittenUnchanged) {
    Writer w;
    COVGradient gradient;
    gradient.rotation = CKTReal(400.0);
    WriteGradientAttributes(*w, gradient);
    EXPECT_EQ(w.Text(), " rotation=\"400\"");
    EXPECT_EQ(w->record.code, 3u);
    EXPECT_EQ(w->record.severity, 1u);
    EXPECT_EQ(std::string(w->record.message), "Value is out of range");
}

// Without digests the bounds are tested on the text as it reads back, also
// when the writer made the text itself: a value whose rounding lands on the
// bound is inside, one whose rounding crosses it is outside.
TEST(RealAttribute, BoundsAreTestedOnTheWrittenTextWithoutDigests) {
    struct Case {
        int32_t precision;
        double value, minimum, maximum;
        const char* text;
        bool warns;
    };
    // The bound is compared with the rounded text. At 15 digits 360.0000000000001 becomes "360"
    // and is inside. At 2 digits 348 becomes 350 and exceeds 349, 351 becomes 350 and falls below
    // 350.5, and 344 becomes 340, which equals the minimum and is accepted.
    const Case cases[] = {
        {15, 360.0000000000001, 0, 360, "360", false},
        {15, 360.000000000001, 0, 360, "360.000000000001", true},
        {15, 359.99, 0, 360, "359.99", false},
        {15, -1e-300, 0, 360, "-1e-300", true},
        {2, 348, 0, 349, "3.5e+002", true},
        {2, 351, 350.5, 400, "3.5e+002", true},
        {2, 344, 340, 349, "3.4e+002", false},
    };
    for (const Case& c : cases) {
        // The plain MemoryWriter is used because the Writer fixture turns hashing on, and these
        // cases are about a writer without digests.
        MemoryWriter<OrvalisFXGWriterData> w;
        w->precision = c.precision;
        // The maximum comes before the minimum in the argument list. Swapping the two still
        // compiles, since both are pointers to double.
        WriteRealAttribute(*w, "r", CKTReal(c.value), nullptr, &c.maximum, &c.minimum);
        EXPECT_EQ(w.Text(), std::string(" r=\"") + c.text + "\"") << c.value;
        EXPECT_EQ(!w->HasNoError(), c.warns) << c.value;
    }
}

TEST(IntegerAndListAttributes, BoundsDefaultsAndSeparators) {
    Writer w;
    const int32_t value = 7;
    const int32_t same = 7;
    const int32_t maximum = 5;
    WriteIntegerAttribute(*w, "n", &value, &same);
    WriteIntegerAttribute(*w, "n", nullptr, nullptr);
    EXPECT_TRUE(w->HasNoError());
    // 7 exceeds the maximum of 5, which leaves warning 3 but does not stop the write. This call
    // gives the n="7" in the text; the two before it wrote nothing, one for a value equal to its
    // default and one for a null value.
    WriteIntegerAttribute(*w, "n", &value, nullptr, &maximum);
    EXPECT_EQ(w->record.code, 3u);
    const double values[] = {1.5, -2, 1e20};
    // The last argument picks the separator: false gives spaces, true gives commas. A count of 0
    // with a null array still writes an empty attribute, e="".
    WriteRealListAttribute(*w, "v", values, 3, false);
    WriteRealListAttribute(*w, "w", values, 2, true);
    WriteRealListAttribute(*w, "e", nullptr, 0, true);
    // One undefined member drops the whole list: "b" is missing from the text, not shortened to
    // its first value.
    const double bad[] = {1, kUndefinedReal};
    WriteRealListAttribute(*w, "b", bad, 2, false);
    EXPECT_EQ(w.Text(), " n=\"7\" v=\"1.5 -2 1e+020\" w=\"1.5,-2\" e=\"\"");
}

TEST(StringAttributes, EscapingDelimitersAndRouting) {
    Writer w;
    // A value with double quotes is delimited by single quotes, so the quotes inside can stay as
    // they are.
    WriteEscapedStringAttribute(*w, "id", "say \"hi\"", nullptr);
    WriteEscapedStringAttribute(*w, "id", "", nullptr);  // empty without default: nothing
    WriteEscapedStringAttribute(*w, "id", "same", "same");
    WriteEscapedStringAttribute(*w, "t", "", "x");  // empty against a default: written
    WriteStringAttribute(*w, "s", "raw", nullptr);
    WriteKeywordAttribute(*w, "k", "auto", 1, "auto");
    // The trailing true sends the attribute to pendingAttributes instead of the output, which is
    // why k and a are missing from Text() and are checked separately.
    WriteKeywordAttribute(*w, "k", "on", 0, "auto", true);
    AppendEscapedAttribute(*w, "a", "x<y", nullptr, true);
    // Each component becomes two uppercase hex digits, so 255, 0, 0x1A gives "#FF001A". The
    // default is compared in that same form, which is why black is left out on the next line.
    WriteColorAttribute(*w, "c", 255, 0, 0x1A, "#000000");
    WriteColorAttribute(*w, "c", 0, 0, 0, "#000000");
    EXPECT_EQ(w.Text(), " id='say \"hi\"' t=\"\" s=\"raw\" c=\"#FF001A\"");
    EXPECT_EQ(w->pendingAttributes, " k=\"on\" a=\"x&lt;y\"");

    // The byte FF cannot occur in UTF-8. The call throws before it writes the name or the opening
    // quote, so the text is the same as before.
    EXPECT_THROW(WriteEscapedStringAttribute(*w, "bad", "ok\xFF", nullptr), error);
    EXPECT_EQ(w->record.code, 1u);
    EXPECT_EQ(w.Text(), " id='say \"hi\"' t=\"\" s=\"raw\" c=\"#FF001A\"");
}

TEST(BlendModeAttribute, DefaultSuppressionHasItsOwnSwitch) {
    Writer w;
    WriteBlendModeAttribute(*w, 11, 11);
    // defaultsWritten has no effect on the blend mode. The default 11 is written only once
    // blendModeDefaults is set as well.
    w->defaultsWritten = 1;
    WriteBlendModeAttribute(*w, 11, 11);
    EXPECT_EQ(w.Text(), "");
    w->blendModeDefaults = 1;
    WriteBlendModeAttribute(*w, 11, 11);
    EXPECT_EQ(w.Text(), " blendMode=\"normal\"");
    // A blend mode without a word gives an empty value and warning 7, and the call returns. An
    // unknown stroke caps value throws instead.
    WriteBlendModeAttribute(*w, 23, 0);
    EXPECT_EQ(w.Text(), " blendMode=\"normal\" blendMode=\"\"");
    EXPECT_EQ(w->record.code, 7u);
    EXPECT_EQ(w->record.severity, 1u);
}

TEST(GroupAttributes, DefaultsWriteNothingAndValuesFollowTheFixedOrder) {
    Writer w;
    WriteGroupAttributes(*w, CFXGGroupAttributes(), false);
    WriteStrokeAttributes(*w, COVStrokeAttr());
    WriteGradientAttributes(*w, COVGradient());
    EXPECT_EQ(w.Text(), "");
    EXPECT_EQ(w.Digest(), EmptyDigest());

    CFXGGroupAttributes group;
    // The fields are set out of output order on purpose: scaleGridTop is assigned first and comes
    // out last. The order belongs to the writer, and the digest test above shows that a default
    // group adds no bytes.
    group.scaleGridTop = CKTReal(4.0);
    group.x = CKTReal(3.0);
    group.id = "g1";
    group.visible = false;
    group.blendMode = 10;
    group.maskType = 2;
    WriteGroupAttributes(*w, group, false);
    EXPECT_EQ(w.Text(),
              " x=\"3\" blendMode=\"multiply\" id=\"g1\" maskType=\"luminosity\" "
              "visible=\"false\" scaleGridTop=\"4\"");
    EXPECT_TRUE(w->HasNoError());
}

TEST(GroupAttributes, WithoutTransformOnlyTheScaleGridAndAnInvalidIdWarns) {
    Writer w;
    CFXGGroupAttributes group;
    group.x = CKTReal(3.0);
    group.id = "1bad";
    group.scaleGridLeft = CKTReal(2.0);
    // With the last argument true, x is dropped without a message and the scale grid is still
    // written. The id is left out too, but it is checked: a name may not start with a digit, so
    // "1bad" leaves warning 7.
    WriteGroupAttributes(*w, group, true);
    EXPECT_EQ(w.Text(), " scaleGridLeft=\"2\"");
    EXPECT_EQ(w->record.code, 7u);
}

TEST(StrokeAttributes, KeywordsAndRanges) {
    Writer w;
    COVStrokeAttr stroke;
    stroke.weight = CKTReal(300.0);
    stroke.caps = 2;
    stroke.joints = 1;
    stroke.pixelHinting = true;
    WriteStrokeAttributes(*w, stroke);
    EXPECT_EQ(w.Text(), " weight=\"300\" caps=\"none\" pixelHinting=\"true\" joints=\"miter\"");
    // Code 3 comes from the weight of 300, which is out of range and is written all the same.
    EXPECT_EQ(w->record.code, 3u);
    stroke.caps = 9;
    EXPECT_THROW(WriteStrokeAttributes(*w, stroke), error);  // not in the word table
}

TEST(TLFAttributes, NumberOrKeywordAndIntegerKinds) {
    CTLFTextFlowAttrs defaults;
    defaults.columnCountKind = 0;  // a number: no keyword to suppress against
    defaults.columnCount = 1;
    const struct {
        uint32_t kind;
        const char* expected;
    } cases[] = {{1, " columnCount=\"auto\""}, {2, " columnCount=\"inherit\""},
                 {0, " columnCount=\"3\""}};
    // The kind chooses the form. Kinds 1 and 2 write their keyword and ignore the count of 3; kind
    // 0 writes the number, which differs from the default 1.
    for (const auto& c : cases) {
        Writer w;
        CTLFTextFlowAttrs record;
        record.columnCountKind = c.kind;
        record.columnCount = 3;
        WriteTLFContainerAttributes(*w, record, defaults);
        EXPECT_EQ(w.Text(), c.expected);
    }
    Writer w;
    CTLFTextFlowAttrs record;
    record.columnCountKind = 0;
    record.columnCount = 1;
    record.paddingTopKind = 1;
    record.columnGap = CKTReal(25.0);
    record.columnWidthKind = 3;  // past the word table
    // Attributes go out one by one, so paddingTop and columnGap are already in the text when the
    // column width kind throws. columnCount is absent because the number 1 equals the default.
    EXPECT_THROW(WriteTLFContainerAttributes(*w, record, defaults), error);
    EXPECT_EQ(w.Text(), " paddingTop=\"inherit\" columnGap=\"25\"");
}

TEST(TLFAttributes, CharacterFormat) {
    const CTLFTextLeafAttrs defaults;
    {
        Writer w;
        WriteTLFCharacterAttributes(*w, defaults, defaults);
        // fontFamily is written whatever the default.
        EXPECT_EQ(w.Text(), " fontFamily=\"Arial\"");
    }
    const struct {
        double value;
        bool percent;
        const char* lineHeight;
    } cases[] = {{150, true, " lineHeight=\"150%\""}, {120, true, ""}, {30, false, " lineHeight=\"30\""}};
    for (const auto& c : cases) {
        Writer w;
        CTLFTextLeafAttrs record;
        // An empty font family keeps fontFamily out of the text, so the expected strings hold just
        // the attribute under test.
        record.fontFamily = "";
        record.whiteSpaceCollapse = 0;
        // The percent flag is part of the value: 150 with it gives "150%", 30 without it gives
        // "30". 120 percent matches the default and is left out.
        record.lineSpacing = CTLFDoublePercentUnion(CKTReal(c.value), c.percent);
        WriteTLFCharacterAttributes(*w, record, defaults);
        EXPECT_EQ(w.Text(), c.lineHeight);
    }
    Writer w;
    CTLFTextLeafAttrs record;
    record.fontFamily = "";
    record.whiteSpaceCollapse = 0;
    // Kind 0 selects the colour stored beside it, while a baseline shift kind of 1 selects the
    // keyword "superscript".
    record.backgroundColorKind = 0;
    record.backgroundColor = CKTColor(1, 2, 3);
    record.baselineShiftKind = 1;
    record.color = CKTColor(255, 255, 255);
    record.trackingLeft = CTLFDoublePercentUnion(CKTReal(5), true);
    WriteTLFCharacterAttributes(*w, record, defaults);
    EXPECT_EQ(w.Text(),
              " color=\"#FFFFFF\" backgroundColor=\"#010203\" baselineShift=\"superscript\" "
              "trackingLeft=\"5%\"");
}

TEST(TLFAttributes, ParagraphFormat) {
    Writer w;
    const CTLFParagraphAttrs defaults;
    CTLFParagraphAttrs record;
    record.textAlign = 3;
    record.textIndent = CKTReal(-2000.0);
    record.tabStops = "s10 c20";
    WriteTLFParagraphAttributes(*w, record, defaults);
    EXPECT_EQ(w.Text(), " textAlign=\"center\" textIndent=\"-2000\" tabStops=\"s10 c20\"");
    EXPECT_EQ(w->record.code, 3u);
}

class VectorSource : public PrivateAttributeSource {
public:
    explicit VectorSource(std::vector<PrivateAttribute> attributes) : items_(std::move(attributes)) {}
    void Rewind() override { next_ = 0; }
    // At the end it returns false and leaves the caller's attribute untouched. The cursor moves
    // only here and in Rewind(), so a source can be read again after a rewind.
    bool Next(PrivateAttribute& a) override {
        if (next_ >= items_.size()) return false;
        a = items_[next_++];
        return true;
    }

private:
    std::vector<PrivateAttribute> items_;
    std::size_t next_ = 0;
};

TEST(NamespaceAttributes, AttributesThenDeclarationsInPrefixOrder) {
    Writer w;
    // Each entry is namespace URI, prefix, local name, value. An entry in the xmlns namespace
    // writes no attribute of its own; it declares its local name as a prefix bound to the value.
    VectorSource source({
        {"urn:z", "zp", "a", "1"},
        {kXmlnsNamespaceURI, nullptr, "decl", "urn:d&\"x\""},
        {"urn:b", "bp", "b", "it's"},
        {"urn:z", "zp", "c", "<2>"},
    });
    const NamespaceScope initial{{"", "urn:default"}};
    WriteNamespaceAttributes(*w, &source, &initial, false);
    EXPECT_EQ(w.Text(),
              " zp:a=\"1\" bp:b=\"it's\" zp:c=\"&lt;2&gt;\" xmlns=\"urn:default\" xmlns:bp=\"urn:b\""
              " xmlns:decl='urn:d&amp;\"x\"' xmlns:zp=\"urn:z\"");
    ASSERT_EQ(w->namespaceScopes.size(), 1u);
    // The four bindings are the default one from the initial scope, bp, decl and zp. zp is used by
    // two attributes but declared once.
    EXPECT_EQ(w->namespaceScopes.back().size(), 4u);
    EXPECT_TRUE(w->HasNoError());

    // A child needs no declaration for a binding in force.
    VectorSource child({{"urn:z", "zp", "d", "2"}});
    WriteNamespaceAttributes(*w, &child, nullptr, true);
    EXPECT_EQ(w->pendingAttributes, " zp:d=\"2\"");
    // A scope is pushed for the child even though it declares nothing new, so the scopes stay in
    // step with the elements.
    EXPECT_EQ(w->namespaceScopes.size(), 2u);
}

TEST(NamespaceAttributes, UnprefixedAttributesOnlyInsidePrivateOrTLF) {
    // The same source serves both writers without a rewind in between, so the writer has to rewind
    // it before reading.
    VectorSource source({{nullptr, nullptr, "plain", "v"}, {"urn:u", nullptr, "q", "w"}});
    {
        Writer w;
        WriteNamespaceAttributes(*w, &source, nullptr, false);
        EXPECT_EQ(w.Text(), "");
        EXPECT_EQ(w->record.code, 7u);
        EXPECT_EQ(w->namespaceScopes.size(), 1u);  // pushed also when empty
    }
    {
        Writer w;
        // Inside a private element both attributes are accepted without a prefix, and urn:u is
        // declared as the default namespace. Outside one, they are dropped with warning 7.
        w->privateElementState = 1;
        WriteNamespaceAttributes(*w, &source, nullptr, false);
        EXPECT_EQ(w.Text(), " plain=\"v\" q=\"w\" xmlns=\"urn:u\"");
        EXPECT_TRUE(w->HasNoError());
    }
}

TEST(NamespaceAttributes, NamesThatAreNotXMLNamesAreRefused) {
    const struct {
        PrivateAttribute attribute;
        uint64_t code;
    } cases[] = {
        {{"urn:a", "p", "bad name", "v"}, 6},
        {{"urn:a", "p", "1x", "v"}, 6},
        {{"urn:a", "p", "a:b", "v"}, 6},
        {{"urn:a", "p q", "x", "v"}, 8},
        {{"urn:a", "p\">", "x", "v"}, 8},
        {{"urn:a", "xmlns", "x", "v"}, 8},
        {{"urn:a", "xml", "x", "v"}, 8},
        {{kXmlNamespaceURI, "p", "x", "v"}, 8},
        {{kXmlnsNamespaceURI, nullptr, "a b", "urn:x"}, 8},
        {{"urn:a", "p", "x", "bad\xC3"}, 11},
    };
    // The valid attribute ok:first comes before the bad one, yet nothing is written and no scope
    // is pushed: the whole set is checked before any output. A bad local name gives 6, a bad
    // prefix or binding 8, and a value cut off inside a UTF-8 sequence 11.
    for (const auto& c : cases) {
        Writer w;
        w->privateElementState = 1;
        VectorSource source({{"urn:ok", "ok", "first", "1"}, c.attribute});
        EXPECT_THROW(WriteNamespaceAttributes(*w, &source, nullptr, false), error);
        EXPECT_EQ(w->record.code, c.code);
        EXPECT_EQ(w.Text(), "");
        EXPECT_TRUE(w->namespaceScopes.empty());
    }
    Writer w;
    // XML names may hold letters outside ASCII, here in both prefix and local name. The prefix xml
    // is accepted when it is bound to its own namespace, while the table above refuses it for
    // another one.
    VectorSource fine({{"urn:a", "\xC3\xA9t\xC3\xA9", "na\xC3\xAFve", "v"},
                       {kXmlNamespaceURI, "xml", "lang", "en"}});
    WriteNamespaceAttributes(*w, &fine, nullptr, false);
    EXPECT_TRUE(w->HasNoError());
}

TEST(NamespaceAttributes, FXGContentInsidePrivateWarns) {
    Writer w;
    w->fxg.fxgInsidePrivate = 1;
    // A null source stands for no attributes, but the flag is still looked at. It leaves code 25
    // and is then cleared, so the same content is not reported again by the next call.
    WriteNamespaceAttributes(*w, static_cast<PrivateAttributeSource*>(nullptr), nullptr, false);
    EXPECT_EQ(w->record.code, 25u);
    EXPECT_EQ(w->fxg.fxgInsidePrivate, 0);
}

// The map interface of the private-attribute records, as a stand-in.
struct FakeMap {
    void Rewind() { next = 0; }
    // The result comes back through found instead of a return value. When it is 0 the other
    // outputs are left unset, so a caller must test it first.
    void Next(const char** uri, const char** prefix, const char** local, const char** value,
              uint32_t* found) {
        *found = next < 1;
        if (*found == 0) return;
        *uri = "urn:m";
        *prefix = "m";
        *local = "k";
        *value = "v";
        ++next;
    }
    int next = 0;
};

TEST(NamespaceAttributes, TakesAnyMapWithRewindAndNext) {
    Writer w;
    FakeMap map;
    // The cursor starts past the single entry. The attribute can appear in the text only if the
    // writer calls Rewind() first.
    map.next = 5;
    WriteNamespaceAttributes(*w, &map, nullptr, false);
    EXPECT_EQ(w.Text(), " m:k=\"v\" xmlns:m=\"urn:m\"");
    FakeMap* none = nullptr;
    WriteNamespaceAttributes(*w, none, nullptr, false);
}

TEST(NamespaceAttributes, TakesThePrivateAttributeMap) {
    Writer w;
    OVPrivAttrs map;
    ASSERT_EQ(map.Add("urn:b", "b", "x", "1"), nullptr);
    // The map takes the raw value "2&"; the escaping to "2&amp;" happens when it is written.
    ASSERT_EQ(map.Add("urn:a", "a", "y", "2&"), nullptr);
    ASSERT_EQ(map.Add(kXmlnsNamespaceURI, "xmlns", "c", "urn:c"), nullptr);
    WriteNamespaceAttributes(*w, &map, nullptr, false);
    // In the map's key order; the declaration of c only declares.
    EXPECT_EQ(w.Text(), " a:y=\"2&amp;\" b:x=\"1\" xmlns:a=\"urn:a\" xmlns:b=\"urn:b\" xmlns:c=\"urn:c\"");
}

TEST(PropertyKinds, MapToFXGElements) {
    // The index is the property kind. 61 stands for kinds 0, 6 and 14, so an element number cannot
    // be mapped back to a single kind.
    const uint32_t expected[] = {61, 1, 2, 3, 4, 5, 61, 7, 8, 42, 43, 54, 55, 56, 61};
    for (uint32_t kind = 0; kind < std::size(expected); ++kind) {
        EXPECT_EQ(PropertyKindToFXGElement(kind), expected[kind]) << kind;
    }
}

TEST(RealsNearlyEqual, TruncatesAndSaturates) {
    // Both sides are cut to integers and may then differ by one: 2.9 becomes 2, one away from 1,
    // while 3.0 is two away. Both -0.5 and 0.9 become 0.
    EXPECT_TRUE(RealsNearlyEqual(1.0, 2.9));
    EXPECT_FALSE(RealsNearlyEqual(1.0, 3.0));
    EXPECT_TRUE(RealsNearlyEqual(-0.5, 0.9));
    // 1e300 is held at the top of the 32-bit range, 2147483647, and the other side is cut to
    // 2147483646, one below. Undefined and infinite values compare unequal before this, even
    // infinity with itself.
    EXPECT_TRUE(RealsNearlyEqual(1e300, 2147483646.5));
    EXPECT_FALSE(RealsNearlyEqual(kUndefinedReal, 1.0));
    EXPECT_FALSE(RealsNearlyEqual(HUGE_VAL, HUGE_VAL));
}

}  // namespace
}  // namespace orvl
