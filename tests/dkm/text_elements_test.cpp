// Text elements of the DKM writer: the three text fields, text runs and their
// attributes, DOMTLFText, tlfTextObject and MarkupElement.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "dkm/writer/dkm_writer_core.h"
#include "dkm_writer_fixture.h"
#include "frame/vocabulary/dkm_vocabulary.h"

namespace {

using namespace dkmtest;
using orvl::BeginDKMElement;
using orvl::DKMContainerId;

// Mixes lower and upper case on purpose of comparison: the expected tags repeat it letter for
// letter, so a writer that changed the case would fail the rows that use it.
constexpr const char* kGuid = "0123abcd-0123-4567-89ab-0123456789AB";

// A container's id by name (the index of its word).
int32_t ContainerId(std::string_view name) {
    // A linear search whose index is the id itself, so the ids follow the order of the
    // vocabulary's names.
    for (int32_t i = 0; i < orvl::DKMContainerName.count; ++i)
        if (name == orvl::DKMContainerName.names[i]) return i;
    // No word of the table matched. The value lies outside the range of ids, so callers must pass
    // a name the vocabulary holds.
    return -1;
}

// A writer inside a container (the first element of a writer without
// content check), with what was written so far taken away.
struct ElementsWriter : Writer {
    // Not every element fits under "elements": text runs, markup and markup elements name their
    // own parent, because the writer takes an element only in a fitting place.
    explicit ElementsWriter(const char* container = "elements") {
        BeginDKMElement(&context, ContainerId(container));
        // Drops the container's own text, so that the next Take() returns just what the call under
        // test added.
        Take();
    }
    // The start tag the entry wrote, from "<" on.
    std::string Tag() {
        const std::string t = Take();
        return t.substr(t.find('<'));
    }
};

// The arguments of the text fields, at their defaults.
struct TextField {
    // Both extents differ from 0, so they appear in the tag of a field at its defaults:
    // width="100" height="20".
    TaggedReal width = Real(100), height = Real(20);
    // A null extent is not the same as an extent of 0. These flags make W() and H() pass a null
    // pointer, which the rows use to tell a missing value from a zero one.
    bool nullWidth = false, nullHeight = false;
    const char* name = nullptr;
    uint32_t locked = 0;
    TaggedReal top = Real(0), left = Real(0);
    uint32_t autoExpand = 0;
    // 3 is the value that writes no attribute; 0, for example, is written as "device".
    int32_t fontRenderingMode = 3;
    TaggedReal sharpness = Real(0), thickness = Real(0);
    const char* localizationStringID = nullptr;
    // DOMStaticText: orientation and isSelectable; the other two: their
    // first flag (isSelectable or maxCharacters), scrollable, border,
    // variableName, renderAsHTML, lineType.
    int32_t orientation = 0;
    // One member for two meanings, with a visible effect: 1 is the default of isSelectable and
    // writes nothing in the static and dynamic forms, but the input form writes it as
    // maxCharacters="1".
    uint32_t first = 1, scrollable = 0, border = 0;
    const char* variableName = nullptr;
    uint32_t renderAsHTML = 0;
    int32_t lineType = 0;
    const char *accName = nullptr, *description = nullptr, *shortcut = nullptr;
    // autoLabeling is the one flag in this row that is on by default; setting it to 0 would be the
    // change that shows in a tag.
    uint32_t tabIndex = 0, silent = 0, forceSimple = 0, autoLabeling = 1, hasAccessibleData = 0;
    uint32_t selected = 0, isInBackground = 0, cacheAsBitmap = 0;
    const char* referenceID = nullptr;
    // includeOutlines is passed by the newer forms alone; OlderStatic leaves it out of its
    // argument list.
    uint32_t privateDataID = 0, includeOutlines = 0;

    // The pointer leads into this object, so it is good only while the object lives. A temporary
    // such as TextField{}.Static(...) is enough, since it lasts until the full expression ends.
    const TaggedReal* W() const { return nullWidth ? nullptr : &width; }
    const TaggedReal* H() const { return nullHeight ? nullptr : &height; }

