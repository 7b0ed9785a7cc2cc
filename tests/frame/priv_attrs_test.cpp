// The private-attribute map, its checksum and the value-entry frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "frame/entry_frame.h"
#include "frame/records/priv_attrs.h"
#include "frame/records/priv_checksum.h"

namespace {

using orvl::OVPrivAttrs;
using orvl::OVPrivChecksum;

// Plain pointers, not strings, so that a case can pass null for a text and reach the map's null
// handling.
struct Attr {
    const char* uri;
    const char* prefix;
    const char* local;
    const char* value;
};

// ASSERT_EQ returns from this helper only, so after a refused add the calling test runs on with
// the remaining attributes missing.
void AddAll(OVPrivAttrs& map, std::initializer_list<Attr> attrs) {
    for (const Attr& a : attrs) ASSERT_EQ(map.Add(a.uri, a.prefix, a.local, a.value), nullptr);
}

// Holds its own copies of the texts, so a walk's result can be compared after the map has changed.
struct Item {
    std::string uri, prefix, local, value;
    bool operator==(const Item&) const = default;
};
// gtest finds this by argument-dependent lookup and uses it to print the items when a comparison
// fails.
void PrintTo(const Item& i, std::ostream* os) {
    *os << "{" << i.uri << ", " << i.prefix << ", " << i.local << ", " << i.value << "}";
}

// Rewinds first, so the result does not depend on where the cursor stood, and leaves the cursor at
// the end. An item is built only after the found check, because a std::string cannot be made from
// a null pointer; entries handed out must give "" for an absent text.
std::vector<Item> Walk(OVPrivAttrs& map) {
    std::vector<Item> items;
    map.Rewind();
    const char *uri = nullptr, *prefix = nullptr, *local = nullptr, *value = nullptr;
    // Neither 0 nor 1, so a first call to Next that fails to write the flag is noticed.
    uint32_t found = 7;
    for (;;) {
        map.Next(&uri, &prefix, &local, &value, &found);
        if (found == 0) break;
        EXPECT_EQ(found, 1u);
        items.push_back({uri, prefix, local, value});
    }
    return items;
}

TEST(PrivAttrs, RefusedAddsReturnTheMapRecordAndChangeNothing) {
    struct Case {
        Attr attr;
        uint64_t code;
        const char* message;
    } cases[] = {
        {{"U", "p", nullptr, "v"}, 6, "Invalid attribute"},
        {{"U", "p", "", "v"}, 6, "Invalid attribute"},
        {{"U", "", "a", "v"}, 8, "Invalid namespace"},
        {{"U", nullptr, "a", "v"}, 8, "Invalid namespace"},
        {{"", "p", "a", "v"}, 8, "Invalid namespace"},
        {{nullptr, "p", "a", "v"}, 8, "Invalid namespace"},
        {{"V", "p", "a", "v"}, 24, "Private attribute namespace conflict."},
    };
    // Each case gets a fresh map in which "p" is already bound to "U". That binding is what makes
    // the last case a conflict: its texts are all valid, but "p" would have to stand for "V" as
    // well.
    for (const Case& c : cases) {
        OVPrivAttrs map;
        AddAll(map, {{"U", "p", "first", "1"}});
        const auto before = Walk(map);
        vtrs::TRSError* e = map.Add(c.attr.uri, c.attr.prefix, c.attr.local, c.attr.value);
        // Compares addresses: the error handed back is the map's own record.
        ASSERT_EQ(e, map.ErrorRecord()) << c.code;
        EXPECT_EQ(e->domain, 2u);
        EXPECT_EQ(e->code, c.code);
        EXPECT_EQ(e->severity, 0u);
        EXPECT_EQ(e->line, 0);
        EXPECT_STREQ(e->message, c.message);
        // Equal walks show that a refused add left no partial entry and did not touch the existing
        // one.
        EXPECT_EQ(Walk(map), before) << c.code;
    }
    // The refused prefix stays bound to its first namespace.
    OVPrivAttrs map;
    AddAll(map, {{"U", "p", "a", "1"}});
    EXPECT_NE(map.Add("V", "p", "b", "2"), nullptr);
    EXPECT_EQ(map.Add("U", "p", "b", "2"), nullptr);
    EXPECT_EQ(map.Add("V", "q", "b", "3"), nullptr);  // another prefix for V is fine
}

TEST(PrivAttrs, SameKeyKeepsTheFirstValue) {
    OVPrivAttrs map;
    // The key is made of namespace and local name, without the prefix, so "q" does not make the
    // second attribute a new one. Its add still succeeds, although its value is dropped. The third
    // has no namespace and is therefore a different key.
    AddAll(map, {{"U", "p", "a", "first"}, {"U", "q", "a", "second"}, {"", "", "a", "plain"}});
    const auto items = Walk(map);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (Item{"U", "p", "a", "first"}));  // 'U' sorts before 'a'
    EXPECT_EQ(items[1], (Item{"", "", "a", "plain"}));
}

