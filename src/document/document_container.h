// Documents on containers: opening, creating, saving and closing, and the
// package layout a writable document gets.
#pragma once

#include <cstdint>
#include <string_view>

#include "document/dkm_file.h"
#include "frame/io/container.h"

namespace orvl {

// The mimetype of a document package.
inline constexpr const char kDocumentMimeType[] = "application/vnd.zunda.dkm";
// The content of a proxy entry (no terminating NUL).
inline constexpr std::string_view kProxyContent = "PROXY-KR5";
// The folders every writable document has, in the order they are made.
inline constexpr const char* kStandardFolders[] = {"LIBRARY/", "META-INF/", "publishtemplates/"};

// Modes 1 and 3 get the package layout; 1 also the proxy entry.
constexpr bool IsWritableMode(uint32_t mode) { return ((mode - 1) & ~uint32_t{2}) == 0; }

// Gives a container its document layout by the mode and makes the document
// on it, stored through out. Null for success, or the open record (domain
// 3, code 2); on failure the container is left to the caller, untouched by
// any holder.
vtrs::TRSError* PrepareDocumentContainer(ICustomContainer* container, uint32_t mode,
                                         DKMFile** out, const char* proxyName);

// Writes a stored proxy entry holding kProxyContent at the path.
void WriteProxyEntry(OrvalisCustomContainer& container, const char* path);

// Whether a name has a segment ("/"-separated) that is exactly "." or "..".
bool HasDotSegment(std::string_view name);

}  // namespace orvl
