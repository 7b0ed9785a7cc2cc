#include "dkm/writer/character_data.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "dkm/writer/dkm_version.h"
#include "dkm/writer/dkm_writer_core.h"
#include "frame/records/priv_attrs.h"
#include "frame/vocabulary/dkm_vocabulary.h"
#include "frame/vocabulary/namespaces.h"
#include "tlf/tlf_writer_core.h"
#include "dkm/writer/dkm_writer_context.h"

namespace orvl {
namespace {

constexpr int32_t kLastEndId = 1073741823;

// Containers whose content is XML text written unchanged.
constexpr uint32_t kXmlValuedContainers[] = {
    DKMContainerId("dataBindingXML"),  DKMContainerId("motionObjectXML"),
    DKMContainerId("parametersAsXML"), DKMContainerId("markup"),
    DKMContainerId("classProperties"), DKMContainerId("privateData"),
    DKMContainerId("threeDSceneXML"),  DKMContainerId("gradientMeshXML"),
};
// Containers of the newer documents only.
constexpr uint32_t kGatedContainers[] = {
    DKMContainerId("threeDSceneXML"),
    DKMContainerId("gradientMeshXML"),
};
// Where character content may stand.
constexpr uint32_t kTextHolders[] = {
    DKMContainerId("characters"),
    DKMContainerId("script"),
    kDKMUnknownElement,
};

template <std::size_t N>
bool Holds(const uint32_t (&ids)[N], int32_t id) {
    return id >= 0 && std::find(ids, ids + N, static_cast<uint32_t>(id)) != ids + N;
}

void CheckIdGate(const OrvalisDKMWriterData& w, int32_t id) {
    ThrowIf(Holds(kGatedContainers, id) && !PassesGate(DocumentVersionOf(w), DKMGate::V2_1),
            kCodeInvalidElement);
}

// A text and its length: `length` bytes, or up to the NUL below 1.
std::string_view TextOf(const char* text, int32_t length) {
    return length < 1 ? std::string_view(text)
                      : std::string_view(text, static_cast<std::size_t>(length));
}

// Closes an open start tag without a line break.
void CloseOpenStartTag(OrvalisDKMWriterData& w) {
    if (w.writerState != kStateStartTagOpen) return;
    w.OutputBuffer() += '>';
    w.writerState = kStateAfterEndTag;
}

std::string_view Text(const char* text) { return text != nullptr ? text : ""; }

// What the open element record keeps of a namespaced element: the URI, the
// prefix and the local name, apart (none of them holds a NUL), so that only
// its own end matches it.
std::string NamespacedName(std::string_view uri, std::string_view prefix, std::string_view local) {
    std::string name;
    name.reserve(uri.size() + prefix.size() + local.size() + 2);
    name += uri;
    name += '\0';
    name += prefix;
    name += '\0';
    name += local;
    return name;
}

// A binding that namespaces allow: never the prefix "xmlns" nor the xmlns
// namespace, the prefix "xml" only with the XML namespace and back, and a
// prefix only with a namespace.
bool BindingAllowed(std::string_view prefix, std::string_view uri) {
    if (prefix == "xmlns" || uri == kXmlnsNamespaceURI) return false;
    if (!prefix.empty() && uri.empty()) return false;
    return (prefix == "xml") == (uri == kXmlNamespaceURI);
}

// Empties the pending attribute text when the call that built it fails.
struct PendingAttributes {
    OrvalisDKMWriterData& w;
    bool done = false;
    ~PendingAttributes() {
        if (!done) w.pendingAttributes.clear();
    }
};

// The private attributes into the pending attribute text, their namespaces
// into the declarations.
void AppendPrivateAttributes(OrvalisDKMWriterData& w, OVPrivAttrs& map,
                             NamespaceScope& declarations) {
    std::string qualified;
    OVPrivAttrsRewind(map);
    const char *uriText = nullptr, *localText = nullptr, *valueText = nullptr,
               *prefixText = nullptr;
    while (OVPrivAttrsNext(map, &uriText, &localText, &valueText, &prefixText)) {
        const std::string_view uri = Text(uriText), local = Text(localText),
                               prefix = Text(prefixText);
        if (uri == kXmlnsNamespaceURI) {
            // A declaration of its local name as a prefix, not an attribute.
            const std::string_view bound = Text(valueText);
            ThrowUnless(IsNCName(local) && BindingAllowed(local, bound), kCodeInvalidNamespace);
            DeclareNamespacePrefix(w, declarations, local, bound);
            continue;
        }
        ThrowUnless(IsNCName(local), kCodeInvalidAttribute);
        ThrowUnless(prefix.empty() || IsNCName(prefix), kCodeInvalidNamespace);
        // An attribute without prefix and namespace is in no namespace: it
        // needs no declaration.
        if (!prefix.empty() || !uri.empty()) {
            ThrowUnless(BindingAllowed(prefix, uri), kCodeInvalidNamespace);
            DeclareNamespacePrefix(w, declarations, prefix, uri);
        }
        qualified.assign(prefix);
        if (!prefix.empty()) qualified += ':';
        qualified += local;
        AppendEscapedAttribute(w, qualified, valueText, nullptr, true);
    }
}

}  // namespace

void BeginDKMElementById(OrvalisDKMWriterData& w, int32_t id) {
    ThrowIf(id <= 0, kCodeInvalidElement);
    CheckIdGate(w, id);
    BeginDKMElement(&w, id);
    if (Holds(kXmlValuedContainers, id)) w.rawXml = 1;
}

void EndDKMElementById(OrvalisDKMWriterData& w, int32_t id) {
    ThrowIf(id < 1 || id > kLastEndId, kCodeInvalidElement);
    CheckIdGate(w, id);
    EndDKMElement(&w, id);
    if (Holds(kXmlValuedContainers, id)) w.rawXml = 0;
}

void WriteDKMCharacters(OrvalisDKMWriterData& w, const char* text, int32_t length) {
    const ElementRecord* top = TopOpenElement(w);
    ThrowUnless(top != nullptr && Holds(kTextHolders, static_cast<int32_t>(top->id)), kCodeWrongChild);
    if (text == nullptr) return;
    const std::string_view view = TextOf(text, length);
    std::string& out = w.OutputBuffer();
    const std::size_t before = out.size();
    if (w.writerState == kStateStartTagOpen) out += '>';
    const EscapeStatus status =
        AppendEscaped(out, view, true, true, ChooseQuotes(view), w.lineBreak);
    if (status != EscapeStatus::kOk) {
        out.resize(before);
        ThrowEscapeFailure(w, status);
    }
    w.writerState = kStateAfterEndTag;
    w.MaybeFlushOutput();
}

void WriteDKMCData(OrvalisDKMWriterData& w, const char* text, int32_t length) {
    CloseOpenStartTag(w);
    if (text == nullptr) return;
    const std::string_view view = TextOf(text, length);
    WriteCDataSection(w, view.data(), view.size());
    w.writerState = kStateAfterEndTag;
}

void WriteDKMRawText(OrvalisDKMWriterData& w, const char* text, int32_t length) {
    ThrowUnless(w.rawXml != 0, kCodeWrongChild);
    if (text == nullptr || *text == '\0') return;
    CloseOpenStartTag(w);
    w.Write(TextOf(text, length));
}

// Inside a TLF paragraph white space is content: a namespaced element there
// gets no line break or indentation.
static bool TakesLayout(const OrvalisDKMWriterData& w) {
    return w.tlfMarkupMode != kInsideTLFMarkup || TakesTLFLayout(w);
}

void BeginDKMNamespacedElement(OrvalisDKMWriterData& w, const char* localName,
                               OrvalisPrivAttrs* attributes, const char* prefixText,
                               const char* namespaceUri) {
    ThrowUnless(localName != nullptr && IsNCName(localName), kCodeInvalidParameter);
    const std::string_view local = localName, prefix = Text(prefixText), uri = Text(namespaceUri);
    ThrowUnless(prefix.empty() || IsNCName(prefix), kCodeInvalidNamespace);
    ThrowUnless(BindingAllowed(prefix, uri), kCodeInvalidNamespace);

    NamespaceScope declarations;
    DeclareNamespacePrefix(w, declarations, prefix, uri);
    w.pendingAttributes.clear();
    PendingAttributes pending{w};
    if (OVPrivAttrs* map = PrivAttrsFromHandle(attributes))
        AppendPrivateAttributes(w, *map, declarations);
    std::string qualified;
    for (const auto& [boundPrefix, boundUri] : declarations) {
        if (boundUri.empty()) {
            // Only the default namespace is ever bound to no namespace, and
            // only when the one in force is not empty: xmlns="" keeps the
            // element out of it.
            if (boundPrefix.empty()) w.pendingAttributes += " xmlns=\"\"";
            continue;
        }
        qualified.assign("xmlns");
        if (!boundPrefix.empty()) {
            qualified += ':';
            qualified += boundPrefix;
        }
        AppendEscapedAttribute(w, qualified, boundUri.c_str(), nullptr, true);
    }

    const bool layout = TakesLayout(w);
    std::string& out = w.OutputBuffer();
    if (w.writerState == kStateStartTagOpen) {
        out += '>';
        if (layout) {
            out += w.lineBreak;
            ++w.depth;
        }
    }
    if (layout) AppendIndentation(w, out);
    out += '<';
    if (!prefix.empty()) {
        out += prefix;
        out += ':';
    }
    out += local;
    out += w.pendingAttributes;
    w.pendingAttributes.clear();
    pending.done = true;
    w.MaybeFlushOutput();
    w.writerState = kStateStartTagOpen;

    ElementRecord record;
    record.id = kDKMUnknownElement;
    record.name = NamespacedName(uri, prefix, local);
    PushOpenElement(w, std::move(record));
    // Pushed after the record, the scope is the element's own: its end
    // drops it, and no other end does.
    PushNamespaceScope(w, std::move(declarations));
}

void EndDKMNamespacedElement(OrvalisDKMWriterData& w, const char* localName, const char* prefixText,
                             const char* namespaceUri) {
    ThrowUnless(localName != nullptr && *localName != '\0', kCodeInvalidParameter);
    const std::string_view local = localName, prefix = Text(prefixText), uri = Text(namespaceUri);
    const ElementRecord* top = TopOpenElement(w);
    ThrowUnless(top != nullptr && top->id == kDKMUnknownElement &&
                    top->name == NamespacedName(uri, prefix, local),
                kCodeMismatchedTag);

    std::string& out = w.OutputBuffer();
    if (w.writerState == kStateStartTagOpen) {
        out += "/>";
    } else {
        out += "</";
        if (!prefix.empty()) {
            out += prefix;
            out += ':';
        }
        out += local;
        out += '>';
    }
    if (TakesLayout(w)) out += w.lineBreak;
    w.MaybeFlushOutput();
    PopElementNamespaceScopes(w);
    PopOpenElement(w);
    w.writerState = kStateAfterEndTag;
}

}  // namespace orvl
