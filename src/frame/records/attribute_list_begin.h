// Opens an attribute list (a .def file of ORVL_ATTR_* rows): every row macro
// the includer has not defined expands to nothing. attribute_list_end.h
// undefines them all again.
//
// Rows, one per attribute, in the order the group is written, digested and
// passed flat:
//   ORVL_ATTR_REAL(member, name, default, min, max, rules)             CKTReal
//   ORVL_ATTR_KEYWORD(member, name, words, default, rules)             uint32_t word index
//   ORVL_ATTR_BOOL(member, name, default, rules)                       bool
//   ORVL_ATTR_TEXT(member, name, default, rules)                       const char*
//   ORVL_ATTR_IDENTIFIER(member, name, default, rules)                 const char*, identifier text
//   ORVL_ATTR_COLOR(member, name, default 0xRRGGBB, rules)             CKTColor
//   ORVL_ATTR_PERCENT(member, name, default, percent, min, max,
//                     percentMin, percentMax, rules)                   CTLFDoublePercentUnion
//   ORVL_ATTR_BLEND_MODE(member, name, default, rules)                 uint32_t blend mode
//   ORVL_ATTR_KIND_REAL(member, name, words, kind, default, min, max, rules)
//   ORVL_ATTR_KIND_COUNT(member, name, words, kind, default, min, max, rules)
//   ORVL_ATTR_KIND_COLOR(member, name, words, kind, default 0xRRGGBB, rules)
//   ORVL_ATTR_KIND_PERCENT(member, name, words, kind, default, percent, min, max, rules)
//                                  a kind word member##Kind (0: the value counts, else the
//                                  index of a keyword in `words`) and the value
//   ORVL_ATTR_DIGEST_REAL(member, default, rules)    CKTReal that only the digest reads
//   ORVL_ATTR_REFUSED(name)        an attribute that is listed but never accepted
//   ORVL_ATTR_RESERVED(member)     a reserved null word of the flat form
// Limits are inclusive; kAttrNoMin / kAttrNoMax leave a side open. Rules are
// the AttrRule bits of attribute_group.h.
// No include guard: included once per list.
#ifndef ORVL_ATTR_REAL
#define ORVL_ATTR_REAL(member, name, def, min, max, rules)
#endif
#ifndef ORVL_ATTR_KEYWORD
#define ORVL_ATTR_KEYWORD(member, name, words, def, rules)
#endif
#ifndef ORVL_ATTR_BOOL
#define ORVL_ATTR_BOOL(member, name, def, rules)
#endif
#ifndef ORVL_ATTR_TEXT
#define ORVL_ATTR_TEXT(member, name, def, rules)
#endif
#ifndef ORVL_ATTR_IDENTIFIER
#define ORVL_ATTR_IDENTIFIER(member, name, def, rules)
#endif
#ifndef ORVL_ATTR_COLOR
#define ORVL_ATTR_COLOR(member, name, def, rules)
#endif
#ifndef ORVL_ATTR_PERCENT
#define ORVL_ATTR_PERCENT(member, name, def, percent, min, max, percentMin, percentMax, rules)
#endif
#ifndef ORVL_ATTR_BLEND_MODE
#define ORVL_ATTR_BLEND_MODE(member, name, def, rules)
#endif
#ifndef ORVL_ATTR_KIND_REAL
#define ORVL_ATTR_KIND_REAL(member, name, words, kind, def, min, max, rules)
#endif
#ifndef ORVL_ATTR_KIND_COUNT
#define ORVL_ATTR_KIND_COUNT(member, name, words, kind, def, min, max, rules)
#endif
#ifndef ORVL_ATTR_KIND_COLOR
#define ORVL_ATTR_KIND_COLOR(member, name, words, kind, def, rules)
#endif
#ifndef ORVL_ATTR_KIND_PERCENT
#define ORVL_ATTR_KIND_PERCENT(member, name, words, kind, def, percent, min, max, rules)
#endif
#ifndef ORVL_ATTR_DIGEST_REAL
#define ORVL_ATTR_DIGEST_REAL(member, def, rules)
#endif
#ifndef ORVL_ATTR_REFUSED
#define ORVL_ATTR_REFUSED(name)
#endif
#ifndef ORVL_ATTR_RESERVED
#define ORVL_ATTR_RESERVED(member)
#endif
