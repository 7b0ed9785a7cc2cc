#include "dkm/writer/dkm_writer_core.h"

#include <string>
#include <string_view>

#include "frame/vocabulary/dkm_vocabulary.h"
#include "frame/vocabulary/namespaces.h"
#include "dkm/writer/dkm_writer_context.h"
#include "tlf/tlf_writer_core.h"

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


constexpr std::string_view kNamespaceDeclarations =
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"" ORVALIS_NS_DKM "\"";
static_assert(kNamespaceDeclarations.find(kXsiNamespaceURI) != std::string_view::npos);

// Whether the tag gets a line break and indentation before it.
bool WantsLineBreak(const OrvalisDKMWriterData& w, int32_t id, bool endTag) {
    if (id >= kFirstTLFChild && id <= kLastTLFChild) {
        // Inside a paragraph white space is content: nothing is added there.
        if (id == kBreakId || id == kTabId || !TakesTLFLayout(w)) return false;
        return w.tlf.whiteSpaceMode == kWhiteSpaceCollapse;
    }
    if (endTag && (id == kCharactersId || id == kScriptId || w.rawXml != 0)) return false;
    return true;
}

const char* ElementName(int32_t id) {
    const char* name = DKMElementNameById(static_cast<uint32_t>(id));
    // 256 and 380 name the empty word: there is no tag to write for them.
    if (*name == '\0') ThrowError(kCodeInvalidParameter);
    return name;
}

// Writes the pending path data into the open Path start tag.
void FlushPendingPathData(OrvalisDKMWriterData& w) {
    const ElementRecord* top = TopOpenElement(w);
    if (top == nullptr || top->id != static_cast<uint32_t>(kDKMPathId) || w.pathBuffer.empty())
        return;
    std::string& out = w.OutputBuffer();
    out += " data=\"";
    out += w.pathBuffer;
    out += '"';
    w.MaybeFlushOutput();
    w.pathBuffer.clear();
    w.lastPathCommand = kNoPathCommand;
}

}  // namespace

void BeginDKMElement(OrvalisDKMWriterData* writer, int32_t id) {
    if (writer == nullptr) return;
    OrvalisDKMWriterData& w = *writer;
    ThrowUnless(id >= kFirstId && id <= kLastId, kCodeInvalidAttribute);

    if (w.contentCheck != 0) {
        ElementRecord* top = TopOpenElement(w);
        DKMContentPlace place;
        place.contentCheck = true;
        place.rootBegun = w.rootBegun != 0;
        place.elementOpen = top != nullptr;
        place.parentId = top != nullptr ? top->id : 0;
        place.parentFlags = top != nullptr ? top->flags.data() : nullptr;
        ThrowIf(CheckDKMContentModel(static_cast<uint32_t>(id), place, 0), kCodeWrongChild);
    }
    const char* name = ElementName(id);
    if (w.pathState == kPathTagOpen) w.pathState = kPathIdle;
    if (w.writerState == kStateStartTagOpen) FlushPendingPathData(w);
    OpenStartTag(w, name, WantsLineBreak(w, id, false));

    const bool declares = w.contentCheck == 0 || id == kDocumentId;
    if (declares) {
        w.Write(kNamespaceDeclarations);
        w.contentCheck = 1;
        w.rootBegun = 1;
    }
    ElementRecord record;
    record.id = static_cast<uint32_t>(id);
    PushOpenElement(w, std::move(record));
    // The declarations are the element's scope, so that the elements inside
    // it know the default namespace in force.
    if (declares)
        PushNamespaceScope(w, NamespaceScope{{"", kDKMNamespaceURI}, {"xsi", kXsiNamespaceURI}});
}

void EndDKMElement(OrvalisDKMWriterData* writer, int32_t id) {
    if (writer == nullptr) return;
    OrvalisDKMWriterData& w = *writer;
    ThrowUnless(id >= kFirstId && id <= kLastId, kCodeInvalidAttribute);
    const ElementRecord* top = TopOpenElement(w);
    ThrowUnless(top != nullptr && top->id == static_cast<uint32_t>(id), kCodeMismatchedTag);

    if (w.writerState == kStateStartTagOpen) FlushPendingPathData(w);
    const char* name = w.writerState == kStateStartTagOpen ? "" : ElementName(id);
    CloseElementTag(w, name, WantsLineBreak(w, id, true));
    PopElementNamespaceScopes(w);
    // The element's digest becomes the last digest, which can be asked for
    // only while subtree hashing is on (never in a DKM writer, whose
    // properties cannot turn it on); without it the digest is not made.
    if (w.subtreeHashMode != kHashOff)
        PopOpenElement(w);
    else
        w.elementStack.pop_back();
}

static OrvalisDKMWriterData* AsDKMWriter(OrvalisTLFWriterData* writer) {
    if (writer == nullptr) return nullptr;
    auto* dkm = dynamic_cast<OrvalisDKMWriterData*>(writer);
    ThrowUnless(dkm != nullptr, kCodeInvalidParameter);
    return dkm;
}

void BeginDKMElement(OrvalisTLFWriterData* writer, int32_t id) {
    BeginDKMElement(AsDKMWriter(writer), id);
}

void EndDKMElement(OrvalisTLFWriterData* writer, int32_t id) {
    EndDKMElement(AsDKMWriter(writer), id);
}

}  // namespace orvl