    ::TRSError* Static(OrvalisWriter* w) const {
        // The arguments are positional and many neighbours share a type, such as tabIndex, silent
        // and forceSimple, so a swapped pair would still compile. Width and height can be null
        // here; the other reals are always passed by address.
        return Suite().BeginDOMStaticText2(
            w, W(), H(), name, locked, &top, &left, autoExpand, fontRenderingMode, &sharpness,
            &thickness, localizationStringID, orientation, first, accName, description, shortcut,
            tabIndex, silent, forceSimple, autoLabeling, hasAccessibleData, selected,
            isInBackground, cacheAsBitmap, referenceID, privateDataID, includeOutlines);
    }
    ::TRSError* OlderStatic(OrvalisWriter* w) const {
        // The same list as the newer form without its last argument. At the defaults both forms
        // must write the same tag.
        return Suite().BeginDOMStaticText(
            w, W(), H(), name, locked, &top, &left, autoExpand, fontRenderingMode, &sharpness,
            &thickness, localizationStringID, orientation, first, accName, description, shortcut,
            tabIndex, silent, forceSimple, autoLabeling, hasAccessibleData, selected,
            isInBackground, cacheAsBitmap, referenceID, privateDataID);
    }
    ::TRSError* Dynamic(OrvalisWriter* w) const {
        // The first flag sits where the static form has orientation and isSelectable, and the
        // scrolling, border, variable, HTML and line type arguments follow it. The orientation
        // member is not passed.
        return Suite().BeginDOMDynamicText2(
            w, W(), H(), name, locked, &top, &left, autoExpand, fontRenderingMode, &sharpness,
            &thickness, localizationStringID, first, scrollable, border, variableName,
            renderAsHTML, lineType, accName, description, shortcut, tabIndex, silent, forceSimple,
            autoLabeling, hasAccessibleData, selected, isInBackground, cacheAsBitmap, referenceID,
            privateDataID, includeOutlines);
    }
    ::TRSError* Input(OrvalisWriter* w) const {
        // Takes the same list as the dynamic form, so only the meaning of the first argument
        // differs: 40 is written as maxCharacters="40".
        return Suite().BeginDOMInputText2(
            w, W(), H(), name, locked, &top, &left, autoExpand, fontRenderingMode, &sharpness,
            &thickness, localizationStringID, first, scrollable, border, variableName,
            renderAsHTML, lineType, accName, description, shortcut, tabIndex, silent, forceSimple,
            autoLabeling, hasAccessibleData, selected, isInBackground, cacheAsBitmap, referenceID,
            privateDataID, includeOutlines);
    }
};

// Each member starts at the value the writer leaves out, so an untouched object must give the bare
// <DOMTextAttrs/>. A changed default here would show up in that row.
struct TextAttrs {
    // The flags are 8 bits wide here, unlike the 32-bit flags of the text fields, and follow a
    // stricter rule: 2 counts as false.
    uint8_t aliasText = 1;
    int32_t alignment = 0;
    uint8_t autoKern = 1, bold = 0;
    int32_t characterPosition = 0;
    const char *face = nullptr, *webFontInfo = nullptr;
    // Each channel is 16 bits wide but gives two hex digits: the low byte is written, so a blue of
    // 0x156 ends as 56 in "#123456".
    uint16_t red = 0, green = 0, blue = 0;
    TaggedReal alpha = Real(1), indent = Real(0);
    uint8_t italic = 0;
    // lineSpacing and size have defaults other than 0. A size of 0 is therefore written out, as
    // the row with the clamped size shows.
    TaggedReal leftMargin = Real(0), letterSpacing = Real(0), lineSpacing = Real(2),
               lineHeight = Real(0), rightMargin = Real(0), size = Real(12);
    // -1 means no size given and is left out; 240 is written as it stands.
    int32_t bitmapSize = -1;
    const char *target = nullptr, *url = nullptr;
    uint8_t rotation = 0, useScreenSpacing = 0;

