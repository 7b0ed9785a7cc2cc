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
inline bool IsNormalPackagePath(std::string_view path, const PkgPathChars& chars = kZipPathChars) noexcept {
    // One pass, segment by segment; only the text after a trailing separator
    // may be empty. The characters are copied: the path's bytes could alias
    // them.
    const char separator = chars.separator, dot = chars.dot, fragment = chars.fragment;
    const char* p = path.data();
    const char* const end = p + path.size();
    if (p == end) return false;
    for (;;) {
        // At the start of a segment: neither empty, "." nor "..".
        if (*p == separator) return false;
        if (*p == dot) {
            const char* q = p + 1;
            if (q == end || *q == separator) return false;
            if (*q == dot && (q + 1 == end || q[1] == separator)) return false;
        }
        for (; p != end; ++p) {
            const char c = *p;
            if (c == separator) break;
            if (c == fragment) return false;
        }
        if (p == end || ++p == end) return true;
    }
}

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
