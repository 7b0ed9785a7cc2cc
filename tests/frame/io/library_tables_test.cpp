// The library's own tables: used the way a host uses them, and handed back to
// the library's adapters.
#include "frame/io/library_tables.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "frame/io/holders.h"
#include "frame/io/host_call.h"
#include "frame/io/host_container.h"
#include "frame/io/host_files.h"
#include "frame/io/host_streams.h"
#include "mem_container.h"

namespace {

using namespace orvl;

// Every function word is present and the count word is the kind's size.
template <typename Table>
void ExpectComplete(const Table* t, uint64_t functions) {
    ASSERT_NE(t, nullptr);
    uint64_t words[16];
    std::memcpy(words, t, sizeof(Table));
    EXPECT_EQ(words[0], functions);
    for (uint64_t k = 1; k <= functions; ++k) EXPECT_NE(words[k], 0u) << k;
}

TEST(LibraryTables, CompleteAndConstant) {
    ExpectComplete(GetContainerSuite(), 14);
    ExpectComplete(GetContainerEntrySuite(), 12);
    ExpectComplete(GetInputStreamSuite(), 9);
    ExpectComplete(GetOutputStreamSuite(), 6);
    ExpectComplete(GetFileSuite(), 12);
    ExpectComplete(GetFileSystemSuite(), 5);
    EXPECT_EQ(GetContainerSuite(), GetContainerSuite());
}

TEST(InputStreamSuite, ReadEofAndFailures) {
    const OrvalisInputStreamTable* t = GetInputStreamSuite();
    auto* s = new mem::InStream("abc");
    void* h = ToHandle(s);
    char buf[8];
    uint64_t got = 99;
    EXPECT_EQ(t->Read(h, buf, 8, &got), 0u);
    EXPECT_EQ(got, 3u);
    uint32_t eof = 7;
    EXPECT_EQ(t->IsEOF(h, &eof), 0u);
    EXPECT_EQ(eof, 1u);
    got = 99;
    EXPECT_EQ(t->Read(h, buf, 8, &got), 0u);  // at the end: 0 stored, status 0
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(t->Reset(h), 0u);
    uint64_t at = 99;
    EXPECT_EQ(t->Tell(h, &at), 0u);
    EXPECT_EQ(at, 3u);  // this stream's Reset is the interface's: nothing
    EXPECT_EQ(t->Skip(h, 5, &at), 0u);
    EXPECT_EQ(at, 0u);
    EXPECT_EQ(t->Close(h, 0), 0u);

    s->throwOnRead = true;
    got = 99;
    EXPECT_EQ(t->Read(h, buf, 8, &got), 5u);
    EXPECT_EQ(got, 0u);  // as cleared
    s->throwOnRead = false;
    s->overclaim = 100;  // claims more than the buffer holds
    EXPECT_EQ(t->Read(h, buf, 8, &got), 5u);
    EXPECT_EQ(t->Read(nullptr, buf, 8, &got), 5u);
    t->Release(h);
    t->Release(nullptr);
}

struct MemFile : vtrs::ITRSFile {
    std::string data;
    uint64_t GetOpenMode() override { return 2; }
    bool Close() override { return true; }
    bool Read(void* b, uint64_t n, uint64_t* got) override {
        *got = std::min<uint64_t>(n, data.size());
        std::memcpy(b, data.data(), *got);
        return true;
    }
    bool Write(const void* d, uint64_t n) override {
        data.append(static_cast<const char*>(d), n);
        return true;
    }
    bool Seek(int64_t, uint32_t) override { throw std::runtime_error("seek"); }
    bool Tell(uint64_t* p) override {
        *p = data.size();
        return false;
    }
    bool Flush() override { return true; }
    bool Truncate(uint64_t) override { return false; }
    vtrs::ITRSFileSystem* GetFileSystem() override;
    const char* GetName() override { return "mem"; }
    uint64_t GetCapabilities() override { return 3; }
};

struct MemFs : vtrs::ITRSFileSystem {
    bool none = false;
    vtrs::ITRSFile* OpenFile(uint64_t, uint64_t) override { return new MemFile; }
    vtrs::ITRSFile* CreateTempFile() override { return none ? nullptr : new MemFile; }
    vtrs::ITRSFile* OpenFileAlt(const char*, uint32_t) override { return new MemFile; }
    bool DeleteFile(const char*) override { return true; }
};

vtrs::ITRSFileSystem* MemFile::GetFileSystem() { return new MemFs; }

TEST(FileSystemSuite, FilesComeWithTheFileTable) {
    const OrvalisFileSystemTable* fst = GetFileSystemSuite();
    MemFs fs;
    void* file = &fs;
    const OrvalisFileTable* ft = reinterpret_cast<const OrvalisFileTable*>(&fs);
    fs.none = true;
    EXPECT_EQ(fst->CreateTempFile(ToHandle(&fs), &file, &ft), 5u);
    EXPECT_EQ(file, &fs);  // left untouched
    EXPECT_EQ(ft, reinterpret_cast<const OrvalisFileTable*>(&fs));
    fs.none = false;
    ASSERT_EQ(fst->OpenFileAlt(ToHandle(&fs), "x", 2, &file, &ft), 0u);
    EXPECT_EQ(ft, GetFileSuite());

    // The file through its table, the way a host uses it.
    bool ok = false;
    EXPECT_EQ(ft->Write(file, "data", 4, &ok), 0u);
    EXPECT_TRUE(ok);
    uint64_t pos = 0;
    EXPECT_EQ(ft->Tell(file, &pos, &ok), 0u);
    EXPECT_EQ(pos, 4u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ft->Seek(file, 0, 0, &ok), 5u);  // the operation threw
    uint32_t mode = 0;
    EXPECT_EQ(ft->GetOpenMode(file, &mode), 0u);
    EXPECT_EQ(mode, 2u);

    // And handed back to the library's own adapter.
    {
        PrivateOrvalisITRSFile adapter(file, ft, true);
        char buf[8];
        uint64_t got = 0;
        EXPECT_TRUE(adapter.Read(buf, 8, &got));
        EXPECT_EQ(std::string(buf, got), "data");
        EXPECT_STREQ(adapter.GetName(), "mem");
        EXPECT_FALSE(adapter.Truncate(0));
        std::unique_ptr<vtrs::ITRSFileSystem> back(adapter.GetFileSystem());
        ASSERT_NE(back, nullptr);
        std::unique_ptr<vtrs::ITRSFile> other(back->OpenFile(1, 2));
        EXPECT_NE(other, nullptr);
        // A file system a host hands back stays the host's, so the adapter
        // does not release it; the one the library handed out is new and
        // belongs to whoever received it.
        auto* borrowed = static_cast<PrivateOrvalisITRSFileSystem*>(back.get());
        EXPECT_FALSE(borrowed->owns());
        GetFileSystemSuite()->Release(borrowed->handle());
    }  // releases the file through FileSuite::Release
}

struct TablesOverContainer : ::testing::Test {
    void SetUp() override {
        c = new mem::Container;
        c->AddFolder("LIBRARY/");
        c->AddFile("LIBRARY/a.xml", "<a/>", 1, 2);
        c->AddFile("DOMDocument.xml", "<DOMDocument/>");
        h = ToHandle(c);
    }
    void TearDown() override { t->Release(h); }
    const OrvalisContainerTable* t = GetContainerSuite();
    mem::Container* c = nullptr;
    void* h = nullptr;
};

// A host that reads every file of a container through the tables alone.
std::map<std::string, std::string> HostReadsAll(void* container, const OrvalisContainerTable* t) {
    std::map<std::string, std::string> files;
    void* entry = nullptr;
    const OrvalisContainerEntryTable* et = nullptr;
    if (t->GetFirstEntry(container, &entry, &et) != 0) return files;
    while (entry != nullptr) {
        uint32_t kind = 0;
        const char* path = nullptr;
        et->GetType(entry, &kind);
        et->GetPath(entry, &path);
        if (kind == 2) {
            void* s = nullptr;
            const OrvalisInputStreamTable* st = nullptr;
            if (et->OpenInputStream(entry, &s, &st) == 0) {
                std::string& text = files[path];
                char buf[3];
                uint64_t got = 0;
                while (st->Read(s, buf, sizeof buf, &got) == 0 && got != 0) text.append(buf, got);
                st->Release(s);
            }
        }
        et->Release(entry);
        entry = nullptr;
        if (t->GetNextEntry(container, &entry, &et) != 0) break;
    }
    return files;
}

TEST_F(TablesOverContainer, HostWalksAndReads) {
    const auto files = HostReadsAll(h, t);
    const std::map<std::string, std::string> expected = {{"DOMDocument.xml", "<DOMDocument/>"},
                                                         {"LIBRARY/a.xml", "<a/>"}};
    EXPECT_EQ(files, expected);

    // After the last entry: status 0, a null entry, and the table stored.
    void* entry = h;
    const OrvalisContainerEntryTable* et = nullptr;
    EXPECT_EQ(t->GetNextEntry(h, &entry, &et), 0u);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(et, GetContainerEntrySuite());
}

TEST_F(TablesOverContainer, StatusesAndFailures) {
    const char* text = nullptr;
    c->throwInGetPath = true;
    EXPECT_EQ(t->GetPath(h, &text), 1u);  // an operation that throws answers 1
    c->throwInGetPath = false;
    EXPECT_EQ(t->GetPath(h, &text), 0u);
    EXPECT_STREQ(text, "mem.pkg");
    EXPECT_EQ(t->GetPath(nullptr, &text), 1u);
    t->Release(nullptr);

    void* entry = nullptr;
    const OrvalisContainerEntryTable* et = nullptr;
    EXPECT_EQ(t->OpenFile(h, "missing", &entry, &et, true), 3u);
    ASSERT_EQ(t->OpenFolder(h, "LIBRARY/", &entry, &et, true), 0u);
    void* s = h;
    const OrvalisInputStreamTable* st = nullptr;
    EXPECT_EQ(et->OpenInputStream(entry, &s, &st), 2u);  // a folder has no stream
    EXPECT_EQ(s, h);                                     // nothing stored on failure
    EXPECT_EQ(st, nullptr);
    uint32_t codes[2] = {0, 0};
    EXPECT_EQ(et->GetMacTypeCreator(entry, codes), 6u);
    et->Release(entry);

    ASSERT_EQ(t->OpenFile(h, "LIBRARY/a.xml", &entry, &et, true), 0u);
    EXPECT_EQ(et->GetMacTypeCreator(entry, codes), 0u);
    EXPECT_EQ(codes[0], 1u);
    EXPECT_EQ(codes[1], 2u);
    uint32_t crc = 0;
    EXPECT_EQ(et->GetCRC32(entry, &crc), 8u);
    et->Release(entry);

    EXPECT_EQ(t->CopyEntry(h, "LIBRARY/", "LIBRARY/inner/", true), 1u);
    EXPECT_EQ(t->CopyEntry(h, "LIBRARY/", "COPY/", false), 0u);
    EXPECT_EQ(c->nodes["COPY/a.xml"].data, "<a/>");
    EXPECT_EQ(t->MoveEntry(h, "COPY/", "MOVED/"), 0u);
    EXPECT_EQ(t->DeleteFolder(h, "MOVED/"), 0u);
    EXPECT_EQ(c->nodes.count("MOVED/a.xml"), 0u);
}

// The library's container through its table, wrapped by the host adapters
// and held by the holder: every layer in one loop.
TEST_F(TablesOverContainer, HandedBackToTheAdapters) {
    int destroyed = 0;
    c->destroyed = &destroyed;
    {
        OrvalisCustomContainer holder(std::make_unique<componentICustomContainer>(h, t));
        auto out = holder.OpenFile("LIBRARY/b.xml", false)->OpenOutputStream(nullptr, true);
        out->Write("<b/>", 4);
        out.reset();
        EXPECT_TRUE(c->nodes["LIBRARY/b.xml"].compress);

        holder.CopyEntry("LIBRARY", "COPY", false);  // the library's CopyEntry behind the table
        auto in = holder.OpenFile("COPY/b.xml", true)->OpenInputStream();
        char buf[8];
        EXPECT_EQ(in->Read(buf, 8), 4u);
        EXPECT_EQ(std::string(buf, 4), "<b/>");

        EXPECT_EQ(holder.GetEntryType("COPY/a.xml"), 2u);
        EXPECT_THROW(holder.OpenFile("nothing", true), orvl::status_error);
        c->writesBeforeShort = 0;
        auto shortOut = holder.OpenFile("LIBRARY/c.xml", false)->OpenOutputStream(nullptr, false);
        EXPECT_THROW(shortOut->Write("abc", 3), orvl::error);
    }
    EXPECT_EQ(destroyed, 1);  // the adapter released the container through function 1
    h = nullptr;
}

TEST(OutputStreamSuite, WrappedIntoTheAdapter) {
    mem::Container c;
    c.AddFile("f", "");
    orvl::ICustomContainerEntry* e = nullptr;
    ASSERT_EQ(c.OpenFile("f", &e, true), 0u);
    std::unique_ptr<orvl::ICustomContainerEntry> entry(e);
    vtrs::ITRSOutputStream* raw = nullptr;
    ASSERT_EQ(entry->OpenOutputStream(&raw, nullptr, false), 0u);

    // As the package layer hands out its streams: through the library table
    // into an owning adapter.
    PrivateOrvalisITRSOutputStream s(ToHandle(raw), GetOutputStreamSuite(), true);
    EXPECT_EQ(s.Write("abc", 3), 3u);
    s.Flush();
    s.Close();
    EXPECT_EQ(s.Tell(), 0u);
    c.writesBeforeShort = 0;
    EXPECT_THROW(s.Write("abc", 3), orvl::error);  // the table passes the short count on
    EXPECT_EQ(c.nodes["f"].data, "abcab");
}

}  // namespace
