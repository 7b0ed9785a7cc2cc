// Turns the rows of the attribute list included next into the attribute
// names, in order, each followed by a comma (rows without an attribute name -
// the digest-only and reserved rows - give nothing):
//     inline constexpr const char* TLFContainerAttrNameList[] = {
//     #include "frame/records/attribute_list_names.h"
//     #include "frame/records/tlf_container_attrs.def"
//         nullptr};
// No include guard: included once per list.
#define ORVL_ATTR_REAL(member, name, def, min, max, rules) name,
#define ORVL_ATTR_KEYWORD(member, name, words, def, rules) name,
#define ORVL_ATTR_BOOL(member, name, def, rules) name,
#define ORVL_ATTR_TEXT(member, name, def, rules) name,
#define ORVL_ATTR_IDENTIFIER(member, name, def, rules) name,
#define ORVL_ATTR_COLOR(member, name, def, rules) name,
#define ORVL_ATTR_PERCENT(member, name, def, percent, min, max, percentMin, percentMax, rules) name,
#define ORVL_ATTR_BLEND_MODE(member, name, def, rules) name,
#define ORVL_ATTR_KIND_REAL(member, name, words, kind, def, min, max, rules) name,
#define ORVL_ATTR_KIND_COUNT(member, name, words, kind, def, min, max, rules) name,
#define ORVL_ATTR_KIND_COLOR(member, name, words, kind, def, rules) name,
#define ORVL_ATTR_KIND_PERCENT(member, name, words, kind, def, percent, min, max, rules) name,
#define ORVL_ATTR_REFUSED(name) name,
