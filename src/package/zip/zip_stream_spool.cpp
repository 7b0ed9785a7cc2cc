#include "package/zip/zip_stream_spool.h"

#include "package/package_exception.h"

namespace pkg::zip {

ZipSpoolFile::~ZipSpoolFile() { Discard(); }

const std::shared_ptr<IPkgFSFile>& ZipSpoolFile::Prepare(IPkgFileSystem& fileSystem, uint32_t mode) {
    complete_ = false;
    if (!Exists()) {
        std::shared_ptr<IPkgFSFile> file;
        fileSystem.CreateSpoolFile(file);
        if (!file) ThrowPackageIOError(kPkgErrCreatingTempFile);
        try {
            std::shared_ptr<IPkgFSFileName> name = file->GetFileName();
            fileSystem_ = &fileSystem;
            anonymous_ = name == nullptr;
            name_ = std::move(name);
            handle_ = std::move(file);
        } catch (...) {
            try {
                file->Close();
            } catch (...) {
            }
            throw;
        }
    } else {
        Open();
        handle_->Truncate(0);
        handle_->Seek(0, 0);
    }
    mode_ = mode;
    return handle_;
}

const std::shared_ptr<IPkgFSFile>& ZipSpoolFile::Open() {
    if (!Exists()) ThrowPackageError(kPkgErrIllegalState);
    if (!handle_) {
        if (anonymous_) ThrowPackageError(kPkgErrIllegalState);
        fileSystem_->OpenExistingFile(handle_, name_, kPkgModeIn | kPkgModeOut);
    }
    return handle_;
}

int64_t ZipSpoolFile::Length() {
    const std::shared_ptr<IPkgFSFile>& file = Open();
    file->Seek(0, 2);
    return file->Tell();
}

void ZipSpoolFile::CloseHandle() {
    if (!handle_) return;
    if (anonymous_) {
        try {
            handle_->Flush();
        } catch (...) {
            complete_ = false;
            throw;
        }
        return;
    }
    std::shared_ptr<IPkgFSFile> file = std::move(handle_);
    try {
        file->Flush();
        file->Close();
    } catch (...) {
        complete_ = false;
        throw;
    }
}

void ZipSpoolFile::Discard() noexcept {
    if (handle_) {
        try {
            handle_->Close();
        } catch (...) {
        }
        handle_.reset();
    }
    if (name_ && fileSystem_ != nullptr) fileSystem_->DeleteFile(name_);
    name_.reset();
    anonymous_ = false;
    complete_ = false;
}

}  // namespace pkg::zip
