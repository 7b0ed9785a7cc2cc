// A container kept by the library side: implements ICustomContainer over a
// map of paths (folders end with '/'), with entries and streams of its own,
// and failures that tests switch on.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "frame/io/container.h"

namespace mem {

// A default Node is what operator[] makes for an absent path, so a write to a deleted path brings
// it back with kind kEntryNone until something sets the kind.
struct Node {
    uint32_t kind = orvl::kEntryNone;
    std::string data;
    // Kept apart from the values because OpenOutputStream may be given the pair 0, 0, which counts
    // as present, while AddFile with 0, 0 counts as having none.
    bool hasCodes = false;
    uint32_t typeCreator[2] = {0, 0};
    bool compress = false;
};

class Container;

// Reads from its own copy of the bytes, taken at opening, so a later write to or deletion of the
// node does not change what an open reader sees.
class InStream : public vtrs::ITRSInputStream {
public:
    explicit InStream(std::string data) : data_(std::move(data)) {}
    uint64_t Tell() override { return pos_; }
    uint64_t GetSize() override { return data_.size(); }
    uint64_t GetRemaining() override { return data_.size() - pos_; }
    bool IsEOF() override { return pos_ == data_.size(); }
    uint64_t Read(void* buffer, uint64_t size) override {
        if (throwOnRead) throw std::runtime_error("read");
        // Clamped to what is left: with 6 bytes stored and pos_ at 4, a request for 4 copies 2,
        // and at the end it copies 0. So pos_ never passes the size and GetRemaining cannot wrap.
        const size_t n = std::min<size_t>(size, data_.size() - pos_);
        std::memcpy(buffer, data_.data() + pos_, n);
        pos_ += n;
        // Only the answer is inflated. With overclaim 1 a full read of 2 bytes moves pos_ by 2 and
        // returns 3.
        return n + overclaim;
    }
    bool throwOnRead = false;
    uint64_t overclaim = 0;

private:
    std::string data_;
    size_t pos_ = 0;
};

// Holds the container and a path, not a Node, and looks the node up at each write. The container
// must therefore outlive the stream.
class OutStream : public vtrs::ITRSOutputStream {
public:
    OutStream(Container& c, std::string path) : c_(c), path_(std::move(path)) {}
    uint64_t Write(const void* data, uint64_t size) override;
    uint64_t Tell() override { return 0; }
    uint64_t GetSize() override { return 0; }

private:
    Container& c_;
    std::string path_;
};

// A handle made of a path and a kind fixed at creation; data, codes and existence are looked up in
// the container at the time of the call. It may name a path that has no node yet, and it must not
// outlive the container.
class Entry : public orvl::ICustomContainerEntry {
public:
    Entry(Container& c, std::string path, uint32_t kind)
        : c_(c), path_(std::move(path)), kind_(kind) {}
    uint32_t GetType(uint32_t* kind) override {
        *kind = kind_;
        return 0;
    }
    uint32_t GetPath(const char** path) override {
        *path = path_.c_str();
        return 0;
    }
    uint32_t Delete() override;
    uint32_t CreateFolder() override;
    uint32_t GetSize(uint64_t* size) override;
    uint32_t GetStoredSize(uint64_t* size) override { return GetSize(size); }
    uint32_t SetCompression(uint32_t method) override;
    uint32_t GetMacTypeCreator(uint32_t* typeCreator) override;
    uint32_t OpenInputStream(vtrs::ITRSInputStream** out) override;
    uint32_t OpenOutputStream(vtrs::ITRSOutputStream** out, const uint32_t* typeCreator,
                              bool compress) override;

private:
    Container& c_;
    std::string path_;
    uint32_t kind_;
};

class Container : public orvl::ICustomContainer {
public:
    std::map<std::string, Node> nodes;
    std::string mime = "application/x-mem";
    std::string where = "mem.pkg";
    int closes = 0;