TEST(PrivAttrs, IteratesInByteOrderOfKeys) {
    OVPrivAttrs map;
    EXPECT_TRUE(map.IsEmpty());
    AddAll(map, {{"http://n", "n", "b", "1"},
                 {nullptr, nullptr, "lower", nullptr},
                 {"", "", "\xC3\xA9t\xC3\xA9", "4"},  // bytes above 0x7F sort last
                 {"http://n", "n", "a", "2"},
                 {"", "", "Upper", "3"}});
    EXPECT_FALSE(map.IsEmpty());
    // A namespace is part of the sort key and comes ahead of the local name, so the order follows
    // the first bytes 'U' (0x55), 'h' (0x68), 'l' (0x6C) and 0xC3. A signed char comparison would
    // put 0xC3 first.
    const std::vector<Item> expected = {
        {"", "", "Upper", "3"},       {"http://n", "n", "a", "2"},
        {"http://n", "n", "b", "1"},  {"", "", "lower", ""},
        {"", "", "\xC3\xA9t\xC3\xA9", "4"},
    };
    EXPECT_EQ(Walk(map), expected);

    // Without a value pointer the entry is named but not handed out, and the
    // cursor stays on it.
    map.Rewind();
    // The prefix starts as "x" so that the null expected below proves Next cleared it.
    const char *uri = nullptr, *prefix = "x", *local = nullptr, *value = nullptr;
    uint32_t found = 9;
    map.Next(&uri, &prefix, &local, nullptr, &found);
    EXPECT_EQ(found, 0u);
    EXPECT_STREQ(local, "Upper");
    EXPECT_EQ(prefix, nullptr);
    // The other outputs may be null. Getting "3" here shows that the call before did not move past
    // "Upper".
    map.Next(nullptr, nullptr, nullptr, &value, &found);
    EXPECT_EQ(found, 1u);
    EXPECT_STREQ(value, "3");
    // A successful add rewinds.
    AddAll(map, {{"", "", "Upper", "again"}});
    // The cursor had moved on from "Upper", so meeting it again proves the rewind. Adding an
    // existing key rewinds as well, while its value stays "3".
    map.Next(nullptr, nullptr, &local, &value, &found);
    EXPECT_STREQ(local, "Upper");
    EXPECT_STREQ(value, "3");
}

TEST(PrivAttrs, KeyWithEmptyLocalNameEndsIteration) {
    // "x^" without namespace splits into namespace "x" and an empty local
    // name: Next names it and stops there, so a walk ends.
    OVPrivAttrs map;
    AddAll(map, {{"", "", "a", "1"}, {"", "", "x^", "2"}});
    // "a" sorts before "x^" and is still collected. An entry sorting after "x^" would not be
    // reached by this walk.
    const auto items = Walk(map);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].local, "a");
}

TEST(PrivAttrs, FindAndOwnedTexts) {
    OVPrivAttrs map;
    std::string uri = "urn:u", prefix = "u", local = "name", value = "value";
    ASSERT_EQ(map.Add(uri.c_str(), prefix.c_str(), local.c_str(), value.c_str()), nullptr);
    // The new texts are no longer than the old ones, so they normally overwrite the same buffers.
    // A map that had kept the caller's pointers would now read x's.
    uri.assign("xxxxx");
    prefix.assign("x");
    local.assign("xxxx");
    value.assign("xxxxx");

    const char* gotPrefix = nullptr;
    // Stale values in both outputs let the miss below show that Find resets the value to null and
    // the flag to 0.
    const char* gotValue = "stale";
    uint32_t found = 5;
    map.Find("urn:u", "name", &gotPrefix, &gotValue, &found);
    EXPECT_EQ(found, 1u);
    EXPECT_STREQ(gotPrefix, "u");
    EXPECT_STREQ(gotValue, "value");

    map.Find("urn:u", "other", &gotPrefix, &gotValue, &found);
    EXPECT_EQ(found, 0u);
    EXPECT_EQ(gotValue, nullptr);
    map.Find(nullptr, "name", nullptr, &gotValue, &found);  // no namespace: another key
    EXPECT_EQ(found, 0u);

    // The key exists, yet without a value pointer Find reports 0, just as Next does.
    found = 5;
    map.Find("urn:u", "name", &gotPrefix, nullptr, &found);
    EXPECT_EQ(found, 0u);
    map.Find("urn:u", "name", nullptr, &gotValue, nullptr);  // no found pointer
    EXPECT_STREQ(gotValue, "value");
}

