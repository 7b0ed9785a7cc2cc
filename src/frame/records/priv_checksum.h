// The private-attribute checksum: an MD5 digest over the private attributes
// of one namespace, independent of the order in which they were added.
#pragma once

#include <string>

#include "frame/records/priv_attrs.h"
#include "frame/base/md5.h"

namespace orvl {

class OVPrivChecksum {
public:
    // An empty or null namespace URI takes the attributes of every namespace.
    explicit OVPrivChecksum(const char* namespaceUri);
    OVPrivChecksum(const OVPrivChecksum&) = delete;
    OVPrivChecksum& operator=(const OVPrivChecksum&) = delete;

    // Hashes the map's attributes of the checksum's namespace: each as its
    // local name followed directly by its value, the texts of this map in
    // ascending byte order. Leaves the map's cursor at its first entry.
    void AddPrivAttrs(OVPrivAttrs& map);

    // Completes the digest on the first call and returns it as 32 upper-case
    // hexadecimal digits; later calls return the same text, whatever was
    // added in between.
    const char* DigestText();

    // The namespace URI, null when it is empty.
    const char* Namespace() const {
        return namespaceUri_.empty() ? nullptr : namespaceUri_.c_str();
    }

private:
    char digest_[2 * kMD5DigestSize + 1] = {};
    vtrs::MD5BinBufferedOutputStream md5_;
    std::string namespaceUri_;
};

// The checksum behind a handle, null for none; a released or foreign handle
// throws the unknown-exception record without being read.
OVPrivChecksum* PrivChecksumFromHandle(OrvalisPrivChecksum* handle);
inline OrvalisPrivChecksum* PrivChecksumHandle(OVPrivChecksum* checksum) {
    return reinterpret_cast<OrvalisPrivChecksum*>(checksum);
}

}  // namespace orvl
