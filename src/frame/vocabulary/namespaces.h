// Namespace URIs the writers and readers declare and compare. The library's
// own vocabularies share the base of include/orvalis/orvalis.h.
#pragma once

#include "orvalis/orvalis.h"

namespace orvl {

inline constexpr const char kFXGNamespaceURI[] = ORVALIS_NS_FXG;
inline constexpr const char kDKMNamespaceURI[] = ORVALIS_NS_DKM;
inline constexpr const char kTLFNamespaceURI[] = ORVALIS_NS_TLF;
inline constexpr const char kJSXNamespaceURI[] = ORVALIS_NS_JSX;

// W3C namespaces.
inline constexpr const char kXmlnsNamespaceURI[] = ORVALIS_NS_XMLNS;
inline constexpr const char kXmlNamespaceURI[] = "http://www.w3.org/XML/1998/namespace";
inline constexpr const char kXsiNamespaceURI[] = "http://www.w3.org/2001/XMLSchema-instance";

}  // namespace orvl
