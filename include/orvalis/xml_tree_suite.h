/* Suite 13, the XML-tree suite: a small XML document loaded as a flat list
 * of element nodes in document order, and converters of node texts.
 *
 * Trees come from core suite entry 23 (a host input stream), from document
 * suite entry 31 (a named package file) or empty from entry 2 here. A tree
 * is released through entry 1 here or document suite entry 1.
 *
 * Loading. A node holds the element's local name (namespace and prefix
 * dropped), its depth (1 for the root), its text and its attributes in
 * document order; a namespaced attribute keeps its name as parsed:
 * namespace '^' local name ('^' prefix). Character data made only of TAB,
 * LF, CR and space is dropped while the node's text is still empty; any
 * other piece is appended whole, and text after a child element is appended
 * to the enclosing element's text. A document is refused when it has more
 * than 2147483647 elements, more than 256 references to declared general
 * entities or nesting deeper than 2047 levels: the load fails with domain
 * 0, code 28, the line and column where it stopped and severity 3, and no
 * tree is handed out. An XML error gives domain 0, the parser's code, line
 * and column, severity 3; no parser gives domain 1, code 5, severity 3.
 * Core entry 23 hands these records out per thread; document entry 31 fills
 * the document's record.
 *
 * Entries.
 *   1 destroys a tree (null: success).
 *   2 makes an empty tree; when no memory is left, *out is null and the
 *     entry succeeds.
 *   3 stores the node count; it always returns null (nothing is stored for
 *     a null tree or out-pointer).
 *   4 stores node `index`'s name, text and depth and calls the callback
 *     with (context, attribute name, attribute value) for every attribute in
 *     order; an index at or past the count stores null name and text and
 *     succeeds. A callback that throws stops the delivery: the tree's record
 *     gets domain 3, code 13 "Unknown reader error".
 *   5 "true" 1, "false" 0, or a decimal number (blanks around it, sign,
 *     digits, one '.', one exponent): 1 when its integer part is not 0.
 *   6 a decimal number's integer part: leading blanks, sign and digits up to
 *     the first other character, saturating at the signed 32-bit limits,
 *     stored as its 32-bit pattern ("1.5" 1, "2e3" 2, "-3" 0xFFFFFFFD).
 *   7 a decimal number's value.
 *   Text that does not qualify gives the tree's record, domain 3, code 15
 *   "Invalid attribute".
 * A null tree (entries 4 to 7) is refused with the shared record of domain
 * 4, code 2; a null out-pointer, text or callback with the tree's record,
 * domain 4, code 4 "Invalid param". */
#ifndef ORVALIS_XML_TREE_SUITE_H
#define ORVALIS_XML_TREE_SUITE_H

#include "orvalis/orvalis.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Receives one attribute of a node. */
typedef void (*OrvalisXmlAttributeCallback)(void* context, const char* name, const char* value);

#define ORVALIS_XML_TREE_SUITE_WORDS 8

#define ORVALIS_SUITE_LIST "orvalis/xml_tree_suite.def"
#define ORVALIS_SUITE_PREFIX OrvXmlTree_
#define ORVALIS_SUITE_STRUCT OrvalisXmlTreeSuite
#include "orvalis/suite_layout.h"

#ifdef __cplusplus
}
#endif

#endif
