// TLF attribute parsing: the attributes of a TLF element read into its
// formats, the link and image values and a private-attribute map.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "frame/context/context.h"
#include "frame/records/attribute_records.h"
#include "frame/records/format_stack.h"
#include "frame/records/priv_attrs.h"
#include "frame/records/tlf_records.h"
#include "tlf/tlf_context.h"

namespace orvl {

// Room for one T, constructed only on demand (and left untouched until then).
template <class T>
class Deferred {
public:
    Deferred() = default;
    Deferred(const Deferred&) = delete;
    Deferred& operator=(const Deferred&) = delete;
    ~Deferred() {
        if (object_ != nullptr) object_->~T();
    }
    // Default-initialised (no zeroing before the constructor runs) or made
    // from the arguments.
    template <class... A>
    T& Make(A&&... args) {
        if constexpr (sizeof...(A) == 0) {
            object_ = new (storage_) T;
        } else {
            object_ = new (storage_) T(std::forward<A>(args)...);
        }
        return *object_;
    }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
    T* object_ = nullptr;
};

// The link and image values of an `a` or `img` element, at their defaults
// until its attributes set them.
struct TLFInlineValues {
    const char* href = nullptr;  // absent
    const char* target = "";
    uint32_t widthKind = 1;  // TLFNumberAutoValue "auto"
    CTLFDoublePercentUnion width;
    uint32_t heightKind = 1;
    CTLFDoublePercentUnion height;
    const char* source = "";
};

// The records one element's attributes are read into. Texts and the texts
// of reals borrow from the parser's attribute list. The group and container
// records and the link and image values are the caller's, set for the
// elements that have them.
//
// The character and paragraph records start as the inherited ones and are
// copied on the first attribute that changes them: onto the given format
// stack, as the entry the element will push (the caller pops it again when
// the element pushes nothing). A character record without a stack is copied
// into storage of its own.
struct TLFWorkingRecords {
    // The inherited character record holds the defaults of the members that
    // are never inherited (line height and background), as every entry of a
    // character stack does.
    explicit TLFWorkingRecords(const CTLFTextLeafAttrs& inheritedLeaf)
        : leaf_(&inheritedLeaf), leafStack_(nullptr) {}
    // With the stack the element's own record goes onto; the inherited
    // record is an entry of a stack, or its base.
    TLFWorkingRecords(const CompTLFTextLeafAttrs& inheritedLeaf,
                      FormatStack<CompTLFTextLeafAttrs>& leafStack)
        : leaf_(&inheritedLeaf), inheritedOwned_(&inheritedLeaf), leafStack_(&leafStack) {}
    TLFWorkingRecords(const TLFWorkingRecords&) = delete;
    TLFWorkingRecords& operator=(const TLFWorkingRecords&) = delete;

    const CTLFTextLeafAttrs& Leaf() const { return *leaf_; }
    // The element's own character record, copied from the inherited one
    // (with the line height and background at their defaults) on first use.
    CTLFTextLeafAttrs& MutableLeaf() { return ownLeaf_ != nullptr ? *ownLeaf_ : MakeOwnLeaf(); }
    // The record MutableLeaf pushed onto the character stack, or null.
    CompTLFTextLeafAttrs* PushedLeaf() const { return pushedLeaf_; }

    // For the elements with paragraph attributes (TextFlow, div, p), with
    // the stack the element's own record goes onto.
    void SetParagraph(const CompTLFParagraphAttrs& inherited,
                      FormatStack<CompTLFParagraphAttrs>& stack) {
        paragraph_ = &inherited;
        inheritedParagraph_ = &inherited;
        paragraphStack_ = &stack;
    }
    bool HasParagraph() const { return paragraph_ != nullptr; }
    const CTLFParagraphAttrs& Paragraph() const { return *paragraph_; }
    CTLFParagraphAttrs& MutableParagraph() {
        return ownParagraph_ != nullptr ? *ownParagraph_ : MakeOwnParagraph();
    }
    CompTLFParagraphAttrs* PushedParagraph() const { return pushedParagraph_; }

