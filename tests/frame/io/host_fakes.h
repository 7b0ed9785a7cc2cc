// Small hosts written against the C tables: a memory input and output stream,
// a memory file and file system, a memory container with its entries. Their
// tables are filled by slot number as raw words, so the positions are checked
// independently of the struct member names.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "orvalis/host_io.h"

namespace fake {

// A table as the host lays it out: word 0 the count, word k function k. All
// sixteen words exist; a count below the kind's size leaves the later words
// filled, so an adapter that read past the count would be caught.
template <typename Table>
struct RawTable {
    // Tables handed out by Get point into this array, so they live as long as the RawTable and all
    // show the count given last.
    std::array<uint64_t, 16> words{};
    // k runs from 1 to 15, as word 0 belongs to the count. The cast relies on function pointers
    // that fit in 64 bits.
    template <typename Fn>
    void Set(int k, Fn fn) {
        words[k] = reinterpret_cast<uint64_t>(fn);
    }
    const Table* Get(uint64_t count) {
        words[0] = count;
        return reinterpret_cast<const Table*>(words.data());
    }
};

// Call counts and injected statuses by function number.
struct Calls {
    std::array<int, 16> n{};
    std::array<uint32_t, 16> fail{};
    int dirtyOut = 0;  // calls that found their out-value not cleared
    // Counts the call first and then returns the injected status, so a call made to fail still
    // shows up in n. Zero means the fake carries on with its normal work.
    uint32_t Enter(int k) {
        ++n[k];
        return fail[k];
    }
    // Fakes call this before Enter, so the out-value is checked even on a call that is made to
    // fail. A null pointer is not counted as dirty.
    template <typename T>
    void SeeOut(const T* out) {
        if (out != nullptr && *out != T()) ++dirtyOut;
    }
};

// The handle must have been made from a pointer to exactly T; a pointer to the Calls base or to
// another fake would be misread without any error.
template <typename T>
T& Self(void* handle) {
    return *static_cast<T*>(handle);
}

struct InStream : Calls {
    std::string data;
    size_t pos = 0;
    // Makes the reported count larger than the bytes copied, which lets a test see how an adapter
    // treats a host that claims too much.
    uint64_t overclaim = 0;  // added to every Read count
    uint32_t eof = 0;        // what IsEOF stores
    uint32_t closeArg = 0;
    int* released = nullptr;  // heap streams count their release here and delete themselves

    // Counts by hand rather than through Enter because a release has no status to return. The
    // external counter is needed for heap streams, since n disappears with the object.
    static void Release(void* h) {
        auto* s = static_cast<InStream*>(h);
        ++s->n[1];
        if (s->released != nullptr) {
            ++*s->released;
            delete s;
        }
    }
    static uint32_t Read(void* h, void* buffer, uint64_t size, uint64_t* got) {
        auto& s = Self<InStream>(h);
        s.SeeOut(got);
        if (uint32_t f = s.Enter(2)) return f;
        // Clamps to what is left: with "abc" at position 1 and a size of 8, n is 2. At the end n
        // is 0 and the status is still 0, so a caller has to recognise the end by the count.
        const size_t n = std::min<size_t>(size, s.data.size() - s.pos);
        std::memcpy(buffer, s.data.data() + s.pos, n);
        s.pos += n;
        *got = n + s.overclaim;
        return 0;
    }
    static uint32_t Tell(void* h, uint64_t* out) {
        auto& s = Self<InStream>(h);
        s.SeeOut(out);
        if (uint32_t f = s.Enter(3)) return f;
        *out = s.pos;
        return 0;
    }
    static uint32_t GetSize(void* h, uint64_t* out) {
        auto& s = Self<InStream>(h);
        s.SeeOut(out);
        if (uint32_t f = s.Enter(4)) return f;
        *out = s.data.size();
        return 0;
    }
    static uint32_t GetRemaining(void* h, uint64_t* out) {
        auto& s = Self<InStream>(h);
        s.SeeOut(out);
        if (uint32_t f = s.Enter(5)) return f;
        *out = s.data.size() - s.pos;
        return 0;
    }
    // Stores the eof field whatever the position is, so a test can choose any value, including
    // ones other than 0 and 1.
    static uint32_t IsEOF(void* h, uint32_t* out) {
        auto& s = Self<InStream>(h);
        s.SeeOut(out);
        if (uint32_t f = s.Enter(6)) return f;
        *out = s.eof;
        return 0;
    }
    static uint32_t Close(void* h, uint32_t how) {
        auto& s = Self<InStream>(h);
        // Recorded before the status is looked up, so the argument can be checked even when Close
        // is made to fail.
        s.closeArg = how;
        return s.Enter(7);
    }
    // Moves at most to the end and reports the distance really covered: skipping 5 with 2 bytes
    // left stores 2.
    static uint32_t Skip(void* h, uint64_t count, uint64_t* out) {
        auto& s = Self<InStream>(h);
        s.SeeOut(out);
        if (uint32_t f = s.Enter(8)) return f;
        const size_t n = std::min<size_t>(count, s.data.size() - s.pos);
        s.pos += n;
        *out = n;
        return 0;
    }
    static uint32_t Reset(void* h) {
        auto& s = Self<InStream>(h);
        if (uint32_t f = s.Enter(9)) return f;
        s.pos = 0;
        return 0;
    }

