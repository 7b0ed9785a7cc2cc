// Entry names from item names, script identifiers from names, and the
// identifier tables.
#include <gtest/gtest.h>

#include <bit>

#include "document/dkm_file.h"
#include "document/identifier_tables.h"
#include "document/library_items.h"

namespace {

using orvl::DKMFile;

TEST(ItemNames, EscapingByCharacter) {
    const struct {
        const char* name;
        const char* escaped;  // null: no entry name
    } cases[] = {
        {"Symbol 1", "Symbol%201"},
        {"abc", "abc"},
        {"a/b", "a-b"},
        {"<>&\":", "%3C%3E%26%22%3A"},
        {" \t\v\n\r", "%20%09%0B%0A%0D"},
        {"%41.b", "%41.b"},            // '%' and inner dots stay: nothing is decoded
        {"caf\xC3\xA9 1", "caf\xC3\xA9%201"},
        {"\xE4\xB8\xAD", "\xE4\xB8\xAD"},
        {".", "%2E"},
        {"..", "%2E%2E"},
        {"...", "..."},
        {"\xF0\x9F\x98\x80", nullptr},  // above U+FFFF
        {"a\x80", nullptr},             // stray continuation byte
        {"\xC0\x80", nullptr},          // overlong
        {"\xED\xA0\x80", nullptr},      // surrogate
        {"\xE4\xB8", nullptr},          // cut short
        {"\xC3(", nullptr},             // bad continuation byte
        {"\xF8\x88\x80\x80\x80", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        DKMFile document;
        const char* got = orvl::EscapeItemName(document, c.name);
        if (c.escaped == nullptr) {
            EXPECT_EQ(got, nullptr) << c.name;
        } else {
            EXPECT_STREQ(got, c.escaped) << c.name;
        }
    }
    DKMFile document;
    EXPECT_EQ(orvl::EscapeItemName(document, nullptr), nullptr);
}

TEST(ItemNames, EveryNameGivenOutIsNew) {
    DKMFile document;
    const char* const asked[] = {"Symbol 1", "Symbol 1", "abc", "abc", "abc", "abc1", "a b", "a%20b1", "a b"};
    const char* const given[] = {"Symbol%201", "Symbol%2011", "abc", "abc1", "abc2",
                                 "abc11", "a%20b", "a%20b1", "a%20b2"};
    for (size_t i = 0; i < std::size(asked); ++i)
        EXPECT_STREQ(orvl::EscapeItemName(document, asked[i]), given[i]) << i;
    // Another document has names of its own.
    DKMFile other;
    EXPECT_STREQ(orvl::EscapeItemName(other, "abc"), "abc");
}

TEST(ItemNames, ScriptIdentifiers) {
    const struct {
        const char* name;
        const char* identifier;
    } cases[] = {
        {"1abc", "_abc"},
        {"my clip", "my_clip"},
        {"$a_1", "$a_1"},
        {"class", "class_"},                // reserved word
        {"CLASS", "CLASS_"},                // letter case ignored
        {"and", "and_"},                    // keyword
        {"trace", "trace_"},                // global function
        {"Trace", "Trace_"},
        {"traced", "traced"},
        {"class\xC3\xA9", "class\xC3\xA9"},  // a multi-byte letter: no word check
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"a\xCF\xB4\xCF\xB5", "a\xCF\xB4\xCF\xB5"},  // U+03F4, U+03F5: letters in 3.1
        {"a\xCF\xB6", "a_"},                 // U+03F6: not yet a letter
        {"\xC8\xA0", "_"},                   // U+0220: unassigned in 3.1
        {"a\xCC\x81", "a\xCC\x81"},          // a combining mark continues
        {"\xCC\x81", "_"},                   // but does not start
        {"x\xF0\x9F\x98\x80y", "x_y"},       // above U+FFFF: one underscore
        {"a\x80" "b", "a_b"},                // one underscore per bad byte
        {"\xE4\xB8", "__"},
        {"\xC0\x80z", "__z"},
        {"\xED\xA0\x80", "___"},
        {"-", "_"},
    };
    for (const auto& c : cases) {
        DKMFile document;
        EXPECT_STREQ(orvl::MakeScriptIdentifier(document, c.name), c.identifier) << c.name;
    }
    DKMFile document;
    EXPECT_EQ(orvl::MakeScriptIdentifier(document, ""), nullptr);
    EXPECT_EQ(orvl::MakeScriptIdentifier(document, nullptr), nullptr);
}

TEST(ItemNames, IdentifierTables) {
    auto count = [](const uint64_t* table) {
        size_t n = 0;
        for (size_t i = 0; i < orvl::kIdentifierTableWords; ++i) n += std::popcount(table[i]);
        return n;
    };
    EXPECT_EQ(count(orvl::kIdentifierStart), 45499u);
    EXPECT_EQ(count(orvl::kIdentifierPart), 46272u);
    for (uint32_t c = 0; c < 0x80; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '$' || c == '_';
        EXPECT_EQ(orvl::IsIdentifierStart(c), letter) << c;
        EXPECT_EQ(orvl::IsIdentifierPart(c), letter || (c >= '0' && c <= '9')) << c;
    }
    for (size_t i = 0; i < orvl::kIdentifierTableWords; ++i)
        EXPECT_EQ(orvl::kIdentifierStart[i] & ~orvl::kIdentifierPart[i], 0u) << i;
    EXPECT_FALSE(orvl::IsIdentifierPart(0x10000));
}

}  // namespace
