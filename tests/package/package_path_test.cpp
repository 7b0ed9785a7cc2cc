#include <gtest/gtest.h>

#include <random>
#include <string>

#include "package/package_exception.h"
#include "package/pkg_path.h"

namespace {

using pkg::NormalizePackagePath;

uint32_t CodeOf(std::string_view path, bool keepLeading = false) {
    try {
        NormalizePackagePath(path, keepLeading);
    } catch (const pkg::PackageException& e) {
        return e.GetCode();
    }
    return 0;
}

TEST(PackagePath, Normalises) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"mimetype", "mimetype"},
        {"/mimetype", "mimetype"},
        {"./mimetype", "mimetype"},
        {"a/../mimetype", "mimetype"},
        {"/a/./b/../c", "a/c"},
        {"a//b/", "a/b/"},
        {"a/b", "a/b"},
        {".", "/"},
        {"/", "/"},
        {"..", "/"},
        {"////", "/"},
        {"./.././../", "/"},
        {"../../../etc/passwd", "etc/passwd"},
        {"/../x/../../y", "y"},
        {"a/..", "/"},
        {"a/.", "a/"},
        {"..a/.b/...", "..a/.b/..."},
        {"a/b/../../../c/", "c/"},
        // From the segment holding the fragment character on, the text passes.
        {"a#b/../c", "a#b/../c"},
        {"x/#f", "x/#f"},
        {"x/.#f", "x/#f"},
        {"x/y/..#f", "x/#f"},
        {"LIBRARY/a.xml#frag", "LIBRARY/a.xml#frag"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalizePackagePath(c.in), c.out) << c.in;
    }
}

TEST(PackagePath, KeepsALeadingSeparatorOnlyWhenAsked) {
    EXPECT_EQ(NormalizePackagePath("/bin/x", true), "/bin/x");
    EXPECT_EQ(NormalizePackagePath("/../bin/./x", true), "/bin/x");
    // ".." never takes the kept separator away.
    EXPECT_EQ(NormalizePackagePath("/a/b/../../c/../d", true), "/d");
    EXPECT_EQ(NormalizePackagePath("/a/b/..", true), "/a/");
    EXPECT_EQ(NormalizePackagePath("bin/x", true), "bin/x");
    EXPECT_EQ(NormalizePackagePath("/bin/x", false), "bin/x");
}

TEST(PackagePath, RefusesEmptyPathsAndFragmentTailsThatClimbOut) {
    EXPECT_EQ(CodeOf(""), 22u);
    EXPECT_EQ(CodeOf("#/../../x"), 22u);
    EXPECT_EQ(CodeOf("a/#/../../../x"), 22u);
    EXPECT_EQ(CodeOf("/#/../../x", true), 22u);
    EXPECT_EQ(CodeOf("a/#/../../x"), 0u);  // back to the root, not above it
}

// A path said to be normal must come back unchanged from the normaliser, so
// that a look-up by the given text finds what a look-up by its normal form
// finds; fragments are left to the normaliser.
TEST(PackagePath, RecognisesPathsAlreadyNormal) {
    struct Case {
        const char* path;
        bool normal;
    };
    const Case cases[] = {
        {"mimetype", true},     {"LIBRARY/b0.png", true}, {"a/b/", true},       {"..a/.b/...", true},
        {".a", true},           {"a.", true},             {"", false},          {"/", false},
        {"/a", false},          {"a//b", false},          {"a/./b", false},     {"a/../b", false},
        {".", false},           {"..", false},            {"a/.", false},       {"a/..", false},
        {"a//", false},         {"./a", false},           {"a/b#f", false},     {"LIBRARY/x.xml#", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pkg::IsNormalPackagePath(c.path), c.normal) << c.path;
        if (c.normal) {
            EXPECT_EQ(NormalizePackagePath(c.path), c.path);
        }
    }
}

TEST(PackagePath, NormalFormCheckAgreesWithTheNormaliserOnRandomPaths) {
    // A path is in normal form exactly when normalising gives it back, it
    // has no fragment and it is not the root.
    std::mt19937 random(7);
    const char alphabet[] = {'a', 'b', '.', '/', '#'};
    for (int round = 0; round < 20000; ++round) {
        std::string path(random() % 24, 'a');
        for (char& c : path) c = alphabet[random() % (round % 2 ? 4 : 5)];
        const bool expected = !path.empty() && path != "/" && path.find('#') == std::string::npos &&
                              NormalizePackagePath(path) == path;
        ASSERT_EQ(pkg::IsNormalPackagePath(path), expected) << '"' << path << '"';
    }
}

TEST(PackagePath, CombinesARelativePathWithItsBase) {
    EXPECT_EQ(pkg::CombinePackagePath("LIBRARY/", "a.xml"), "LIBRARY/a.xml");
    EXPECT_EQ(pkg::CombinePackagePath("LIBRARY", "a.xml"), "LIBRARY/a.xml");
    EXPECT_EQ(pkg::CombinePackagePath("LIBRARY/", "/bin/x"), "/bin/x");
    EXPECT_EQ(pkg::CombinePackagePath("", "a.xml"), "a.xml");
}

}  // namespace