    CFXGGroupAttributes* group = nullptr;    // TextFlow
    CTLFTextFlowAttrs* container = nullptr;  // TextFlow, div
    TLFInlineValues* inlineValues = nullptr;  // a, img

private:
    CTLFTextLeafAttrs& MakeOwnLeaf();
    CTLFParagraphAttrs& MakeOwnParagraph();

    const CTLFTextLeafAttrs* leaf_;
    const CompTLFTextLeafAttrs* inheritedOwned_ = nullptr;
    CTLFTextLeafAttrs* ownLeaf_ = nullptr;
    FormatStack<CompTLFTextLeafAttrs>* leafStack_;
    CompTLFTextLeafAttrs* pushedLeaf_ = nullptr;
    Deferred<CTLFTextLeafAttrs> ownLeafStorage_;
    const CTLFParagraphAttrs* paragraph_ = nullptr;
    const CompTLFParagraphAttrs* inheritedParagraph_ = nullptr;
    CTLFParagraphAttrs* ownParagraph_ = nullptr;
    FormatStack<CompTLFParagraphAttrs>* paragraphStack_ = nullptr;
    CompTLFParagraphAttrs* pushedParagraph_ = nullptr;
};

// The private-attribute map of one element, made when the first attribute
// is kept (most elements have none), or a map of the caller's.
class TLFPrivAttrs {
public:
    TLFPrivAttrs() = default;
    explicit TLFPrivAttrs(OVPrivAttrs& map) : external_(&map) {}
    TLFPrivAttrs(const TLFPrivAttrs&) = delete;
    TLFPrivAttrs& operator=(const TLFPrivAttrs&) = delete;

    OVPrivAttrs& Map() {
        if (external_ != nullptr) return *external_;
        if (!own_) own_ = std::make_unique<OVPrivAttrs>();
        return *own_;
    }
    // The map as an event argument: null when there is none or it is empty.
    OrvalisPrivAttrs* Argument() {
        OVPrivAttrs* map = external_ != nullptr ? external_ : own_.get();
        return map == nullptr || map->IsEmpty() ? nullptr : PrivAttrsHandle(map);
    }

private:
    OVPrivAttrs* external_ = nullptr;
    std::unique_ptr<OVPrivAttrs> own_;
};

// Reads the attributes of the TLF element `id` (1..13) into the records:
// each attribute goes to the first of the element's groups that lists it.
// Bad values are reported (12, or 4 for "color") and leave the member as it
// was; attributes of no group go through HandleUnlistedAttribute, and a
// non-zero code of it is reported with the attribute's name and value.
void ParseTLFAttributes(OrvalisTLFReaderData& context, const char** attributes, int32_t id,
                        TLFWorkingRecords& records, TLFPrivAttrs& priv);

// An attribute of no group: kept in the map when it has a prefix bound to
// another namespace than the document's, or when the document is newer than
// the library. 0 when it lies in another namespace, 10 for an empty local
// name, else 9.
uint32_t HandleUnlistedAttribute(const OrvalisTLFReaderData& context, const char* name,
                                 const char* value, TLFPrivAttrs& priv);
uint32_t HandleUnlistedAttribute(const OrvalisTLFReaderData& context, const char* name,
                                 const char* value, OVPrivAttrs& priv);

// The attributes of an unknown element, kept as HandleUnlistedAttribute
// keeps them. 9 for no attributes, or when one without a prefix or in the
// document's namespace was met while the document is not newer; 10 when one
// has no local name or could not be kept; else 0. The strict flag is the
// FXG reader's; the stand-alone reader passes false.
uint32_t CollectUnknownElementAttributes(const OrvalisTLFReaderData& context,
                                         const char** attributes, OVPrivAttrs& priv, bool strict);

}  // namespace orvl
