// Namespace URIs the writers and readers declare and compare.
#pragma once

namespace orvl {

// Scheme and host shared by the library's own vocabularies; only the paths
// below are fixed by the formats.
#define ORVL_NAMESPACE_BASE "http://ns.orvalis.org"

inline constexpr const char kFXGNamespaceURI[] = ORVL_NAMESPACE_BASE "/fxg/2008";
inline constexpr const char kDKMNamespaceURI[] = ORVL_NAMESPACE_BASE "/dkm/2008/";
inline constexpr const char kTLFNamespaceURI[] = ORVL_NAMESPACE_BASE "/textLayout/2008";

// W3C namespaces.
inline constexpr const char kXmlnsNamespaceURI[] = "http://www.w3.org/2000/xmlns/";
inline constexpr const char kXmlNamespaceURI[] = "http://www.w3.org/XML/1998/namespace";
inline constexpr const char kXsiNamespaceURI[] = "http://www.w3.org/2001/XMLSchema-instance";

}  // namespace orvl