TEST(PrivAttrs, ManyAndLongTextsKeepOrderAndEarlierPointers) {
    // Past the map's first room for entries and texts: values found before
    // later adds stay where they were, and the walk stays in key order.
    OVPrivAttrs map;
    const std::string longValue(3000, 'v');
    std::vector<std::pair<std::string, const char*>> seen;
    std::vector<Item> expected;
    // Counting down puts each new key in front of all earlier ones, so the order cannot come from
    // insertion. Adding 100 keeps the names at three digits, n139 down to n100, where byte order
    // equals number order.
    for (int i = 39; i >= 0; --i) {
        const std::string local = "n" + std::to_string(100 + i);
        const std::string value = (i % 7 == 0 ? longValue : std::string()) + std::to_string(i);
        ASSERT_EQ(map.Add("urn:u", "u", local.c_str(), value.c_str()), nullptr);
        const char* found = nullptr;
        map.Find("urn:u", local.c_str(), nullptr, &found, nullptr);
        ASSERT_NE(found, nullptr);
        seen.emplace_back(value, found);
        expected.insert(expected.begin(), Item{"urn:u", "u", local, value});
    }
    // Compares the characters behind each old pointer, not addresses, so a text that was moved or
    // overwritten by later adds would show up here.
    for (const auto& [value, pointer] : seen) EXPECT_EQ(value, pointer);
    EXPECT_EQ(Walk(map), expected);
}

// ---- Checksum -------------------------------------------------------------------

std::string Hex(const uint8_t* bytes) {
    std::string hex;
    orvl::FormatDigestHex(bytes, orvl::kMD5DigestSize, hex);
    return hex;
}

// Hashes the text in one write. A checksum that equals it has joined names and values without
// separators.
std::string Md5Of(const std::string& bytes) {
    vtrs::MD5BinBufferedOutputStream md5;
    md5.WriteBytes(bytes.data(), bytes.size());
    return Hex(md5.Finish());
}

// hashlib's digests of the texts, one per text, or none when Python is not
// available.
std::vector<std::string> PythonMd5(const std::vector<std::string>& texts) {
    // An empty path turns the cross-check off.
    const std::string python = ORVALIS_PYTHON;
    if (python.empty() || access(python.c_str(), X_OK) != 0) return {};
    std::string command = python +
                          " -c \"import hashlib,sys; [print(hashlib.md5(a.encode())"
                          ".hexdigest().upper()) for a in sys.argv[1:]]\"";
    // The quotes keep an empty text as an argument of its own. A text must not contain a single
    // quote, which would end the quoting early.
    for (const std::string& text : texts) command += " '" + text + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::vector<std::string> digests;
    // Room for 32 digits, the line end and the terminator.
    char line[64];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        digests.emplace_back(line, std::strcspn(line, "\r\n"));
    pclose(pipe);
    // All or nothing: the caller indexes the digests by case, so a short list would pair them
    // wrongly.
    return digests.size() == texts.size() ? digests : std::vector<std::string>{};
}

