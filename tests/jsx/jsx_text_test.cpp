// JSX text elements: the text fields (their width and height checks, the
// older forms, autoExpand always written), run attributes, TLF text and its
// text object with the TLF markup written by element id.
#include "jsx/jsx_cases.h"

namespace jsxtest {
namespace {

// The arguments of the three text fields shared by all of them.
struct Field {
    // Width and height may be null only while autoExpand is 1; with 0 or 2 a missing size is
    // refused. They point at reals owned by the test, which must outlive the call.
    const TaggedReal* width = nullptr;
    const TaggedReal* height = nullptr;
    uint32_t autoExpand = 1;
    // FIELD_HEAD passes the address of this member for four arguments, so the Field itself has to
    // be alive while the writer runs.
    TaggedReal zero = Real(0);
    uint32_t includeOutlines = 0;
};
// Expands to the eleven leading arguments that the static, dynamic and input calls have in common.
// The parameter is used several times, so pass a plain variable and no expression with side
// effects.
#define FIELD_HEAD(f)                                                                          \
    (f).width, (f).height, nullptr, 0, &(f).zero, &(f).zero, (f).autoExpand, 3, &(f).zero,     \
        &(f).zero, nullptr
#define FIELD_ACCESS nullptr, nullptr, nullptr, 0, 0, 0, 1, 0
// Ends just before includeOutlines. The older calls stop here, and the ones whose name ends in 2
// take that flag as one more argument.
#define FIELD_TAIL 0, 0, 0, nullptr, 0

// Field comes in by value and the lambda copies it again, so the address of zero taken inside the
// lambda belongs to the lambda's own copy. Only the width and height pointers still lead back to
// the caller.
auto Static(Field f, int32_t orientation = 0) {
    return Whole([=](OrvalisWriter* w) {
        return Suite().BeginDOMStaticText2(w, FIELD_HEAD(f), orientation, 1, FIELD_ACCESS,
                                           FIELD_TAIL, f.includeOutlines);
    }, Suite().EndDOMStaticText);
}
// The scrollable number is handed on unreduced, so that a row can pass 2. It is written as true,
// whereas autoExpand 2 is written as false: one test is for nonzero, the other for exactly 1.
auto Dynamic(Field f, uint32_t scrollable) {
    return Whole([=](OrvalisWriter* w) {
        return Suite().BeginDOMDynamicText2(w, FIELD_HEAD(f), 1, scrollable, 0, nullptr, 0, 1,
                                            FIELD_ACCESS, FIELD_TAIL, f.includeOutlines);
    }, Suite().EndDOMDynamicText);
}
auto Input(Field f, uint32_t scrollable) {
    return Whole([=](OrvalisWriter* w) {
        return Suite().BeginDOMInputText2(w, FIELD_HEAD(f), 0, scrollable, 0, nullptr, 0, 0,
                                          FIELD_ACCESS, FIELD_TAIL, f.includeOutlines);
    }, Suite().EndDOMInputText);
}

TEST(JSXText, TextFields) {
    // These are declared ahead of the fields because the fields keep their addresses until
    // RunCases has finished.
    const TaggedReal width = Real(100), height = Real(20), huge = Real(300000);
    Field sized{&width, &height, 0};
    Field noWidth{nullptr, &height, 0};
    // The same gap gives different outcomes: a missing width with autoExpand 0 ends in {2, 3}, a
    // missing height with autoExpand 2 in {9, 3}. Both refusals come before any text, hence the
    // empty expectations.
    Field oddNoHeight{&width, nullptr, 2};
    Field oddSized{&width, &height, 2};
    Field outlined;
    outlined.includeOutlines = 1;
    // 300000 is above the limit, so 230400 is written and the outcome is the warning {3, 1}; the
    // element is still complete.
    Field tooWide{&huge, &height, 0};
    const auto& s = Suite();
    RunCases({kElements}, {
        {"auto-expanding without size", Static({}), "<DOMStaticText autoExpand=\"true\"/>"},
        {"sized, autoExpand false is written", Static(sized),
         "<DOMStaticText width=\"100\" height=\"20\" autoExpand=\"false\"/>"},
        {"no width while autoExpand is 0", Static(noWidth), "", {2, 3}},
        {"no height while autoExpand is 2", Static(oddNoHeight), "", {9, 3}},
        // autoExpand is a 32-bit boolean: 2 is false.
        {"autoExpand 2 with both sizes", Static(oddSized),
         "<DOMStaticText width=\"100\" height=\"20\" autoExpand=\"false\"/>"},
        {"width clamped", Static(tooWide),
         "<DOMStaticText width=\"230400\" height=\"20\" autoExpand=\"false\"/>", {3, 1}},
        {"includeOutlines", Static(outlined),
         "<DOMStaticText autoExpand=\"true\" includeOutlines=\"true\"/>"},
        {"orientation", Static({}, 2),
         "<DOMStaticText autoExpand=\"true\" orientation=\"vertical right to left\"/>"},
        {"older static form writes no includeOutlines",
         Whole([&](OrvalisWriter* w) {
             // The older calls have no parameter for includeOutlines, so the field's value for it
             // is not used. The Field is a named local because the macro takes the address of its
             // member.
             Field f;
             return s.BeginDOMStaticText(w, FIELD_HEAD(f), 0, 1, FIELD_ACCESS, FIELD_TAIL);
         }, s.EndDOMStaticText),
         "<DOMStaticText autoExpand=\"true\"/>"},
        {"older dynamic form",
         Whole([&](OrvalisWriter* w) {
             Field f;
             return s.BeginDOMDynamicText(w, FIELD_HEAD(f), 1, 0, 0, "v", 0, 1, FIELD_ACCESS,
                                          FIELD_TAIL);
         }, s.EndDOMDynamicText),
         "<DOMDynamicText autoExpand=\"true\" variableName=\"v\" lineType=\"multiline\"/>"},
        {"older input form",
         Whole([&](OrvalisWriter* w) {
             // The first number after the shared head is maxCharacters for an input field: 8 is
             // written, and the 0 in the Input helper leaves the attribute out.
             Field f;
             return s.BeginDOMInputText(w, FIELD_HEAD(f), 8, 0, 0, nullptr, 0, 0, FIELD_ACCESS,
                                        FIELD_TAIL);
         }, s.EndDOMInputText),
         "<DOMInputText autoExpand=\"true\" maxCharacters=\"8\"/>"},
        {"dynamic scrollable 2", Dynamic({}, 2),
         "<DOMDynamicText autoExpand=\"true\" scrollable=\"true\" lineType=\"multiline\"/>"},
        {"input scrollable 2", Input({}, 2),
         "<DOMInputText autoExpand=\"true\" scrollable=\"true\"/>"},
    });
}

// The lambda goes into the table without Whole, since WriteDOMTextAttrs writes a complete element
// and has no end call. The size is captured by value, and its address is taken from that copy.
auto TextAttrs(TaggedReal size, uint8_t bold = 0) {
    return [=](OrvalisWriter* w) {
        // With these values and size 12 no attribute is written, so whatever a row shows comes
        // from the one argument it changes. Size -1, for example, is raised to 0, written out and
        // reported as {3, 1}.
        const TaggedReal alpha = Real(1), zero = Real(0), spacing = Real(2);
        return Suite().WriteDOMTextAttrs(w, 1, 0, 1, bold, 0, nullptr, nullptr, 0, 0, 0, &alpha,
                                         &zero, 0, &zero, &zero, &spacing, &zero, &zero, &size,
                                         -1, nullptr, nullptr, 0, 0);
    };
}

TEST(JSXText, RunsAndTheirAttributes) {
    RunCases({kElements}, {
        {"all defaults", TextAttrs(Real(12)), "<DOMTextAttrs/>"},
        {"bold 2 is not true (8-bit flag)", TextAttrs(Real(12), 2), "<DOMTextAttrs/>"},
        {"size clamped", TextAttrs(Real(-1)), "<DOMTextAttrs size=\"0\"/>", {3, 1}},
        {"run", Whole(Suite().BeginDOMTextRun, Suite().EndDOMTextRun), "<DOMTextRun/>"},
    });
}

// DOMTLFText values at their defaults.
struct TLFText {
    const char* referenceID = nullptr;
    // The attributes for these three values are left out, so a row shows only what it sets itself.
    uint32_t blendMode = 11, exportAsBitmap = 0, bits32 = 1;
    TaggedReal zero = Real(0);
    ::TRSError* Begin(OrvalisWriter* w) const {
        // The name is fixed to "t" and is the only attribute in the default element. Six arguments
        // take the address of the zero member, so the object has to outlive the call.
        return Suite().BeginDOMTLFText(w, "t", 0, 0, 0, 0, referenceID, 0, 0, 0, 0, 0, blendMode,
                                       nullptr, &zero, &zero, &zero, &zero, &zero, &zero,
                                       nullptr, nullptr, exportAsBitmap, bits32);
    }
    auto Written() const {
        // The lambda owns this copy, so later changes to the object, or its end, do not reach a
        // row already built.
        const TLFText copy = *this;
        return Whole([copy](OrvalisWriter* w) { return copy.Begin(w); }, Suite().EndDOMTLFText);
    }
};

// tlfTextObject values at their defaults, the first-baseline selector and
// offset, the column count and the border width given.
auto TextObject(uint32_t selector, double offset, int32_t columns = 1, double border = 1) {
    return Whole([=](OrvalisWriter* w) {
        // The offset reaches the text only with selector 3. Selectors 0, 1 and 2 get 5 in their
        // rows and none of them shows it; selector 3 writes even 0, and selector 4 fails with the
        // tag still open.
        const TaggedReal gap = Real(20), pad = Real(2), one = Real(1), first = Real(offset),
                         borderWidth = Real(border);
        return Suite().BegintlfTextObject(w, columns, &gap, 0, selector, &first, &pad, &pad,
                                          &pad, &pad, 0, 0, 255, 255, 255, &one, 0, 0, 0, 0,
                                          &one, &borderWidth, 0, 1, 1, 0, 0, 0, 0, nullptr);
    }, Suite().EndtlfTextObject);
}

TEST(JSXText, TLFTextAndItsParts) {
    TLFText plain, flags, badGuid, badBlend;
    // Both flags are set to the opposite of their default, which is what makes them appear in the
    // element.
    flags.exportAsBitmap = 1;
    flags.bits32 = 0;
    badGuid.referenceID = "x";
    badBlend.blendMode = 99;
    const auto& s = Suite();
    // A clamped value is written even when it lands on the default: column count 0 becomes 1 and
    // border width 0.5 becomes 1, and both show up although a plain 1 is left out. The blend mode
    // row calls Begin without an end because the failed start leaves its tag unfinished.
    RunCases({kElements}, {
        {"TLF text, no version gate", plain.Written(), "<DOMTLFText name=\"t\"/>"},
        {"TLF text: exportAsBitmap and bits32 last", flags.Written(),
         "<DOMTLFText name=\"t\" exportAsBitmap=\"true\" bits32=\"false\"/>"},
        {"TLF text: not a GUID", badGuid.Written(), "", {9, 3}},
        {"TLF text: blend mode without a word",
         [&](OrvalisWriter* w) { return badBlend.Begin(w); }, "<DOMTLFText name=\"t\"", {7, 1}},
        {"selector 0 writes nothing", TextObject(0, 5), "<tlfTextObject/>"},
        {"selector 1", TextObject(1, 5), "<tlfTextObject firstBaselineOffset=\"ascent\"/>"},
        {"selector 2", TextObject(2, 5), "<tlfTextObject firstBaselineOffset=\"lineHeight\"/>"},
        {"selector 3 writes the number, even 0", TextObject(3, 0),
         "<tlfTextObject firstBaselineOffset=\"0\"/>"},
        {"selector 4", TextObject(4, 0), "<tlfTextObject", {9, 3}},
        {"column count clamped", TextObject(0, 0, 0), "<tlfTextObject columnCount=\"1\"/>",
         {3, 1}},
        {"border width clamped", TextObject(0, 0, 1, 0.5), "<tlfTextObject borderWidth=\"1\"/>",
         {3, 1}},
        {"markup element",
         Whole([&](OrvalisWriter* w) { return s.BeginMarkupElement(w, kGuid, 3, 2); },
               s.EndMarkupElement),
         std::string("<MarkupElement referenceID=\"") + kGuid +
             "\" markupChildID=\"3\" referenceType=\"next\"/>"},
        {"markup element: not a GUID",
         [&](OrvalisWriter* w) { return s.BeginMarkupElement(w, "x", -1, 0); }, "", {9, 3}},
        {"TLF font", [&](OrvalisWriter* w) { return s.WriteTLFFont(w, "Arial", "ArialMT", 1, 0); },
         "<TLFFont platformName=\"Arial\" psName=\"ArialMT\" bold=\"true\"/>"},
    });
}

// A text object in its markup container, its TLF markup by element id: the
// markup is laid out with line breaks inside the text object; after it the
// container's end follows without one.
TEST(JSXText, MarkupInsideATextObject) {
    constexpr int32_t kTextFlow = 353, kParagraph = 355, kSpan = 356, kBreak = 363;
    const auto& s = Suite();
    // The parent's start tag is still open when the markup begins, which is why the expected text
    // starts with its closing bracket.
    Under t({kElements, 335});
    ASSERT_EQ(s.BeginElementById(t.handle(), kMarkup), nullptr);
    const TaggedReal gap = Real(20), pad = Real(2), one = Real(1);
    ASSERT_EQ(s.BegintlfTextObject(t.handle(), 1, &gap, 0, 0, &one, &pad, &pad, &pad, &pad, 0, 0,
                                   255, 255, 255, &one, 0, 0, 0, 0, &one, &one, 0, 1, 1, 0, 0, 0,
                                   0, nullptr),
              nullptr);
    // The markup container is a raw one, but the text object sets rawXml to 0 for its content, so
    // normal line breaks apply inside it.
    EXPECT_EQ(t.context.rawXml, 0);
    for (const int32_t id : {kTextFlow, kParagraph, kSpan})
        ASSERT_EQ(s.BeginElementById(t.handle(), id), nullptr) << id;
    // Length 0 stands for the whole string up to its terminator, so all three characters are
    // written, with the less-than sign escaped.
    ASSERT_EQ(s.WriteCharacters(t.handle(), "a<b", 0), nullptr);
    ASSERT_EQ(s.EndElementById(t.handle(), kSpan), nullptr);
    ASSERT_EQ(s.BeginElementById(t.handle(), kBreak), nullptr);
    ASSERT_EQ(s.EndElementById(t.handle(), kBreak), nullptr);
    // The ends run from the inside out, the reverse of the starts, because an end has to match the
    // innermost open element.
    for (const int32_t id : {kParagraph, kTextFlow})
        ASSERT_EQ(s.EndElementById(t.handle(), id), nullptr) << id;
    ASSERT_EQ(s.EndtlfTextObject(t.handle()), nullptr);
    // Ending the text object brings back the container's raw state. The container's own end then
    // follows without a line break, and afterwards the flag is 0 again.
    EXPECT_EQ(t.context.rawXml, 1);
    ASSERT_EQ(s.EndElementById(t.handle(), kMarkup), nullptr);
    EXPECT_EQ(t.context.rawXml, 0);
    EXPECT_EQ(t.Take(),
              ">\r\n    <markup>\r\n      <tlfTextObject>\r\n        <TextFlow><p><span>a&lt;b"
              "</span><br/></p>\r\n      </TextFlow>\r\n    </tlfTextObject></markup>");
}

}  // namespace
}  // namespace jsxtest
