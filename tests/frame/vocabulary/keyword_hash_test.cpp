/*
 * Checks the hash function and the tables that turn element names and script words into indexes.
 * KeywordHash folds the bytes of a key into 32 bits and KeywordBucket reduces that to one of 63
 * buckets; the tables are then queried with known words, near misses, null, overlong keys and
 * every listed name. Element tables match case exactly, while keyword and function tables ignore
 * the case of A to Z. An absent word gives kHashAbsent, except in DKM_PROPS_Table, which answers
 * 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/vocabulary/dkm_attribute_names.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "frame/vocabulary/keyword_hash.h"
#include "frame/vocabulary/tlf_fxg_names.h"

namespace {

using orvl::kHashAbsent;

// Hashes worked out by hand (signed bytes, times 16, 32-bit wrap, unsigned
// modulo 63).
TEST(KeywordHash, HandComputedValuesAndBuckets) {
    struct Case {
        const char* key;
        uint32_t hash, bucket;
    };
    // Each step is hash * 16 + byte, so "ab" is 97 * 16 + 98 = 1650, and 1650 - 26 * 63 = 12 is
    // its bucket. Bytes above 0x7F count as negative, which is why the C3 rows wrap to large
    // unsigned values.
    const Case cases[] = {
        {"a", 97, 34},
        {"ab", 97 * 16 + 98, 12},
        {"\xC3", 0xFFFFFFC3u, 6},  // -61 sign-extended; reduced as unsigned, not -61 % 63
        {"\xC3\xA9", 0xFFFFFBD9u, 12},  // -61 * 16 - 87
        {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 0xEEEEEEEFu, 8},  // wraps around
        {"DOMLayer", 0x94228FC2u, 9},
        {"gotoandplay", 0x584B7289u, 54},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orvl::KeywordHash(c.key), c.hash) << c.key;
        EXPECT_EQ(orvl::KeywordBucket(orvl::KeywordHash(c.key)), c.bucket) << c.key;
    }
    // The same sign extension must hold when the hash is computed at compile time; a mismatch here
    // stops the build.
    static_assert(orvl::KeywordBucket(orvl::KeywordHash("\xC3")) == 6);
}

TEST(ElementHashTables, LookupsOfTheNamedCases) {
    orvl::DKM_Hash_Table dkm;
    // The table gives the index within the element names, not the id: DOMLayer is 13 here and 256
    // + 13 = 269 as an id.
    EXPECT_EQ(dkm.Lookup("DOMLayer"), 13u);
    EXPECT_EQ(dkm.Lookup("domlayer"), kHashAbsent);
    EXPECT_EQ(dkm.Lookup("DOMLayerX"), kHashAbsent);
    EXPECT_EQ(dkm.Lookup("DOMLaye"), kHashAbsent);
    EXPECT_EQ(dkm.count(), 125u);

    orvl::FXG_Hash_Table fxg;
    EXPECT_EQ(fxg.Lookup("img"), 59u);
    EXPECT_EQ(fxg.Lookup("Img"), kHashAbsent);
    EXPECT_EQ(fxg.count(), 60u);

    orvl::TLF_Hash_Table tlf;
    EXPECT_EQ(tlf.Lookup("%UnknownElement"), 14u);
    EXPECT_EQ(tlf.count(), 15u);

    orvl::DKM_PROPS_Table props;
    EXPECT_EQ(props.Lookup("layers"), 20u);
    // The word is the container name with id 64, yet the table does not hold it, so the answer is
    // the same 0 as for an unknown word.
    EXPECT_EQ(props.Lookup("paintbrushdefinition"), 0u);  // not inserted
    EXPECT_EQ(props.Lookup("Layers"), 0u);
    EXPECT_EQ(props.Count(), 64u);
}

TEST(ElementHashTables, NullAndEmptyKeysAreAbsent) {
    orvl::DKM_Hash_Table dkm;  // holds the empty word at 0 and 124
    orvl::DKM_PROPS_Table props;
    orvl::DKM_Function_Hash_Table functions;
    for (const char* key : {static_cast<const char*>(nullptr), ""}) {
        EXPECT_EQ(dkm.Lookup(key), kHashAbsent);
        EXPECT_EQ(props.Lookup(key), 0u);
        EXPECT_EQ(functions.Lookup(key), kHashAbsent);
    }
}

// Name -> id through the hash table -> name again, for every id each table
// holds: a wrong index anywhere breaks the round trip.
TEST(ElementHashTables, EveryNameRoundTrips) {
    orvl::DKM_Hash_Table dkm;
    // Indexes 0 and 124 are left out because both hold the empty word, which a lookup reports as
    // absent.
    for (int32_t i = 1; i < 124; ++i) EXPECT_EQ(dkm.Lookup(orvl::DKMElementName(i)), uint32_t(i));
    orvl::FXG_Hash_Table fxg;
    for (int32_t i = 1; i < 60; ++i) EXPECT_EQ(fxg.Lookup(orvl::FXGElementName(i)), uint32_t(i));
    orvl::TLF_Hash_Table tlf;
    for (int32_t i = 1; i < 15; ++i) EXPECT_EQ(tlf.Lookup(orvl::TLFElementName(i)), uint32_t(i));
    orvl::DKM_PROPS_Table props;
    // Stops at 63 because the name at 64 is not in the table.
    for (int32_t i = 1; i < 64; ++i)
        EXPECT_EQ(props.Lookup(orvl::DKMContainerName(i)), uint32_t(i));
    // Containers and elements of the same name are told apart by the table.
    EXPECT_EQ(props.Lookup("brushdefinitions"), 62u);
    // 376 is the element id; subtracting 256 gives the index 120 that the table returns.
    EXPECT_EQ(dkm.Lookup("brushdefinitions"), 376u - 256u);
}

// Raises every a to z, not just the first letter, and leaves spaces and other bytes as they are.
std::string Capitalised(const char* word) {
    std::string s(word);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

TEST(KeywordHashTables, EveryWordRoundTripsInAnyCase) {
    // b is null for a table built from a single word list.
    struct Lists {
        const orvl::Hash_Table& table;
        const orvl::NameTable& a;
        const orvl::NameTable* b;
    };
    orvl::FXG_Keyword_Hash_Table fxg;
    orvl::DKM_Keyword_Hash_Table dkm;
    orvl::DKM_Function_Hash_Table functions;
    const Lists all[] = {{fxg, orvl::FXGScriptKeyword, &orvl::ReservedWordName},
                         {dkm, orvl::DKMActionKeywordName, &orvl::ReservedWordName},
                         {functions, orvl::DKMActionFunctionName, nullptr}};
    for (const Lists& l : all) {
        for (const orvl::NameTable* list : {&l.a, l.b}) {
            if (list == nullptr) continue;
            for (int32_t i = 0; i < list->count; ++i) {
                // Each list numbers its words from 0, so the result alone does not say which list
                // a word came from. A word present in both lists at different indexes would fail
                // here.
                EXPECT_EQ(l.table.Lookup((*list)(i)), uint32_t(i)) << (*list)(i);
                EXPECT_EQ(l.table.Lookup(Capitalised((*list)(i)).c_str()), uint32_t(i));
            }
        }
    }
    EXPECT_EQ(fxg.count(), 14u);
    // The two lists are counted apart: count covers the table's own words, secondCount the
    // reserved words.
    EXPECT_EQ(fxg.secondCount(), 40u);
    EXPECT_EQ(dkm.count(), 16u);
    EXPECT_EQ(dkm.secondCount(), 40u);
    EXPECT_EQ(functions.count(), 67u);
}

TEST(KeywordHashTables, LookupsOfTheNamedCases) {
    orvl::FXG_Keyword_Hash_Table fxg;
    EXPECT_EQ(fxg.Lookup("Static"), 39u);  // list B
    EXPECT_EQ(fxg.Lookup("get"), 12u);     // list A
    EXPECT_EQ(fxg.Lookup("gets"), kHashAbsent);
    orvl::DKM_Function_Hash_Table functions;
    EXPECT_EQ(functions.Lookup("gotoandplay"), 44u);
    EXPECT_EQ(functions.Lookup("GotoAndPlay"), 44u);
    orvl::DKM_Keyword_Hash_Table dkm;
    EXPECT_EQ(dkm.Lookup("For Each"), 15u);
    EXPECT_EQ(dkm.Lookup("WHILE"), 34u);
    // Only A..Z are lower-cased: other bytes must match as they are.
    EXPECT_EQ(dkm.Lookup("\xC3\x89"), kHashAbsent);
    EXPECT_EQ(functions.Lookup("gotoandplay\xC3\xA9"), kHashAbsent);
}

// The lower-cased copy holds at most 255 bytes: longer keys are absent and
// never overrun it.
TEST(KeywordHashTables, KeysLongerThan255BytesAreAbsent) {
    orvl::DKM_Function_Hash_Table functions;
    orvl::FXG_Keyword_Hash_Table fxg;
    // 255 is the longest key that still fits the copy and 256 the first that does not. The run of
    // A's is no function name or keyword, so both sides of the limit must answer absent.
    for (size_t length : {255u, 256u, 257u, 4096u}) {
        const std::string key(length, 'A');
        EXPECT_EQ(functions.Lookup(key.c_str()), kHashAbsent) << length;
        EXPECT_EQ(fxg.Lookup(key.c_str()), kHashAbsent) << length;
    }
    // Exact tables have no such limit.
    orvl::DKM_Hash_Table dkm;
    EXPECT_EQ(dkm.Lookup(std::string(300, 'D').c_str()), kHashAbsent);
}

TEST(KeywordHashTables, CopiesAndSeparateInstancesAnswerAlike) {
    orvl::DKM_Hash_Table a;
    orvl::DKM_Hash_Table b(a);
    orvl::DKM_Hash_Table c;
    // Looks up through a base class reference, so the answer must not depend on the static type of
    // the table.
    const orvl::Hash_Table& base = c;
    EXPECT_EQ(b.Lookup("DOMFrame"), 12u);
    EXPECT_EQ(base.Lookup("DOMFrame"), 12u);
}

}  // namespace
