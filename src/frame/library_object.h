// Base of the library objects that hosts release through the core suite's
// ReleaseObject entry.
#pragma once

namespace vtrs {
class TRSError;
}

namespace orvl {

class LibraryObject {
public:
    virtual ~LibraryObject() = default;
    // What the release entries do with the object: destroy it. An object
    // with work to finish first (a document whose package still has an
    // update open) does it here; the object goes whatever happens, and the
    // record of a failure is returned (null for success).
    virtual vtrs::TRSError* ReleaseFromHost() {
        delete this;
        return nullptr;
    }
};

// The instance object of the core suite; it holds no data.
class Orvalis : public LibraryObject {};

}  // namespace orvl