    RawTable<OrvalisInputStreamTable> raw;
    // Fills all nine slots on each call and varies just the count. A smaller count hides the later
    // functions without emptying them; a larger one announces words that were not set here.
    const OrvalisInputStreamTable* Table(uint64_t count = 9) {
        raw.Set(1, &Release);
        raw.Set(2, &Read);
        raw.Set(3, &Tell);
        raw.Set(4, &GetSize);
        raw.Set(5, &GetRemaining);
        raw.Set(6, &IsEOF);
        raw.Set(7, &Close);
        raw.Set(8, &Skip);
        raw.Set(9, &Reset);
        return raw.Get(count);
    }
};

struct OutStream : Calls {
    std::string data;
    // Changes the reported count alone; the bytes are stored in full. With 3 bytes and a delta of
    // -1 the unsigned sum wraps round to 2, although all 3 are in data.
    int64_t countDelta = 0;       // added to every Write count (negative: short write)
    // Not owned. It has to stay valid for as long as the stream is written to.
    std::string* sink = nullptr;  // where the bytes go besides data
    // Heap-allocated streams count their release here and delete themselves.
    int* released = nullptr;

    // A stream without a released counter belongs to the test and is merely counted; one with a
    // counter is on the heap and must not be touched after this call.
    static void Release(void* h) {
        auto* s = static_cast<OutStream*>(h);
        ++s->n[1];
        if (s->released != nullptr) {
            ++*s->released;
            delete s;
        }
    }
    static uint32_t Write(void* h, const void* data, uint64_t size, uint64_t* taken) {
        auto& s = Self<OutStream>(h);
        s.SeeOut(taken);
        if (uint32_t f = s.Enter(2)) return f;
        s.data.append(static_cast<const char*>(data), size);
        // The copy goes straight to its target on each Write, so the target is up to date without
        // a Flush or Close.
        if (s.sink != nullptr) s.sink->append(static_cast<const char*>(data), size);
        *taken = size + s.countDelta;
        return 0;
    }
    static uint32_t Flush(void* h) { return Self<OutStream>(h).Enter(3); }
    static uint32_t Tell(void* h, uint64_t* out) {
        auto& s = Self<OutStream>(h);
        s.SeeOut(out);
        if (uint32_t f = s.Enter(4)) return f;
        *out = s.data.size();
        return 0;
    }
    // The extra 1000 keeps this result apart from Tell: after "abc" Tell gives 3 and GetSize 1003,
    // so an adapter that swapped functions 4 and 5 would be noticed.
    static uint32_t GetSize(void* h, uint64_t* out) {
        auto& s = Self<OutStream>(h);
        s.SeeOut(out);
        if (uint32_t f = s.Enter(5)) return f;
        *out = s.data.size() + 1000;
        return 0;
    }
    static uint32_t Close(void* h) { return Self<OutStream>(h).Enter(6); }

