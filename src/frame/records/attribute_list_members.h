// Turns the rows of the attribute list included next into the record's
// member declarations, each with its default. Include it inside the class,
// right before the list:
//     #include "frame/records/attribute_list_members.h"
//     #include "frame/records/tlf_container_attrs.def"
// No include guard: included once per list.
#define ORVL_ATTR_COLOR_INIT_(rgb)                                                     \
    {static_cast<uint8_t>(((rgb) >> 16) & 0xFF), static_cast<uint8_t>(((rgb) >> 8) & 0xFF), \
     static_cast<uint8_t>((rgb) & 0xFF)}
#define ORVL_ATTR_REAL(member, name, def, min, max, rules) CKTReal member{def};
#define ORVL_ATTR_KEYWORD(member, name, words, def, rules) uint32_t member = def;
#define ORVL_ATTR_BOOL(member, name, def, rules) bool member = def;
#define ORVL_ATTR_TEXT(member, name, def, rules) const char* member = def;
#define ORVL_ATTR_IDENTIFIER(member, name, def, rules) const char* member = def;
#define ORVL_ATTR_COLOR(member, name, def, rules) CKTColor member ORVL_ATTR_COLOR_INIT_(def);
#define ORVL_ATTR_PERCENT(member, name, def, percent, min, max, percentMin, percentMax, rules) \
    CTLFDoublePercentUnion member{CKTReal(def), percent};
#define ORVL_ATTR_BLEND_MODE(member, name, def, rules) uint32_t member = def;
#define ORVL_ATTR_KIND_REAL(member, name, words, kind, def, min, max, rules) \
    uint32_t member##Kind = kind;                                              \
    CKTReal member{def};
#define ORVL_ATTR_KIND_COUNT(member, name, words, kind, def, min, max, rules) \
    uint32_t member##Kind = kind;                                               \
    uint32_t member = def;
#define ORVL_ATTR_KIND_COLOR(member, name, words, kind, def, rules) \
    uint32_t member##Kind = kind;                                     \
    CKTColor member ORVL_ATTR_COLOR_INIT_(def);
#define ORVL_ATTR_KIND_PERCENT(member, name, words, kind, def, percent, min, max, rules) \
    uint32_t member##Kind = kind;                                                          \
    CTLFDoublePercentUnion member{CKTReal(def), percent};
#define ORVL_ATTR_DIGEST_REAL(member, def, rules) CKTReal member{def};
