#include "frame/context/element_stack.h"

#include <algorithm>
#include <cstring>

#include "frame/context/writer_errors.h"

namespace orvl {

void PushOpenElement(OrvalisUserData& context, ElementRecord&& record) {
    record.scopesBefore = static_cast<uint32_t>(context.namespaceScopes.size());
    context.elementStack.push_back(std::move(record));
    context.lastDigest = {};
}

void PopOpenElement(OrvalisUserData& context) {
    if (context.elementStack.empty()) return;
    // The record leaves the stack, so its own stream can be finished.
    const uint8_t* digest = context.elementStack.back().md5.Finish();
    std::memcpy(context.lastDigest.data(), digest, kMD5DigestSize);
    context.elementStack.pop_back();
}

uint32_t MarkSingleChildWritten(OrvalisUserData& context, bool reader) {
    ++context.elementCounter;
    ElementRecord* top = TopOpenElement(context);
    if (top == nullptr) return 0;
    if (top->flags[kFlagSingleChild] != 0) return reader ? uint32_t{kFXGReaderPropertyChildCount} : uint32_t{kCodePropertyChildCount};
    top->flags[kFlagSingleChild] = 1;
    return 0;
}

uint32_t CheckPropertyChildOnce(std::array<uint8_t, kElementFlagCount>& flags, uint32_t kind,
                                bool reader) {
    // Flag of each property kind (FXG element ids 1 to 9); -1: not once-only.
    static constexpr int8_t kFlagOfKind[] = {-1,          kFlagColorTransform, kFlagFill,
                                             kFlagFilters, kFlagMask,          kFlagMatrix,
                                             -1,          kFlagStroke,         kFlagTransform,
                                             kFlagContent};
    if (kind >= std::size(kFlagOfKind) || kFlagOfKind[kind] < 0) return kCodeInvalidParameter;
    uint8_t& flag = flags[static_cast<std::size_t>(kFlagOfKind[kind])];
    if (flag != 0) return reader ? uint32_t{kFXGReaderDuplicateProperty} : uint32_t{kCodeDuplicateProperty};
    flag = 1;
    return 0;
}

void BeginGraphicMask(OrvalisUserData& context) {
    context.maskSaveFlag = 1;
    context.savedCounter = context.elementCounter;
    context.savedCounterCopy = context.counterCopy;
    if (context.privateElementState == kPrivateClosed) {
        context.privateElementState = kPrivateClosedInMask;
    }
}

void EndGraphicMask(OrvalisUserData& context) {
    if (context.maskSaveFlag == 0) return;
    context.maskSaveFlag = 0;
    context.elementCounter = context.savedCounter;
    context.counterCopy = context.savedCounterCopy;
    if (context.privateElementState == kPrivateClosedInMask) {
        context.privateElementState = kPrivateClosed;
    }
}

void PushNamespaceURI(OrvalisUserData& context, std::string_view uri) {
    context.uriList.emplace_back(uri);
}

void PushNamespacePrefix(OrvalisUserData& context, std::string_view prefix) {
    context.prefixList.emplace_back(prefix);
}

void PushNamespaceDeclaration(OrvalisUserData& context, std::string_view uri,
                              std::string_view prefix) {
    PushNamespaceURI(context, uri);
    PushNamespacePrefix(context, prefix);
    context.namespaceDeclarationPending = 1;
}

void PopNamespaceDeclaration(OrvalisUserData& context) {
    PopNamespaceURI(context);
    PopNamespacePrefix(context);
    context.namespaceDeclarationPending = 0;
}

void PopNamespaceURI(OrvalisUserData& context) {
    if (!context.uriList.empty()) context.uriList.pop_back();
}

void PopNamespacePrefix(OrvalisUserData& context) {
    if (!context.prefixList.empty()) context.prefixList.pop_back();
}

namespace {
const std::string kEmptyText;
}

const std::string& CurrentNamespaceURI(const OrvalisUserData& context) {
    return context.uriList.empty() ? kEmptyText : context.uriList.back();
}

const std::string& CurrentNamespacePrefix(const OrvalisUserData& context) {
    return context.prefixList.empty() ? kEmptyText : context.prefixList.back();
}

void PushNamespaceScope(OrvalisUserData& context, NamespaceScope scope) {
    context.namespaceScopes.push_back(std::move(scope));
}

void PopNamespaceScope(OrvalisUserData& context) {
    if (!context.namespaceScopes.empty()) context.namespaceScopes.pop_back();
}

void PopElementNamespaceScopes(OrvalisUserData& context) {
    const ElementRecord* top = TopOpenElement(context);
    if (top == nullptr) return;
    auto& scopes = context.namespaceScopes;
    if (scopes.size() > top->scopesBefore) scopes.resize(top->scopesBefore);
}

bool IsNamespaceDeclared(const OrvalisUserData& context, std::string_view prefix,
                         std::string_view uri) {
    for (auto scope = context.namespaceScopes.rbegin(); scope != context.namespaceScopes.rend();
         ++scope) {
        const auto found = scope->find(prefix);
        if (found != scope->end()) return found->second == uri;
    }
    return prefix.empty() && uri.empty();
}

namespace {

bool Declare(OrvalisUserData& context, NamespaceScope& declarations, std::string_view prefix,
             std::string_view uri, bool record) {
    const auto own = declarations.find(prefix);
    if (own != declarations.end()) {
        if (own->second == uri) return true;
        if (!record) ThrowError(kCodeInvalidNamespace);
        CheckWriterCondition(false, context, kCodeInvalidNamespace);
        return true;
    }
    if (IsNamespaceDeclared(context, prefix, uri)) return true;
    declarations.emplace(std::string(prefix), std::string(uri));
    return false;
}

}  // namespace

bool DeclareNamespacePrefix(OrvalisUserData& context, NamespaceScope& declarations,
                            std::string_view prefix, std::string_view uri) {
    return Declare(context, declarations, prefix, uri, true);
}

bool DeclareNamespacePrefixUnrecorded(OrvalisUserData& context, NamespaceScope& declarations,
                                      std::string_view prefix, std::string_view uri) {
    return Declare(context, declarations, prefix, uri, false);
}

}  // namespace orvl
