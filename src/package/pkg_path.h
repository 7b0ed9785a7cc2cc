// Package entry paths: normalisation and combination.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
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
namespace path_detail {

// 0x80 in each byte of x that is zero, 0 in the others (exact: no borrow
// runs into the next byte).
inline uint64_t ZeroBytes(uint64_t x) noexcept {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

}  // namespace path_detail

[[gnu::always_inline]] inline bool IsNormalPackagePath(std::string_view path,
                                                     const PkgPathChars& chars = kZipPathChars) noexcept {
    // One pass, segment by segment, a word at a time between separators;
    // only the text after a trailing separator may be empty. The characters
    // are copied: the path's bytes could alias them.
    using path_detail::ZeroBytes;
    const char separator = chars.separator, dot = chars.dot, fragment = chars.fragment;
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    const uint64_t separators = kOnes * static_cast<unsigned char>(separator);
    const uint64_t fragments = kOnes * static_cast<unsigned char>(fragment);
    const auto stops = [&](const char* at) {
        uint64_t w;
        std::memcpy(&w, at, sizeof w);
        return ZeroBytes(w ^ separators) | ZeroBytes(w ^ fragments);
    };
    const char* const p = path.data();
    const size_t n = path.size();
    if (n == 0) return false;
    size_t i = 0;  // the start of a segment
    for (;;) {
        // Neither empty, "." nor "..".
        if (p[i] == separator) return false;
        if (p[i] == dot) {
            if (i + 1 == n || p[i + 1] == separator) return false;
            if (p[i + 1] == dot && (i + 2 == n || p[i + 2] == separator)) return false;
        }
        // The next separator or fragment character from i on.
        size_t j = i;
        bool found = false;
        if constexpr (std::endian::native == std::endian::little) {
            for (; j + 8 <= n; j += 8) {
                if (const uint64_t m = stops(p + j); m != 0) {
                    j += static_cast<size_t>(std::countr_zero(m)) >> 3;
                    found = true;
                    break;
                }
            }
            if (!found && j < n && n >= 8) {
                // The last word, read from the end, without the bytes
                // before j.
                const size_t skip = j - (n - 8);
                const uint64_t m = stops(p + n - 8) & (~uint64_t{0} << (8 * skip));
                if (m == 0) return true;
                j = n - 8 + (static_cast<size_t>(std::countr_zero(m)) >> 3);
                found = true;
            }
        }
        if (!found) {
            while (j < n && p[j] != separator && p[j] != fragment) ++j;
            if (j == n) return true;
        }
        if (p[j] == fragment) return false;
        i = j + 1;
        if (i == n) return true;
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
