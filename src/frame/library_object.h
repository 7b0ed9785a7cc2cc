// Base of the library objects that hosts release through the core suite's
// ReleaseObject entry.
#pragma once

namespace orvl {

class LibraryObject {
public:
    virtual ~LibraryObject() = default;
};

// The instance object of the core suite; it holds no data.
class Orvalis : public LibraryObject {};

}  // namespace orvl
