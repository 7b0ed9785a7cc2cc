// Documents on local files: the layout each mode writes, what the zip tools
// make of it, saving, closing and releasing, and the refusals.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <set>

#include "document/document_support.h"

namespace {

using orvl::test::Core;
using orvl::test::ExpectRecord;
using orvl::test::Files;
using orvl::test::ListedEntry;
using orvl::test::PythonListing;
using orvl::test::FileBytes;

// Drives documents on real files through the core and file suites, then judges the results from
// outside: by raw bytes, Python's zipfile listing and unzip's own test. A test opens a document
// with the fixture's Open, works on it, ends it by closing or releasing, and lists the package
// after that, since a mode 1 package is committed at that point. Refusals come back as records,
// which are compared by domain, code and severity. The tests share no files, so they can run in
// any order.
constexpr uint64_t kDkm = 3;

class Documents : public ::testing::Test {
protected:
    void SetUp() override {
        // Zip entries carry local times, so the zone is fixed before a package is written.
        ziptest::PinTimeZone();
        // A fatal failure in SetUp makes gtest skip the test body, so no test builds its paths on
        // an empty folder name.
        ASSERT_FALSE(dir_.Path().empty());
    }
    // The fourth and last arguments stay null because a path together with either of them is
    // refused, as RefusalsAndTheirRecords shows. Failures here are non-fatal, so the caller gets
    // the pointer even when it is null.
    OrvalisDKMFile* Open(const std::string& path, uint32_t mode, const char* proxy = nullptr) {
        OrvalisDKMFile* doc = nullptr;
        EXPECT_EQ(Core().OpenDocumentOnFileSystem(path.c_str(), mode, &doc, nullptr, proxy, nullptr), nullptr);
        EXPECT_NE(doc, nullptr);
        return doc;
    }
    // The names Python lists, in order; the test fails when it refuses.
    std::vector<ListedEntry> Listing(const std::string& archive) {
        std::vector<ListedEntry> entries;
        std::string report;
        // Python's report goes into the failure message. When Python refuses the archive the list
        // stays empty, because PythonListing clears it before it starts.
        EXPECT_TRUE(PythonListing(archive, entries, report)) << report;
        EXPECT_TRUE(orvl::test::UnzipAccepts(archive, report)) << report;
        return entries;
    }
    // Order and duplicates are kept, so tests can compare whole layouts and use std::count to show
    // that a name was written exactly once.
    static std::vector<std::string> Names(const std::vector<ListedEntry>& entries) {
        std::vector<std::string> names;
        for (const auto& e : entries) names.push_back(e.name);
        return names;
    }
    // Reads the folder itself, so a temporary file left behind by a save would show up as an extra
    // name. The set makes the order of readdir irrelevant.
    std::set<std::string> FolderFiles() {
        std::set<std::string> names;
        if (DIR* d = opendir(dir_.Path().c_str())) {
            while (dirent* e = readdir(d)) {
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
            }
            closedir(d);
        }
        return names;
    }

