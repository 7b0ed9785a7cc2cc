// Suites 2 and 12 as a host reaches them through Orvalis_GetAPI.
#include <string>
#include <vector>

#include "support/host_library.h"

namespace {

// Exercises the private attribute map and the checksum built from it, using only the two suite
// tables and no Initialize call. A map is filled, walked or searched, and can then be fed to a
// checksum object, whose text depends on the map's sorted content and on the namespace the
// checksum was created with. Each test creates and releases its own objects, while the fixture
// holds the library and both tables. An assertion that fails in SetUp keeps the test body from
// running, so the tests use the table pointers without checking them again.
class PrivAttrsHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.loaded());
        attrs = lib.suite<OrvalisPrivAttrsSuite>(ORVALIS_SUITE_PRIV_ATTRS);
        checksum = lib.suite<OrvalisPrivChecksumSuite>(ORVALIS_SUITE_PRIV_CHECKSUM);
        ASSERT_NE(attrs, nullptr);
        ASSERT_NE(checksum, nullptr);
    }
    HostLibrary lib;
    const OrvalisPrivAttrsSuite* attrs = nullptr;
    const OrvalisPrivChecksumSuite* checksum = nullptr;
};

// The null check returns from this helper alone, so the calling test goes on with its next
// expectation while a null error is never read.
void ExpectUnknownException(const TRSError* e) {
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, 4u);
    EXPECT_EQ(e->code, 2u);
    EXPECT_EQ(e->severity, 3u);
}

TEST_F(PrivAttrsHostTest, TablesAreConstantAndComplete) {
    EXPECT_EQ(attrs->count, 9u);
    EXPECT_EQ(checksum->count, 6u);
    const auto* words = reinterpret_cast<const uint64_t*>(attrs);
    // The count includes its own word, so a count of 9 means entries 1 to 8.
    for (uint64_t k = 1; k < attrs->count; ++k) EXPECT_NE(words[k], 0u) << k;
    words = reinterpret_cast<const uint64_t*>(checksum);
    for (uint64_t k = 1; k < checksum->count; ++k) EXPECT_NE(words[k], 0u) << k;
    EXPECT_EQ(lib.suite<OrvalisPrivAttrsSuite>(ORVALIS_SUITE_PRIV_ATTRS), attrs);
}

TEST_F(PrivAttrsHostTest, MapThroughTheSuite) {
    OrvalisPrivAttrs* map = nullptr;
    ASSERT_EQ(attrs->CreatePrivAttrs(&map), nullptr);
    ASSERT_NE(map, nullptr);
    // Emptiness is tested as zero or nonzero, not against an exact 1.
    EXPECT_NE(attrs->IsPrivAttrsEmpty(map), 0u);

    EXPECT_EQ(attrs->AddPrivAttr(map, "urn:u", "u", "width", "10"), nullptr);
    EXPECT_EQ(attrs->AddPrivAttr(map, nullptr, nullptr, "Id", "7"), nullptr);
    EXPECT_EQ(attrs->AddPrivAttr(map, "urn:u", "u", "width", "99"), nullptr);  // first stays
    // Prefix u already stands for urn:u in this map, so binding it to urn:v is refused, even
    // though the attribute name is new.
    const TRSError* refused = attrs->AddPrivAttr(map, "urn:v", "u", "height", "5");
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->domain, 2u);
    EXPECT_EQ(refused->code, 24u);
    EXPECT_EQ(refused->severity, 0u);
    EXPECT_STREQ(refused->message, "Private attribute namespace conflict.");
    // A namespace URI without a prefix is refused too, with a different code. Neither refused
    // height shows up in the walk below.
    refused = attrs->AddPrivAttr(map, "urn:v", nullptr, "height", "5");
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->code, 8u);
    EXPECT_EQ(attrs->IsPrivAttrsEmpty(map), 0u);

    std::vector<std::string> walked;
    // The walk position is kept in the map, so it is rewound before the first NextPrivAttr.
    attrs->RewindPrivAttrs(map);
    for (;;) {
        const char *uri = nullptr, *prefix = nullptr, *local = nullptr, *value = nullptr;
        // Starts at a value the call does not return, so a found flag left unwritten would not
        // pass for the end of the walk.
        uint32_t found = 9;
        ASSERT_EQ(attrs->NextPrivAttr(map, &uri, &prefix, &local, &value, &found), nullptr);
        // The end of the walk is not an error: the call returns null and sets found to 0. The
        // strings are used only after this test.
        if (found == 0) break;
        walked.push_back(std::string(uri) + "|" + prefix + "|" + local + "|" + value);
    }
    // Order does not follow insertion: Id was added second but comes first. Its null URI and
    // prefix come back as empty strings, and width keeps 10, not 99.
    EXPECT_EQ(walked, (std::vector<std::string>{"||Id|7", "urn:u|u|width|10"}));

    const char* prefix = nullptr;
    const char* value = nullptr;
    uint32_t found = 0;
    EXPECT_EQ(attrs->FindPrivAttr(map, "urn:u", "width", &prefix, &value, &found), nullptr);
    EXPECT_EQ(found, 1u);
    EXPECT_STREQ(prefix, "u");
    EXPECT_STREQ(value, "10");
    // The same lookup succeeded above; without a place for the value it reports not found, still
    // without an error.
    EXPECT_EQ(attrs->FindPrivAttr(map, "urn:u", "width", &prefix, nullptr, &found), nullptr);
    EXPECT_EQ(found, 0u);

    found = 3;
    EXPECT_EQ(attrs->ReservedPrivAttrs4(map, "a", "b", "c", nullptr, &found), nullptr);
    EXPECT_EQ(found, 0u);
    EXPECT_EQ(attrs->ReleasePrivAttrs(map), nullptr);
}