// Sorting goes by local name, not by the map's key order. With no namespace given, the map walks
// a1, b2, Upper9, a1, c3, since "U^" sorts before "Up", but the hashed text is Upper9a1a1b2c3.
TEST(PrivChecksum, SortedLocalNameAndValueTextsOfOneNamespace) {
    struct Case {
        const char* ns;
        std::string bytes;  // the texts the checksum must hash, in order
    } cases[] = {
        {"U", "a1b2"},               // V and no-namespace attributes left out
        {"V", "a1c3"},
        {"", "Upper9a1a1b2c3"},      // every namespace; duplicates kept
        {nullptr, "Upper9a1a1b2c3"},
        {"W", ""},
    };
    std::vector<std::string> texts;
    for (const Case& c : cases) texts.push_back(c.bytes);
    const std::vector<std::string> python = PythonMd5(texts);
    if (python.empty()) std::fprintf(stderr, "Python not available: hashlib cross-check skipped\n");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        OVPrivAttrs map;
        AddAll(map, {{"U", "u", "b", "2"},
                     {"V", "v", "c", "3"},
                     {"", "", "Upper", "9"},
                     {"U", "u", "a", "1"},
                     {"V", "v", "a", "1"}});
        OVPrivChecksum checksum(c.ns);
        checksum.AddPrivAttrs(map);
        const std::string digest = checksum.DigestText();
        EXPECT_EQ(digest.size(), 32u);
        EXPECT_EQ(digest, Md5Of(c.bytes)) << c.bytes;
        if (!python.empty()) {
            EXPECT_EQ(digest, python[i]) << c.bytes;
        }
    }
    // A fixed digest checks the MD5 stream itself, even where Python is not available.
    EXPECT_EQ(Md5Of("a1b2"), "F2E49AF795161E14ACF9D9245473A368");
}

// Both maps reduce to x10y20z30 for "U". They differ in insertion order, in the prefix and in
// attributes of other namespaces, none of which may reach the hash.
TEST(PrivChecksum, IndependentOfOrderAndOfOtherNamespaces) {
    OVPrivAttrs one, two;
    AddAll(one, {{"U", "u", "x", "10"}, {"U", "u", "y", "20"}, {"U", "u", "z", "30"}});
    AddAll(two, {{"V", "v", "x", "other"}, {"U", "w", "z", "30"}, {"", "", "q", "1"},
                 {"U", "w", "x", "10"}, {"U", "w", "y", "20"}});
    OVPrivChecksum a("U"), b("U");
    a.AddPrivAttrs(one);
    b.AddPrivAttrs(two);
    EXPECT_STREQ(a.DigestText(), b.DigestText());
}

TEST(PrivChecksum, MapsSortedPerCallDigestFixedAfterFirstRead) {
    OVPrivAttrs first, second;
    AddAll(first, {{"", "", "b", "1"}});
    AddAll(second, {{"", "", "a", "1"}});
    OVPrivChecksum checksum(nullptr);
    EXPECT_EQ(checksum.Namespace(), nullptr);
    checksum.AddPrivAttrs(first);
    checksum.AddPrivAttrs(second);
    // Copied into a string, so the later comparison is with the text as it was now and not with
    // whatever the returned pointer shows by then.
    const std::string digest = checksum.DigestText();
    // Sorting across both maps would give a1b1. The expected b1a1 shows that each call sorts and
    // hashes its own map.
    EXPECT_EQ(digest, Md5Of("b1a1"));
    checksum.AddPrivAttrs(first);
    EXPECT_EQ(checksum.DigestText(), digest);

    // The walk leaves the map rewound.
    const char* local = nullptr;
    const char* value = nullptr;
    EXPECT_TRUE(orvl::OVPrivAttrsNext(first, nullptr, &local, &value));
    EXPECT_STREQ(local, "b");

    // The MD5 of no input. An empty namespace is also reported as null.
    EXPECT_STREQ(OVPrivChecksum("").DigestText(), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(OVPrivChecksum("").Namespace(), nullptr);
    EXPECT_STREQ(OVPrivChecksum("urn:x").Namespace(), "urn:x");
}

// ---- Value-entry frame --------------------------------------------------------

uint32_t ThrowsNumber(int) { throw std::runtime_error("no"); }
// An int is not a std::exception, so a frame that caught only that type would let this one
// through.
const char* ThrowsText() { throw 5; }
int calls = 0;
void ThrowsNothingReturned() {
    // Counted before the throw, because a void entry has no result to show that it ran.
    ++calls;
    throw orvl::error(3);
}
uint32_t Answers(int x) { return static_cast<uint32_t>(x) + 1; }

// After an exception the caller gets the zero value of the return type: 0, null or nothing. A
// normal result passes through unchanged.
TEST(EntryFrame, ValueEntriesSwallowEveryException) {
    EXPECT_EQ(orvl::EntryFrame<&ThrowsNumber>::Call(1), 0u);
    EXPECT_EQ(orvl::EntryFrame<&ThrowsText>::Call(), nullptr);
    orvl::EntryFrame<&ThrowsNothingReturned>::Call();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(orvl::EntryFrame<&Answers>::Call(41), 42u);
}

}  // namespace
