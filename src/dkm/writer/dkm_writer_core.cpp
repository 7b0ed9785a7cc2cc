#include "dkm/writer/dkm_writer_core.h"

#include <array>
#include <cstddef>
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
constexpr int32_t kCharactersId = static_cast<int32_t>(DKMContainerId("characters"));
constexpr int32_t kScriptId = static_cast<int32_t>(DKMContainerId("script"));


constexpr std::string_view kNamespaceDeclarations =
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"" ORVALIS_NS_DKM "\"";
static_assert(kNamespaceDeclarations.find(kXsiNamespaceURI) != std::string_view::npos);

// The names of ids 0 to 380 with their lengths; none for the ids between
// the containers and the elements.
constexpr auto kNamesById = [] {
    std::array<std::string_view, kLastId + 1> names{};
    for (int32_t id = 0; id < DKMContainerName.count; ++id) names[id] = DKMContainerName.names[id];
    for (int32_t i = 0; i < DKMElementName.count; ++i)
        names[kDKMFirstElementId + i] = DKMElementName.names[i];
    return names;
}();
static_assert(DKMElementName.count == kLastId - static_cast<int32_t>(kDKMFirstElementId) + 1);

// The tag name of id (1..380).
std::string_view ElementTagName(int32_t id) {
    const std::string_view name = kNamesById[static_cast<std::size_t>(id)];
    // An id that names nothing is refused as the vocabulary refuses it.
    if (name.data() == nullptr) DKMElementNameById(static_cast<uint32_t>(id));
    // 256 and 380 name the empty word: there is no tag to write for them.
    if (name.empty()) ThrowError(kCodeInvalidParameter);
    return name;
}

const char* ElementName(int32_t id) { return ElementTagName(id).data(); }

}  // namespace

bool DKMTagWantsLineBreak(const OrvalisDKMWriterData& w, int32_t id, bool endTag) {
    if (id >= kFirstTLFChild && id <= kLastTLFChild) {
        // Inside a paragraph white space is content: nothing is added there.
        if (id == kBreakId || id == kTabId || !TakesTLFLayout(w)) return false;
        return w.tlf.whiteSpaceMode == kWhiteSpaceCollapse;
    }
    if (endTag && (id == kCharactersId || id == kScriptId || w.rawXml != 0)) return false;
    return true;
}

void WriteDKMPendingPathData(OrvalisDKMWriterData& w) {
    const ElementRecord* top = TopOpenElement(w);
    if (top == nullptr || top->id != static_cast<uint32_t>(kDKMPathId) || w.pathBuffer.empty() ||
        w.writerState != kStateStartTagOpen)
        return;
    std::string& out = w.OutputBuffer();
    out += " data=\"";
    out += w.pathBuffer;
    out += '"';
    w.pathBuffer.clear();
    w.lastPathCommand = kNoPathCommand;
    w.MaybeFlushOutput();
}

void CheckDKMContentPlace(OrvalisDKMWriterData& w, int32_t id) {
    if (w.contentCheck == 0) return;
    ElementRecord* top = TopOpenElement(w);
    DKMContentPlace place;
    place.contentCheck = true;
    place.rootBegun = w.rootBegun != 0;
    place.elementOpen = top != nullptr;
    place.parentId = top != nullptr ? top->id : 0;
    place.parentFlags = top != nullptr ? top->flags.data() : nullptr;
    ThrowIf(CheckDKMContentModel(static_cast<uint32_t>(id), place, 0), kCodeWrongChild);
}

void PrepareDKMStartTag(OrvalisDKMWriterData& w) {
    if (w.pathState == kPathTagOpen) w.pathState = kPathIdle;
    WriteDKMPendingPathData(w);
}

void CloseDKMElement(OrvalisDKMWriterData& w, int32_t id, const char* (*nameOf)(int32_t)) {
    WriteDKMPendingPathData(w);
    const std::string_view name =
        w.writerState == kStateStartTagOpen ? std::string_view() : std::string_view(nameOf(id));
    CloseElementTag(w, name, DKMTagWantsLineBreak(w, id, true));
    PopElementNamespaceScopes(w);
    // The element's digest becomes the last digest, which can be asked for
    // only while subtree hashing is on (never in a DKM writer, whose
    // properties cannot turn it on); without it the digest is not made.
    if (w.subtreeHashMode != kHashOff)
        PopOpenElement(w);
    else
        w.elementStack.pop_back();
}

void BeginDKMElement(OrvalisDKMWriterData* writer, int32_t id) {
    if (writer == nullptr) return;
    OrvalisDKMWriterData& w = *writer;
    ThrowUnless(id >= kFirstId && id <= kLastId, kCodeInvalidAttribute);

    CheckDKMContentPlace(w, id);
    const std::string_view name = ElementTagName(id);
    PrepareDKMStartTag(w);
    OpenStartTag(w, name, DKMTagWantsLineBreak(w, id, false));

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

    CloseDKMElement(w, id, &ElementName);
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
