/*
 * Forwards each tree operation to a function pointer in one process-wide suite copy. The node
 * getters first refresh suite_ through Loaded() and answer the NotInitialized() record, with no
 * output touched, when there is no copy. GetNode passes the object itself as callback context and
 * parks the caller's map in currentMap_ for the callback, so one object cannot serve two GetNode
 * calls at once.
 */
#include "client/xml_tree_client.h"

#include <new>

#include "client/handler_conventions.h"
#include "frame/static_records.h"

namespace orvl {
namespace {

using XmlTreeCopy = SuiteCopy<OrvalisXmlTreeSuite, ORVALIS_SUITE_XML_TREE>;
static_assert(XmlTreeCopy::kWords == ORVALIS_XML_TREE_SUITE_WORDS);

XmlTreeCopy& Suite() {
    static constinit XmlTreeCopy copy;
    return copy;
}

// The copy, loaded when it can be; null while it cannot.
const OrvalisXmlTreeSuite* Loaded() {
    Suite().Load();
    return Suite().get();
}

::TRSError* NotInitialized() {
    return vtrs::ToHost(StaticRecord<ORVALIS_DOMAIN_INTERFACE, kInterfaceInvalidInitialization,
                                     ORVALIS_SEVERITY_FATAL>());
}

}  // namespace

CKTXmlTree::CKTXmlTree(OrvalisXmlTree* handle)
    : suite_(Loaded()), handle_(handle), handOver_(ObjectHandOver<CKTXmlTree>::Take()) {}

// Asks Loaded() again instead of using suite_, so a tree constructed before the suite could be
// loaded is still released if it can be now.
CKTXmlTree::~CKTXmlTree() {
    if (const OrvalisXmlTreeSuite* suite = Loaded()) suite->ReleaseXmlTree(handle_);
}

void* CKTXmlTree::operator new(std::size_t size) { return ::operator new(size); }
void CKTXmlTree::operator delete(void* memory) { CKTXmlTreeDelete(memory); }

// Frees memory only and runs no destructor: a caller other than a delete expression must destroy
// the object first, or its tree stays unreleased.
void CKTXmlTreeDelete(void* memory) {
    ::operator delete(memory);
    ObjectHandOver<CKTXmlTree>::Released();
}

void CKTXmlTree::ReleaseHandle(OrvalisXmlTree* handle) {
    if (const OrvalisXmlTreeSuite* suite = Loaded()) suite->ReleaseXmlTree(handle);
}

TRSError* CKTXmlTree::GetNodeCount(uint32_t& count) {
    if ((suite_ = Loaded()) == nullptr) return NotInitialized();
    uint32_t value = 0;
    TRSError* answer = suite_->GetXmlNodeCount(handle_, &value);
    count = value;
    return answer;
}

TRSError* CKTXmlTree::GetNode(uint32_t index, const char*& name, const char*& text,
                              uint32_t& depth, CKTAttributeMap* attributes) {
    if ((suite_ = Loaded()) == nullptr) return NotInitialized();
    uint32_t level = 0;
    currentMap_ = attributes;
    // name and text are the caller's own variables, so unlike depth they keep their old contents
    // when the suite sets nothing.
    TRSError* answer =
        suite_->GetXmlNode(handle_, index, &name, &text, &level, this, &AddAttributeToMap);
    depth = level;
    // Cleared so that a later callback cannot write into a map the caller may have destroyed.
    currentMap_ = nullptr;
    return answer;
}

TRSError* CKTXmlTree::GetNodeBool(const char* text, bool& value) {
    if ((suite_ = Loaded()) == nullptr) return NotInitialized();
    uint32_t answerValue = 0;
    TRSError* answer = suite_->GetXmlNodeBool(handle_, text, &answerValue);
    value = answerValue == 1;
    return answer;
}

TRSError* CKTXmlTree::GetNodeInt(const char* text, uint32_t& value) {
    if ((suite_ = Loaded()) == nullptr) return NotInitialized();
    uint32_t answerValue = 0;
    TRSError* answer = suite_->GetXmlNodeInt(handle_, text, &answerValue);
    value = answerValue;
    return answer;
}

TRSError* CKTXmlTree::GetNodeDouble(const char* text, double* value) {
    if ((suite_ = Loaded()) == nullptr) return NotInitialized();
    return suite_->GetXmlNodeDouble(handle_, text, value);
}

void CKTXmlTree::AddAttributeToMap(void* context, const char* name, const char* value) {
    auto* tree = static_cast<CKTXmlTree*>(context);
    // The map is null when GetNode was given none. A null name cannot become a std::string key, so
    // that attribute is dropped, while a null value still gets an entry.
    if (tree == nullptr || tree->currentMap_ == nullptr || name == nullptr) return;
    // The first value of a name stays.
    tree->currentMap_->emplace(name, value != nullptr ? value : "");
}

}  // namespace orvl
