// Item folders and library items of a document, and the two name
// transformations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "document/dkm_file.h"
#include "orvalis/kt_item.h"

namespace orvl {

// The prefix of an item folder, by index (0 "LIBRARY/", 1 "bin/",
// 2 "reserved/", 3 "scripts/", 4 "publishtemplates/", 5 and 6 the root);
// nothing for an index outside the table.
std::optional<std::string_view> FolderPrefix(int32_t folder);

// The operations of the document-file suite's item entries. Each returns
// null or the document's record with the operation's domain and code.
vtrs::TRSError* OpenFolderItem(DKMFile& document, const char* name, OrvalisItem** out,
                               int32_t folder);
vtrs::TRSError* GetItem(DKMFile& document, const char* name, OrvalisItem** out, int32_t folder);
vtrs::TRSError* ListFolderItems(DKMFile& document, uint32_t continueWalk, OrvalisItem** out,
                                int32_t folder);
vtrs::TRSError* CopyItem(DKMFile& document, OrvalisItem* item, const char* newName,
                         OrvalisItem** out, bool overwrite, int32_t folder);
vtrs::TRSError* MoveItem(DKMFile& document, OrvalisItem* item, const char* newName,
                         int32_t folder);
vtrs::TRSError* DeleteItem(DKMFile& document, OrvalisItem* item);

// Prefix and name in the document's path text; null for a bad folder or a
// null name.
const char* GetItemPath(DKMFile& document, const char* name, int32_t folder);

// A unique entry name for an item name, kept in the document's escaped-name
// text; null for a null or empty name or one that is not well-formed UTF-8
// or holds a character above U+FFFF.
const char* EscapeItemName(DKMFile& document, const char* name);
// A script identifier made from a name, kept in the document's identifier
// text; null for a null or empty name.
const char* MakeScriptIdentifier(DKMFile& document, const char* name);

// The transformations without the document: the escaped form of a name
// before uniqueness (nothing when it has none), and the identifier.
std::optional<std::string> EscapeName(std::string_view name);
std::string ScriptIdentifier(std::string_view name, const Hash_Table& keywords,
                             const Hash_Table& functions);

// One character of UTF-8 text at position i: its code point and length, or
// a length of 0 when the bytes there are not a well-formed sequence (a stray
// or bad continuation byte, an overlong form, a surrogate, a sequence cut
// short, a lead byte F5 to FF).
struct DecodedChar {
    uint32_t codePoint;
    size_t length;
};
DecodedChar DecodeUtf8(std::string_view text, size_t i);

// Whether a code point up to U+FFFF may start, or continue, a script
// identifier (Unicode 3.1 categories); false above U+FFFF.
bool IsIdentifierStart(uint32_t codePoint);
bool IsIdentifierPart(uint32_t codePoint);

}  // namespace orvl
