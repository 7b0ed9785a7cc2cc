// Turns the rows of the attribute list included next into the elements of a
// field table (AttrField, attribute_group.h) for the record named by
// ORVL_ATTR_RECORD:
//     inline constexpr std::tuple kTLFContainerFields{
//     #define ORVL_ATTR_RECORD CTLFTextFlowAttrs
//     #include "frame/records/attribute_list_fields.h"
//     #include "frame/records/tlf_container_attrs.def"
//     };
// No include guard: included once per list.
#define ORVL_ATTR_FIELD_(K, member, ...)                                      \
    ::orvl::MakeAttrField<::orvl::AttrKind::K>(::orvl::AttrSpec{__VA_ARGS__}, \
                                               &ORVL_ATTR_RECORD::member),
// The words table travels outside the AttrSpec braces so that the NameTable overload of
// MakeAttrField is chosen; that overload stores the table's address and looks up the index of
// "inherit". The trailing comma separates this tuple element from the next row's.
#define ORVL_ATTR_WORDS_FIELD_(K, member, words, ...)                                     \
    ::orvl::MakeAttrField<::orvl::AttrKind::K>(::orvl::AttrSpec{__VA_ARGS__}, words,      \
                                               &ORVL_ATTR_RECORD::member),
// Pastes Kind onto the member name, so a row for size points at size and sizeKind; the record must
// declare both, as attribute_list_members.h does.
#define ORVL_ATTR_KIND_FIELD_(K, member, words, ...)                                      \
    ::orvl::MakeAttrField<::orvl::AttrKind::K>(::orvl::AttrSpec{__VA_ARGS__}, words,      \
                                               &ORVL_ATTR_RECORD::member,                 \
                                               &ORVL_ATTR_RECORD::member##Kind),
// Designated initializers must follow the declaration order of AttrSpec's fields, here and in the
// rows below. The percentage limits repeat the number limits.
#define ORVL_ATTR_REAL(m, n, d, lo, hi, r)                                                   \
    ORVL_ATTR_FIELD_(Real, m, .name = n, .memberName = #m, .def = d, .min = lo, .max = hi, \
                     .percentMin = lo, .percentMax = hi, .rules = r)
// The default is a word index, held as a double in def.
#define ORVL_ATTR_KEYWORD(m, n, w, d, r) \
    ORVL_ATTR_WORDS_FIELD_(Keyword, m, w, .name = n, .memberName = #m, .def = d, .rules = r)
// The flag default goes into the numeric def as 1.0 or 0.0.
#define ORVL_ATTR_BOOL(m, n, d, r) \
    ORVL_ATTR_FIELD_(Bool, m, .name = n, .memberName = #m, .def = (d) ? 1.0 : 0.0, .rules = r)
#define ORVL_ATTR_TEXT(m, n, d, r) \
    ORVL_ATTR_FIELD_(Text, m, .name = n, .memberName = #m, .defText = d, .rules = r)
#define ORVL_ATTR_IDENTIFIER(m, n, d, r) \
    ORVL_ATTR_FIELD_(Identifier, m, .name = n, .memberName = #m, .defText = d, .rules = r)
// The default stays packed until DefaultColor splits it: 0x336699 gives 0x33, 0x66 and 0x99.
#define ORVL_ATTR_COLOR(m, n, d, r) \
    ORVL_ATTR_FIELD_(Color, m, .name = n, .memberName = #m, .defColor = d, .rules = r)
// Numbers and percentages have separate limits here; p tells which of the two the default d is.
#define ORVL_ATTR_PERCENT(m, n, d, p, lo, hi, plo, phi, r)                                     \
    ORVL_ATTR_FIELD_(Percent, m, .name = n, .memberName = #m, .def = d, .defPercent = p,      \
                     .min = lo, .max = hi, .percentMin = plo, .percentMax = phi, .rules = r)
#define ORVL_ATTR_BLEND_MODE(m, n, d, r) \
    ORVL_ATTR_FIELD_(BlendMode, m, .name = n, .memberName = #m, .def = d, .rules = r)
// With k at 0 the default is the number d; otherwise it is keyword k, and d is still the value
// stored beside it.
#define ORVL_ATTR_KIND_REAL(m, n, w, k, d, lo, hi, r)                                      \
    ORVL_ATTR_KIND_FIELD_(KindReal, m, w, .name = n, .memberName = #m,          \
                          .kindDefault = k, .def = d, .min = lo, .max = hi, .percentMin = lo, \
                          .percentMax = hi, .rules = r)
// Limits and default pass through doubles, which hold every uint32_t exactly.
#define ORVL_ATTR_KIND_COUNT(m, n, w, k, d, lo, hi, r)                                     \
    ORVL_ATTR_KIND_FIELD_(KindCount, m, w, .name = n, .memberName = #m,         \
                          .kindDefault = k, .def = d, .min = lo, .max = hi, .percentMin = lo, \
                          .percentMax = hi, .rules = r)
#define ORVL_ATTR_KIND_COLOR(m, n, w, k, d, r)                                    \
    ORVL_ATTR_KIND_FIELD_(KindColor, m, w, .name = n, .memberName = #m, \
                          .kindDefault = k, .defColor = d, .rules = r)
// Unlike the plain percent row, one pair of limits serves both forms: 0 to 10 bounds a number and
// a percentage alike.
#define ORVL_ATTR_KIND_PERCENT(m, n, w, k, d, p, lo, hi, r)                                    \
    ORVL_ATTR_KIND_FIELD_(KindPercent, m, w, .name = n, .memberName = #m,           \
                          .kindDefault = k, .def = d, .defPercent = p, .min = lo, .max = hi, \
                          .percentMin = lo, .percentMax = hi, .rules = r)
// With no attribute name, the member's name fills both fields, so digestName is the same with or
// without kAttrDigestAsMember.
#define ORVL_ATTR_DIGEST_REAL(m, d, r) \
    ORVL_ATTR_FIELD_(DigestReal, m, .name = #m, .memberName = #m, .def = d, .rules = r)
// Without a member pointer to deduce the record type from, it is named explicitly.
#define ORVL_ATTR_REFUSED(n)                                                               \
    ::orvl::MakeMemberlessField<::orvl::AttrKind::Refused, ORVL_ATTR_RECORD>(::orvl::AttrSpec{ \
        .name = n}),
// The row still takes its place in the tuple, so ForEachField visits it in list order.
#define ORVL_ATTR_RESERVED(m)                                                               \
    ::orvl::MakeMemberlessField<::orvl::AttrKind::Reserved, ORVL_ATTR_RECORD>(::orvl::AttrSpec{ \
        .name = #m, .memberName = #m}),
