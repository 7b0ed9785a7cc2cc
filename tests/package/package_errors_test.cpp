/*
 * Checks the error types and the lazily made process-wide objects. The first tests compare codes
 * with their texts and follow both through copying, catching and system errors. The others call
 * the getters from several threads at once, collect the returned pointers in a vector and compare
 * them after joining. Counted stands in for a shared type whose first construction fails.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <thread>
#include <vector>

#include "package/package_exception.h"
#include "package/pkg_hex_strings.h"
#include "package/pkg_mutex.h"
#include "package/zip/zip_package_factory.h"

namespace {

using pkg::PackageException;
using pkg::PackageIOException;

TEST(PackageException, CodesCarryTheirFixedTexts) {
    struct Case {
        uint32_t code;
        const char* text;
    };
    // Code 49 still has a text of its own, while 50 and 60 both get the text for unknown codes.
    const Case cases[] = {
        {0, "VAZOZI SAMPLE ERROR MESSAGE: NONE"},
        {2, "VAZOZI SAMPLE ERROR MESSAGE: Couldn't read all bytes of CDH"},
        {22, "VAZOZI SAMPLE ERROR MESSAGE: Client Error Bad Argument"},
        {26, "VAZOZI SAMPLE ERROR MESSAGE: Package Open Write-Only"},
        {49, "VAZOZI SAMPLE ERROR MESSAGE: Error Deleting Temp File"},
        {50, "VAZOZI SAMPLE ERROR MESSAGE: UNKNOWN Error Code"},
        {60, "VAZOZI SAMPLE ERROR MESSAGE: UNKNOWN Error Code"},
    };
    for (const Case& c : cases) {
        const PackageException e(c.code);
        EXPECT_STREQ(e.what(), c.text) << c.code;
        EXPECT_EQ(e.GetCode(), c.code);
        const PackageIOException io(c.code);
        EXPECT_STREQ(io.what(), c.text);
        EXPECT_EQ(io.GetCode(), c.code);
    }
}

TEST(PackageException, TextFormsHaveCode50AndNullTextAnswersTheEmptyDetail) {
    try {
        // The system's text for the error number replaces the fixed texts, and the code becomes
        // 50.
        pkg::ThrowPackageSystemError(ENOENT);
        FAIL();
    } catch (const PackageIOException& e) {
        EXPECT_STREQ(e.what(), "No such file or directory");
        EXPECT_EQ(e.GetCode(), 50u);
    }
    // The cast selects the constructor that takes a text. Its null becomes an empty string, so
    // what() can be used without a check.
    const PackageException none(static_cast<const char*>(nullptr));
    EXPECT_STREQ(none.what(), "");
    EXPECT_EQ(none.GetCode(), 50u);

    const PackageIOException original(41);
    const PackageIOException copy(original);
    EXPECT_EQ(copy.GetCode(), 41u);
    // Compares addresses, not characters: the copy must point to the same text as the original.
    EXPECT_EQ(copy.what(), original.what());
    // An I/O exception is caught as the base class.
    try {
        pkg::ThrowPackageIOError(29);
    } catch (const PackageException& e) {
        EXPECT_EQ(e.GetCode(), 29u);
    }
}

// A process-wide object type that counts its constructions and fails the
// first one when asked.
struct Counted {
    static std::atomic<int> made;
    static std::atomic<bool> failFirst;
    Counted() {
        // The exchange reads and clears the flag in one step, so a single construction fails. It
        // throws before the counter is raised, which is why made is still 0 afterwards.
        if (failFirst.exchange(false)) throw std::runtime_error("first construction fails");
        ++made;
        // Gives other threads a chance to call Get while the object is half made, when a faulty
        // guard would construct a second one.
        std::this_thread::yield();
    }
};
std::atomic<int> Counted::made{0};
std::atomic<bool> Counted::failFirst{true};
// Initialised at compile time, so it is ready before any dynamic initialisation runs. The Counted
// object itself is not made until Get is called.
constinit pkg::ProcessWideObject<Counted> g_counted;

TEST(ProcessWideObject, AFailedConstructionIsRetriedAndTheObjectIsMadeOnce) {
    // Has to come before the threads start, since it uses up the one failure; thrown inside a
    // thread, the exception would end the process.
    EXPECT_THROW(g_counted.Get(), std::runtime_error);
    EXPECT_EQ(Counted::made.load(), 0);
    std::vector<std::thread> threads;
    std::vector<Counted*> seen(16, nullptr);
    for (size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop goes on changing it. Each thread writes
        // its own element and the vector is not resized, so no lock is needed.
        threads.emplace_back([&seen, i] { seen[i] = g_counted.Get(); });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(Counted::made.load(), 1);
    for (Counted* p : seen) EXPECT_EQ(p, seen[0]);
    ASSERT_NE(seen[0], nullptr);
}

TEST(ProcessWideObject, TheLibrarysObjectsAreSharedAcrossThreads) {
    std::vector<std::thread> threads;
    std::vector<pkg::zip::ZipPackageFactory*> factories(8, nullptr);
    std::vector<pkg::IPkgHexStrings*> hex(8, nullptr);
    for (size_t i = 0; i < factories.size(); ++i) {
        threads.emplace_back([&, i] {
            factories[i] = pkg::zip::GetZipPackageFactory();
            hex[i] = pkg::GetPkgHexStrings();
        });
    }
    // The elements may be read only after the joins, which make the threads' writes visible here.
    for (auto& t : threads) t.join();
    ASSERT_NE(factories[0], nullptr);
    ASSERT_NE(hex[0], nullptr);
    for (size_t i = 1; i < factories.size(); ++i) {
        EXPECT_EQ(factories[i], factories[0]);
        EXPECT_EQ(hex[i], hex[0]);
    }
    // The factory's default file system is the process-wide local one.
    EXPECT_EQ(factories[0]->GetDefaultFileSystem(), pkg::GetDefaultPkgFileSystem());
}

}  // namespace