    ::TRSError* Write(OrvalisWriter* w) const {
        // Writes the whole element, closed with "/>", so there is no End call to pair with it,
        // unlike the Begin methods around it.
        return Suite().WriteDOMTextAttrs(w, aliasText, alignment, autoKern, bold,
                                         characterPosition, face, webFontInfo, red, green, blue,
                                         &alpha, &indent, italic, &leftMargin, &letterSpacing,
                                         &lineSpacing, &lineHeight, &rightMargin, &size,
                                         bitmapSize, target, url, rotation, useScreenSpacing);
    }
};

struct TLFText {
    const char* name = nullptr;
    uint32_t locked = 0, selected = 0, isInBackground = 0, cacheAsBitmap = 0;
    const char* referenceID = nullptr;
    uint32_t privateDataID = 0;
    // The bounds are plain integers passed by value, while the rotation and centre values below
    // are tagged reals passed by address. Negative bounds are kept: a bottom of -2 is written as
    // "-2".
    int32_t top = 0, left = 0, right = 0, bottom = 0;
    // 11 is the default and writes nothing; 1 is written as "add", and a number without a word,
    // such as 23, is reported and left out.
    uint32_t blendMode = 11;
    // Points to 16 doubles that the caller owns and must keep alive for the call. Null leaves the
    // attribute out.
    const double* matrix3D = nullptr;
    TaggedReal rx = Real(0), ry = Real(0), rz = Real(0), cx = Real(0), cy = Real(0), cz = Real(0);
    const char *localizationStringID = nullptr, *variableName = nullptr;
    // Read by Begin2 alone. bits32 is on by default, so it is the value 0 that appears in the tag.
    uint32_t exportAsBitmap = 0, bits32 = 1;

    ::TRSError* Begin(OrvalisWriter* w) const {
        // Works at the version a fresh writer starts with, so the rows that use it need no setup.
        return Suite().BeginDOMTLFText(w, name, locked, selected, isInBackground, cacheAsBitmap,
                                       referenceID, privateDataID, top, left, right, bottom,
                                       blendMode, matrix3D, &rx, &ry, &rz, &cx, &cy, &cz,
                                       localizationStringID, variableName);
    }
    ::TRSError* Begin2(OrvalisWriter* w) const {
        // Adds two trailing arguments and a condition: the document version must allow the newer
        // form, or the call is refused before it writes anything.
        return Suite().BeginDOMTLFText2(w, name, locked, selected, isInBackground, cacheAsBitmap,
                                        referenceID, privateDataID, top, left, right, bottom,
                                        blendMode, matrix3D, &rx, &ry, &rz, &cx, &cy, &cz,
                                        localizationStringID, variableName, exportAsBitmap,
                                        bits32);
    }
};

struct TextObject {
    int32_t columnCount = 1;
    TaggedReal columnGap = Real(20);
    int32_t verticalAlign = 0;
    // Chooses how the offset is written: 0 writes nothing, 1 gives "ascent", 2 gives "lineHeight",
    // and 3 writes the number held in firstBaselineOffset. 4 is out of range and refused.
    uint32_t selectFirstBaselineOffset = 0;
    TaggedReal firstBaselineOffset = Real(0);
    // The default padding is 2 and not 0, so the attributes appear when a side differs from 2.
    TaggedReal paddingLeft = Real(2), paddingTop = Real(2), paddingRight = Real(2),
               paddingBottom = Real(2);
    int32_t type = 0;
    uint32_t background = 0;
    // The background starts as white and the border colour below as black. Changing a single
    // channel is enough to have the whole colour written.
    uint16_t backgroundRed = 255, backgroundGreen = 255, backgroundBlue = 255;
    TaggedReal backgroundAlpha = Real(1);
    uint32_t border = 0;
    uint16_t borderRed = 0, borderGreen = 0, borderBlue = 0;
    TaggedReal borderAlpha = Real(1), borderWidth = Real(1);
    uint32_t paddingLock = 0, multiline = 1;
    // 1 is the edit policy that writes nothing; 2 is written as "readWrite".
    int32_t editPolicy = 1, antiAliasType = 0;
    uint32_t embedFonts = 0;
    // Capped at 65535 by the writer: 70000 is written as "65535" and the call reports it.
    int32_t maxChars = 0;
    uint32_t displayAsPassword = 0;
    const char* text = nullptr;

