/*
 * Puts replaceable tables between the client layer and the library. BindDocumentClients keeps the
 * library's getAPI aside and binds DocumentGetAPI and DocumentGetVersion instead, so a suite
 * request passes the refusal list, then the three tables built here, and otherwise goes on to the
 * kept function. The lists and pointers behind this are function-local statics shared by the tests
 * of a process, which is why ResetDocumentClients has to empty them after a test.
 */
#include "document_clients_support.h"

#include <stdlib.h>

#include <algorithm>

#include "client/client_api.h"
#include "support/external_tools.h"

#if defined(__SANITIZE_ADDRESS__)
// The allocation test of this executable replaces the global allocator, and
// the library, loaded at run time, takes memory with the sanitizer's
// operator new[] but gives it back through the replaced operator delete[]:
// a pairing the sanitizer would report although both end in malloc and free.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "alloc_dealloc_mismatch=0";
}
#endif

namespace client_test {
namespace {

// Expands once per row of a suite's .def file and needs a variable t and an alias Table in the
// function around it.
#define ORVL_REPLACEABLE_ROW(k, ret, name, kind, params) \
    t.name = &Replaceable<decltype(&Table::name), &Table::name>::Call;

template <class Table>
Table MakeTable(uint64_t count);

template <>
OrvalisCoreSuite MakeTable<OrvalisCoreSuite>(uint64_t count) {
    using Table = OrvalisCoreSuite;
    Table t{};
    t.count = count;
#define ORVALIS_SUITE_ROW ORVL_REPLACEABLE_ROW
#include "orvalis/core_suite.def"
    return t;
}

template <>
OrvalisDKMFileSuite MakeTable<OrvalisDKMFileSuite>(uint64_t count) {
    using Table = OrvalisDKMFileSuite;
    Table t{};
    t.count = count;
#define ORVALIS_SUITE_ROW ORVL_REPLACEABLE_ROW
#include "orvalis/dkm_file_suite.def"
    return t;
}

template <>
OrvalisXmlTreeSuite MakeTable<OrvalisXmlTreeSuite>(uint64_t count) {
    using Table = OrvalisXmlTreeSuite;
    Table t{};
    t.count = count;
#define ORVALIS_SUITE_ROW ORVL_REPLACEABLE_ROW
#include "orvalis/xml_tree_suite.def"
    return t;
}

template <class Table>
const Table* ReplaceableTable() {
    // The count is the table's size in 8-byte words, the count field included: 32 bytes give 4.
    static const Table table = MakeTable<Table>(sizeof(Table) / sizeof(uint64_t));
    return &table;
}

Orvalis_GetAPI_fn& Inner() {
    static Orvalis_GetAPI_fn inner = nullptr;
    return inner;
}

uint32_t DocumentGetAPI(uint32_t id, const void** out) {
    // Checked before out is looked at, so a refused id fails even with a null out.
    const auto& refused = RefusedSuites();
    if (std::find(refused.begin(), refused.end(), id) != refused.end()) return ORVALIS_FAILED;
    if (out != nullptr) {
        switch (id) {
            case ORVALIS_SUITE_CORE: *out = ReplaceableTable<OrvalisCoreSuite>(); return 0;
            case ORVALIS_SUITE_DKM_FILE: *out = ReplaceableTable<OrvalisDKMFileSuite>(); return 0;
            case ORVALIS_SUITE_XML_TREE: *out = ReplaceableTable<OrvalisXmlTreeSuite>(); return 0;
            default: break;
        }
    }
    return Inner()(id, out);
}

uint32_t DocumentGetVersion(uint32_t* version, const char** text, uint32_t* reserved,
                            const uint32_t** record) {
    if (FakeBuildRecord() == nullptr) return Library().GetVersion(version, text, reserved, record);
    // Word 5 of the record doubles as the version, so a fake record needs at least six words.
    if (version != nullptr) *version = FakeBuildRecord()[5];
    if (text != nullptr) *text = "fake";
    if (reserved != nullptr) *reserved = 0;
    if (record != nullptr) *record = FakeBuildRecord();
    return ORVALIS_OK;
}

std::vector<std::function<void()>>& Forgetting() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

void BindDocumentClients() {
    BindLibrary();
    orvl::ClientExports exports = orvl::BoundClientExports();
    // Must read the library's own function: were DocumentGetAPI still bound here, a request for
    // any other suite would call itself without end.
    Inner() = exports.getAPI;
    exports.getAPI = &DocumentGetAPI;
    exports.getVersion = &DocumentGetVersion;
    orvl::BindClientExports(exports);
}

std::vector<uint32_t>& RefusedSuites() {
    static std::vector<uint32_t> ids;
    return ids;
}

const uint32_t*& FakeBuildRecord() {
    static const uint32_t* record = nullptr;
    return record;
}

void OnReset(std::function<void()> forget) { Forgetting().push_back(std::move(forget)); }

void ResetDocumentClients() {
    // A callback must not call OnReset, since growing the list would invalidate this loop. Call
    // counts are not reset.
    for (auto& forget : Forgetting()) forget();
    Forgetting().clear();
    RefusedSuites().clear();
    FakeBuildRecord() = nullptr;
}

TempFolder::TempFolder() {
    char name[] = "/tmp/orvalis-client-XXXXXX";
    // mkdtemp fills in the X's in place, hence the writable array. On failure path stays empty and
    // the destructor runs no command.
    if (mkdtemp(name) != nullptr) path = name;
}

TempFolder::~TempFolder() {
    std::string ignored;
    if (!path.empty()) orvl::test::RunCommand("rm -rf " + orvl::test::Quoted(path), ignored);
}

}  // namespace client_test
