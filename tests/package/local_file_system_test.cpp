/*
 * Exercises the local file system against real files. The fixture makes a scratch directory for a
 * test, opens files in it through a BasePkgFileSystem, and compares what the package layer reports
 * with what the standard library finds on disk. Refusals are checked by number, either through
 * OpenCode, which turns a PackageException into its code, or by catching the exception in place.
 * The tests of temporary files depend on TMPDIR, which a file system reads when it is constructed,
 * so they set the variable first, construct, and then put the old value back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "package/package_exception.h"
#include "package/pkg_local_file_system.h"

namespace {

namespace fs = std::filesystem;
using pkg::BasePkgFileSystem;
using pkg::IPkgFSFile;
using pkg::IPkgFSFileName;

class LocalFileSystem : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place with a unique suffix, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/orvalis-pkgfs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::shared_ptr<IPkgFSFileName> Name(const std::string& leaf) {
        std::shared_ptr<IPkgFSFileName> name;
        fs_.MakeFileName(name, (dir_ / leaf).string());
        return name;
    }
    std::shared_ptr<IPkgFSFile> Open(const std::string& leaf, uint32_t mode) {
        std::shared_ptr<IPkgFSFile> file;
        fs_.OpenFile(file, Name(leaf), mode);
        return file;
    }
    // Zero means that the file opened; it is released again when the local pointer goes out of
    // scope. An exception of another type is not caught here and fails the test.
    uint32_t OpenCode(const std::string& path, uint32_t mode, std::string* text = nullptr) {
        std::shared_ptr<IPkgFSFileName> name;
        fs_.MakeFileName(name, path);
        std::shared_ptr<IPkgFSFile> file;
        try {
            fs_.OpenFile(file, name, mode);
        } catch (const pkg::PackageException& e) {
            if (text != nullptr) *text = e.what();
            return e.GetCode();
        }
        return 0;
    }
    static std::string ReadAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        // The empty braces make the end-of-stream iterator. A file that cannot be opened therefore
        // reads as an empty string instead of failing.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Constructed before SetUp runs, so its temporary folder comes from the environment and is not
    // dir_. Temporary files made through it have to be deleted by the test itself.
    BasePkgFileSystem fs_;
    fs::path dir_;
};

TEST_F(LocalFileSystem, OpenModesChooseTheAccessAndRefuseTheRest) {
    std::ofstream(dir_ / "f") << "hello";
    struct Case {
        uint32_t mode;
        uint32_t code;
    };
    // The refused modes either have neither bit 1 nor bit 2 set (0, 4, 16 and 36 = 32+4), or have
    // 16 without 2 (17 = 16+1). Adding 2 makes 16 acceptable, as in 18 and 19, and adding 1 does
    // the same for 36, giving 37.
    const Case cases[] = {{1, 0}, {33, 0}, {3, 0}, {37, 0}, {2, 0}, {18, 0}, {19, 0},
                          {0, 23}, {4, 23}, {36, 23}, {16, 23}, {17, 23}};
    for (const Case& c : cases) {
        // Written again for each case, because a mode such as 2 empties the file and the cases
        // should start alike.
        std::ofstream(dir_ / "f") << "hello";
        EXPECT_EQ(OpenCode((dir_ / "f").string(), c.mode), c.code) << c.mode;
    }
    // Output without input writes the file anew; input and output keep it.
    std::ofstream(dir_ / "f") << "hello";
    // Dropping the last pointer closes the file, so ReadAll sees its final state.
    Open("f", 3).reset();
    EXPECT_EQ(ReadAll(dir_ / "f"), "hello");
    Open("f", 2).reset();
    EXPECT_EQ(ReadAll(dir_ / "f"), "");

    std::string text;
    EXPECT_EQ(OpenCode((dir_ / "missing").string(), 1, &text), 50u);
    EXPECT_EQ(text, "No such file or directory");
    // The byte C3 starts a two-byte UTF-8 sequence, but "(" cannot continue one, so the path is
    // malformed and refused with 22.
    EXPECT_EQ(OpenCode(std::string("bad\xC3(path"), 1), 22u);
    // The explicit length of 3 keeps the null byte inside the string. The path is refused as a
    // whole rather than cut to "a".
    EXPECT_EQ(OpenCode(std::string("a\0b", 3), 1), 22u);
}

TEST_F(LocalFileSystem, ReadsWritesSeeksAndTruncates) {
    auto f = Open("data", 19);
    EXPECT_EQ(f->GetOpenMode(), 19u);
    EXPECT_TRUE(f->IsSeekable());
    EXPECT_EQ(f->GetCapabilities(), 31u);
    f->Write("0123456789", 10);
    // Reads may follow writes without an explicit seek.
    f->Seek(-4, 1);
    char buf[16] = {};
    // Ten bytes were written, so the seek by -4 from the current position lands on 6. Reading two
    // bytes gives "67" and leaves the position at 8.
    EXPECT_EQ(f->Read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "67");
    // Writes straight after a read, with no seek between them. The two bytes replace "89" at
    // positions 8 and 9, which brings the position back to 10.
    f->Write("XY", 2);
    EXPECT_EQ(f->Tell(), 10);
    f->Seek(0, 0);
    EXPECT_EQ(f->Read(buf, sizeof buf), 10u);
    EXPECT_EQ(std::string(buf, 10), "01234567XY");
    // At the end of the file a read returns 0 and does not throw.
    EXPECT_EQ(f->Read(buf, sizeof buf), 0u);
    f->Truncate(3);
    f->Flush();
    // Origin 2 counts from the end, which the truncation has moved from 10 to 3.
    f->Seek(0, 2);
    EXPECT_EQ(f->Tell(), 3);
    f->Close();
    EXPECT_EQ(ReadAll(dir_ / "data"), "012");
    // The name and the file system can still be asked for after Close.
    EXPECT_EQ(f->GetFileName()->GetPath(), (dir_ / "data").string());
    EXPECT_EQ(f->GetFileSystem(), &fs_);

    auto r = Open("data", 1);
    EXPECT_THROW(r->Write("x", 1), pkg::PackageIOException);
    // Origins 0, 1 and 2 are the start, the current position and the end; 3 is refused.
    EXPECT_THROW(r->Seek(0, 3), pkg::PackageIOException);
}

TEST_F(LocalFileSystem, ModeEighteenSeeksToTheHighestPositionWrittenOrSought) {
    auto f = Open("out", 18);
    f->Write("abcdef", 6);
    f->Seek(2, 0);
    // Overwrites the "c" and leaves the position at 3, yet the end stays at 6, the highest
    // position reached so far.
    f->Write("Z", 1);
    f->Seek(0, 2);
    EXPECT_EQ(f->Tell(), 6);
    f->Seek(10, 0);  // beyond anything on disk
    f->Seek(-1, 1);
    EXPECT_EQ(f->Tell(), 9);
    // The end is now 10, although nothing was written past 6 and the position had stepped back to
    // 9.
    f->Seek(0, 2);
    EXPECT_EQ(f->Tell(), 10);
    // Truncating also lowers the remembered end to 4, so the "!" lands right after "abZd".
    f->Truncate(4);
    f->Seek(0, 2);
    EXPECT_EQ(f->Tell(), 4);
    f->Write("!", 1);
    f->Close();
    EXPECT_EQ(ReadAll(dir_ / "out"), std::string("abZd!"));
}

TEST_F(LocalFileSystem, TemporaryFilesAreExclusiveAndNamedByProcessAndCounter) {
    std::shared_ptr<IPkgFSFile> a, b;
    fs_.CreateTempFile(a);
    fs_.CreateTempFile(b);
    const std::string na = a->GetFileName()->GetPath(), nb = b->GetFileName()->GetPath();
    EXPECT_EQ(a->GetOpenMode(), 19u);
    const std::string folder = fs_.TempFolder();
    ASSERT_EQ(na.compare(0, folder.size() + 3, folder + "tdc"), 0) << na;
    // The names differ only in the last four hex digits.
    ASSERT_EQ(na.size(), nb.size());
    EXPECT_EQ(na.substr(0, na.size() - 4), nb.substr(0, nb.size() - 4));
    EXPECT_NE(na, nb);
    // What follows the "tdc" prefix must be hex digits, with letters in upper case.
    for (char c : na.substr(folder.size() + 3)) EXPECT_TRUE(std::isxdigit(c) && !std::islower(c)) << na;
    struct stat st {};
    ASSERT_EQ(::stat(na.c_str(), &st), 0);
    // The mask keeps the permission bits: the owner may read and write, and nobody else has
    // access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    a->Write("spool", 5);
    a->Close();
    std::shared_ptr<IPkgFSFile> again;
    fs_.OpenExistingFile(again, a->GetFileName(), 3);
    char buf[8] = {};
    EXPECT_EQ(again->Read(buf, sizeof buf), 5u);
    again.reset();
    fs_.DeleteFile(a->GetFileName());
    EXPECT_FALSE(fs::exists(na));
    fs_.DeleteFile(a->GetFileName());  // gone already: no failure
    const auto nameB = b->GetFileName();
    b.reset();  // closes the file; its name stays usable
    fs_.DeleteFile(nameB);
    EXPECT_FALSE(fs::exists(nb));
}

TEST_F(LocalFileSystem, ATemporaryNameReplacedByAnotherFileIsNeitherReopenedNorDeleted) {
    std::shared_ptr<IPkgFSFile> t;
    fs_.CreateTempFile(t);
    const auto name = t->GetFileName();
    const std::string path = name->GetPath();
    t->Close();
    // Another file moved over the name (made first, so it is another inode).
    std::ofstream(path + ".other") << "someone else's";
    // The rename puts a different file under the same path, so a check of the path alone would not
    // notice the change.
    fs::rename(path + ".other", path);
    std::shared_ptr<IPkgFSFile> again;
    try {
        fs_.OpenExistingFile(again, name, 3);
        FAIL();
    } catch (const pkg::PackageIOException& e) {
        EXPECT_EQ(e.GetCode(), 39u);
    }
    // Leaves the foreign file in place without throwing, unlike the reopening above, which fails
    // with 39.
    fs_.DeleteFile(name);
    EXPECT_TRUE(fs::exists(path));
    // This path lies outside dir_, so TearDown would not remove it.
    fs::remove(path);
}

TEST_F(LocalFileSystem, TheTemporaryFolderComesFromTMPDIRWithATrailingSeparator) {
    const char* old = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the text that getenv returned. After that, old serves
    // just to tell whether the variable was set.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("TMPDIR", dir_.c_str(), 1);
    BasePkgFileSystem local;
    EXPECT_EQ(local.TempFolder(), dir_.string() + "/");
    std::shared_ptr<IPkgFSFile> t;
    local.CreateTempFile(t);
    EXPECT_EQ(fs::path(t->GetFileName()->GetPath()).parent_path(), dir_);
    ::setenv("TMPDIR", "", 1);
    // An empty TMPDIR counts as no setting and gives "/tmp/".
    EXPECT_EQ(BasePkgFileSystem().TempFolder(), "/tmp/");
    if (old != nullptr) ::setenv("TMPDIR", saved.c_str(), 1);
    else ::unsetenv("TMPDIR");

    // An unusable folder fails with the system's text.
    ::setenv("TMPDIR", (dir_ / "missing").c_str(), 1);
    // Takes the missing folder from TMPDIR now. The variable is restored before the file is
    // created, and the creation still fails, so the folder is fixed at construction.
    BasePkgFileSystem broken;
    if (old != nullptr) ::setenv("TMPDIR", saved.c_str(), 1);
    else ::unsetenv("TMPDIR");
    std::shared_ptr<IPkgFSFile> none;
    try {
        broken.CreateTempFile(none);
        FAIL();
    } catch (const pkg::PackageIOException& e) {
        EXPECT_EQ(e.GetCode(), 50u);
        EXPECT_STREQ(e.what(), "No such file or directory");
    }
}

TEST_F(LocalFileSystem, ExistingNamesAreSkippedWhenCreatingTemporaryFiles) {
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("TMPDIR", dir_.c_str(), 1);
    // Two file systems made within the same millisecond give the same names.
    std::unique_ptr<BasePkgFileSystem> a, b;
    // Retries until both objects give the same name. Each has then used up one name, so their next
    // names agree as well. A pair that differs is dropped by resetting a, which lets the assertion
    // below detect that no pair matched.
    for (int i = 0; i < 1000; ++i) {
        a = std::make_unique<BasePkgFileSystem>();
        b = std::make_unique<BasePkgFileSystem>();
        if (a->NextTempName() == b->NextTempName()) break;
        a.reset();
    }
    if (old != nullptr) ::setenv("TMPDIR", saved.c_str(), 1);
    else ::unsetenv("TMPDIR");
    ASSERT_TRUE(a != nullptr);
    std::shared_ptr<IPkgFSFile> first, second;
    a->CreateTempFile(first);
    b->CreateTempFile(second);  // its next name is taken: the one after it is used
    EXPECT_NE(first->GetFileName()->GetPath(), second->GetFileName()->GetPath());
    EXPECT_TRUE(fs::exists(first->GetFileName()->GetPath()));
    EXPECT_TRUE(fs::exists(second->GetFileName()->GetPath()));
}

TEST_F(LocalFileSystem, TheDefaultFileSystemIsOneProcessWideObject) {
    EXPECT_NE(pkg::GetDefaultPkgFileSystem(), nullptr);
    EXPECT_EQ(pkg::GetDefaultPkgFileSystem(), pkg::GetDefaultPkgFileSystem());
    BasePkgFileSystem other;  // destroying another instance leaves the default
    { BasePkgFileSystem gone; }
    EXPECT_NE(pkg::GetDefaultPkgFileSystem(), nullptr);
}

}  // namespace