    ::TRSError* Begin(OrvalisWriter* w) const {
        // The three colour channels go in by value and each alpha by address right behind them, so
        // the order of the members follows the order of the arguments.
        return Suite().BegintlfTextObject(
            w, columnCount, &columnGap, verticalAlign, selectFirstBaselineOffset,
            &firstBaselineOffset, &paddingLeft, &paddingTop, &paddingRight, &paddingBottom, type,
            background, backgroundRed, backgroundGreen, backgroundBlue, &backgroundAlpha, border,
            borderRed, borderGreen, borderBlue, &borderAlpha, &borderWidth, paddingLock,
            multiline, editPolicy, antiAliasType, embedFonts, maxChars, displayAsPassword, text);
    }
};

struct Case {
    const char* what;
    // Receives the writer and not just its handle, so that a row can first change the context, as
    // the row for version 2.1 does.
    std::function<::TRSError*(ElementsWriter&)> call;
    // Empty for a call that returns no error. {3, 1} marks a value that was clamped and still
    // written, whereas {9, 3} marks one that could not be written at all.
    Outcome outcome;
    // A Begin leaves its start tag open for more, so the expected text ends without ">".
    // DOMTextAttrs is a whole element and ends with "/>".
    const char* tag;  // what the call wrote, from "<" on; null: nothing
    // Comes last so that rows under "elements" can leave it out.
    const char* parent = "elements";  // the container it is written in
};

void RunCases(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        // A fresh writer for each row: an element left open or a version set by one row cannot
        // reach the next.
        ElementsWriter w(c->parent);
        // The call has to run before Take(), which collects what it wrote. The outcome is checked
        // even when a tag was written, since a clamped value gives both.
        EXPECT_EQ(Of(c->call(w)), c->outcome) << c->what;
        const std::string text = w.Take();
        // A refused call must leave no text of any kind, not merely no tag, so the full text is
        // compared here without cutting it at "<".
        if (c->tag == nullptr) {
            EXPECT_EQ(text, "") << c->what;
        } else {
            // What precedes the first "<" is cut off and not compared. Without any "<" the whole
            // text is compared, since substr at npos would throw and hide what was really written.
            const auto lt = text.find('<');
            EXPECT_EQ(lt == std::string::npos ? text : text.substr(lt), c->tag) << c->what;
        }
    }
}

// Starts from the defaults, applies the change and returns the field by value, so a row can name
// just what differs and chain the call: Field(...).Static(handle).
template <class F>
auto Field(F change) {
    TextField f;
    change(f);
    return f;
}