    RawTable<OrvalisOutputStreamTable> raw;
    const OrvalisOutputStreamTable* Table(uint64_t count = 6) {
        raw.Set(1, &Release);
        raw.Set(2, &Write);
        raw.Set(3, &Flush);
        raw.Set(4, &Tell);
        raw.Set(5, &GetSize);
        raw.Set(6, &Close);
        return raw.Get(count);
    }
};

// Declared early because File keeps a pointer to its file system, while FileSystem in turn creates
// File objects.
struct FileSystem;

// A file over a text; heap-allocated files count their release in *released
// and delete themselves.
struct File : Calls {
    std::string name = "host.bin";
    std::string data;
    size_t pos = 0;
    // Kept as a raw byte so that a test can store values such as 2, which a bool variable could
    // not hold properly.
    uint8_t okByte = 1;  // what the bool out-parameters store
    uint64_t overclaim = 0;
    int* released = nullptr;
    // Null for a file that stands alone; HandOut sets it for files that come from a file system,
    // which must then outlive them.
    FileSystem* owner = nullptr;
    int64_t lastSeek = 0;
    uint32_t lastOrigin = 0;

    static void Release(void* h) {
        auto* f = static_cast<File*>(h);
        ++f->n[1];
        if (f->released != nullptr) {
            ++*f->released;
            delete f;
        }
    }
    // Copies the byte instead of assigning it, since an assignment would turn 2 into true and the
    // adapter would never meet the unusual value.
    static void Ok(File& f, bool* ok) { std::memcpy(ok, &f.okByte, 1); }
    static uint32_t GetOpenMode(void* h, uint32_t* mode) {
        auto& f = Self<File>(h);
        f.SeeOut(mode);
        if (uint32_t s = f.Enter(2)) return s;
        *mode = 2;
        return 0;
    }
    static uint32_t Close(void* h, bool* ok) {
        auto& f = Self<File>(h);
        if (uint32_t s = f.Enter(3)) return s;
        Ok(f, ok);
        return 0;
    }
    // The count and the success byte are independent: with okByte 0 the data is still copied and
    // counted, so a caller can get false together with 3 bytes. An injected status leaves both
    // out-values alone.
    static uint32_t Read(void* h, void* buffer, uint64_t size, uint64_t* got, bool* ok) {
        auto& f = Self<File>(h);
        f.SeeOut(got);
        if (uint32_t s = f.Enter(4)) return s;
        const size_t n = std::min<size_t>(size, f.data.size() - f.pos);
        std::memcpy(buffer, f.data.data() + f.pos, n);
        f.pos += n;
        *got = n + f.overclaim;
        Ok(f, ok);
        return 0;
    }
    // Appends at the end whatever pos is and leaves pos where it was, so a Tell after a Write
    // still gives the read position.
    static uint32_t Write(void* h, const void* data, uint64_t size, bool* ok) {
        auto& f = Self<File>(h);
        if (uint32_t s = f.Enter(5)) return s;
        f.data.append(static_cast<const char*>(data), size);
        Ok(f, ok);
        return 0;
    }
    // Records its arguments without moving pos. That is why a Tell after Seek(-3, 2) still gives
    // the position reached by the last Read.
    static uint32_t Seek(void* h, int64_t offset, uint32_t origin, bool* ok) {
        auto& f = Self<File>(h);
        if (uint32_t s = f.Enter(6)) return s;
        f.lastSeek = offset;
        f.lastOrigin = origin;
        Ok(f, ok);
        return 0;
    }
    static uint32_t Tell(void* h, uint64_t* position, bool* ok) {
        auto& f = Self<File>(h);
        f.SeeOut(position);
        if (uint32_t s = f.Enter(7)) return s;
        *position = f.pos;
        Ok(f, ok);
        return 0;
    }
    static uint32_t Flush(void* h, bool* ok) {
        auto& f = Self<File>(h);
        if (uint32_t s = f.Enter(8)) return s;
        Ok(f, ok);
        return 0;
    }
    // Shortens the text or pads it with zero bytes, as resize does; pos is not adjusted.
    static uint32_t Truncate(void* h, uint64_t length, bool* ok) {
        auto& f = Self<File>(h);
        if (uint32_t s = f.Enter(9)) return s;
        f.data.resize(length);
        Ok(f, ok);
        return 0;
    }
    // Defined after FileSystem, because its body needs the complete type.
    static uint32_t GetFileSystem(void* h, void** fs, const OrvalisFileSystemTable** table);
    // The pointer stored refers to this object's own string, so it stays valid until name changes
    // or the file is released.
    static uint32_t GetName(void* h, const char** name) {
        auto& f = Self<File>(h);
        f.SeeOut(name);
        if (uint32_t s = f.Enter(11)) return s;
        *name = f.name.c_str();
        return 0;
    }
    static uint32_t GetCapabilities(void* h, uint32_t* bits) {
        auto& f = Self<File>(h);
        f.SeeOut(bits);
        if (uint32_t s = f.Enter(12)) return s;
        *bits = 0x1F;
        return 0;
    }

