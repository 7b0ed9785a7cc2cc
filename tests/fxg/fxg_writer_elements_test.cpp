// The FXG writer's paints, filters, bitmaps, rich text, character content,
// structure, private and foreign elements.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "frame/records/priv_attrs.h"
#include "frame/vocabulary/namespaces.h"
#include "fxg/fxg_ids.h"
#include "fxg_writer_support.h"
#include "orvalis/tlf_writer_suite.h"
#include "support/external_tools.h"
#include "tlf/tlf_writer_flat.h"

namespace {

using namespace orvl::test;
using orvl::CFXGGroupAttributes;
using orvl::CKTReal;
using orvl::CTLFParagraphAttrs;
using orvl::CTLFTextFlowAttrs;
using orvl::CTLFTextLeafAttrs;
using orvl::kUndefinedReal;
namespace ids = orvl::fxg;

// The XML namespaces standard binds this URI to the prefix "xml" for good. NamesAreChecked pairs
// the two rightly once and wrongly in both directions.
#define XML_NS "http://www.w3.org/XML/1998/namespace"

// Must stay above kRoot, which reads it while the globals of this file are initialized in order.
const std::string kNS = ORVALIS_NS_FXG;
// The root's complete start tag as the writer is expected to write it, with version ahead of
// xmlns, for the tests that compare a whole document.
const std::string kRoot = "<Graphic version=\"2.0\" xmlns=\"" + kNS + "\">";

// Flushes first, because the check reads the bytes the stream has received. Without xmllint it
// returns at once, so the tests calling it must also compare the text themselves.
void ExpectWellFormed(FXGDoc& doc) {
    if (!HaveXmllint()) return;
    doc.w().FlushOutput();
    TempFile file(doc.stream.bytes);
    std::string output;
    // --noout keeps the tool from echoing the document, so on failure the output holds its
    // messages and the document follows them once.
    EXPECT_EQ(RunCommand(std::string(ORVALIS_XMLLINT) + " --noout " + file.path(), output), 0)
        << output << "\n" << doc.stream.bytes;
}

// The arguments of the stroke and filter groups at their defaults.
struct Stroke {
    // The reals are members rather than literals because the entries take them by address.
    TaggedReal weight = Real(1);
    uint32_t scaleMode = 1, caps = 0, pixelHinting = 0, joints = 0;
    TaggedReal miterLimit = Real(3);
};
// Expands to six arguments in the order the entries expect and names its parameter six times, so
// pass a plain variable. The two pointers lead into that variable, which must live until the call
// returns.
#define FXG_STROKE(s) \
    &(s).weight, (s).scaleMode, (s).caps, (s).pixelHinting, (s).joints, &(s).miterLimit
struct Filter {
    TaggedReal blurX = Real(4), blurY = Real(4);
    uint32_t quality = 1, knockout = 0;
    TaggedReal strength = Real(1);
};
// Five arguments, the reals again by address. The blur filter takes only the first three of these
// values, so its cases spell them out.
#define FXG_FILTER(f) &(f).blurX, &(f).blurY, (f).quality, (f).knockout, &(f).strength

// One entry call on a document with an open Graphic: what it wrote after
// the root's start tag and its answer.
struct Written {
    // Starts with '<' or is empty. After a Begin entry it has no closing '>', since nothing has
    // followed to complete the start tag.
    std::string text;
    // What Of makes of the returned error. Cases expecting {3, 1} still get the whole element,
    // while the other refusals leave at most a started tag.
    Outcome outcome;
};
using Call = std::function<const TRSError*(FXGDoc&)>;
using Parents = std::vector<uint32_t>;
// The text from the entry's own first tag: the line break and indentation
// before it are left out.
Written Write(const Call& call, bool defaults = false, const Parents& parents = {}) {
    // A new document for each call, so a refused entry cannot influence the next case.
    FXGDoc doc;
    EXPECT_EQ(doc.Graphic(), nullptr);
    // Parents are listed from the outside in, without Graphic, which is already open. Opening them
    // by id skips the suite's entries and so the need to supply their attributes.
    for (uint32_t id : parents) orvl::BeginFXGElement(doc.w(), id);
    // Set only after the parents are open, so that the entry under test is the one that sees it.
    doc.w().defaultsWritten = defaults ? 1 : 0;
    // The snapshot marks where the entry begins. Taking the rest by length relies on the text only
    // growing.
    const std::string before = doc.Text();
    Written out;
    out.outcome = Of(call(doc));
    out.text = doc.Text().substr(before.size());
    const auto tag = out.text.find('<');
    // Output without any '<' becomes empty, so an expected "" means that no tag was started, not
    // that no byte was written.
    out.text.erase(0, tag == std::string::npos ? out.text.size() : tag);
    return out;
}

// Where the paints and filters stand.
const Parents kInFill{ids::kRect, ids::kFillProperty};
const Parents kInStroke{ids::kRect, ids::kStrokeProperty};
const Parents kInGradient{ids::kRect, ids::kFillProperty, ids::kLinearGradient};
const Parents kInFilters{ids::kGroup, ids::kFiltersProperty};
const Parents kInMatrix{ids::kGroup, ids::kTransformProperty, ids::kTransform,
                        ids::kMatrixProperty};
const Parents kInColorTransform{ids::kGroup, ids::kTransformProperty, ids::kTransform,
                                ids::kColorTransformProperty};

struct EntryCase {
    // Printed with both checks, as the only thing that tells one failing row from another.
    const char* what;
    Call call;
    std::string text;
    Outcome outcome;
    // Whether attributes equal to their defaults are written too.
    bool defaults = false;
    Parents where = {};  // the elements open around the entry
};
// A row's own parents win over those given for the table. With both empty the entry stands
// directly under Graphic. The checks do not abort, so one failing row leaves the others running.
void RunCases(const std::vector<EntryCase>& cases, const Parents& parents = {}) {
    for (const EntryCase& c : cases) {
        const Written w = Write(c.call, c.defaults, c.where.empty() ? parents : c.where);
        EXPECT_EQ(w.text, c.text) << c.what;
        EXPECT_EQ(w.outcome, c.outcome) << c.what;
    }
}

TEST(FXGWriterPaints, AttributesAgainstDefaults) {
    // Static so that the lambdas can use them without a capture. An undefined real leaves its
    // attribute out even when defaults are written, unlike a real that equals its default.
    static TaggedReal one = Real(1), half = Real(0.5), zero = Real(0),
                      undefined = Real(kUndefinedReal), big = Real(300), ten = Real(10);
    // The calls pass colours as three separate channels. In the second row 0x1FF & 0xFF is 0xFF,
    // so the channels 0x1FF, 0, 0x10 give #FF0010.
    RunCases({
        {"black, opaque",
         [](FXGDoc& d) { return d.s.WriteSolidColor(d.handle, 0, 0, 0, &one, nullptr); },
         "<SolidColor/>", {}, false, kInFill},
        {"channels keep their low 8 bits",
         [](FXGDoc& d) { return d.s.WriteSolidColor(d.handle, 0x1FF, 0, 0x10, &half, nullptr); },
         "<SolidColor color=\"#FF0010\" alpha=\"0.5\"/>", {}, false, kInFill},
        {"weight out of range",
         [](FXGDoc& d) {
             // 300 is reported but written unchanged. Black, alpha 1 and the untouched stroke
             // values equal their defaults and leave no attribute.
             Stroke s;
             s.weight = big;
             s.caps = 1;
             return d.s.WriteSolidColorStroke(d.handle, FXG_STROKE(s), 0, 0, 0, &one, nullptr);
         },
         "<SolidColorStroke weight=\"300\" caps=\"square\"/>", {3, 1}, false, kInStroke},
        {"radial: the focal point alone",
         [](FXGDoc& d) {
             // The four undefined values and the rotation of 0 leave nothing behind, so the last
             // real is the only attribute.
             return d.s.BeginRadialGradient(d.handle, &undefined, &undefined, &undefined,
                                            &undefined, &zero, 0, 0, &half, nullptr);
         },
         "<RadialGradient focalPointRatio=\"0.5\"", {}, false, kInFill},
        {"linear: no scaleY, focal point 0 only with defaults written",
         [](FXGDoc& d) {
             // The second value is undefined and stays out although defaults are written, while
             // rotation 0 appears. The call has no focal point argument, so focalPointRatio="0"
             // comes from the writer itself.
             return d.s.BeginLinearGradient(d.handle, &ten, &undefined, &ten, &zero, 1, 1,
                                            nullptr);
         },
         "<LinearGradient x=\"10\" scaleX=\"10\" rotation=\"0\" spreadMethod=\"reflect\" "
         "interpolationMethod=\"linearRGB\" focalPointRatio=\"0\"",
         {}, true, kInFill},
        {"linear stroke: stroke attributes first",
         [](FXGDoc& d) {
             Stroke s;
             s.joints = 2;
             return d.s.BeginLinearGradientStroke(d.handle, FXG_STROKE(s), &undefined, &undefined,
                                                  &undefined, &ten, 0, 0, nullptr);
         },
         "<LinearGradientStroke joints=\"bevel\" rotation=\"10\"", {}, false, kInStroke},
        {"identity matrix with defaults written",
         [](FXGDoc& d) {
             // The six reals are a, b, c, d, tx and ty in this order. With defaults written even
             // the identity is spelled out.
             return d.s.WriteMatrix(d.handle, &one, &zero, &zero, &one, &zero, &zero, nullptr);
         },
         "<Matrix a=\"1\" b=\"0\" c=\"0\" d=\"1\" tx=\"0\" ty=\"0\"/>", {}, true, kInMatrix},
        {"matrix: the identity left out",
         [](FXGDoc& d) {
             // Differs from the identity only in the fifth value, so tx is the only attribute
             // left.
             return d.s.WriteMatrix(d.handle, &one, &zero, &zero, &one, &ten, &zero, nullptr);
         },
         "<Matrix tx=\"10\"/>", {}, false, kInMatrix},
        {"colour transform: blue before green, offsets in range",
         [](FXGDoc& d) {
             // Four multipliers, then four offsets, each in the order alpha, red, blue, green. The
             // equal multipliers cannot show this, but the offsets do: 300 in first place becomes
             // alphaOffset and 10 in last place becomes greenOffset.
             return d.s.WriteColorTransform(d.handle, &one, &half, &half, &half, &big, &zero,
                                            &zero, &ten, nullptr);
         },
         "<ColorTransform redMultiplier=\"0.5\" blueMultiplier=\"0.5\" "
         "greenMultiplier=\"0.5\" alphaOffset=\"300\" greenOffset=\"10\"/>",
         {3, 1}, false, kInColorTransform},
        {"gradient entry",
         [](FXGDoc& d) {
             // Alpha 1 is the default and is left out. The channels 0, 0xFF, 0 give #00FF00.
             return d.s.WriteGradientEntry(d.handle, &half, 0, 0xFF, 0, &one, nullptr);
         },
         "<GradientEntry ratio=\"0.5\" color=\"#00FF00\"/>", {}, false, kInGradient},
        {"gradient entry without ratio",
         [](FXGDoc& d) {
             // A missing ratio is refused before the tag is started, hence the empty text.
             return d.s.WriteGradientEntry(d.handle, nullptr, 0, 0, 0, &one, nullptr);
         },
         "", {2, 3}, false, kInGradient},
        {"stroke keyword outside its table",
         [](FXGDoc& d) {
             Stroke s;
             // No keyword belongs to 9. This is found only while the attributes are being written,
             // so the element's name is already in the output, unlike with the missing ratio
             // above.
             s.scaleMode = 9;
             return d.s.WriteSolidColorStroke(d.handle, FXG_STROKE(s), 0, 0, 0, &one, nullptr);
         },
         "<SolidColorStroke", {9, 3}, false, kInStroke},
    });
}

TEST(FXGWriterFilters, AttributesAgainstDefaults) {
    static TaggedReal one = Real(1), half = Real(0.5), ten = Real(10), angle = Real(45),
                      distance = Real(4);
    // Four rows of five values, with the ones at indexes 0, 6, 12 and 18.
    static double identity[20] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    static double broken[20] = {};
    // One NaN among 20 values is enough to drop the whole matrix attribute. The element itself is
    // still written and the call succeeds.
    broken[7] = std::nan("");
    // None of these rows names its own parents, so all of them stand in the filters of a Group,
    // given at the end of the call.
    RunCases({
        {"blur at its defaults",
         [](FXGDoc& d) {
             Filter f;
             return d.s.WriteBlurFilter(d.handle, &f.blurX, &f.blurY, 1, nullptr);
         },
         "<BlurFilter/>", {}},
        {"blur quality out of range",
         [](FXGDoc& d) {
             Filter f;
             // 5 is out of range but can be written, so it is reported and kept.
             return d.s.WriteBlurFilter(d.handle, &f.blurX, &ten, 5, nullptr);
         },
         "<BlurFilter blurY=\"10\" quality=\"5\"/>", {3, 1}},
        {"quality too large for an integer text",
         [](FXGDoc& d) {
             Filter f;
             // 0x80000000 is 2147483648, one more than a signed 32-bit integer holds. Unlike the 5
             // above it ends the call after the element's name.
             return d.s.WriteBlurFilter(d.handle, &f.blurX, &f.blurY, 0x80000000u, nullptr);
         },
         "<BlurFilter", {9, 3}},
        {"identity colour matrix",
         [](FXGDoc& d) { return d.s.WriteColorMatrixFilter(d.handle, identity, nullptr); },
         "<ColorMatrixFilter matrix=\"1,0,0,0,0,0,1,0,0,0,0,0,1,0,0,0,0,0,1,0\"/>", {}},
        {"colour matrix with an undefined value",
         [](FXGDoc& d) { return d.s.WriteColorMatrixFilter(d.handle, broken, nullptr); },
         "<ColorMatrixFilter/>", {}},
        {"drop shadow: hideObject before inner",
         [](FXGDoc& d) {
             Filter f;
             f.knockout = 1;
             // Black, alpha 1, angle 45 and distance 4 are this filter's defaults, which leaves
             // the three flags.
             return d.s.WriteDropShadowFilter(d.handle, FXG_FILTER(f), 0, 0, 0, &one, &angle,
                                              &distance, 1, 1, nullptr);
         },
         "<DropShadowFilter knockout=\"true\" hideObject=\"true\" inner=\"true\"/>", {}},
        {"glow: red by default",
         [](FXGDoc& d) {
             Filter f;
             // The channels 0xFF, 0, 0 leave no color attribute here, whereas the drop shadow
             // leaves out black: each filter has its own default colour.
             return d.s.WriteGlowFilter(d.handle, FXG_FILTER(f), 0xFF, 0, 0, &one, 0, nullptr);
         },
         "<GlowFilter/>", {}},
        {"bevel: colours, alphas and type",
         [](FXGDoc& d) {
             Filter f;
             f.strength = Real(300);
             // The first colour, white, is a default and disappears, and the second becomes
             // shadowColor. Likewise alpha 1 is left out and 0.5 becomes shadowAlpha. Distance 10
             // is written because the default is 4, and type 2 is "full".
             return d.s.WriteBevelFilter(d.handle, FXG_FILTER(f), 0xFF, 0xFF, 0xFF, 0, 0, 0xFF,
                                         &angle, &ten, &one, &half, 2, nullptr);
         },
         "<BevelFilter strength=\"300\" shadowColor=\"#0000FF\" distance=\"10\" "
         "shadowAlpha=\"0.5\" type=\"full\"/>",
         {3, 1}},
        {"gradient glow stays open",
         [](FXGDoc& d) {
             Filter f;
             // Angle 10 differs from the default and is written, distance 4 does not. The start
             // tag stays open so that gradient entries can follow.
             return d.s.BeginGradientGlowFilter(d.handle, FXG_FILTER(f), 1, &ten, &distance,
                                                nullptr);
         },
         "<GradientGlowFilter inner=\"true\" angle=\"10\"", {}},
    }, kInFilters);
}

TEST(FXGWriterBitmaps, EmbeddedSources) {
    static TaggedReal undefined = Real(kUndefinedReal), zero = Real(0), one = Real(1);
    struct Case {
        // Accepted only as @Embed(...) around a path in a matching pair of quotes. In "@Embed(')"
        // a single quote would have to serve as both ends, so it is refused. A path in double
        // quotes makes the writer put the attribute in single quotes. An empty or null source is
        // refused before the tag is started, a malformed one after its name.
        const char* source;
        std::string text;
        Outcome outcome;
    } const cases[] = {
        {"@Embed('a.png')", "<BitmapFill source=\"@Embed('a.png')\"", {}},
        {"@Embed(\"a.png\")", "<BitmapFill source='@Embed(\"a.png\")'", {}},
        {"a.png", "<BitmapFill", {26, 2}},
        {"@Embed('a.png\")", "<BitmapFill", {26, 2}},
        {"@Embed(')", "<BitmapFill", {26, 2}},
        {"", "", {2, 3}},
        {nullptr, "", {2, 3}},
    };
    for (const Case& c : cases) {
        const char* source = c.source;
        const Written w = Write([source](FXGDoc& d) {
            // The other arguments are undefined or at their defaults, so an accepted row ends
            // right after source.
            return d.s.BeginBitmapFill(d.handle, source, &undefined, &undefined, 2, &zero,
                                       &undefined, &undefined, nullptr);
        }, false, kInFill);
        EXPECT_EQ(w.text, c.text) << (source ? source : "null");
        EXPECT_EQ(w.outcome, c.outcome) << (source ? source : "null");
    }
    RunCases({
        {"image: group attributes, source, size, fill mode",
         [](FXGDoc& d) {
             d.d.x = Real(5);
             // Local to the lambda, so its address is good only during the call. The negative
             // width is reported but still written.
             TaggedReal width = Real(-2);
             return d.s.BeginBitmapImage(d.handle, FXG_DISPLAY(d.d), "@Embed('b.png')", &width,
                                         &one, 0, nullptr);
         },
         "<BitmapImage x=\"5\" source=\"@Embed('b.png')\" width=\"-2\" height=\"1\" "
         "fillMode=\"clip\"",
         {3, 1}},
        {"image without source",
         [](FXGDoc& d) {
             // The source is checked before anything is written, so not even the display
             // attributes appear.
             return d.s.BeginBitmapImage(d.handle, FXG_DISPLAY(d.d), "", &one, &one, 0, nullptr);
         },
         "", {2, 3}},
    });
}

TEST(FXGWriterText, CharacterContent) {
    RunCases({
        {"text directly inside a Group",
         [](FXGDoc& d) {
             // The case opens its own Group, whose unfinished "<Group" is the expected text:
             // refused characters do not complete the parent's start tag.
             EXPECT_EQ(d.Group(), nullptr);
             return d.s.WriteCharacters(d.handle, "abc");
         },
         "<Group", {9, 3}},
        {"blanks inside Graphic without preserve-space",
         [](FXGDoc& d) { return d.s.WriteCharacters(d.handle, "  "); }, "", {9, 3}},
        {"empty text", [](FXGDoc& d) { return d.s.WriteCharacters(d.handle, ""); }, "", {9, 3}},
        {"raw text outside rich text",
         [](FXGDoc& d) { return d.s.WriteRawText(d.handle, "x"); }, "", {13, 2}},
    });
    FXGDoc before;  // blanks before the root are written as they are
    ASSERT_EQ(before.s.WriteCharacters(before.handle, "\n"), nullptr);
    ASSERT_EQ(before.Graphic(), nullptr);
    // The blank is followed directly by the root, with no line break added by the writer.
    EXPECT_EQ(before.Text().substr(0, 2), "\n<");
    FXGDoc doc;  // with preserve-space the blanks come before the next tag
    const uint8_t on = 1;
    // The flag is passed by address and set before the root is opened, so it holds for the whole
    // document.
    ASSERT_EQ(doc.s.SetExportProperty(doc.handle, ORVALIS_DKM_PROPERTY_PRESERVE_SPACE, &on),
              nullptr);
    ASSERT_EQ(doc.Graphic(), nullptr);
    ASSERT_EQ(doc.s.WriteCharacters(doc.handle, " \t"), nullptr);
    ASSERT_EQ(doc.Group(), nullptr);
    ASSERT_EQ(doc.s.EndGroup(doc.handle), nullptr);
    ASSERT_EQ(doc.s.EndGraphic(doc.handle), nullptr);
    // With preserve-space the writer adds no line breaks or indentation of its own, not even
    // before the end tag. The only blanks are the two passed in.
    EXPECT_EQ(doc.Text(), kRoot + " \t<Group/></Graphic>");
}

// A Graphic with an open Private.
struct PrivateDoc : FXGDoc {
    // ASSERT_EQ returns from the function it stands in and cannot be used in a constructor, so
    // these are EXPECT_EQ. Private is left open, and a test that finishes the document has to end
    // it before Graphic.
    PrivateDoc() {
        EXPECT_EQ(Graphic(), nullptr);
        EXPECT_EQ(s.BeginPrivate(handle, nullptr), nullptr);
    }
};

// Inside Private: a namespaced element with a new URI declares its prefix;
// text is escaped, raw text is one CDATA section.
TEST(FXGWriterPrivate, NamespacedAndUnknownElements) {
    // Directly under Graphic, outside Private, even a well-formed name is refused.
    EXPECT_EQ(Write([](FXGDoc& d) {
                  return d.s.BeginNamespacedElement(d.handle, "urn:a", "a", "b", nullptr);
              }).outcome,
              (Outcome{13, 2}));
    {
        PrivateDoc doc;  // the name's parts stay apart: "a" + "c" is not "" + "ac"
        ASSERT_EQ(doc.s.BeginNamespacedElement(doc.handle, "urn:a", "a", "c", nullptr), nullptr);
        // Joined together, prefix and local name would be "ac" both times, so the end call must
        // compare them one by one.
        EXPECT_EQ(Of(doc.s.EndNamespacedElement(doc.handle, "urn:a", "", "ac")),
                  (Outcome{12, 2}));
    }
    PrivateDoc doc;
    ASSERT_EQ(doc.s.BeginNamespacedElement(doc.handle, "urn:a", "a", "b", nullptr), nullptr);
    ASSERT_EQ(doc.s.WriteCharacters(doc.handle, "x<y"), nullptr);
    // "]]>" would end a CDATA section early, so the writer splits the text: "p" in one section,
    // "]]&gt;" as escaped text, "q" in a second section. A parser reads p]]>q again.
    ASSERT_EQ(doc.s.WriteRawText(doc.handle, "p]]>q"), nullptr);
    // The same URI and prefix are still in scope from a:b, so a:c carries no second xmlns:a.
    ASSERT_EQ(doc.s.BeginNamespacedElement(doc.handle, "urn:a", "a", "c", nullptr), nullptr);
    ASSERT_EQ(doc.s.EndNamespacedElement(doc.handle, "urn:a", "a", "c"), nullptr);
    ASSERT_EQ(doc.s.EndNamespacedElement(doc.handle, "urn:a", "a", "b"), nullptr);
    ASSERT_EQ(doc.s.BeginUnknownElement(doc.handle, "odd", nullptr), nullptr);
    ASSERT_EQ(doc.s.EndUnknownElement(doc.handle, "odd"), nullptr);
    ASSERT_EQ(doc.s.EndPrivate(doc.handle), nullptr);
    // A Graphic takes one Private; a second is refused even though the first has been ended.
    EXPECT_EQ(Of(doc.s.BeginPrivate(doc.handle, nullptr)), (Outcome{22, 2}));
    const std::string text = doc.Text();
    EXPECT_NE(text.find("<a:b xmlns:a=\"urn:a\">x&lt;y<![CDATA[p]]>]]&gt;<![CDATA[q]]><a:c/>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<odd/>"), std::string::npos) << text;
}

TEST(FXGWriterPrivate, NamesAreChecked) {
    struct Case {
        // A bad URI or prefix gives {8, 2}, a bad local name {9, 3}. The prefix "xml" and its URI
        // are accepted only together, and "xmlns" never. An empty prefix is allowed.
        const char *uri, *prefix, *local;
        Outcome outcome;
    } const cases[] = {
        {"", "a", "b", {8, 2}},
        {"urn:a", "a", "", {9, 3}},
        {"urn:a", "a", "b c", {9, 3}},
        {"urn:a", "a", "b\"/><x", {9, 3}},
        {"urn:a", "a b", "c", {8, 2}},
        {"urn:a", "xmlns", "c", {8, 2}},
        {"urn:a", "xml", "c", {8, 2}},
        {XML_NS, "x", "c", {8, 2}},
        {XML_NS, "xml", "c", {}},
        {"urn:a", "", "c", {}},
    };
    for (const Case& c : cases) {
        PrivateDoc doc;
        EXPECT_EQ(Of(doc.s.BeginNamespacedElement(doc.handle, c.uri, c.prefix, c.local, nullptr)),
                  c.outcome)
            << c.prefix << ":" << c.local;
    }
    // These are tried directly under Graphic. An unknown element has no prefix, so a colon is as
    // wrong as a blank, a '<' or a leading digit.
    for (const char* bad : {"a b", "<x", "a:b", "1a"}) {
        EXPECT_EQ(Write([bad](FXGDoc& d) {
                      return d.s.BeginUnknownElement(d.handle, bad, nullptr);
                  }).outcome,
                  (Outcome{8, 2}))
            << bad;
    }
    FXGDoc doc;
    // The name is fine here, but no root is open, which gives a different outcome from a bad name.
    EXPECT_EQ(Of(doc.s.BeginUnknownElement(doc.handle, "x", nullptr)), (Outcome{33, 3}));
    // The empty prefix that a namespaced element may have is refused for variant content, whose
    // prefix is declared and then put before the elements inside.
    for (const char* bad : {"", "a b", "xmlns"}) {
        PrivateDoc f;
        EXPECT_EQ(Of(f.s.BeginVariantContent(f.handle, "urn:v", bad, nullptr)), (Outcome{9, 3}))
            << bad;
    }
}

TEST(FXGWriterPrivate, VariantContent) {
    EXPECT_EQ(Write([](FXGDoc& d) {
                  return d.s.BeginVariantContent(d.handle, "urn:v", "v", nullptr);
              }).outcome,
              (Outcome{13, 2}));
    {
        PrivateDoc d;
        ASSERT_EQ(d.s.BeginVariantContent(d.handle, "urn:v", "v", nullptr), nullptr);
        // The URI matches and the prefix does not: the end call has to repeat both.
        EXPECT_EQ(Of(d.s.EndVariantContent(d.handle, "urn:v", "w")), (Outcome{9, 3}));
    }
    PrivateDoc e;
    ASSERT_EQ(e.s.BeginVariantContent(e.handle, "urn:v", "v", nullptr), nullptr);
    // The ordinary Group entry, but inside variant content it comes out as v:Group, in the
    // namespace bound to that prefix.
    ASSERT_EQ(e.Group(), nullptr);
    ASSERT_EQ(e.s.EndGroup(e.handle), nullptr);
    ASSERT_EQ(e.s.EndVariantContent(e.handle, "urn:v", "v"), nullptr);
    ASSERT_EQ(e.s.EndPrivate(e.handle), nullptr);
    ASSERT_EQ(e.s.EndGraphic(e.handle), nullptr);
    // Compared in full, including the CRLF line breaks and two blanks for each level, which Write
    // would cut off before the first tag.
    EXPECT_EQ(e.Text(), kRoot +
                            "\r\n  <Private>\r\n    <orvl:VariantContent opdNS=\"urn:v\" "
                            "opdPRE=\"v\" xmlns:orvl=\"" ORVALIS_NS_ZPD
                            "\" xmlns:v=\"urn:v\">\r\n      <v:Group/>\r\n"
                            "    </orvl:VariantContent>\r\n  </Private>\r\n</Graphic>");
    ExpectWellFormed(e);
}

// A Graphic whose Library defines the symbols.
struct LibraryDoc : FXGDoc {
    // Leaves Graphic open with the Library closed, ready for placed objects. The Library comes
    // straight after the root, since it is refused behind another child. Each symbol gets an empty
    // Group because a Definition cannot end without one.
    explicit LibraryDoc(std::initializer_list<const char*> names) {
        EXPECT_EQ(Graphic(), nullptr);
        EXPECT_EQ(s.BeginLibrary(handle, nullptr), nullptr);
        for (const char* name : names) {
            EXPECT_EQ(s.BeginDefinition(handle, name, nullptr), nullptr);
            EXPECT_EQ(Group(), nullptr);
            EXPECT_EQ(s.EndGroup(handle), nullptr);
            EXPECT_EQ(s.EndDefinition(handle), nullptr);
        }
        EXPECT_EQ(s.EndLibrary(handle), nullptr);
    }
};

TEST(FXGWriterStructure, LibraryDefinitionsAndPlacedObjects) {
    RunCases({
        {"Library as the second child of Graphic",
         [](FXGDoc& d) {
             // The finished Group stays in the text; the refused Library adds nothing to it.
             EXPECT_EQ(d.Group(), nullptr);
             EXPECT_EQ(d.s.EndGroup(d.handle), nullptr);
             return d.s.BeginLibrary(d.handle, nullptr);
         },
         "<Group/>", {13, 2}},
    });
    // A symbol's name becomes an element name when it is placed, as in <star>. It therefore has to
    // be a plain identifier and must not be one of the format's own elements, such as Group or p.
    for (const char* bad : {"3d", "a-b", "", "Group", "p"}) {
        FXGDoc doc;
        ASSERT_EQ(doc.Graphic(), nullptr);
        ASSERT_EQ(doc.s.BeginLibrary(doc.handle, nullptr), nullptr);
        EXPECT_EQ(Of(doc.s.BeginDefinition(doc.handle, bad, nullptr)), (Outcome{2, 3})) << bad;
    }
    {
        FXGDoc doc;  // a Definition without its Group
        ASSERT_EQ(doc.Graphic(), nullptr);
        ASSERT_EQ(doc.s.BeginLibrary(doc.handle, nullptr), nullptr);
        ASSERT_EQ(doc.s.BeginDefinition(doc.handle, "sym", nullptr), nullptr);
        // The missing Group can only be noticed here, when the Definition is ended.
        EXPECT_EQ(Of(doc.s.EndDefinition(doc.handle)), (Outcome{27, 3}));
    }
    {
        // The second name shows that a leading underscore and a digit further on are allowed.
        // "moon" is well formed but not defined in this Library.
        LibraryDoc doc({"star", "_ring2"});
        EXPECT_EQ(Of(doc.s.BeginPlaceObject(doc.handle, "moon", FXG_DISPLAY(doc.d), nullptr)),
                  (Outcome{9, 3}));
    }
    {
        LibraryDoc doc({"star"});
        ASSERT_EQ(doc.s.BeginPlaceObject(doc.handle, "star", FXG_DISPLAY(doc.d), nullptr),
                  nullptr);
        // Only "star" is open, so ending it under another name is refused.
        EXPECT_EQ(Of(doc.s.EndPlaceObject(doc.handle, "moon")), (Outcome{9, 3}));
    }
    LibraryDoc doc({"star"});
    // The display values stay in the document object, so both placements below carry x="3". The
    // first has filters as content, the second is empty and closes itself.
    doc.d.x = Real(3);
    ASSERT_EQ(doc.s.BeginPlaceObject(doc.handle, "star", FXG_DISPLAY(doc.d), nullptr), nullptr);
    ASSERT_EQ(doc.s.BeginPropertyElement(doc.handle, ids::kKindFilters, nullptr), nullptr);
    Filter f;
    ASSERT_EQ(doc.s.WriteBlurFilter(doc.handle, &f.blurX, &f.blurY, 1, nullptr), nullptr);
    ASSERT_EQ(doc.s.EndPropertyElement(doc.handle, ids::kKindFilters), nullptr);
    ASSERT_EQ(doc.s.EndPlaceObject(doc.handle, "star"), nullptr);
    ASSERT_EQ(doc.s.BeginPlaceObject(doc.handle, "star", FXG_DISPLAY(doc.d), nullptr), nullptr);
    ASSERT_EQ(doc.s.EndPlaceObject(doc.handle, "star"), nullptr);
    ASSERT_EQ(doc.s.EndGraphic(doc.handle), nullptr);
    EXPECT_EQ(doc.Text(), kRoot +
                              "\r\n  <Library>\r\n    <Definition name=\"star\">\r\n"
                              "      <Group/>\r\n    </Definition>\r\n  </Library>\r\n"
                              "  <star x=\"3\">\r\n    <filters>\r\n      <BlurFilter/>\r\n"
                              "    </filters>\r\n  </star>\r\n  <star x=\"3\"/>\r\n</Graphic>");
    ExpectWellFormed(doc);
}

TEST(FXGWriterStructure, PropertyElementsAndMask) {
    // The braces give every element the type uint32_t, without which the loop's list could not be
    // deduced. Each kind is refused before any tag is started.
    for (uint32_t kind : {0u, 6u, 14u, uint32_t{ids::kKindLinkHoverFormat}}) {
        const Written w = Write([kind](FXGDoc& d) {
            return d.s.BeginPropertyElement(d.handle, kind, nullptr);
        });
        EXPECT_EQ(w.outcome, (Outcome{5, 2})) << kind;
        EXPECT_EQ(w.text, "") << kind;
    }
    // A mask after Private directly under Graphic is accepted and does not
    // count as an element after Private; a Group does.
    PrivateDoc doc;
    ASSERT_EQ(doc.s.EndPrivate(doc.handle), nullptr);
    ASSERT_EQ(doc.s.BeginPropertyElement(doc.handle, ids::kKindMask, nullptr), nullptr);
    // This Group lies inside the mask, so it does not count as an element after Private either,
    // and EndGraphic succeeds.
    ASSERT_EQ(doc.Group(), nullptr);
    ASSERT_EQ(doc.s.EndGroup(doc.handle), nullptr);
    ASSERT_EQ(doc.s.EndPropertyElement(doc.handle, ids::kKindMask), nullptr);
    EXPECT_EQ(doc.s.EndGraphic(doc.handle), nullptr);
    ExpectWellFormed(doc);
    PrivateDoc d2;
    ASSERT_EQ(d2.s.EndPrivate(d2.handle), nullptr);
    // The same Group without the mask around it is refused.
    EXPECT_EQ(Of(d2.Group()), (Outcome{23, 2}));
}

// Rich text: the formats of the RichText element against the TLF defaults,
// its content through suite 10 on the same writer.
TEST(FXGWriterRichText, ContentThroughTheTextSuite) {
    FXGDoc doc;
    // The suite comes back as an untyped pointer. Its entries get the same handle as the FXG
    // suite's, so both work on one writer and its nesting.
    const auto& tlf = *static_cast<const OrvalisTLFWriterSuite*>(orvl::GetTLFWriterSuite());
    ASSERT_EQ(doc.Graphic(), nullptr);
    CTLFTextFlowAttrs flow;
    CTLFParagraphAttrs paragraph;
    CTLFTextLeafAttrs character;
    // Apart from the font size and the white space mode, the formats keep the values they are
    // constructed with.
    character.fontSize = CKTReal(14.0);
    character.whiteSpaceCollapse = orvl::kWhiteSpacePreserve;
    CFXGGroupAttributes group;
    const orvl::FlatTLFGroup g(group);
    const orvl::FlatTLFContainer f(flow);
    const orvl::FlatTLFParagraph p(paragraph);
    const orvl::FlatTLFCharacter l(character);
    TaggedReal width = Real(100), height = Real(0);
    // WithTLFGroups unpacks the flattened groups into separate arguments. Their order, group,
    // flow, paragraph, character, has to match the parameters of BeginRichText. Height 0 leaves no
    // attribute, while width 100 does.
    ASSERT_EQ(orvl::WithTLFGroups(
                  [&](auto... a) {
                      return doc.s.BeginRichText(doc.handle, a..., &width, &height, nullptr);
                  },
                  g, f, p, l),
              nullptr);
    ASSERT_EQ(doc.s.BeginPropertyElement(doc.handle, ids::kKindContent, nullptr), nullptr);
    // The paragraph and span repeat the rich text's formats: only what the
    // writer always writes (fontFamily) comes back.
    const orvl::FlatTLFParagraph& fp = p;
    const orvl::FlatTLFCharacter& fl = l;
    // A paragraph takes paragraph and character formats, a span only the character formats. Font
    // size 14 is already in force from the RichText, so neither repeats it.
    ASSERT_EQ(orvl::WithTLFGroups(
                  [&](auto... a) { return tlf.Beginp(doc.handle, a..., nullptr, 0); }, fp, fl),
              nullptr);
    ASSERT_EQ(orvl::WithTLFGroups(
                  [&](auto... a) { return tlf.Beginspan(doc.handle, a..., nullptr, 0); }, fl),
              nullptr);
    ASSERT_EQ(tlf.WriteCharacters(doc.handle, "a <b>"), nullptr);
    ASSERT_EQ(tlf.Endspan(doc.handle, 0), nullptr);
    // The span is closed, so this text lands directly in the paragraph, written by the FXG suite
    // between calls of the text suite.
    ASSERT_EQ(doc.s.WriteCharacters(doc.handle, " c"), nullptr);
    // Raw text is accepted here, unlike directly under Graphic, where it gives {13, 2}.
    ASSERT_EQ(doc.s.WriteRawText(doc.handle, "d"), nullptr);
    ASSERT_EQ(tlf.Endp(doc.handle, 0), nullptr);
    ASSERT_EQ(doc.s.EndPropertyElement(doc.handle, ids::kKindContent), nullptr);
    ASSERT_EQ(doc.s.EndRichText(doc.handle), nullptr);
    // Ending the rich text must take off every character format pushed on the way in and leave the
    // markup mode. A leftover entry would be what later text is compared with.
    EXPECT_EQ(doc.w().tlf.characterStack.size(), 1u);
    EXPECT_EQ(doc.w().tlfMarkupMode, orvl::kOutsideTLFMarkup);
    ASSERT_EQ(doc.s.EndGraphic(doc.handle), nullptr);
    const std::string text = doc.Text();
    EXPECT_NE(text.find("<RichText fontFamily=\"Arial\" fontSize=\"14\" "
                        "whiteSpaceCollapse=\"preserve\" width=\"100\">"),
              std::string::npos)
        << text;
    // The '<' is escaped and the lone '>' is not. No line breaks or indentation stand between
    // content, paragraph and span.
    EXPECT_NE(text.find("<content><p fontFamily=\"Arial\"><span fontFamily=\"Arial\">a &lt;b></span> "
                        "c<![CDATA[d]]></p></content>"),
              std::string::npos)
        << text;
    ExpectWellFormed(doc);
}

}  // namespace
