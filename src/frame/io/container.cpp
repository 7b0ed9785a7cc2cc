// ccException and the base implementations of DeleteFolder, MoveEntry and
// CopyEntry.
#include "frame/io/container.h"

#include <memory>
#include <string>
#include <string_view>

#include "frame/error.h"

namespace orvl {

const char* ccException::what() const noexcept {
    static constexpr const char* kTexts[] = {
#define ORVALIS_CONTAINER_STATUS(code, name, text) text,
#include "frame/errors/container_status_codes.def"
    };
    return code_ < std::size(kTexts) ? kTexts[code_] : "Unknown error";
}

namespace {

using EntryPtr = std::unique_ptr<ICustomContainerEntry>;

// Size of the piece a copy moves at a time.
constexpr uint64_t kCopyBufferSize = 16192;

void Check(uint32_t status) {
    if (status != kStatusOk) throw ccException(status);
}

// A folder path as the base implementations compare it: with its trailing
// '/', an empty path becoming "/".
std::string FolderPath(const char* path) {
    std::string folder = path != nullptr ? path : "";
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// The part of an entry path below the folder, or empty when the entry does
// not lie below it.
std::string_view Below(std::string_view path, std::string_view folder) {
    if (path.size() <= folder.size() || path.substr(0, folder.size()) != folder) return {};
    return path.substr(folder.size());
}

bool Overlap(std::string_view a, std::string_view b) {
    return a.substr(0, b.size()) == b || b.substr(0, a.size()) == a;
}

EntryPtr OpenFolderEntry(ICustomContainer& c, const std::string& path, bool mustExist) {
    ICustomContainerEntry* raw = nullptr;
    const uint32_t status = c.OpenFolder(path.c_str(), &raw, mustExist);
    EntryPtr entry(raw);
    Check(status);
    if (entry == nullptr) throw ccException(kStatusFailure);
    return entry;
}

EntryPtr OpenFileEntry(ICustomContainer& c, const std::string& path) {
    ICustomContainerEntry* raw = nullptr;
    const uint32_t status = c.OpenFile(path.c_str(), &raw, false);
    EntryPtr entry(raw);
    Check(status);
    if (entry == nullptr) throw ccException(kStatusFailure);
    return entry;
}

// Visits every entry of the container with its kind and path; entries whose
// path the container does not give are skipped. Each entry object is released
// once visited.
template <typename Visit>
void Walk(ICustomContainer& c, Visit visit) {
    ICustomContainerEntry* raw = nullptr;
    uint32_t status = c.GetFirstEntry(&raw);
    for (;;) {
        EntryPtr entry(raw);
        Check(status);
        if (entry == nullptr) return;
        uint32_t kind = kEntryNone;
        const char* path = nullptr;
        Check(entry->GetType(&kind));
        Check(entry->GetPath(&path));
        if (path != nullptr) visit(*entry, kind, std::string_view(path));
        entry.reset();
        raw = nullptr;
        status = c.GetNextEntry(&raw);
    }
}

// Runs a base implementation: a failing status inside it is its answer, as
// is the code of a library error (a short write stays 2); anything else
// is 1.
template <typename Body>
uint32_t Run(Body body) {
    try {
        body();
        return kStatusOk;
    } catch (const ccException& e) {
        return e.code() != kStatusOk ? e.code() : kStatusFailure;
    } catch (const error& e) {
        return e.code() != kStatusOk ? e.code() : kStatusFailure;
    } catch (...) {
        return kStatusFailure;
    }
}

// Copies one file entry's bytes into a new file at target.
void CopyFile(ICustomContainer& c, ICustomContainerEntry& source, const std::string& target,
              unsigned char* buffer) {
    uint32_t typeCreator[2] = {0, 0};
    const bool haveCodes = source.GetMacTypeCreator(typeCreator) == kStatusOk;
    EntryPtr destination = OpenFileEntry(c, target);

    vtrs::ITRSInputStream* rawIn = nullptr;
    uint32_t status = source.OpenInputStream(&rawIn);
    std::unique_ptr<vtrs::ITRSInputStream> in(rawIn);
    Check(status);
    vtrs::ITRSOutputStream* rawOut = nullptr;
    status = destination->OpenOutputStream(&rawOut, haveCodes ? typeCreator : nullptr, false);
    std::unique_ptr<vtrs::ITRSOutputStream> out(rawOut);
    Check(status);
    if (in == nullptr || out == nullptr) throw ccException(kStatusFailure);

    for (;;) {
        const uint64_t n = in->Read(buffer, kCopyBufferSize);
        if (n == 0) break;
        if (n > kCopyBufferSize) throw ccException(kStatusWrongKind);
        // A stream that takes fewer bytes than given has failed: no copy is
        // ever silently cut short.
        if (out->Write(buffer, n) != n) throw ccException(kStatusWrongKind);
    }
}

}  // namespace

uint32_t ICustomContainer::DeleteFolder(const char* path) {
    return Run([&] {
        const std::string folder = FolderPath(path);
        EntryPtr self = OpenFolderEntry(*this, folder, true);
        for (const uint32_t pass : {kEntryFile, kEntryFolder}) {
            Walk(*this, [&](ICustomContainerEntry& entry, uint32_t kind, std::string_view p) {
                if (kind == pass && !Below(p, folder).empty()) Check(entry.Delete());
            });
        }
        Check(self->Delete());
    });
}

uint32_t ICustomContainer::MoveEntry(const char* source, const char* destination) {
    return CopyMoveWorker(source, destination, true, true);
}

uint32_t ICustomContainer::CopyEntry(const char* source, const char* destination, bool overwrite) {
    return CopyMoveWorker(source, destination, overwrite, false);
}

uint32_t ICustomContainer::CopyMoveWorker(const char* source, const char* destination,
                                          bool overwrite, bool removeSource) {
    return Run([&] {
        const std::string from = FolderPath(source);
        const std::string to = FolderPath(destination);
        // Onto itself, into itself or over a folder that holds it: refused
        // before anything is deleted or written.
        if (Overlap(from, to)) throw ccException(kStatusFailure);

        auto buffer = std::make_unique<unsigned char[]>(kCopyBufferSize);
        EntryPtr sourceFolder = OpenFolderEntry(*this, from, true);

        uint32_t kind = kEntryNone;
        Check(GetEntryType(to.c_str(), &kind));
        if (kind == kEntryFile) throw ccException(kStatusWrongKind);
        if (kind == kEntryFolder) {
            if (!overwrite) throw ccException(kStatusFailure);
            Check(DeleteFolder(to.c_str()));
        }
        Check(OpenFolderEntry(*this, to, false)->CreateFolder());

        Walk(*this, [&](ICustomContainerEntry& entry, uint32_t k, std::string_view path) {
            const std::string_view rest = Below(path, from);
            if (k == kEntryFile && !rest.empty())
                CopyFile(*this, entry, to + std::string(rest), buffer.get());
        });
        Walk(*this, [&](ICustomContainerEntry&, uint32_t k, std::string_view path) {
            const std::string_view rest = Below(path, from);
            if (k != kEntryFolder || rest.empty()) return;
            Check(OpenFolderEntry(*this, FolderPath((to + std::string(rest)).c_str()), false)
                      ->CreateFolder());
        });

        // Only once everything has been copied: a move that fails part-way
        // leaves its source in place.
        if (removeSource) {
            sourceFolder.reset();
            Check(DeleteFolder(from.c_str()));
        }
    });
}

}  // namespace orvl
