#include "package/pkg_path.h"

#include "package/package_exception.h"

namespace pkg {
namespace {

// Whether the components of a fragment tail, walked as a path from a depth,
// stay at or below the root.
bool TailStaysInside(std::string_view tail, size_t depth, const PkgPathChars& chars) {
    size_t start = 0;
    while (start <= tail.size()) {
        size_t end = tail.find(chars.separator, start);
        if (end == std::string_view::npos) end = tail.size();
        const std::string_view part = tail.substr(start, end - start);
        if (part.size() == 2 && part[0] == chars.dot && part[1] == chars.dot) {
            if (depth == 0) return false;
            --depth;
        } else if (!part.empty() && !(part.size() == 1 && part[0] == chars.dot)) {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

std::string NormalizePackagePath(std::string_view path, bool keepLeadingSeparator,
                                 const PkgPathChars& chars) {
    if (path.empty()) ThrowPackageError(kPkgErrBadArgument);
    const char rootText[] = {chars.separator, '\0'};
    if (path.size() == 1 && path[0] == chars.separator) return rootText;

    enum class State { kSegmentStart, kOneDot, kTwoDots, kName };
    State state = State::kSegmentStart;
    // The segments are appended to the result as they are found (each with
    // its separator); ".." takes the last one off again.
    std::string out;
    out.reserve(path.size() + 1);
    const size_t base = keepLeadingSeparator && path[0] == chars.separator ? 1 : 0;
    if (base != 0) out.push_back(chars.separator);
    size_t segments = 0;
    std::string_view tail;
    size_t nameStart = 0;
    const auto dropLast = [&] {
        if (segments == 0) return;
        // The last segment ends with its separator at the end of the result.
        const size_t end = out.size() - 1;
        const size_t previous = end > base ? out.rfind(chars.separator, end - 1) : std::string::npos;
        out.resize(previous == std::string::npos || previous < base ? base : previous + 1);
        --segments;
    };

    size_t i = 0;
    for (; i < path.size(); ++i) {
        const char c = path[i];
        const bool sep = c == chars.separator, dot = c == chars.dot, frag = c == chars.fragment;
        if (frag) {
            // The final segment runs to the end: from the character itself, or
            // from the start of the name it interrupts.
            if (state == State::kTwoDots) dropLast();
            tail = path.substr(state == State::kName ? nameStart : i);
            break;
        }
        switch (state) {
            case State::kSegmentStart:
                if (sep) break;
                nameStart = i;
                state = dot ? State::kOneDot : State::kName;
                break;
            case State::kOneDot:
                state = sep ? State::kSegmentStart : dot ? State::kTwoDots : State::kName;
                break;
            case State::kTwoDots:
                if (sep) {
                    dropLast();
                    state = State::kSegmentStart;
                } else {
                    state = State::kName;
                }
                break;
            case State::kName:
                if (sep) {
                    out.append(path.substr(nameStart, i - nameStart + 1));
                    ++segments;
                    state = State::kSegmentStart;
                }
                break;
        }
    }
    if (i == path.size()) {
        if (state == State::kTwoDots) dropLast();
        if (state == State::kName) {
            out.append(path.substr(nameStart));
            ++segments;
        }
    }
    if (!tail.empty() && !TailStaysInside(tail, segments, chars)) {
        ThrowPackageError(kPkgErrBadArgument);
    }
    if (segments == 0 && tail.empty()) return rootText;
    out.append(tail);
    return out;
}

std::string CombinePackagePath(std::string_view basePath, std::string_view relativePath,
                               const PkgPathChars& chars) {
    if ((!relativePath.empty() && relativePath[0] == chars.separator) || basePath.empty()) {
        return std::string(relativePath);
    }
    std::string out(basePath);
    if (out.back() != chars.separator) out.push_back(chars.separator);
    out.append(relativePath);
    return out;
}

}  // namespace pkg
