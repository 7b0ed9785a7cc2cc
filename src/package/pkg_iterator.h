// Iteration over the entries of a package.
#pragma once

#include <memory>

namespace pkg {

class IPkgEntry;

// An iterator implementation. It has no virtual destructor: it is always
// held by a shared pointer made from its concrete type, which deletes it.
class IPkgEntryIteratorImpl {
public:
    // The current entry (a shared pointer with the releasing deleter).
    virtual void GetCurrent(std::shared_ptr<IPkgEntry>& out) = 0;
    virtual void Next() = 0;
    virtual bool HasCurrent() = 0;

protected:
    ~IPkgEntryIteratorImpl() = default;
};

class BasePkgEntryIteratorImpl : public IPkgEntryIteratorImpl {
protected:
    ~BasePkgEntryIteratorImpl() = default;
};

// The value object a package's CreateEntryIterator fills: one shared pointer
// to the implementation.
class PkgEntryIterator {
public:
    PkgEntryIterator() = default;
    explicit PkgEntryIterator(std::shared_ptr<IPkgEntryIteratorImpl> impl) : impl_(std::move(impl)) {}

    void Reset(std::shared_ptr<IPkgEntryIteratorImpl> impl = nullptr) { impl_ = std::move(impl); }
    bool IsValid() const { return impl_ != nullptr; }
    IPkgEntryIteratorImpl* Get() const { return impl_.get(); }

    // Only on a valid iterator.
    void GetCurrent(std::shared_ptr<IPkgEntry>& out) { impl_->GetCurrent(out); }
    void Next() { impl_->Next(); }
    bool HasCurrent() { return impl_->HasCurrent(); }

private:
    std::shared_ptr<IPkgEntryIteratorImpl> impl_;
};

}  // namespace pkg
