// Package entry paths: normalisation and combination.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pkg {

// The path characters of a package factory.
struct PkgPathChars {
    char separator = '/';
    char dot = '.';
    char scheme = ':';
    char fragment = '#';
};
inline constexpr PkgPathChars kZipPathChars{};

// Normalises a path in one left-to-right scan: runs of separators and "."
// segments are dropped, ".." removes the segment before it (nothing at the
// root), names keep their trailing separator, and from the segment holding
// the fragment character on, the text passes unchanged. No segment left gives
// the root "/". A leading separator is kept only when keepLeadingSeparator is
// set and the input began with one (relative-reference resolution).
//
// Paths come from callers and from archives and are not trusted: the result
// never climbs above the root. ".." segments outside a fragment tail cannot;
// a fragment tail whose ".." segments would climb above the root throws 22,
// as does an empty path.
std::string NormalizePackagePath(std::string_view path, bool keepLeadingSeparator = false,
                                 const PkgPathChars& chars = kZipPathChars);

// Whether NormalizePackagePath would give the path back unchanged without
// a leading separator kept: no leading separator, no empty, "." or ".."
// segment, no fragment character (a trailing separator is kept). Lets
// look-ups use a caller's text without making a normalised copy.
bool IsNormalPackagePath(std::string_view path, const PkgPathChars& chars = kZipPathChars) noexcept;

// Hashes entry paths for look-ups by text of any string kind. Not declared
// noexcept on purpose: the standard library's hash tables then keep each
// node's hash beside it, so walking a bucket, growing the table and erasing
// never hash a path again (nor touch its bytes, which may live elsewhere).
struct PkgPathHash {
    using is_transparent = void;
    size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
};

// The path of a relative path against a base directory's path: a relative
// path that begins with the separator is taken unchanged; otherwise the base
// path, a separator when it does not end with one, then the relative path; an
// empty base leaves the relative path alone. Not normalised.
std::string CombinePackagePath(std::string_view basePath, std::string_view relativePath,
                               const PkgPathChars& chars = kZipPathChars);

}  // namespace pkg
