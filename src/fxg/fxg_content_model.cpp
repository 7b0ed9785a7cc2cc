/*
 * Decides from a constant table whether an FXG element may start under the innermost open one, for
 * reader and writer alike. The table holds one Rule per element id; CheckFXGContentModel settles
 * the root conditions first, then looks up the rule and matches the parent and, for some Group
 * cases, the grandparent. The check is more than a query: an accepted property or single child is
 * marked on the parent. Call it once per element start, while the parent is still on top of the
 * stack.
 */
#include "fxg/fxg_content_model.h"

#include <array>
#include <initializer_list>

#include "frame/context/element_stack.h"
#include "frame/error_codes.h"
#include "fxg/fxg_ids.h"

namespace orvl {

namespace {

using namespace fxg;

// Why an element is refused, and the code each side answers.
enum Refusal : uint8_t {
    kWrongParent,
    kGraphicAgain,
    kGraphicMissing,
    kPropertyAgain,
    kSecondChild,
};
struct RefusalCodes {
    uint32_t reader;
    uint32_t writer;
};
// Indexed by Refusal, so the rows must keep the order of that enum; swapping two would compile and
// report the wrong error.
constexpr RefusalCodes kRefusalCodes[] = {
    {kFXGReaderWrongChild, kCodeWrongChild},
    {kFXGReaderInvalidElement, kCodeGraphicTagDefined},
    {kFXGReaderRequiredElementMissing, kCodeGraphicTagMissing},
    {kFXGReaderDuplicateProperty, kCodeDuplicateProperty},
    {kFXGReaderPropertyChildCount, kCodePropertyChildCount},
};

// The test an allowed element passes as well.
enum class Test : uint8_t {
    kAny,       // allowed under any parent (the ids the table does not list)
    kNone,      // the parent must be listed
    kProperty,  // listed parent; the parent's flag `flag` must be clear
    kSingle,    // listed parent; the parent's single-child flag must be clear
};

using IdSet = uint64_t;
// One bit per id: ids 3 and 5 give 8 | 32 = 40. Ids must be below 64; the sets here are
// compile-time constants, so a larger id stops the build.
constexpr IdSet Ids(std::initializer_list<uint32_t> ids) {
    IdSet set = 0;
    for (uint32_t id : ids) set |= IdSet{1} << id;
    return set;
}
// The range test comes first because shifting a 64-bit value by 64 or more is undefined; such an
// id is in no set.
constexpr bool Contains(IdSet set, uint32_t id) { return id < 64 && ((set >> id) & 1) != 0; }

struct Rule {
    // With this default, an id that MakeRules leaves out is unrestricted by the table, not
    // refused.
    Test test = Test::kAny;
    IdSet parents = 0;
    // Parents allowed only while the grandparent is not a Definition.
    IdSet parentsOutsideDefinition = 0;
    // Parents under which the element is a single child.
    IdSet singleUnder = 0;
    uint8_t flag = 0;  // the property flag (ElementFlag)
};

constexpr IdSet kShapeParents = Ids({kBitmapImage, kEllipse, kLine, kPath, kPlaceObject, kRect,
                                     kRichText, kUnknownElement});
constexpr IdSet kDrawnParents =
    Ids({kGraphic, kGroup, kUnknownElement, kApplication, kDesignLayer, kVariantContent});
constexpr IdSet kGradientParents = Ids({kGradientBevelFilter, kGradientGlowFilter, kLinearGradient,
                                        kLinearGradientStroke, kRadialGradient,
                                        kRadialGradientStroke, kUnknownElement});

constexpr Rule Property(IdSet parents, ElementFlag flag, IdSet outsideDefinition = 0) {
    return Rule{Test::kProperty, parents, outsideDefinition, 0, static_cast<uint8_t>(flag)};
}
constexpr Rule Under(IdSet parents) { return Rule{Test::kNone, parents}; }
constexpr Rule Single(IdSet parents) { return Rule{Test::kSingle, parents}; }
// Merges singleUnder into parents so that the parent test passes for both kinds. The single-child
// limit then applies just under singleUnder: a Group may repeat inside a Group but not inside a
// MaskProperty.
constexpr Rule UnderOrSingle(IdSet parents, IdSet singleUnder) {
    return Rule{Test::kNone, parents | singleUnder, 0, singleUnder};
}

constexpr std::array<Rule, kLastElement + 1> MakeRules() {
    std::array<Rule, kLastElement + 1> r{};
    r[kColorTransformProperty] = Property(Ids({kTransform, kUnknownElement}), kFlagColorTransform);
    r[kFillProperty] =
        Property(Ids({kEllipse, kLine, kPath, kRect, kUnknownElement}), kFlagFill);
    r[kStrokeProperty] =
        Property(Ids({kEllipse, kLine, kPath, kRect, kUnknownElement}), kFlagStroke);
    // Group is passed separately here and for the transform and mask: directly inside a Definition
    // it may not have them, and the refusal is the wrong-parent one. Just the immediate
    // grandparent counts, so a Group nested in another Group within that Definition still accepts
    // them.
    r[kFiltersProperty] = Property(kShapeParents, kFlagFilters, Ids({kGroup}));
    r[kTransformProperty] = Property(kShapeParents, kFlagTransform, Ids({kGroup}));
    r[kMaskProperty] =
        Property(kShapeParents | Ids({kGraphic, kVariantContent}), kFlagMask, Ids({kGroup}));
    r[kMatrixProperty] =
        Property(Ids({kBitmapFill, kLinearGradient, kLinearGradientStroke, kRadialGradient,
                      kRadialGradientStroke, kTransform, kUnknownElement}),
                 kFlagMatrix);
    r[kContentProperty] = Property(Ids({kRichText, kUnknownElement}), kFlagContent);
    for (uint32_t id : {kBevelFilter, kBlurFilter, kColorMatrixFilter, kDropShadowFilter,
                        kGlowFilter, kGradientBevelFilter, kGradientGlowFilter})
        r[id] = Under(Ids({kFiltersProperty, kUnknownElement}));
    // The single-child flag belongs to the parent, not to the kind of fill, so a SolidColor after
    // a LinearGradient in one FillProperty is refused just like a second SolidColor.
    for (uint32_t id : {kBitmapFill, kLinearGradient, kRadialGradient, kSolidColor})
        r[id] = Single(Ids({kFillProperty, kUnknownElement}));
    for (uint32_t id : {kLinearGradientStroke, kRadialGradientStroke, kSolidColorStroke})
        r[id] = Single(Ids({kStrokeProperty, kUnknownElement}));
    r[kColorTransform] = Single(Ids({kColorTransformProperty, kUnknownElement}));
    r[kMatrix] = Single(Ids({kMatrixProperty, kUnknownElement}));
    r[kTransform] = Single(Ids({kTransformProperty, kUnknownElement}));
    for (uint32_t id : {kBitmapImage, kEllipse, kLine, kPath, kRect, kRichText})
        r[id] = Under(kDrawnParents);
    r[kGroup] = UnderOrSingle(kDrawnParents | Ids({kDefinition}), Ids({kMaskProperty}));
    r[kPlaceObject] = UnderOrSingle(Ids({kGraphic, kGroup, kVariantContent, kUnknownElement}),
                                    Ids({kMaskProperty}));
    r[kDefinition] = Under(Ids({kLibrary, kUnknownElement}));
    r[kGradientEntry] = Under(kGradientParents);
    r[kLibrary] = Under(Ids({kGraphic, kUnknownElement, kVariantContent}));
    r[kPrivate] = Under(Ids({kGraphic, kUnknownElement}));
    // An empty parent set matches nothing, so these can start only inside Private.
    for (uint32_t id : {kStatesProperty, kState, kDesignLayer, kVariantContent}) r[id] = Under(0);
    r[kDiv] = r[kP] = Under(Ids({kUnknownElement, kContentProperty, kDiv}));
    r[kSpan] = r[kImg] = Under(Ids({kUnknownElement, kContentProperty, kDiv, kP, kA, kTcy}));
    r[kA] = Under(Ids({kUnknownElement, kContentProperty, kDiv, kP, kTcy}));
    r[kTcy] = Under(Ids({kUnknownElement, kContentProperty, kDiv, kP, kA}));
    r[kTextLayoutFormat] = Under(Ids({kLinkNormalFormat, kLinkHoverFormat, kLinkActiveFormat}));
    for (uint32_t id : {kLinkNormalFormat, kLinkHoverFormat, kLinkActiveFormat})
        r[id] = Under(Ids({kRichText, kUnknownElement, kDiv, kP, kA, kTcy}));
    r[kBr] = r[kTab] = Under(Ids({kContentProperty, kDiv, kP, kSpan, kA, kTcy}));
    return r;
}

constexpr std::array<Rule, kLastElement + 1> kRules = MakeRules();

uint32_t Refuse(Refusal why, bool reader) {
    return reader ? kRefusalCodes[why].reader : kRefusalCodes[why].writer;
}

}  // namespace

uint32_t CheckFXGContentModel(uint32_t id, OrvalisUserData& context, bool reader) {
    if (context.privateElementState == kPrivateOpen) return 0;
    ElementRecord* parent = TopOpenElement(context);
    uint32_t grandparentId = kNoElementId;
    // kGraphic has no table entry, so its whole rule is here: no element open and the root flag
    // still clear.
    if (id == kGraphic) {
        if (parent != nullptr || context.rootBegun != 0) return Refuse(kGraphicAgain, reader);
    } else {
        if (context.rootBegun == 0 && parent != nullptr) return Refuse(kGraphicMissing, reader);
        if (context.rootBegun != 0 && parent != nullptr) {
            if (const ElementRecord* below = RecordBelowTop(context)) grandparentId = below->id;
        }
    }
    // Keeps the table index in range. It follows the root tests, so even an id outside the table
    // is refused when an element is open but no root has begun.
    if (id == 0 || id > kLastElement) return 0;
    const Rule& rule = kRules[id];
    if (rule.test == Test::kAny) return 0;

    const uint32_t parentId = parent != nullptr ? parent->id : kNoElementId;
    const bool listed =
        Contains(rule.parents, parentId) ||
        (Contains(rule.parentsOutsideDefinition, parentId) && grandparentId != kDefinition);
    // Must come before the marking below, so that an element with a wrong parent leaves the
    // parent's flags unchanged.
    if (!listed) return Refuse(kWrongParent, reader);

    if (rule.test == Test::kProperty) {
        // Tests and sets in one step: the first FillProperty in a Rect finds 0 and stores 1, the
        // second finds 1 and gets the duplicate-property code.
        uint8_t& flag = parent->flags[rule.flag];
        if (flag != 0) return Refuse(kPropertyAgain, reader);
        flag = 1;
        return 0;
    }
    // The second condition catches UnderOrSingle elements, whose test is kNone and whose limit
    // depends on the parent.
    if (rule.test == Test::kSingle || Contains(rule.singleUnder, parentId)) {
        return MarkSingleChildWritten(context, reader) != 0 ? Refuse(kSecondChild, reader) : 0;
    }
    return 0;
}

}  // namespace orvl