    // Failures.
    std::set<std::string> failOpenFile;  // OpenFile of these paths answers 1
    // A value of 2 lets two writes through whole, shortens the third, and then rests at -1, which
    // means off.
    int writesBeforeShort = -1;          // after this many writes, one takes a byte less
    bool throwInGetPath = false;
    uint64_t readOverclaim = 0;  // added to every count its input streams read
    uint32_t walkFailure = 0;    // status of GetNextEntry
    int* destroyed = nullptr;

    ~Container() override {
        if (destroyed != nullptr) ++*destroyed;
    }

    // The caller supplies the trailing '/', as nothing here appends it.
    void AddFolder(const std::string& p) { nodes[p].kind = orvl::kEntryFolder; }
    void AddFile(const std::string& p, const std::string& data, uint32_t type = 0,
                 uint32_t creator = 0) {
        // Adding a path again replaces its data and codes but leaves its compress flag as it was.
        Node& n = nodes[p];
        n.kind = orvl::kEntryFile;
        n.data = data;
        n.hasCodes = type != 0 || creator != 0;
        n.typeCreator[0] = type;
        n.typeCreator[1] = creator;
    }
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> s;
        for (const auto& [p, n] : nodes) s[p] = n.kind == orvl::kEntryFolder ? "<dir>" : n.data;
        return s;
    }

    uint32_t GetPath(const char** path) override {
        if (throwInGetPath) throw std::runtime_error("GetPath");
        *path = where.c_str();
        return 0;
    }
    uint32_t SaveAs(const char* path) override {
        where = path;
        return 0;
    }
    uint32_t Close() override {
        ++closes;
        return 0;
    }
    uint32_t GetMimeType(const char** mimeType) override {
        *mimeType = mime.c_str();
        return 0;
    }
    uint32_t SetMimeType(const char* mimeType) override {
        mime = mimeType;
        return 0;
    }
    uint32_t GetEntryType(const char* path, uint32_t* kind) override {
        // A file is found with or without a trailing '/'.
        std::string p = path;
        auto it = nodes.find(p);
        // The exact key is tried first, so "a/" finds the folder; only then is one '/' dropped, so
        // "f.txt/" finds "f.txt". The folder asked for as "a" is not found. Absence is told
        // through kind, with status 0.
        if (it == nodes.end() && !p.empty() && p.back() == '/') {
            p.pop_back();
            it = nodes.find(p);
        }
        *kind = it != nodes.end() ? it->second.kind : orvl::kEntryNone;
        return 0;
    }
    uint32_t OpenFolder(const char* path, orvl::ICustomContainerEntry** out,
                        bool mustExist) override {
        // Without mustExist a handle is made for an absent path and nothing is inserted until
        // CreateFolder runs.
        if (mustExist && nodes.count(path) == 0) return orvl::kStatusNotFound;
        *out = new Entry(*this, path, orvl::kEntryFolder);
        return 0;
    }
    uint32_t OpenFile(const char* path, orvl::ICustomContainerEntry** out,
                      bool mustExist) override {
        // Tested before existence, so a listed path fails whether or not it has a node.
        if (failOpenFile.count(path) != 0) return orvl::kStatusFailure;
        if (mustExist && nodes.count(path) == 0) return orvl::kStatusNotFound;
        *out = new Entry(*this, path, orvl::kEntryFile);
        return 0;
    }
    uint32_t GetFirstEntry(orvl::ICustomContainerEntry** out) override {
        cursor_.reset();
        walking_ = true;
        return Step(nodes.begin(), out);
    }
    uint32_t GetNextEntry(orvl::ICustomContainerEntry** out) override {
        // Returns before the walk state is touched, so setting walkFailure back to 0 lets the walk
        // go on from the same place.
        if (walkFailure != 0) return walkFailure;
        if (!walking_) {
            *out = nullptr;
            return 0;
        }
        // Searches for the next greater key, so the walk survives changes to the map: if "b" was
        // handed out and then deleted, the next entry is still "c".
        return Step(cursor_ ? nodes.upper_bound(*cursor_) : nodes.begin(), out);
    }

private:
    // Shared by the first and later steps. At the end it clears walking_, so further GetNextEntry
    // calls give null with status 0 until GetFirstEntry starts again.
    uint32_t Step(std::map<std::string, Node>::iterator it, orvl::ICustomContainerEntry** out) {
        if (it == nodes.end()) {
            walking_ = false;
            *out = nullptr;
            return 0;
        }
        cursor_ = it->first;
        *out = new Entry(*this, it->first, it->second.kind);
        return 0;
    }
    // A copy of the key last handed out; an iterator would be invalidated when that entry is
    // deleted.
    std::optional<std::string> cursor_;
    bool walking_ = false;
    friend class OutStream;
};