TEST_F(PrivAttrsHostTest, NullHandles) {
    EXPECT_EQ(attrs->ReleasePrivAttrs(nullptr), nullptr);
    ExpectUnknownException(attrs->CreatePrivAttrs(nullptr));
    ExpectUnknownException(attrs->AddPrivAttr(nullptr, "u", "p", "a", "v"));
    // A null map counts as empty.
    EXPECT_NE(attrs->IsPrivAttrsEmpty(nullptr), 0u);
    attrs->RewindPrivAttrs(nullptr);
    // Nonzero beforehand, so the zero expected below has to be written by the call.
    uint32_t found = 5;
    const char* value = "x";
    EXPECT_EQ(attrs->NextPrivAttr(nullptr, nullptr, nullptr, nullptr, &value, &found), nullptr);
    EXPECT_EQ(found, 0u);
    found = 5;
    EXPECT_EQ(attrs->FindPrivAttr(nullptr, "u", "a", nullptr, &value, &found), nullptr);
    EXPECT_EQ(found, 0u);
    // A failed lookup also clears the value pointer, which held "x" until now.
    EXPECT_EQ(value, nullptr);

    EXPECT_EQ(checksum->ReleasePrivChecksum(nullptr), nullptr);
    ExpectUnknownException(checksum->CreatePrivChecksum(nullptr, "u"));
    EXPECT_EQ(checksum->GetPrivChecksumText(nullptr), nullptr);
    EXPECT_EQ(checksum->GetPrivChecksumNamespace(nullptr), nullptr);
    ExpectUnknownException(checksum->AddPrivAttrsToChecksum(nullptr, nullptr));
}

TEST_F(PrivAttrsHostTest, ChecksumThroughTheSuite) {
    OrvalisPrivAttrs* map = nullptr;
    ASSERT_EQ(attrs->CreatePrivAttrs(&map), nullptr);
    // Added in the order b, c, a, so the digests below also show that insertion order does not
    // matter.
    ASSERT_EQ(attrs->AddPrivAttr(map, "U", "u", "b", "2"), nullptr);
    ASSERT_EQ(attrs->AddPrivAttr(map, "V", "v", "c", "3"), nullptr);
    ASSERT_EQ(attrs->AddPrivAttr(map, "U", "u", "a", "1"), nullptr);

    OrvalisPrivChecksum* sum = nullptr;
    ASSERT_EQ(checksum->CreatePrivChecksum(&sum, "U"), nullptr);
    ASSERT_NE(sum, nullptr);
    EXPECT_STREQ(checksum->GetPrivChecksumNamespace(sum), "U");
    // Takes the U attributes in name order, each name followed by its value: a, 1, b, 2. The c
    // attribute belongs to V and is left out.
    EXPECT_EQ(checksum->AddPrivAttrsToChecksum(sum, map), nullptr);
    EXPECT_EQ(checksum->AddPrivAttrsToChecksum(sum, nullptr), nullptr);  // adds nothing
    // MD5 of "a1b2".
    EXPECT_STREQ(checksum->GetPrivChecksumText(sum), "F2E49AF795161E14ACF9D9245473A368");
    // Adding the same map again after the text was read leaves the digest as it was; it does not
    // become that of "a1b2a1b2".
    EXPECT_EQ(checksum->AddPrivAttrsToChecksum(sum, map), nullptr);
    EXPECT_STREQ(checksum->GetPrivChecksumText(sum), "F2E49AF795161E14ACF9D9245473A368");
    EXPECT_EQ(checksum->ReleasePrivChecksum(sum), nullptr);

    ASSERT_EQ(checksum->CreatePrivChecksum(&sum, ""), nullptr);
    EXPECT_EQ(checksum->GetPrivChecksumNamespace(sum), nullptr);
    // This second checksum takes in V as well, so c and 3 follow b and 2.
    EXPECT_EQ(checksum->AddPrivAttrsToChecksum(sum, map), nullptr);
    // MD5 of "a1b2c3": every namespace.
    EXPECT_STREQ(checksum->GetPrivChecksumText(sum), "3C086F596B4AEE58E1D71B3626FEFC87");
    EXPECT_EQ(checksum->ReleasePrivChecksum(sum), nullptr);
    EXPECT_EQ(attrs->ReleasePrivAttrs(map), nullptr);
}

}  // namespace