TEST(TextFieldRows, AttributesDefaultsAndRequiredExtents) {
    // The rows pair a value with its neighbour on the other side of a rule, such as a width of 0
    // with autoExpand 0 and with 1, so a change of one rule fails a row that names it.
    const Case cases[] = {
        {"static text at its defaults",
         [](ElementsWriter& w) { return TextField{}.Static(w.handle()); }, {},
         "<DOMStaticText width=\"100\" height=\"20\""},
        {"older static form", [](ElementsWriter& w) { return TextField{}.OlderStatic(w.handle()); },
         {}, "<DOMStaticText width=\"100\" height=\"20\""},
        {"includeOutlines in the current form",
         [](ElementsWriter& w) {
             return Field([](TextField& f) { f.includeOutlines = 1; }).Static(w.handle());
         },
         {}, "<DOMStaticText width=\"100\" height=\"20\" includeOutlines=\"true\""},
        {"static isSelectable 5 is false",
         [](ElementsWriter& w) {
             // In the static form the flag is true only at exactly 1, so 5 turns into false, which
             // is not the default and gets written.
             return Field([](TextField& f) { f.first = 5; }).Static(w.handle());
         },
         {}, "<DOMStaticText width=\"100\" height=\"20\" isSelectable=\"false\""},
        {"dynamic isSelectable 5 is true",
         [](ElementsWriter& w) {
             // In the dynamic form any value but 0 is true, so the same 5 equals the default and
             // writes nothing. The two forms must not share one conversion.
             return Field([](TextField& f) { f.first = 5; }).Dynamic(w.handle());
         },
         {}, "<DOMDynamicText width=\"100\" height=\"20\""},
        {"input scrollable 5 is true",
         [](ElementsWriter& w) {
             // scrollable follows the non-zero rule too. maxCharacters="1" appears because the
             // first argument keeps its default of 1.
             return Field([](TextField& f) { f.scrollable = 5; }).Input(w.handle());
         },
         {}, "<DOMInputText width=\"100\" height=\"20\" maxCharacters=\"1\" scrollable=\"true\""},
        {"every static attribute",
         [](ElementsWriter& w) {
             // The attributes come out in the writer's order, not in the order of the arguments:
             // referenceID is passed near the end and written second.
             return Field([](TextField& f) {
                        f.name = "t1";
                        f.locked = 1;
                        f.top = Real(5);
                        f.left = Real(6);
                        f.fontRenderingMode = 0;
                        f.sharpness = Real(1.5);
                        f.localizationStringID = "id1";
                        // Values are turned into words by index: 2 gives "vertical right to left",
                        // while 3 has no word and is the bad value of the last row.
                        f.orientation = 2;
                        f.accName = "label";
                        f.tabIndex = 3;
                        f.selected = 1;
                        f.referenceID = kGuid;
                    })
                 .Static(w.handle());
         },
         {},
         "<DOMStaticText name=\"t1\" referenceID=\"0123abcd-0123-4567-89ab-0123456789AB\" "
         "locked=\"true\" selected=\"true\" fontRenderingMode=\"device\" "
         "localizationStringID=\"id1\" top=\"5\" left=\"6\" width=\"100\" height=\"20\" "
         "antiAliasSharpness=\"1.5\" orientation=\"vertical right to left\" accName=\"label\" "
         "tabIndex=\"3\""},
        {"dynamic and input attributes",
         [](ElementsWriter& w) {
             return Field([](TextField& f) {
                        // 0 turns isSelectable off, which has to be written because the default is
                        // on.
                        f.first = 0;
                        f.border = 1;
                        f.variableName = "v";
                        f.renderAsHTML = 1;
                        f.lineType = 3;
                    })
                 .Dynamic(w.handle());
         },
         {},
         "<DOMDynamicText width=\"100\" height=\"20\" isSelectable=\"false\" border=\"true\" "
         "variableName=\"v\" renderAsHTML=\"true\" lineType=\"password\""},
        {"input maxCharacters",
         [](ElementsWriter& w) {
             return Field([](TextField& f) { f.first = 40; }).Input(w.handle());
         },
         {}, "<DOMInputText width=\"100\" height=\"20\" maxCharacters=\"40\""},
        {"autoExpand 1: a null width is left out",
         [](ElementsWriter& w) {
             // With autoExpand at exactly 1 the width is optional, so null is no error and the
             // attribute is simply missing.
             return Field([](TextField& f) {
                        f.autoExpand = 1;
                        f.nullWidth = true;
                    })
                 .Static(w.handle());
         },
         {}, "<DOMStaticText height=\"20\" autoExpand=\"true\""},
        {"autoExpand 1: a width of 0 is the default",
         [](ElementsWriter& w) {
             // An optional width has a default of 0, and a value equal to its default is not
             // written. The tag is the same as for a null width.
             return Field([](TextField& f) {
                        f.autoExpand = 1;
                        f.width = Real(0);
                    })
                 .Static(w.handle());
         },
         {}, "<DOMStaticText height=\"20\" autoExpand=\"true\""},
        {"autoExpand 0: a width of 0 is written",
         [](ElementsWriter& w) {
             // Without autoExpand the width is required, and a required value is written even when
             // it is 0.
             return Field([](TextField& f) { f.width = Real(0); }).Static(w.handle());
         },
         {}, "<DOMStaticText width=\"0\" height=\"20\""},
        {"autoExpand 0: a null width is missing",
         [](ElementsWriter& w) {
             // A required width that is null gives {2, 3} and stops the call before any text, so
             // the element is not begun.
             return Field([](TextField& f) { f.nullWidth = true; }).Dynamic(w.handle());
         },
         {2, 3}, nullptr},
        {"autoExpand 2: a null height cannot be written",
         [](ElementsWriter& w) {
             // 2 is not exactly 1, so the height is not optional here. The null pointer then gives
             // {9, 3}, a different outcome from the one with autoExpand 0.
             return Field([](TextField& f) {
                        f.autoExpand = 2;
                        f.nullHeight = true;
                    })
                 .Input(w.handle());
         },
         {9, 3}, nullptr},
        {"autoExpand 2 with both given",
         [](ElementsWriter& w) {
             // With both extents given, 2 behaves like 0: a width of 0 is written, and no
             // autoExpand attribute appears.
             return Field([](TextField& f) {
                        f.autoExpand = 2;
                        f.width = Real(0);
                    })
                 .Static(w.handle());
         },
         {}, "<DOMStaticText width=\"0\" height=\"20\""},
        {"width clamped",
         [](ElementsWriter& w) {
             // 300000 is cut to the upper limit of 230400. The call reports it but completes the
             // tag.
             return Field([](TextField& f) { f.width = Real(300000); }).Static(w.handle());
         },
         {3, 1}, "<DOMStaticText width=\"230400\" height=\"20\""},
        {"bad orientation",
         [](ElementsWriter& w) {
             // The element name and the extents are out before the orientation is looked at, so
             // this error leaves a partial tag behind, unlike a missing width.
             return Field([](TextField& f) { f.orientation = 3; }).Static(w.handle());
         },
         {9, 3}, "<DOMStaticText width=\"100\" height=\"20\""},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST(TextRunRows, RunsAndTheirAttributes) {
    // These rows name their parents: a run belongs in "textRuns" and the attributes in
    // "textAttrs".
    const Case cases[] = {
        {"a run", [](ElementsWriter& w) { return Suite().BeginDOMTextRun(w.handle()); }, {},
         "<DOMTextRun", "textRuns"},
        {"attributes at their defaults",
         [](ElementsWriter& w) { return TextAttrs{}.Write(w.handle()); }, {}, "<DOMTextAttrs/>",
         "textAttrs"},
        {"size below 0",
         [](ElementsWriter& w) {
             TextAttrs a;
             // Negative sizes are raised to 0. As the default is 12, the corrected 0 is written
             // and not dropped.
             a.size = Real(-4);
             return a.Write(w.handle());
         },
         {3, 1}, "<DOMTextAttrs size=\"0\"/>", "textAttrs"},
        {"every attribute",
         [](ElementsWriter& w) {
             TextAttrs a;
             a.aliasText = 0;
             a.alignment = 3;
             a.autoKern = 2;  // a flag8 is true only when it is exactly 1
             // Each of these is an 8-bit flag set to exactly 1, the one value that counts as true.
             a.bold = a.italic = a.rotation = a.useScreenSpacing = 1;
             a.characterPosition = 1;
             // The ampersand must come out as &amp; in the attribute.
             a.face = "Times & Co";
             a.webFontInfo = "w";
             a.red = 0x12;
             a.green = 0x34;
             // Has a bit above the low byte on purpose of the check: 0x12, 0x34 and 0x156 give
             // "#123456", so the surplus bit must neither spill into green nor raise the blue to
             // FF.
             a.blue = 0x156;
             a.alpha = Real(0.5);
             a.indent = Real(4);
             a.leftMargin = Real(1);
             // A negative spacing is allowed and passes unchanged, in contrast to a negative size.
             a.letterSpacing = Real(-1);
             a.lineSpacing = Real(3);
             a.lineHeight = Real(14);
             a.rightMargin = Real(2);
             a.size = Real(18);
             a.bitmapSize = 240;
             a.target = "_self";
             a.url = "http://example.org/";
             return a.Write(w.handle());
         },
         {},
         "<DOMTextAttrs alignment=\"justify\" aliasText=\"false\" autoKern=\"false\" "
         "bold=\"true\" italic=\"true\" rotation=\"true\" useScreenSpacing=\"true\" "
         "alpha=\"0.5\" indent=\"4\" leftMargin=\"1\" letterSpacing=\"-1\" lineSpacing=\"3\" "
         "lineHeight=\"14\" rightMargin=\"2\" size=\"18\" bitmapSize=\"240\" "
         "characterPosition=\"superscript\" face=\"Times &amp; Co\" webFontInfo=\"w\" "
         "fillColor=\"#123456\" target=\"_self\" url=\"http://example.org/\"/>", "textAttrs"},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST(TLFTextRows, TextObjectsAndMarkupElements) {
    // Written as 16 numbers with single spaces, in the order of the array. It has to outlive
    // RunCases, because the row that uses it captures it by reference.
    const double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    const Case cases[] = {
        {"DOMTLFText at its defaults",
         [](ElementsWriter& w) { return TLFText{}.Begin(w.handle()); }, {}, "<DOMTLFText"},
        {"DOMTLFText attributes",
         [&matrix](ElementsWriter& w) {
             TLFText t;
             t.name = "flow";
             t.referenceID = kGuid;
             t.top = 1;
             t.bottom = -2;
             t.blendMode = 1;
             t.matrix3D = matrix;
             // Of the three rotations this one alone leaves its default, so rotationZ appears
             // without rotationX and rotationY.
             t.rz = Real(90);
             t.variableName = "v";
             return t.Begin(w.handle());
         },
         {},
         "<DOMTLFText name=\"flow\" referenceID=\"0123abcd-0123-4567-89ab-0123456789AB\" "
         "blendMode=\"add\" top=\"1\" bottom=\"-2\" matrix3D=\"1 0 0 0 0 1 0 0 0 0 1 0 5 6 0 1\" "
         "rotationZ=\"90\" variableName=\"v\""},
        {"blend mode without a word",
         [](ElementsWriter& w) {
             TLFText t;
             // A blend mode without a word is milder than a bad orientation: it gives {7, 1}, and
             // the element begins without the attribute.
             t.blendMode = 23;
             return t.Begin(w.handle());
         },
         {7, 1}, "<DOMTLFText"},
        {"referenceID that is no GUID",
         [](ElementsWriter& w) {
             TLFText t;
             // The identifier is checked before anything is written, so the expected text is empty
             // and no element is left half begun.
             t.referenceID = "not a guid";
             return t.Begin(w.handle());
         },
         {9, 3}, nullptr},
        {"the newer form needs version 2.1",
         [](ElementsWriter& w) { return TLFText{}.Begin2(w.handle()); }, {5, 2}, nullptr},
        {"the newer form at 2.1",
         [](ElementsWriter& w) {
             // The version is set after the container has begun and before the call, which is
             // enough because the check is made at the call. Without this line the row would end
             // in {5, 2} like the one above.
             orvl::SetDocumentVersion(w.context, {2.1, 2.0, 1.0});
             TLFText t;
             t.exportAsBitmap = 1;
             t.bits32 = 0;
             return t.Begin2(w.handle());
         },
         {}, "<DOMTLFText exportAsBitmap=\"true\" bits32=\"false\""},
        {"tlfTextObject at its defaults",
         [](ElementsWriter& w) { return TextObject{}.Begin(w.handle()); }, {}, "<tlfTextObject",
         "markup"},
        {"first baseline offset as a number, clamped",
         [](ElementsWriter& w) {
             TextObject o;
             // 3 selects the number, and 2000 lies above the limit, so 1000 is written and the
             // clamp is reported.
             o.selectFirstBaselineOffset = 3;
             o.firstBaselineOffset = Real(2000);
             return o.Begin(w.handle());
         },
         {3, 1}, "<tlfTextObject firstBaselineOffset=\"1000\"", "markup"},
        {"first baseline offset as a word",
         [](ElementsWriter& w) {
             TextObject o;
             // With a word selected, the number in firstBaselineOffset does not appear in the tag.
             o.selectFirstBaselineOffset = 2;
             return o.Begin(w.handle());
         },
         {}, "<tlfTextObject firstBaselineOffset=\"lineHeight\"", "markup"},
        {"first baseline offset selector out of range",
         [](ElementsWriter& w) {
             TextObject o;
             // One past the last valid selector. The element name is already out when the error
             // comes, so the expected text is the name alone.
             o.selectFirstBaselineOffset = 4;
             return o.Begin(w.handle());
         },
         {9, 3}, "<tlfTextObject", "markup"},
        {"every tlfTextObject attribute",
         [](ElementsWriter& w) {
             TextObject o;
             o.columnCount = 2;
             o.columnGap = Real(10);
             o.verticalAlign = 1;
             o.selectFirstBaselineOffset = 1;
             o.paddingLeft = o.paddingTop = o.paddingRight = o.paddingBottom = Real(4);
             o.type = 1;
             o.background = o.border = o.paddingLock = o.embedFonts = o.displayAsPassword = 1;
             o.multiline = 0;
             // Red drops to 0 while green and blue stay at 255, which gives "#00FFFF".
             o.backgroundRed = 0;
             o.backgroundAlpha = Real(0.5);
             // The reverse case: red and green stay at 0 and blue is full, which gives "#0000FF".
             o.borderBlue = 255;
             o.borderAlpha = Real(0.25);
             o.borderWidth = Real(2);
             o.editPolicy = 2;
             o.antiAliasType = 1;
             // This value alone makes the outcome {3, 1}. The attributes written after maxChars
             // must still follow, so a clamp may not end the call early.
             o.maxChars = 70000;
             o.text = "a<b";
             return o.Begin(w.handle());
         },
         {3, 1},
         "<tlfTextObject columnGap=\"10\" paddingLeft=\"4\" paddingTop=\"4\" paddingRight=\"4\" "
         "paddingBottom=\"4\" borderAlpha=\"0.25\" borderWidth=\"2\" backgroundAlpha=\"0.5\" "
         "backgroundColor=\"#00FFFF\" borderColor=\"#0000FF\" columnCount=\"2\" "
         "maxChars=\"65535\" verticalAlign=\"middle\" firstBaselineOffset=\"ascent\" "
         "type=\"Paragraph\" editPolicy=\"readWrite\" antiAliasType=\"advanced\" "
         "background=\"true\" border=\"true\" paddingLock=\"true\" multiline=\"false\" "
         "embedFonts=\"true\" displayAsPassword=\"true\" text=\"a&lt;b\"", "markup"},
        {"MarkupElement with only a referenceID",
         [](ElementsWriter& w) {
             // A child id of -1 and a reference type of 0 are the defaults and leave no attribute.
             return Suite().BeginMarkupElement(w.handle(), kGuid, -1, 0);
         },
         {}, "<MarkupElement referenceID=\"0123abcd-0123-4567-89ab-0123456789AB\"",
         "markupElements"},
        {"MarkupElement attributes",
         [](ElementsWriter& w) {
             // A null referenceID is allowed and left out, unlike the text "x" in the next row,
             // which is refused. Reference type 2 is written as "next".
             return Suite().BeginMarkupElement(w.handle(), nullptr, 4, 2);
         },
         {}, "<MarkupElement markupChildID=\"4\" referenceType=\"next\"", "markupElements"},
        {"MarkupElement referenceID that is no GUID",
         [](ElementsWriter& w) { return Suite().BeginMarkupElement(w.handle(), "x", -1, 0); },
         {9, 3}, nullptr, "markupElements"},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST(TLFTextRows, TextObjectSwitchesBetweenRawXmlAndTLFMarkup) {
    Writer w;
    // Builds the nesting by hand, since tlfTextObject belongs in a markup container inside a
    // DOMTLFText. The asserts stop the test if a step fails, because the later checks need the
    // full nesting.
    BeginDKMElement(&w.context, DKMContainerId("elements"));
    ASSERT_EQ(TLFText{}.Begin(w.handle()), nullptr);
    BeginDKMElement(&w.context, DKMContainerId("markup"));
    w.context.rawXml = 1;  // as an XML-valued container sets it
    ASSERT_EQ(TextObject{}.Begin(w.handle()), nullptr);
    // Inside the text object, content is TLF markup and no longer raw XML, so Begin has to clear
    // the one setting and raise the other.
    EXPECT_EQ(w.context.rawXml, 0);
    EXPECT_EQ(w.context.tlfMarkupMode, 1);
    // A value that neither Begin nor End sets, so the check below proves that End resets the mode
    // whatever it finds.
    w.context.tlfMarkupMode = -1;  // whatever the markup inside did
    ASSERT_EQ(Suite().EndtlfTextObject(w.handle()), nullptr);
    // The raw mode comes back, because the markup container around the text object is still open
    // and still takes raw XML.
    EXPECT_EQ(w.context.rawXml, 1);
    EXPECT_EQ(w.context.tlfMarkupMode, 0);

    // The end of DOMTLFText2 is gated as its begin.
    Writer w2;
    BeginDKMElement(&w2.context, DKMContainerId("elements"));
    orvl::SetDocumentVersion(w2.context, {2.1, 2.0, 1.0});
    ASSERT_EQ(TLFText{}.Begin2(w2.handle()), nullptr);
    // Changes the version between Begin and End, so the refusal can only come from a check that
    // End makes for itself and not from a failed Begin.
    orvl::SetDocumentVersion(w2.context, {3.0, 3.0, 0.0});
    // The parentheses around Outcome are needed: the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(Of(Suite().EndDOMTLFText2(w2.handle())), (Outcome{5, 2}));
}

}  // namespace