inline uint64_t OutStream::Write(const void* data, uint64_t size) {
    uint64_t taken = size;
    // The size test keeps an empty write from wrapping 0 - 1 to a huge count.
    if (c_.writesBeforeShort == 0 && size > 0) taken = size - 1;
    if (c_.writesBeforeShort >= 0) --c_.writesBeforeShort;
    c_.nodes[path_].data.append(static_cast<const char*>(data), taken);
    return taken;
}

// Erases this one key only; nodes below a deleted folder stay.
inline uint32_t Entry::Delete() { return c_.nodes.erase(path_) != 0 ? 0 : orvl::kStatusNotFound; }

inline uint32_t Entry::CreateFolder() {
    if (kind_ != orvl::kEntryFolder) return orvl::kStatusWrongKind;
    c_.nodes[path_].kind = orvl::kEntryFolder;
    return 0;
}

inline uint32_t Entry::GetSize(uint64_t* size) {
    auto it = c_.nodes.find(path_);
    if (kind_ != orvl::kEntryFile || it == c_.nodes.end()) return orvl::kStatusWrongKind;
    *size = it->second.data.size();
    return 0;
}

inline uint32_t Entry::SetCompression(uint32_t method) {
    if (kind_ != orvl::kEntryFile) return orvl::kStatusWrongKind;
    c_.nodes[path_].compress = method == 1;
    return 0;
}

inline uint32_t Entry::GetMacTypeCreator(uint32_t* typeCreator) {
    auto it = c_.nodes.find(path_);
    // An absent node and a node without codes give the same status, and the output array is left
    // untouched.
    if (it == c_.nodes.end() || !it->second.hasCodes) return 6;
    typeCreator[0] = it->second.typeCreator[0];
    typeCreator[1] = it->second.typeCreator[1];
    return 0;
}

inline uint32_t Entry::OpenInputStream(vtrs::ITRSInputStream** out) {
    auto it = c_.nodes.find(path_);
    if (kind_ != orvl::kEntryFile || it == c_.nodes.end()) return orvl::kStatusWrongKind;
    auto* in = new InStream(it->second.data);
    in->overclaim = c_.readOverclaim;
    *out = in;
    return 0;
}

inline uint32_t Entry::OpenOutputStream(vtrs::ITRSOutputStream** out, const uint32_t* typeCreator,
                                        bool compress) {
    if (kind_ != orvl::kEntryFile) return orvl::kStatusWrongKind;
    Node& n = c_.nodes[path_];
    // Clears data, codes and compression at opening, not at the first write, so a stream that
    // writes nothing leaves an empty file. OutStream::Write relies on this, because it only
    // appends.
    n = Node{};
    n.kind = orvl::kEntryFile;
    n.compress = compress;
    if (typeCreator != nullptr) {
        n.hasCodes = true;
        n.typeCreator[0] = typeCreator[0];
        n.typeCreator[1] = typeCreator[1];
    }
    *out = new OutStream(c_, path_);
    return 0;
}

}  // namespace mem