    // gtest builds a new fixture object for each test, which is why names such as "doc.dkm" can be
    // used again from test to test.
    ziptest::ScratchDir dir_;
};

TEST_F(Documents, ModeOneWritesTheLayoutAndCommitsAtClose) {
    const std::string path = dir_ / "doc.dkm";
    OrvalisDKMFile* doc = Open(path, 1, "doc.proxy");
    OrvalisItem* item = nullptr;
    // Folder code 0 puts the item below "LIBRARY/" and a folder name ends in a slash: "Symbol 1"
    // becomes "LIBRARY/Symbol 1/". It is added after the open wrote the layout, so it is listed
    // last.
    EXPECT_EQ(Files().OpenFolderItem(doc, "Symbol 1", &item, 0), nullptr);
    ASSERT_EQ(Core().CloseDocument(doc), nullptr);

    const std::vector<ListedEntry> entries = Listing(path);
    // Fatal, because the next lines index the first two entries.
    ASSERT_GE(entries.size(), 2u);
    // The CRC is compared with itself, so this checks name, method 0 (stored) and size. 25 is the
    // length of "application/vnd.zunda.dkm", and 9 on the next line is the length of "PROXY-KR5".
    EXPECT_EQ(entries[0], (ListedEntry{"mimetype", 0, 25, entries[0].crc}));
    EXPECT_EQ(entries[1], (ListedEntry{"doc.proxy", 0, 9, entries[1].crc}));
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"mimetype", "doc.proxy", "LIBRARY/", "META-INF/",
                                                         "publishtemplates/", "LIBRARY/Symbol 1/"}));
    const std::string bytes = FileBytes(path);
    // A local file header has 30 fixed bytes, then the name, then the extra field. "mimetype"
    // takes bytes 30 to 37, so finding the data at 38 also shows that there is no extra field and
    // no compression.
    EXPECT_EQ(bytes.substr(30, 8), "mimetype");
    EXPECT_EQ(bytes.substr(38, 25), "application/vnd.zunda.dkm");
    // Name and content stand side by side for the same reason: no extra field between them, and
    // stored data.
    EXPECT_NE(bytes.find("doc.proxyPROXY-KR5"), std::string::npos);
}

// A proxy entry needs mode 1 and a non-empty name: null and "" write none, and mode 3 leaves the
// name unused. The cases share one path, so a mode 1 open also meets an existing package and must
// still give a single "LIBRARY/".
TEST_F(Documents, ProxyEntriesByModeAndName) {
    struct Case {
        uint32_t mode;
        const char* proxy;
        bool written;
    } cases[] = {{1, nullptr, false}, {1, "", false}, {1, "p", true}, {3, "p", false}};
    for (const Case& c : cases) {
        const std::string path = dir_ / "proxy.dkm";
        if (c.mode == 3) {
            // Mode 3 reads an existing package; its layout reaches the file
            // only through a save.
            ASSERT_EQ(Core().CloseDocument(Open(path, 1)), nullptr);
        }
        // Compared in mode 3 only. In the first case the file does not exist yet and this is an
        // empty string.
        const std::string before = FileBytes(path);
        OrvalisDKMFile* doc = Open(path, c.mode, c.proxy);
        std::string target = path;
        if (c.mode == 3) {
            target = dir_ / "saved.dkm";
            ASSERT_EQ(Core().SaveDocument(doc, target.c_str(), nullptr, nullptr), nullptr);
        }
        ASSERT_EQ(Core().CloseDocument(doc), nullptr);
        // Saving elsewhere and then closing must leave the package that mode 3 opened byte for
        // byte as it was.
        if (c.mode == 3) {
            EXPECT_EQ(FileBytes(path), before);
        }
        const std::vector<std::string> names = Names(Listing(target));
        EXPECT_EQ(std::count(names.begin(), names.end(), "p"), c.written ? 1 : 0) << c.mode;
        EXPECT_EQ(std::count(names.begin(), names.end(), "LIBRARY/"), 1) << c.mode;
    }
}

