/*
 * Drives the package file system through an adapter onto a small host implementation that is
 * reached only through C function tables. A call passes from the file system to the adapter, then
 * through a table to the host, which keeps file contents in a map and records the arguments it
 * got. The tests set switches on the host, such as its answer or the mode of temporary files, and
 * check which exception code comes out. Counters of releases, seeks and deletes show what really
 * reached the host.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "package/orvalis_pkg_file_system.h"
#include "package/package_exception.h"

namespace {

// A host file system over a map of texts, written against the C tables.
struct HostFile {
    // Points at the map entry of the owning host. Entries of a std::map keep their address when
    // others are added, so the pointer stays good while more files are opened.
    std::string* data;
    std::string name;
    size_t pos = 0;
    uint32_t mode = 2;
    bool answer = true;  // what every bool out-parameter receives
    // Has no default: it must be set to the host's counter, because Release increments through it
    // before deleting the object.
    int* releases;
    int seeks = 0;

    static HostFile& Of(void* h) { return *static_cast<HostFile*>(h); }
    static void Release(void* h) {
        ++*Of(h).releases;
        delete &Of(h);
    }
    // The comma expression stores the result first and then returns status 0. The other functions
    // of this table report the same way, so a refusal shows only in the bool and never in the
    // status.
    static uint32_t GetOpenMode(void* h, uint32_t* mode) { return *mode = Of(h).mode, 0u; }
    static uint32_t Close(void* h, bool* ok) { return *ok = Of(h).answer, 0u; }
    static uint32_t Read(void* h, void* buffer, uint64_t size, uint64_t* got, bool* ok) {
        HostFile& f = Of(h);
        const size_t n = std::min<size_t>(size, f.data->size() - f.pos);
        std::memcpy(buffer, f.data->data() + f.pos, n);
        f.pos += n;
        *got = n;
        return *ok = f.answer, 0u;
    }
    static uint32_t Write(void* h, const void* data, uint64_t size, bool* ok) {
        HostFile& f = Of(h);
        f.data->append(static_cast<const char*>(data), size);
        return *ok = f.answer, 0u;
    }
    // The origin is not looked at and the offset counts from the start. The counter lets a test
    // show that a rejected origin never got this far.
    static uint32_t Seek(void* h, int64_t offset, uint32_t, bool* ok) {
        HostFile& f = Of(h);
        ++f.seeks;
        f.pos = static_cast<size_t>(offset);
        return *ok = f.answer, 0u;
    }
    static uint32_t Tell(void* h, uint64_t* position, bool* ok) {
        *position = Of(h).pos;
        return *ok = Of(h).answer, 0u;
    }
    static uint32_t Flush(void* h, bool* ok) { return *ok = Of(h).answer, 0u; }
    static uint32_t Truncate(void* h, uint64_t length, bool* ok) {
        Of(h).data->resize(length);
        return *ok = Of(h).answer, 0u;
    }
    static uint32_t GetName(void* h, const char** name) { return *name = Of(h).name.c_str(), 0u; }
    // Sets eight bits, 255, of which the wrapper is expected to pass on only the low five, 31.
    static uint32_t GetCapabilities(void*, uint32_t* bits) { return *bits = 0xFF, 0u; }
    // The entries go by position. The leading 12 equals the number of slots after it, with the
    // null one included.
    static constexpr OrvalisFileTable kTable = {12,    &Release,  &GetOpenMode, &Close,  &Read,
                                                &Write, &Seek,    &Tell,        &Flush,  &Truncate,
                                                nullptr, &GetName, &GetCapabilities};
};

struct HostFileSystem {
    std::map<std::string, std::string> files;
    std::string lastPath;
    // Begins outside the range 0 to 2 of access modes, so a call that never reached the host
    // cannot pass for a match.
    uint32_t lastAccess = 99;
    uint32_t tempMode = 2;
    bool giveNone = false;
    uint32_t deleteStatus = 0;
    int fileReleases = 0;
    int deletes = 0;
    HostFile* lastFile = nullptr;

    static HostFileSystem& Of(void* h) { return *static_cast<HostFileSystem*>(h); }
    static uint32_t Give(HostFileSystem& fs, const std::string& name, uint32_t mode, void** file,
                         const OrvalisFileTable** table) {
        // Status 0 without a file: the caller sees success but gets no object, a case the file
        // system has to turn into an error itself.
        if (fs.giveNone) return 0;
        // Looking the name up creates an empty text if there is none yet. The new object belongs
        // to whoever received it and ends through Release, so lastFile may be used only until
        // then.
        auto* f = new HostFile{&fs.files[name], name, 0, mode, true, &fs.fileReleases, 0};
        fs.lastFile = f;
        *file = f;
        *table = &HostFile::kTable;
        return 0;
    }
    static uint32_t CreateTempFile(void* h, void** file, const OrvalisFileTable** table) {
        return Give(Of(h), "temp-1", Of(h).tempMode, file, table);
    }
    static uint32_t OpenFileAlt(void* h, const char* path, uint32_t mode, void** file,
                                const OrvalisFileTable** table) {
        Of(h).lastPath = path;
        Of(h).lastAccess = mode;
        return Give(Of(h), path, mode, file, table);
    }
    // Reports false in every case and, if asked to, a nonzero status as well, so that both kinds
    // of refusal can be tried.
    static uint32_t DeleteFile(void* h, const char* path, bool* ok) {
        ++Of(h).deletes;
        Of(h).lastPath = path;
        *ok = false;
        return Of(h).deleteStatus;
    }
    static constexpr OrvalisFileSystemTable kTable = {5, nullptr, nullptr, &CreateTempFile, &OpenFileAlt,
                                                      &DeleteFile};
};

class HostPkgFileSystem : public ::testing::Test {
protected:
    // The order matters: the adapter uses the host and the file system uses the adapter, and
    // members are destroyed in reverse.
    HostFileSystem host_;
    orvl::PrivateOrvalisITRSFileSystem adapter_{&host_, &HostFileSystem::kTable, false};
    orvl::OrvalisPkgFileSystem fs_{adapter_};

    std::shared_ptr<pkg::IPkgFSFileName> Name(std::string_view path) {
        std::shared_ptr<pkg::IPkgFSFileName> name;
        fs_.MakeFileName(name, path);
        return name;
    }
    template <typename F>
    static uint32_t CodeOf(F&& f, bool* io = nullptr) {
        // Returns the code of the exception, or 0 if there was none. In that last case io is left
        // untouched, which is why callers set it beforehand to the opposite of what they expect.
        try {
            f();
        } catch (const pkg::PackageIOException& e) {
            if (io != nullptr) *io = true;
            return e.GetCode();
        } catch (const pkg::PackageException& e) {
            if (io != nullptr) *io = false;
            return e.GetCode();
        }
        return 0;
    }
};

TEST_F(HostPkgFileSystem, OpenModesBecomeHostAccessModes) {
    struct Case {
        uint32_t mode, access;
    };
    // The low two bits less one give the host's access: 33 is 32 + 1 and becomes 0, 18 is 16 + 2
    // and becomes 1, 19 is 16 + 3 and becomes 2. The wrapper itself still reports the full mode it
    // was opened with.
    const Case opens[] = {{1, 0}, {33, 0}, {2, 1}, {18, 1}, {3, 2}, {19, 2}};
    for (const Case& c : opens) {
        std::shared_ptr<pkg::IPkgFSFile> file;
        fs_.OpenFile(file, Name("pkg.zip"), c.mode);
        EXPECT_EQ(host_.lastAccess, c.access) << c.mode;
        EXPECT_EQ(host_.lastPath, "pkg.zip");
        EXPECT_EQ(file->GetOpenMode(), c.mode);
    }
    const Case existing[] = {{1, 0}, {3, 2}, {19, 2}};
    for (const Case& c : existing) {
        std::shared_ptr<pkg::IPkgFSFile> file;
        fs_.OpenExistingFile(file, Name("spool"), c.mode);
        EXPECT_EQ(host_.lastAccess, c.access) << c.mode;
    }
    std::shared_ptr<pkg::IPkgFSFile> file;
    bool io = true;
    // None of these has either of the low two bits set, not even 36, which is 32 + 4, so there is
    // nothing to translate and the error is not an I/O one.
    for (uint32_t mode : {0u, 4u, 36u, 16u}) {
        EXPECT_EQ(CodeOf([&] { fs_.OpenFile(file, Name("x"), mode); }, &io), 34u) << mode;
        EXPECT_FALSE(io);
    }
    // Mode 2 alone is accepted by OpenFile but not for an existing file.
    EXPECT_EQ(CodeOf([&] { fs_.OpenExistingFile(file, Name("x"), 2); }, &io), 34u);
    EXPECT_FALSE(io);
    EXPECT_EQ(host_.fileReleases, 9);  // every file opened above was released with its wrapper

    host_.giveNone = true;
    EXPECT_EQ(CodeOf([&] { fs_.OpenFile(file, Name("x"), 1); }, &io), 38u);
    EXPECT_TRUE(io);
    EXPECT_EQ(CodeOf([&] { fs_.OpenExistingFile(file, Name("x"), 1); }, &io), 38u);
    EXPECT_EQ(CodeOf([&] { fs_.CreateTempFile(file); }, &io), 39u);
    EXPECT_TRUE(io);
    host_.giveNone = false;
    // The length is given because a plain literal would end at the zero byte. The host takes a C
    // string and would see only "a", so such a path is refused with 22.
    EXPECT_EQ(CodeOf([&] { fs_.OpenFile(file, Name(std::string_view("a\0b", 3)), 1); }), 22u);
}

TEST_F(HostPkgFileSystem, TemporaryFilesMustBeOpenForReadingAndWriting) {
    std::shared_ptr<pkg::IPkgFSFile> file;
    fs_.CreateTempFile(file);
    EXPECT_EQ(file->GetOpenMode(), 3u);
    EXPECT_EQ(file->GetFileName()->GetPath(), "temp-1");
    EXPECT_EQ(file->GetFileName()->GetFileSystem(), &fs_);
    file.reset();
    // The host now hands out a file in mode 1 instead of 2. It is refused with 34, yet it must
    // still be released, which makes the count 2.
    host_.tempMode = 1;
    bool io = true;
    EXPECT_EQ(CodeOf([&] { fs_.CreateTempFile(file); }, &io), 34u);
    EXPECT_FALSE(io);
    EXPECT_EQ(host_.fileReleases, 2);
}

TEST_F(HostPkgFileSystem, FileOperationsForwardAndRefusalsBecomeIOErrors) {
    std::shared_ptr<pkg::IPkgFSFile> file;
    fs_.OpenFile(file, Name("pkg.zip"), 3);
    EXPECT_EQ(file->GetCapabilities(), 31u);
    EXPECT_TRUE(file->IsSeekable());
    EXPECT_EQ(file->GetFileSystem(), &fs_);
    // Six bytes are written, the position moves to 2, three bytes are read as "cde" and the
    // position ends at 5. Truncating to 4 then leaves "abcd".
    file->Write("abcdef", 6);
    file->Seek(2, 0);
    char buf[8] = {};
    EXPECT_EQ(file->Read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "cde");
    EXPECT_EQ(file->Tell(), 5);
    file->Flush();
    file->Truncate(4);
    EXPECT_EQ(host_.files["pkg.zip"], "abcd");

    // Origins above 2 fail before the host is asked.
    HostFile* host = host_.lastFile;
    EXPECT_EQ(CodeOf([&] { file->Seek(0, 3); }), 41u);
    EXPECT_EQ(host->seeks, 1);

    // Every false answer of the host is the operation's I/O error.
    host->answer = false;
    struct Case {
        std::function<void()> op;
        uint32_t code;
    };
    const Case cases[] = {
        {[&] { file->Read(buf, 1); }, 40},   {[&] { file->Write("x", 1); }, 29},
        {[&] { file->Seek(0, 0); }, 41},     {[&] { file->Tell(); }, 42},
        {[&] { file->Flush(); }, 43},        {[&] { file->Truncate(0); }, 44},
        {[&] { file->Close(); }, 30},
    };
    for (const Case& c : cases) {
        bool io = false;
        EXPECT_EQ(CodeOf(c.op, &io), c.code);
        EXPECT_TRUE(io);
    }
    // A failed Close does not give the host's object back. That happens once, when the wrapper
    // goes.
    EXPECT_EQ(host_.fileReleases, 0);
    file.reset();
    EXPECT_EQ(host_.fileReleases, 1);
}

TEST_F(HostPkgFileSystem, DeletingNeverFails) {
    fs_.DeleteFile(Name("gone"));
    EXPECT_EQ(host_.lastPath, "gone");
    // So far the host refused with false and status 0; now the status is an error as well. Neither
    // may throw, and a null name must be accepted too.
    host_.deleteStatus = 7;
    fs_.DeleteFile(Name("gone"));
    EXPECT_EQ(host_.deletes, 2);
    fs_.DeleteFile(nullptr);
}

}  // namespace
