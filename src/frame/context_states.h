// The numbered states and modes the contexts keep.
#pragma once

#include <cstdint>

namespace orvl {

// Where the writer stands with the Private element.
enum PrivateElementState : uint32_t {
    kPrivateNone = 0,          // no Private element yet
    kPrivateOpen = 1,          // inside Private
    kPrivateClosed = 2,        // Private closed: only a mask may follow
    kPrivateClosedInMask = 3,  // Private closed, inside a mask
};

// Where a writer stands with path data.
enum PathState : uint32_t {
    kPathIdle = 0,      // no path data under way
    kPathTagOpen = 1,   // a Path start tag is open, its data not begun
    kPathDataOpen = 2,  // between BeginPathData and EndPathData
};

// The last path command: a command code (the letter's position in
// "MmLlHhVvQqTtCcSsZz"), or one of these.
enum PathCommandState : uint32_t {
    kPathCommandClose = 16,  // "Z"
    kNoPathCommand = 18,     // no data begun, or data written out
    kPathBegunNoMove = 19,   // data begun, no move yet
};

// The TLF white-space mode.
enum WhiteSpaceMode : uint32_t {
    kWhiteSpaceUnset = 0,
    kWhiteSpacePreserve = 1,
    kWhiteSpaceCollapse = 2,
};

// Where a TLF-capable writer or reader stands with TLF markup (the writer's
// markup mode, the reader's text content state).
enum TLFMarkupMode : int32_t {
    kOutsideTLFMarkup = 0,
    kInsideTLFMarkup = 1,   // inside a TextFlow (or an FXG content property)
    kInsideLinkFormat = -1,
};

// The checksum stream's hash modes (the subtree hash mode of the export
// properties).
enum HashMode : uint32_t {
    kHashOff = 0,
    kHashMode1 = 1,
    kHashMode2 = 2,
};

}  // namespace orvl