TEST_F(Documents, ModeZeroReadsWithoutTouchingTheFile) {
    const std::string path = dir_ / "doc.dkm";
    ASSERT_EQ(Core().CloseDocument(Open(path, 1, "p")), nullptr);
    const std::string before = FileBytes(path);
    // A proxy name is passed on purpose: mode 0 must accept it and still write nothing, which the
    // byte comparison after the close proves.
    OrvalisDKMFile* doc = Open(path, 0, "other");
    OrvalisItem* item = nullptr;
    // Folder code 5 is the package root, so "p" is looked up without a prefix. The size expected
    // below, 9, is that of the proxy content written by the mode 1 open.
    EXPECT_EQ(Files().GetLibraryItem(doc, "p", &item, 5), nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(orvl::ItemFromHandle(item)->IsFolder());
    EXPECT_EQ(orvl::ItemFromHandle(item)->GetSize(), 9);
    ASSERT_EQ(Core().CloseDocument(doc), nullptr);
    EXPECT_EQ(FileBytes(path), before);

    // No path: a document without a container, which closing only destroys.
    doc = nullptr;
    ASSERT_EQ(Core().OpenDocumentOnFileSystem(nullptr, 0, &doc, nullptr, nullptr, nullptr), nullptr);
    ASSERT_NE(doc, nullptr);
    // With no container behind the document, a lookup gives a record with code 9.
    ExpectRecord(Files().GetLibraryItem(doc, "p", &item, 5), kDkm, 9);
    EXPECT_EQ(Core().CloseDocument(doc), nullptr);
}

TEST_F(Documents, SavingCopiesTheDocumentAndChangesItsProxy) {
    const std::string path = dir_ / "doc.dkm";
    const std::string copy = dir_ / "copy.dkm";
    OrvalisDKMFile* doc = Open(path, 1, "old.proxy");
    OrvalisItem* item = nullptr;
    // Folder code 1 stands for "bin/", so "a" is listed as "bin/a/".
    EXPECT_EQ(Files().OpenFolderItem(doc, "a", &item, 1), nullptr);
    // The third argument names the proxy to add, the fourth the entry to drop from the copy.
    ASSERT_EQ(Core().SaveDocument(doc, copy.c_str(), "new.proxy", "old.proxy"), nullptr);
    // Mode 1 goes on writing after a save, into the saved file.
    EXPECT_EQ(Files().OpenFolderItem(doc, "b", &item, 1), nullptr);
    ASSERT_EQ(Core().CloseDocument(doc), nullptr);

    // "bin/a/" was written before the save and "bin/b/" after it. Finding both in the copy shows
    // that the save carried the old entries over and that later writes followed the document
    // there.
    const std::vector<std::string> names = Names(Listing(copy));
    EXPECT_EQ(names.front(), "mimetype");
    EXPECT_EQ(std::count(names.begin(), names.end(), "old.proxy"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "new.proxy"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "bin/a/"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "bin/b/"), 1);
    for (const ListedEntry& e : Listing(copy)) {
        if (e.name == "new.proxy") {
            // A proxy added by a save must be stored, like one written at the open.
            EXPECT_EQ(e.method, 0);
        }
    }

    // An old proxy that names a folder or nothing deletes nothing.
    doc = Open(copy, 0);
    const std::string again = dir_ / "again.dkm";
    // "LIBRARY/" exists in the copy, but as a folder entry, so it must survive. The document stays
    // usable, and a second save follows from the same mode 0 document.
    ASSERT_EQ(Core().SaveDocumentB(doc, again.c_str(), nullptr, "LIBRARY/"), nullptr);
    ASSERT_EQ(Core().SaveDocument(doc, (dir_ / "third.dkm").c_str(), nullptr, "nothing"), nullptr);
    ASSERT_EQ(Core().CloseDocument(doc), nullptr);
    EXPECT_EQ(Names(Listing(again)), Names(Listing(copy)));
}

TEST_F(Documents, RefusalsAndTheirRecords) {
    const std::string path = dir_ / "doc.dkm";
    const std::string missing = dir_ / "missing.dkm";
    OrvalisDKMFile* doc = nullptr;
    // The handle and the table below are each passed alone in an otherwise good call, so the
    // refusal can only come from that argument.
    int handle = 0;
    const OrvalisFileSystemTable table{};
    ExpectRecord(Core().OpenDocumentOnFileSystem(path.c_str(), 1, nullptr, nullptr, nullptr, nullptr), kDkm, 2);
    // A null path is refused in mode 1, while mode 0 takes it and gives a document without a
    // container.
    ExpectRecord(Core().OpenDocumentOnFileSystem(nullptr, 1, &doc, nullptr, nullptr, nullptr), kDkm, 2);
    ExpectRecord(Core().OpenDocumentOnFileSystem(path.c_str(), 1, &doc, &handle, nullptr, nullptr), kDkm, 2);
    ExpectRecord(Core().OpenDocumentOnFileSystem(path.c_str(), 1, &doc, nullptr, nullptr, &table), kDkm, 2);
    ExpectRecord(Core().OpenDocumentOnFileSystem(missing.c_str(), 0, &doc, nullptr, nullptr, nullptr), kDkm, 2);
    // A proxy name with a "." or ".." segment: refused before the file is made.
    for (const char* proxy : {"../p", "a/./p", "..", "a/.."}) {
        ExpectRecord(Core().OpenDocumentOnFileSystem(path.c_str(), 1, &doc, nullptr, proxy, nullptr), kDkm, 2,
                     proxy);
    }
    // Covers all the calls above: a refused open must not set the out pointer, and the mode 1
    // calls must not leave a file behind.
    EXPECT_EQ(doc, nullptr);
    EXPECT_TRUE(FolderFiles().empty());
    const TRSError* e = Core().OpenDocumentOnFileSystem(missing.c_str(), 0, &doc, nullptr, nullptr, nullptr);
    EXPECT_STREQ(e->message, "Unable to open DKM file");
    // A failed open has no position in a document, so the line is 0.
    EXPECT_EQ(e->line, 0);

    // Saving and closing refuse handles that are not live documents.
    ExpectRecord(Core().SaveDocument(nullptr, path.c_str(), nullptr, nullptr), kDkm, 4);
    ExpectRecord(Core().CloseDocument(nullptr), kDkm, 5);
    doc = Open(path, 1);
    const TRSError* saved = Core().SaveDocument(doc, nullptr, nullptr, nullptr);
    ExpectRecord(saved, kDkm, 4);
    EXPECT_STREQ(saved->message, "Save as DKM failed");
    // The new proxy name of a save follows the same segment rule as at the open. The folder check
    // at the end shows that "x.dkm" was not created.
    ExpectRecord(Core().SaveDocument(doc, (dir_ / "x.dkm").c_str(), "../p", nullptr), kDkm, 4);
    // Saving onto its own file is refused and leaves the document working.
    ExpectRecord(Core().SaveDocument(doc, path.c_str(), nullptr, nullptr), kDkm, 4);
    ASSERT_EQ(Core().CloseDocument(doc), nullptr);
    // After the close the pointer still holds the old address. A second close and a save with it
    // must come back as records.
    ExpectRecord(Core().CloseDocument(doc), kDkm, 5);
    ExpectRecord(Core().SaveDocument(doc, path.c_str(), nullptr, nullptr), kDkm, 4);
    // The refused saves left no file, and the listing shows that "doc.dkm" was still committed
    // whole after them.
    EXPECT_EQ(FolderFiles(), (std::set<std::string>{"doc.dkm"}));
    Listing(path);
}

TEST_F(Documents, ReleasingWithoutClosingCommitsModeOne) {
    // One round for each suite's release call, each with its own file. Release ends the document
    // in place of CloseDocument, so the folder made before it must be in the listing.
    for (const bool coreEntry : {false, true}) {
        const std::string path = dir_ / (coreEntry ? "core.dkm" : "files.dkm");
        OrvalisDKMFile* doc = Open(path, 1);
        OrvalisItem* item = nullptr;
        EXPECT_EQ(Files().OpenFolderItem(doc, "kept", &item, 0), nullptr);
        EXPECT_EQ(coreEntry ? Core().ReleaseObject(doc) : Files().ReleaseDKMFileObject(doc), nullptr);
        const std::vector<std::string> names = Names(Listing(path));
        EXPECT_EQ(std::count(names.begin(), names.end(), "LIBRARY/kept/"), 1);
    }
}

TEST_F(Documents, SaveAsKeepsTheOldFileWhenItFailsAndReplacesItWhole) {
    const std::string path = dir_ / "doc.dkm";
    {
        OrvalisDKMFile* doc = Open(path, 1);
        OrvalisItem* item = nullptr;
        // Makes the package far larger than the limit set in the child. A folder needs at least a
        // 30-byte local header, a 46-byte directory record and its 41-byte name twice, which is
        // 158 bytes, or 31,600 for 200 folders.
        for (int i = 0; i < 200; ++i) {
            const std::string name = "folder with a long name number " + std::to_string(i);
            ASSERT_EQ(Files().OpenFolderItem(doc, name.c_str(), &item, 0), nullptr);
        }
        ASSERT_EQ(Core().CloseDocument(doc), nullptr);
    }
    const std::string target = dir_ / "target.dkm";
    const std::string old = "an older file that a failed save must leave alone";
    { std::ofstream(target, std::ios::binary) << old; }
    ::chmod(target.c_str(), 0640);

    // A child whose files may not grow past 4096 bytes fails the save.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ ends the process at the limit. Ignored, it lets the write fail with
        // an error that the save can report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        OrvalisDKMFile* doc = nullptr;
        // The child answers by exit code: 2 when the open failed, 1 when the save did not fail
        // with code 4, 0 when it did. _exit leaves out the exit handlers and buffered output
        // inherited from the parent.
        if (Core().OpenDocumentOnFileSystem(path.c_str(), 0, &doc, nullptr, nullptr, nullptr) != nullptr) _exit(2);
        const TRSError* e = Core().SaveDocument(doc, target.c_str(), nullptr, nullptr);
        const bool failed = e != nullptr && e->code == 4;
        Core().CloseDocument(doc);
        _exit(failed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells a normal exit from death by a signal, for which WEXITSTATUS means nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(FileBytes(target), old);
    // No partly written file may remain beside the old target.
    EXPECT_EQ(FolderFiles(), (std::set<std::string>{"doc.dkm", "target.dkm"}));

    // Without the limit the save replaces the file: its mode bits stay, and a
    // symbolic link onto it stays a link.
    const std::string link = dir_ / "link.dkm";
    // The link text is relative and is resolved from the link's own folder, so it points at the
    // target in the scratch folder.
    ASSERT_EQ(symlink("target.dkm", link.c_str()), 0);
    OrvalisDKMFile* doc = Open(path, 0);
    ASSERT_EQ(Core().SaveDocument(doc, link.c_str(), nullptr, nullptr), nullptr);
    ASSERT_EQ(Core().CloseDocument(doc), nullptr);
    struct stat st {};
    // lstat looks at the link itself, while the stat below follows it to the file.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // The mask removes the file type bits and keeps the permission bits set by chmod above.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(Listing(target)), Names(Listing(path)));
    EXPECT_EQ(FolderFiles(), (std::set<std::string>{"doc.dkm", "target.dkm", "link.dkm"}));
}

// Archives of other tools open in mode 0, and the listing gives their files
// in their order with their sizes and CRCs.
TEST_F(Documents, ArchivesOfOtherToolsOpenAndList) {
    // Listing needs Python too, so the other two archives cannot be checked without it.
    if (!orvl::test::HavePython()) GTEST_SKIP() << "no Python";
    const std::string tree = dir_ / "tree";
    std::string output;
    // The 70000 random bytes exceed 64 KiB and do not shrink under deflate. "LIBRARY/sub" gives a
    // file two levels deep.
    ASSERT_EQ(orvl::test::RunCommand("mkdir -p " + tree + "/LIBRARY/sub " + tree + "/bin && cd " + tree +
                                         " && printf 'application/vnd.zunda.dkm' > mimetype"
                                         " && printf '<DOMDocument/>' > DOMDocument.xml"
                                         " && head -c 70000 /dev/urandom > bin/data.bin"
                                         " && printf 'symbol' > 'LIBRARY/Symbol 1.xml'"
                                         " && printf 'nested' > LIBRARY/sub/n.xml",
                                     output),
              0)
        << output;
    // The script stores "mimetype", zipfile's default, deflates the rest and adds no folder
    // entries.
    const std::string script = dir_ / "make.py";
    { std::ofstream(script) << "import sys, zipfile, os\n"
                               "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                               "    z.write(os.path.join(sys.argv[2], 'mimetype'), 'mimetype')\n"
                               "    for n in ['DOMDocument.xml', 'LIBRARY/Symbol 1.xml', 'LIBRARY/sub/n.xml', 'bin/data.bin']:\n"
                               "        z.write(os.path.join(sys.argv[2], n), n, zipfile.ZIP_DEFLATED)\n"; }
    // The first maker runs zip twice, because -0 applies to a whole run and only "mimetype" is to
    // be stored that way. In the second, -D leaves the folder entries out.
    struct Maker {
        const char* name;
        std::string command;
    } makers[] = {
        {"with folders", "cd " + tree + " && zip -q -X -0 " + (dir_ / "a.zip") + " mimetype && zip -q -X -r " +
                             (dir_ / "a.zip") + " DOMDocument.xml LIBRARY bin"},
        {"without folders", "cd " + tree + " && zip -q -X -D -r " + (dir_ / "b.zip") + " mimetype DOMDocument.xml LIBRARY bin"},
        {"python", std::string(ORVALIS_PYTHON) + " " + script + " " + (dir_ / "c.zip") + " " + tree},
    };
    // Same order as the makers: the command at index m writes the archive at index m.
    const char* archives[] = {"a.zip", "b.zip", "c.zip"};
    for (size_t m = 0; m < std::size(makers); ++m) {
        ASSERT_EQ(orvl::test::RunCommand(makers[m].command, output), 0) << makers[m].name << output;
        const std::string archive = dir_ / archives[m];
        std::vector<ListedEntry> expected;
        // The listing of a document gives files only, so names ending in a slash are taken out of
        // the expected list.
        for (const ListedEntry& e : Listing(archive))
            if (e.name.back() != '/') expected.push_back(e);

        OrvalisDKMFile* doc = Open(archive, 0);
        std::vector<ListedEntry> seen;
        OrvalisItem* item = nullptr;
        // 0 starts the listing and 1 continues it. The end is a null item together with a null
        // result, not a record.
        for (uint32_t more = 0;; more = 1) {
            ASSERT_EQ(Files().ListLibraryItems(doc, more, &item, 5), nullptr);
            if (item == nullptr) break;
            orvl::IKTItem* it = orvl::ItemFromHandle(item);
            uint32_t crc = 0;
            EXPECT_TRUE(it->GetCRC32(&crc));
            seen.push_back({it->GetName(), 0, static_cast<uint64_t>(it->GetSize()), crc});
            // A listed item belongs to the caller. Here it is deleted as an object; the loop below
            // gives it back through ReleaseObject.
            delete it;
        }
        // The items are recorded with method 0, so the method is levelled on this side and the
        // comparison covers name, size, CRC and order.
        for (ListedEntry& e : expected) e.method = 0;
        EXPECT_EQ(seen, expected) << makers[m].name;

        // Files below "LIBRARY/", sub-folders included.
        std::vector<std::string> library;
        for (uint32_t more = 0;; more = 1) {
            // Folder code 0 narrows the listing, yet the names still come with their full path
            // from the package root.
            ASSERT_EQ(Files().ListLibraryItems(doc, more, &item, 0), nullptr);
            if (item == nullptr) break;
            library.push_back(orvl::ItemFromHandle(item)->GetName());
            EXPECT_EQ(Core().ReleaseObject(item), nullptr);
        }
        EXPECT_EQ(library, (std::vector<std::string>{"LIBRARY/Symbol 1.xml", "LIBRARY/sub/n.xml"}))
            << makers[m].name;
        ASSERT_EQ(Core().CloseDocument(doc), nullptr);
    }
}

}  // namespace
