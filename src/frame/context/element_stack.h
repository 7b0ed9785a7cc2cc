// The element stack of a context, its per-element digests, the namespace
// lists and scopes, and the counters and Private-element state that ride on
// the stack.
//
// Looking at the stack never copies a record (and so never copies an MD5
// state): the accessors return pointers into the stack, valid until the next
// push or pop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/context/context.h"

namespace orvl {

// ---- Element stack ----------------------------------------------------------

// Appends the record (consumed) and zeroes the last digest. The record
// counts the namespace scopes in force: a scope pushed from now on until its
// end belongs to the element (see PopElementNamespaceScopes).
void PushOpenElement(OrvalisUserData& context, ElementRecord&& record);
// Finishes the innermost record's digest into the last digest and removes
// the record; nothing on an empty stack.
void PopOpenElement(OrvalisUserData& context);
// The innermost record, or null.
inline ElementRecord* TopOpenElement(OrvalisUserData& context) {
    return context.elementStack.empty() ? nullptr : &context.elementStack.back();
}
inline const ElementRecord* TopOpenElement(const OrvalisUserData& context) {
    return context.elementStack.empty() ? nullptr : &context.elementStack.back();
}
// The record below the innermost one, or null when fewer than two are open.
inline const ElementRecord* RecordBelowTop(const OrvalisUserData& context) {
    const auto n = context.elementStack.size();
    return n < 2 ? nullptr : &context.elementStack[n - 2];
}
inline bool IsElementStackEmpty(const OrvalisUserData& context) {
    return context.elementStack.empty();
}

// Sets the single-child flag of the innermost record: 0 the first time, then
// 19 for a reader ("Property must have exactly one child element.") or 32 for
// a writer. The element counter goes up by one either way.
uint32_t MarkSingleChildWritten(OrvalisUserData& context, bool reader);
// Marks the FXG property child `kind` (its FXG element id) as present: 0 the
// first time, 26 for a reader or 31 for a writer the second time, 9 for a
// kind that is not a once-only property.
uint32_t CheckPropertyChildOnce(std::array<uint8_t, kElementFlagCount>& flags, uint32_t kind,
                                bool reader);

// Save and restore of the private-element state and the counters around an
// FXG mask.
void BeginGraphicMask(OrvalisUserData& context);
void EndGraphicMask(OrvalisUserData& context);

// ---- Namespace lists --------------------------------------------------------

void PushNamespaceURI(OrvalisUserData& context, std::string_view uri);
void PushNamespacePrefix(OrvalisUserData& context, std::string_view prefix);
// Both, and sets the namespace-declaration-pending flag.
void PushNamespaceDeclaration(OrvalisUserData& context, std::string_view uri,
                              std::string_view prefix);
// Drops the last URI and prefix (each when its list is not empty) and clears
// the pending flag.
void PopNamespaceDeclaration(OrvalisUserData& context);
void PopNamespaceURI(OrvalisUserData& context);
void PopNamespacePrefix(OrvalisUserData& context);
// The last entry, or the empty text when the list is empty.
const std::string& CurrentNamespaceURI(const OrvalisUserData& context);
const std::string& CurrentNamespacePrefix(const OrvalisUserData& context);

// ---- Namespace scopes (writers) --------------------------------------------

void PushNamespaceScope(OrvalisUserData& context, NamespaceScope scope);
void PopNamespaceScope(OrvalisUserData& context);
// At the end of the innermost element, before it leaves the stack: drops
// the scopes pushed since its record was (an element whose start writes its
// declarations before pushing its record sets the record's count itself),
// that is the one its start tag pushed, if any. An element whose start
// declared nothing leaves its parent's bindings in force. Nothing on an
// empty stack.
void PopElementNamespaceScopes(OrvalisUserData& context);
// The innermost scope binding the prefix decides: true when it binds it to
// the URI. Until a scope binds the empty prefix, the default namespace is
// none: the empty prefix with the empty URI is declared.
bool IsNamespaceDeclared(const OrvalisUserData& context, std::string_view prefix,
                         std::string_view uri);
// Makes sure the prefix is bound to the URI for the element being written.
// True when it already is (by the element's own declarations or a scope);
// false when the binding was added to `declarations` (the caller writes it).
// The prefix bound to another URI by the element's own declarations is error
// 8, recorded and thrown (the Unrecorded form only throws).
bool DeclareNamespacePrefix(OrvalisUserData& context, NamespaceScope& declarations,
                            std::string_view prefix, std::string_view uri);
bool DeclareNamespacePrefixUnrecorded(OrvalisUserData& context, NamespaceScope& declarations,
                                      std::string_view prefix, std::string_view uri);

}  // namespace orvl