    RawTable<OrvalisFileTable> raw;
    // The table is part of the File itself. For a heap file it disappears on Release, so an
    // adapter must not read it after that call.
    const OrvalisFileTable* Table(uint64_t count = 12) {
        raw.Set(1, &Release);
        raw.Set(2, &GetOpenMode);
        raw.Set(3, &Close);
        raw.Set(4, &Read);
        raw.Set(5, &Write);
        raw.Set(6, &Seek);
        raw.Set(7, &Tell);
        raw.Set(8, &Flush);
        raw.Set(9, &Truncate);
        raw.Set(10, &GetFileSystem);
        raw.Set(11, &GetName);
        raw.Set(12, &GetCapabilities);
        return raw.Get(count);
    }
};

// A file system whose files are new heap File objects over stored texts.
struct FileSystem : Calls {
    std::map<std::string, std::string> files;
    int fileReleases = 0;
    // Set to something other than 12 to hand out files whose tables are too short or too long for
    // the adapter.
    uint64_t fileTableCount = 12;  // count of the tables handed out with files
    bool giveNoFile = false;
    uint64_t lastArg1 = 0, lastArg2 = 0;

    // Just counts. The file system is owned by the test, so a repeated release shows as a number
    // above 1 instead of a double delete.
    static void Release(void* h) { ++Self<FileSystem>(h).n[1]; }
    // Shared by the three functions that produce a file. The new File belongs to the caller, who
    // frees it through function 1 of its table, and that release is counted in fileReleases.
    static uint32_t HandOut(FileSystem& fs, const std::string& name, void** file,
                            const OrvalisFileTable** table) {
        // Reports success but stores neither file nor table, so the caller is left with the values
        // it had cleared beforehand.
        if (fs.giveNoFile) return 0;
        auto* f = new File;
        f->name = name;
        // Takes a copy of the text, so writes to the file do not reach the file system. An unknown
        // name gives an empty text and also adds an entry to files.
        f->data = fs.files[name];
        f->released = &fs.fileReleases;
        f->owner = &fs;
        *table = f->Table(fs.fileTableCount);
        *file = f;
        return 0;
    }
    static uint32_t OpenFile(void* h, uint64_t a1, uint64_t a2, void** file,
                             const OrvalisFileTable** table) {
        auto& fs = Self<FileSystem>(h);
        fs.SeeOut(file);
        if (uint32_t s = fs.Enter(2)) return s;
        fs.lastArg1 = a1;
        fs.lastArg2 = a2;
        return HandOut(fs, "by-number", file, table);
    }
    static uint32_t CreateTempFile(void* h, void** file, const OrvalisFileTable** table) {
        auto& fs = Self<FileSystem>(h);
        fs.SeeOut(file);
        if (uint32_t s = fs.Enter(3)) return s;
        return HandOut(fs, "temp", file, table);
    }
    // Ignores the number after the path and does not fail for a path that is absent; HandOut
    // creates an empty text for it.
    static uint32_t OpenFileAlt(void* h, const char* path, uint32_t, void** file,
                                const OrvalisFileTable** table) {
        auto& fs = Self<FileSystem>(h);
        fs.SeeOut(file);
        if (uint32_t s = fs.Enter(4)) return s;
        return HandOut(fs, path, file, table);
    }
    // A missing path is not an error: the status is 0 and the bool is false. Deleting "doc.pkg"
    // twice therefore gives true, then false.
    static uint32_t DeleteFile(void* h, const char* path, bool* ok) {
        auto& fs = Self<FileSystem>(h);
        if (uint32_t s = fs.Enter(5)) return s;
        *ok = fs.files.erase(path) != 0;
        return 0;
    }

