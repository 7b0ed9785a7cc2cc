// The private-attribute objects over suites 2 and 12.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/priv_attrs_client.h"
#include "client_support.h"

namespace {

// The suite itself, used beside the client objects so that what they did to a set can be checked
// without going through them.
const OrvalisPrivAttrsSuite& Attrs() {
    return *client_test::Library().suite<OrvalisPrivAttrsSuite>(ORVALIS_SUITE_PRIV_ATTRS);
}

// Fails without touching the out pointer, so a caller has no table to read after the refusal.
uint32_t RefuseEverything(uint32_t, const void**) { return ORVALIS_FAILED; }

TEST(PrivAttrsClient, OwnershipFollowsHowTheObjectWasMade) {
    client_test::BindLibrary();
    OrvalisPrivAttrs* handle = nullptr;
    {
        orvl::COVPrivAttrs made;
        ASSERT_NE(made.Handle(), nullptr);
        EXPECT_TRUE(made.Owns());
        EXPECT_NE(Attrs().IsPrivAttrsEmpty(made.Handle()), 0u);
        // The wrapper below is destroyed before the object that made the set, in reverse order of
        // declaration. If both released the handle, it would be released twice. After the block
        // the handle is dead, and the variable is filled anew.
        handle = made.Handle();
        // A wrapper over the same handle leaves it to its owner.
        orvl::COVPrivAttrs wrapper(handle);
        EXPECT_EQ(wrapper.Handle(), handle);
        EXPECT_FALSE(wrapper.Owns());
    }

    ASSERT_EQ(Attrs().CreatePrivAttrs(&handle), nullptr);
    { orvl::CKTAttrs wrapper(handle); }
    { orvl::COVPrivAttrs wrapper(handle); }
    EXPECT_EQ(Attrs().AddPrivAttr(handle, "urn:a", "a", "n", "v"), nullptr)
        << "the set outlives its wrappers";
    EXPECT_EQ(Attrs().IsPrivAttrsEmpty(handle), 0u);
    // The test created this set directly through the suite, so no wrapper releases it and the test
    // must.
    EXPECT_EQ(Attrs().ReleasePrivAttrs(handle), nullptr);

    orvl::CKTAttrs attrs;
    EXPECT_NE(attrs.Handle(), nullptr);
    EXPECT_TRUE(attrs.Owns());
}

TEST(PrivAttrsClient, AWrapperKeepsItsHandleWhenTheSuiteCannotLoad) {
    client_test::BindGetAPI(&RefuseEverything);
    // An invented address that is only compared. Nothing dereferences it, because the suite cannot
    // load and the wrapper does not own it.
    auto* handle = reinterpret_cast<OrvalisPrivAttrs*>(uintptr_t{0x5000});
    orvl::COVPrivAttrs wrapper(handle);
    EXPECT_EQ(wrapper.Handle(), handle);
    EXPECT_FALSE(wrapper.Owns());
    // Takes the refusing function away again, so that it does not stay bound for later tests.
    client_test::Unbind();
}

TEST(PrivChecksumClient, ChecksumOfOneNamespace) {
    client_test::BindLibrary();
    orvl::COVPrivAttrs attrs;
    ASSERT_EQ(Attrs().AddPrivAttr(attrs.Handle(), "urn:a", "a", "width", "10"), nullptr);
    ASSERT_EQ(Attrs().AddPrivAttr(attrs.Handle(), "urn:b", "b", "height", "20"), nullptr);

    COVPrivChecksum one("urn:a");
    EXPECT_STREQ(one.GetNamespace(), "urn:a");
    EXPECT_EQ(one.AddPrivAttrs(attrs), nullptr);
    const char* text = nullptr;
    one.GetChecksumText(&text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::strlen(text), 32u);
    // Copied because the pointer variable is reused for the second checksum.
    const std::string oneText = text;

    COVPrivChecksum all;
    EXPECT_EQ(all.GetNamespace(), nullptr);
    EXPECT_EQ(all.AddPrivAttrs(attrs), nullptr);
    all.GetChecksumText(&text);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(oneText, text) << "the other namespace counts for the whole checksum";
}

TEST(PrivChecksumClient, WithoutTheSuiteTheObjectAnswersItsOwnRecord) {
    client_test::BindGetAPI(&RefuseEverything);
    COVPrivChecksum checksum("urn:a");
    orvl::COVPrivAttrs attrs(nullptr);
    const TRSError* e = checksum.AddPrivAttrs(attrs);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->domain, 2u);
    EXPECT_EQ(e->code, 1u);
    EXPECT_EQ(e->severity, 3u);
    EXPECT_EQ(checksum.AddPrivAttrs(attrs), e);
    // A non-null start value shows that the call itself writes null when it has no checksum to
    // give.
    const char* text = "stale";
    checksum.GetChecksumText(&text);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(checksum.GetNamespace(), nullptr);
    client_test::Unbind();
}

}  // namespace
