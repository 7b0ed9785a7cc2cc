// Closes an attribute list: undefines every row macro and the record name
// (see attribute_list_begin.h).
// No include guard: included once per list.
#undef ORVL_ATTR_REAL
#undef ORVL_ATTR_KEYWORD
#undef ORVL_ATTR_BOOL
#undef ORVL_ATTR_TEXT
#undef ORVL_ATTR_IDENTIFIER
#undef ORVL_ATTR_COLOR
#undef ORVL_ATTR_PERCENT
#undef ORVL_ATTR_BLEND_MODE
#undef ORVL_ATTR_KIND_REAL
#undef ORVL_ATTR_KIND_COUNT
#undef ORVL_ATTR_KIND_COLOR
#undef ORVL_ATTR_KIND_PERCENT
#undef ORVL_ATTR_DIGEST_REAL
#undef ORVL_ATTR_REFUSED
#undef ORVL_ATTR_RESERVED
#undef ORVL_ATTR_RECORD
#undef ORVL_ATTR_COLOR_INIT_
#undef ORVL_ATTR_FIELD_
#undef ORVL_ATTR_KIND_FIELD_
#undef ORVL_ATTR_WORDS_FIELD_