    RawTable<OrvalisFileSystemTable> raw;
    const OrvalisFileSystemTable* Table(uint64_t count = 5) {
        raw.Set(1, &Release);
        raw.Set(2, &OpenFile);
        raw.Set(3, &CreateTempFile);
        raw.Set(4, &OpenFileAlt);
        raw.Set(5, &DeleteFile);
        return raw.Get(count);
    }
};

inline uint32_t File::GetFileSystem(void* h, void** fs, const OrvalisFileSystemTable** table) {
    auto& f = Self<File>(h);
    f.SeeOut(fs);
    if (uint32_t s = f.Enter(10)) return s;
    // Without an owner nothing is stored and the status is 0, so the caller sees no file system.
    // With one, the owner's table is handed out at its full count of 5, which also resets a
    // shorter count set earlier on the same table.
    if (f.owner != nullptr) {
        *fs = f.owner;
        *table = f.owner->Table();
    }
    return 0;
}

// A container over a map of paths; folders end with '/'. Entries are heap
// objects released through their table.
struct Container : Calls {
    // kind is 1 for a folder and 2 for a file; 0 is also what GetEntryType stores for a path that
    // has no node.
    struct Node {
        uint32_t kind = 0;
        std::string data;
        uint32_t typeCreator[2] = {0, 0};
        bool compress = false;
    };
    std::map<std::string, Node> nodes;
    std::string path = "host-container";
    std::string mime = "application/x-test";
    // Kept in the container rather than in the entries, because an entry is deleted on release and
    // its counts would go with it.
    Calls entryCalls;  // by entry function number
    int entryReleases = 0;
    int streamReleases = 0;
    // These three counts are read when an entry or stream is handed out, so a test can change them
    // between calls. Entry tables share one storage, and a new count there also shows in tables
    // already given out.
    uint64_t entryTableCount = 12;
    uint64_t inStreamTableCount = 9;
    uint64_t outStreamTableCount = 6;
    // True from GetFirstEntry until a step finds no further node. cursor holds the path of the
    // entry given last.
    bool walking = false;
    std::string cursor;

    // Refers to its node by path, not by pointer, so an entry can exist before its node does or
    // after the node is erased. The container must outlive it.
    struct Entry {
        Container* c;
        std::string path;
        uint32_t kind;
    };
    static Entry& E(void* h) { return *static_cast<Entry*>(h); }

