#include "dkm/writer/dkm_writer_core.h"

#include <string>
#include <string_view>

#include "frame/vocabulary/dkm_vocabulary.h"

namespace orvl {
namespace {

constexpr int32_t kFirstId = 1;
constexpr int32_t kLastId = static_cast<int32_t>(kDKMUnknownElement);
constexpr int32_t kDocumentId = 257;
constexpr int32_t kFirstTLFChild = 354;  // div
constexpr int32_t kLastTLFChild = 365;   // img
constexpr int32_t kBreakId = 363;        // br
constexpr int32_t kTabId = 364;          // tab
constexpr int32_t kCharactersId = 4;
constexpr int32_t kScriptId = 59;
constexpr uint32_t kCollapse = 2;        // TLF white-space mode "collapse"

constexpr uint32_t kInvalidId = 6;
constexpr uint32_t kMismatchedTag = 12;
constexpr uint32_t kWrongChild = 13;
constexpr uint32_t kNoElementName = 9;

constexpr std::string_view kNamespaceDeclarations =
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"" ORVALIS_NS_DKM "\"";

// The text of one tag, reused: a context is used by one thread at a time and
// a tag is written completely before the next one starts.
std::string& TagText() {
    thread_local std::string text;
    text.clear();
    return text;
}

// Whether the tag gets a line break and indentation before it.
bool WantsLineBreak(const OrvalisDKMWriterData& w, int32_t id, bool endTag) {
    if (id >= kFirstTLFChild && id <= kLastTLFChild) {
        if (id == kBreakId || id == kTabId) return false;
        return w.whiteSpaceMode == kCollapse;
    }
    if (endTag && (id == kCharactersId || id == kScriptId || w.rawXml != 0)) return false;
    return true;
}

const char* ElementName(int32_t id) {
    const char* name = DKMElementNameById(static_cast<uint32_t>(id));
    // 256 and 380 name the empty word: there is no tag to write for them.
    if (*name == '\0') ThrowError(kNoElementName);
    return name;
}

// Writes the pending path data into the open Path start tag.
void FlushPendingPathData(OrvalisDKMWriterData& w) {
    const ElementRecord* top = TopOpenElement(w);
    if (top == nullptr || top->id != static_cast<uint32_t>(kDKMPathId) || w.pathBuffer.empty())
        return;
    std::string& text = TagText();
    text += " data=\"";
    text += w.pathBuffer;
    text += '"';
    WriteOutput(w, text);
    w.pathBuffer.clear();
    w.lastPathCommand = kDKMNoPathCommand;
}

// Under preserve-space the blank text held back goes where it stood.
void TakePendingText(OrvalisDKMWriterData& w, std::string& text) {
    if (w.preserveSpace != 0) text += w.pendingText;
    w.pendingText.clear();
}

}  // namespace

void BeginDKMElement(OrvalisDKMWriterData* writer, int32_t id) {
    if (writer == nullptr) return;
    OrvalisDKMWriterData& w = *writer;
    ThrowUnless(id >= kFirstId && id <= kLastId, kInvalidId);

    if (w.contentCheck != 0) {
        ElementRecord* top = TopOpenElement(w);
        DKMContentPlace place;
        place.contentCheck = true;
        place.rootBegun = w.rootBegun != 0;
        place.elementOpen = top != nullptr;
        place.parentId = top != nullptr ? top->id : 0;
        place.parentFlags = top != nullptr ? top->flags : nullptr;
        ThrowIf(CheckDKMContentModel(static_cast<uint32_t>(id), place, 0), kWrongChild);
    }
    const char* name = ElementName(id);
    if (w.pathState == 1) w.pathState = 0;

    const bool lineBreak = WantsLineBreak(w, id, false);
    if (w.writerState == 1) FlushPendingPathData(w);
    std::string& text = TagText();
    if (w.writerState == 1) {
        text += StartTagEnd(w, lineBreak);
        TakePendingText(w, text);
        if (lineBreak) {
            ++w.depth;
            AppendIndentation(w, text);
        }
    } else if (w.writerState == 2) {
        if (lineBreak && w.preserveSpace == 0) text += w.lineBreak;
        TakePendingText(w, text);
        if (lineBreak) AppendIndentation(w, text);
    }
    text += '<';
    text += name;
    WriteOutput(w, text);
    w.writerState = 1;

    if (w.contentCheck == 0 || id == kDocumentId) {
        WriteOutput(w, kNamespaceDeclarations);
        w.contentCheck = 1;
        w.rootBegun = 1;
    }
    PushOpenElement(w, static_cast<uint32_t>(id));
}

void EndDKMElement(OrvalisDKMWriterData* writer, int32_t id) {
    if (writer == nullptr) return;
    OrvalisDKMWriterData& w = *writer;
    ThrowUnless(id >= kFirstId && id <= kLastId, kInvalidId);
    const ElementRecord* top = TopOpenElement(w);
    ThrowUnless(top != nullptr && top->id == static_cast<uint32_t>(id), kMismatchedTag);

    std::string* text = nullptr;
    if (w.writerState == 1) {
        FlushPendingPathData(w);
        text = &TagText();
        *text += "/>";
        TakePendingText(w, *text);
    } else {
        const char* name = ElementName(id);
        text = &TagText();
        const bool lineBreak = WantsLineBreak(w, id, true);
        if (lineBreak && w.writerState == 2) {
            if (w.depth > 0) --w.depth;
            if (w.preserveSpace == 0) *text += w.lineBreak;
            TakePendingText(w, *text);
            AppendIndentation(w, *text);
        } else {
            TakePendingText(w, *text);
        }
        *text += "</";
        *text += name;
        *text += '>';
    }
    WriteOutput(w, *text);
    PopOpenElement(w);
    w.writerState = 2;
    PopNamespaceScope(w);
}

void DiscardOpenElements(OrvalisDKMWriterData& writer) {
    while (TopOpenElement(writer) != nullptr) PopOpenElement(writer);
}

}  // namespace orvl