    // Entry functions.
    static void EntryRelease(void* h) {
        // Has to come before the delete, since the container is reached through the entry.
        ++E(h).c->entryReleases;
        delete static_cast<Entry*>(h);
    }
    // Answers with the kind given when the entry was made, not the node's present one, so a later
    // CreateFolder or OpenOutputStream does not change it.
    static uint32_t GetType(void* h, uint32_t* kind) {
        Entry& e = E(h);
        e.c->entryCalls.SeeOut(kind);
        if (uint32_t f = e.c->entryCalls.Enter(2)) return f;
        *kind = e.kind;
        return 0;
    }
    static uint32_t EntryGetPath(void* h, const char** out) {
        Entry& e = E(h);
        e.c->entryCalls.SeeOut(out);
        if (uint32_t f = e.c->entryCalls.Enter(3)) return f;
        *out = e.path.c_str();
        return 0;
    }
    // Erases the node but not the entry, which still has to be released. A second Delete finds
    // nothing and returns 3.
    static uint32_t Delete(void* h) {
        Entry& e = E(h);
        if (uint32_t f = e.c->entryCalls.Enter(4)) return f;
        return e.c->nodes.erase(e.path) != 0 ? 0 : 3;
    }
    static uint32_t CreateFolder(void* h) {
        Entry& e = E(h);
        if (uint32_t f = e.c->entryCalls.Enter(5)) return f;
        e.c->nodes[e.path].kind = 1;
        return 0;
    }
    // The lookup with [] adds an empty node for a path without one, so asking the size of a
    // missing file gives 0 and creates it.
    static uint32_t GetSize(void* h, uint64_t* size) {
        Entry& e = E(h);
        e.c->entryCalls.SeeOut(size);
        if (uint32_t f = e.c->entryCalls.Enter(6)) return f;
        *size = e.c->nodes[e.path].data.size();
        return 0;
    }
    // A fixed value unrelated to the data, so it can be told apart from the result of GetSize.
    static uint32_t GetStoredSize(void* h, uint64_t* size) {
        Entry& e = E(h);
        e.c->entryCalls.SeeOut(size);
        if (uint32_t f = e.c->entryCalls.Enter(7)) return f;
        *size = 7;
        return 0;
    }
    // Method 1 switches compression on and any other value switches it off.
    static uint32_t SetCompression(void* h, uint32_t method) {
        Entry& e = E(h);
        if (uint32_t f = e.c->entryCalls.Enter(8)) return f;
        e.c->nodes[e.path].compress = method == 1;
        return 0;
    }
    static uint32_t OpenInputStream(void* h, void** stream, const OrvalisInputStreamTable** table) {
        Entry& e = E(h);
        e.c->entryCalls.SeeOut(stream);
        if (uint32_t f = e.c->entryCalls.Enter(9)) return f;
        auto* s = new InStream;
        // The stream gets its own copy, so it can still be read after the node is changed or
        // erased.
        s->data = e.c->nodes[e.path].data;
        s->released = &e.c->streamReleases;
        *table = s->Table(e.c->inStreamTableCount);
        *stream = s;
        return 0;
    }
    // Opening already empties the file and makes it kind 2, even if nothing is written afterwards.
    // Without a typeCreator the two stored codes keep their old values.
    static uint32_t OpenOutputStream(void* h, void** stream, const OrvalisOutputStreamTable** table,
                                     const uint32_t* typeCreator, bool compress) {
        Entry& e = E(h);
        e.c->entryCalls.SeeOut(stream);
        if (uint32_t f = e.c->entryCalls.Enter(10)) return f;
        Node& node = e.c->nodes[e.path];
        node.kind = 2;
        node.data.clear();
        node.compress = compress;
        if (typeCreator != nullptr) {
            node.typeCreator[0] = typeCreator[0];
            node.typeCreator[1] = typeCreator[1];
        }
        auto* s = new OutStream;
        // std::map keeps its nodes in place when others are added, so this pointer stays good
        // until this very node is erased.
        s->sink = &node.data;
        s->released = &e.c->streamReleases;
        *table = s->Table(e.c->outStreamTableCount);
        *stream = s;
        return 0;
    }
    static uint32_t GetMacTypeCreator(void* h, uint32_t* typeCreator) {
        Entry& e = E(h);
        // SeeOut looks at one value, so the pair is tested by hand and counted once if either half
        // was not cleared. Unlike SeeOut, this needs a pointer that is not null.
        if (typeCreator[0] != 0 || typeCreator[1] != 0) ++e.c->entryCalls.dirtyOut;
        if (uint32_t f = e.c->entryCalls.Enter(11)) return f;
        typeCreator[0] = e.c->nodes[e.path].typeCreator[0];
        typeCreator[1] = e.c->nodes[e.path].typeCreator[1];
        return 0;
    }
    static uint32_t GetCRC32(void* h, uint32_t* crc) {
        Entry& e = E(h);
        e.c->entryCalls.SeeOut(crc);
        if (uint32_t f = e.c->entryCalls.Enter(12)) return f;
        *crc = 0xC0FFEEu;
        return 0;
    }

    RawTable<OrvalisContainerEntryTable> entryRaw;
    // One table serves all entries; they differ in their handle alone.
    const OrvalisContainerEntryTable* EntryTable() {
        entryRaw.Set(1, &EntryRelease);
        entryRaw.Set(2, &GetType);
        entryRaw.Set(3, &EntryGetPath);
        entryRaw.Set(4, &Delete);
        entryRaw.Set(5, &CreateFolder);
        entryRaw.Set(6, &GetSize);
        entryRaw.Set(7, &GetStoredSize);
        entryRaw.Set(8, &SetCompression);
        entryRaw.Set(9, &OpenInputStream);
        entryRaw.Set(10, &OpenOutputStream);
        entryRaw.Set(11, &GetMacTypeCreator);
        entryRaw.Set(12, &GetCRC32);
        return entryRaw.Get(entryTableCount);
    }

    // Container functions.
    static Container& C(void* h) { return *static_cast<Container*>(h); }
    static void Release(void* h) { ++C(h).n[1]; }
    // The text belongs to the container and the pointer holds until SaveAs replaces the path.
    static uint32_t GetPath(void* h, const char** out) {
        Container& c = C(h);
        c.SeeOut(out);
        if (uint32_t f = c.Enter(2)) return f;
        *out = c.path.c_str();
        return 0;
    }
    // Changes the path and nothing else; the nodes stay as they are.
    static uint32_t SaveAs(void* h, const char* to) {
        Container& c = C(h);
        if (uint32_t f = c.Enter(3)) return f;
        c.path = to;
        return 0;
    }
    static uint32_t Close(void* h) { return C(h).Enter(4); }
    static uint32_t GetMimeType(void* h, const char** out) {
        Container& c = C(h);
        c.SeeOut(out);
        if (uint32_t f = c.Enter(5)) return f;
        *out = c.mime.c_str();
        return 0;
    }
    static uint32_t SetMimeType(void* h, const char* text) {
        Container& c = C(h);
        if (uint32_t f = c.Enter(6)) return f;
        c.mime = text;
        return 0;
    }
    static uint32_t GetEntryType(void* h, const char* p, uint32_t* kind) {
        Container& c = C(h);
        c.SeeOut(kind);
        if (uint32_t f = c.Enter(7)) return f;
        // Uses find rather than [], so a question about an absent path does not create a node.
        auto it = c.nodes.find(p);
        *kind = it != c.nodes.end() ? it->second.kind : 0;
        return 0;
    }
    // The caller owns the new entry and gives it back through function 1 of the table stored
    // beside it.
    void* NewEntry(const std::string& p, uint32_t kind, void** entry,
                   const OrvalisContainerEntryTable** table) {
        *entry = new Entry{this, p, kind};
        *table = EntryTable();
        return *entry;
    }
    // Common body of OpenFolder and OpenFile, with k as the function number for counts and
    // statuses. The kind comes from the caller, so OpenFolder on a file's path yields an entry of
    // kind 1.
    static uint32_t Open(void* h, int k, uint32_t kind, const char* p, void** entry,
                         const OrvalisContainerEntryTable** table, bool mustExist) {
        Container& c = C(h);
        c.SeeOut(entry);
        c.SeeOut(table);
        if (uint32_t f = c.Enter(k)) return f;
        // Returns before anything is stored. Without mustExist the entry is made for a path that
        // has no node, and OpenOutputStream or CreateFolder adds the node later.
        if (mustExist && c.nodes.count(p) == 0) return 3;
        c.NewEntry(p, kind, entry, table);
        return 0;
    }
    static uint32_t OpenFolder(void* h, const char* p, void** entry,
                               const OrvalisContainerEntryTable** table, bool mustExist) {
        return Open(h, 8, 1, p, entry, table, mustExist);
    }
    static uint32_t OpenFile(void* h, const char* p, void** entry,
                             const OrvalisContainerEntryTable** table, bool mustExist) {
        return Open(h, 9, 2, p, entry, table, mustExist);
    }
    // The end of the walk is reported as status 0 with nothing stored, so the caller recognises it
    // by the entry it had cleared to null.
    static uint32_t Step(Container& c, std::map<std::string, Node>::iterator it, void** entry,
                         const OrvalisContainerEntryTable** table) {
        if (it == c.nodes.end()) {
            c.walking = false;
            return 0;
        }
        c.cursor = it->first;
        c.NewEntry(it->first, it->second.kind, entry, table);
        return 0;
    }
    // Starts again from the first path in map order, even when an earlier walk was not finished.
    static uint32_t GetFirstEntry(void* h, void** entry, const OrvalisContainerEntryTable** table) {
        Container& c = C(h);
        c.SeeOut(entry);
        if (uint32_t f = c.Enter(10)) return f;
        c.walking = true;
        return Step(c, c.nodes.begin(), entry, table);
    }
    static uint32_t GetNextEntry(void* h, void** entry, const OrvalisContainerEntryTable** table) {
        Container& c = C(h);
        c.SeeOut(entry);
        if (uint32_t f = c.Enter(11)) return f;
        // Covers a call before GetFirstEntry and a call after the end. Without it, a node added
        // behind the last cursor would revive a finished walk.
        if (!c.walking) return 0;
        // Searching by path instead of keeping an iterator lets the caller delete the current
        // entry during the walk: with "a", "b" and "c", erasing "b" while the cursor is on it
        // still leads to "c".
        return Step(c, c.nodes.upper_bound(c.cursor), entry, table);
    }
    // This function and the two after it count the call and return the injected status; the nodes
    // are left unchanged, so tests can check the forwarding but not an effect.
    static uint32_t DeleteFolder(void* h, const char*) { return C(h).Enter(12); }
    static uint32_t MoveEntry(void* h, const char*, const char*) { return C(h).Enter(13); }
    static uint32_t CopyEntry(void* h, const char*, const char*, bool) { return C(h).Enter(14); }

    RawTable<OrvalisContainerTable> raw;
    // Both OpenFolder and OpenFile, and likewise GetFirstEntry and GetNextEntry, have matching
    // signatures, so a swap of their numbers here would compile; the counters by number are what
    // would reveal it.
    const OrvalisContainerTable* Table(uint64_t count = 14) {
        raw.Set(1, &Release);
        raw.Set(2, &GetPath);
        raw.Set(3, &SaveAs);
        raw.Set(4, &Close);
        raw.Set(5, &GetMimeType);
        raw.Set(6, &SetMimeType);
        raw.Set(7, &GetEntryType);
        raw.Set(8, &OpenFolder);
        raw.Set(9, &OpenFile);
        raw.Set(10, &GetFirstEntry);
        raw.Set(11, &GetNextEntry);
        raw.Set(12, &DeleteFolder);
        raw.Set(13, &MoveEntry);
        raw.Set(14, &CopyEntry);
        return raw.Get(count);
    }
};

}  // namespace fake
