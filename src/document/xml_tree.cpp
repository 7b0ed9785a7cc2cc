// XML trees, their loader, the tree suite and the entries that load trees.
#include "document/xml_tree.h"

#include <cerrno>
#include <climits>
#include <memory>
#include <new>

#include "document/entry_streams.h"
#include "frame/base/number_text.h"
#include "frame/context/core_document_entries.h"
#include "frame/entry_frame.h"
#include "frame/handle_registry.h"
#include "frame/static_records.h"
#include "frame/suites.h"
#include "xml/xml_parser.h"

namespace orvl {
namespace {

using vtrs::TRSError;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The local part of an expat triplet: between the first and second '^' when
// the name has a namespace, else the whole name.
std::string_view LocalName(const char* name) {
    // With "uri^name^prefix" the result is "name"; with "uri^name" the second search finds nothing
    // and the whole rest is kept. The view points into the parser's string, so it must be copied
    // to outlast the callback.
    std::string_view all(name);
    const size_t first = all.find('^');
    if (first == std::string_view::npos) return all;
    std::string_view rest = all.substr(first + 1);
    return rest.substr(0, rest.find('^'));
}

// Builds the tree as a flat vector in document order. Nodes refer to each other by index, with -1
// for none, because pointers would dangle when the vector grows.
class TreeLoader final : public XmlHandler {
public:
    explicit TreeLoader(KTXmlTree& tree) : tree_(tree) {}
    // Parser and loader need each other, so the parser is set after both exist. It must be set
    // before parsing starts, since Guard calls through it.
    void SetParser(XmlParser* parser) { parser_ = parser; }

    void StartElement(const char* name, const char** attributes) override {
        Guard([&] {
            // Depth counts from 1 at the root, so a node's own slot in the depth tables is depth -
            // 1 and its parent's is depth - 2.
            const uint32_t depth = ++tree_.currentDepth;
            const auto index = static_cast<int32_t>(tree_.nodes.size());
            XmlTreeNode node;
            node.name = LocalName(name);
            node.depth = depth;
            // The array holds name and value in turn up to a null name. Attribute names keep their
            // namespace part, unlike the element name above.
            for (const char** a = attributes; a[0] != nullptr; a += 2)
                node.attributes.emplace_back(a[0], a[1]);
            if (tree_.openAt.size() < depth) tree_.openAt.resize(depth, -1);
            if (tree_.lastAt.size() < depth) tree_.lastAt.resize(depth, -1);
            // The node last opened one level up is still open here, so it is the parent. The root
            // has none.
            if (depth >= 2) node.parent = tree_.openAt[depth - 2];
            // The chain runs by depth, not by parent: in <a><b><c/></b><d><e/></d></a>, c's next
            // is e. Code that wants siblings must compare parents too.
            if (const int32_t previous = tree_.lastAt[depth - 1]; previous >= 0)
                tree_.nodes[static_cast<size_t>(previous)].next = index;
            tree_.nodes.push_back(std::move(node));
            tree_.openAt[depth - 1] = index;
            tree_.lastAt[depth - 1] = index;
            tree_.currentNode = index;
        });
    }

    void EndElement(const char*) override {
        if (tree_.currentDepth > 0) --tree_.currentDepth;
        if (tree_.currentNode < 0) return;
        // Closing an element makes its parent current again, so text after a child goes to the
        // parent: <a>x<b>y</b>z</a> gives a the text "xz". Once the root closes, index 0 stays
        // current.
        const int32_t parent = tree_.nodes[static_cast<size_t>(tree_.currentNode)].parent;
        tree_.currentNode = parent >= 0 ? parent : 0;
    }

    void CharacterData(std::string_view text) override {
        if (tree_.currentNode < 0) return;
        Guard([&] {
            std::string& target = tree_.nodes[static_cast<size_t>(tree_.currentNode)].text;
            // Blank pieces are dropped only while the node has no text yet, which keeps
            // indentation out of elements that hold just children. Later blanks are kept: "a", "
            // ", "b" gives "a b".
            if (target.empty()) {
                bool blank = true;
                for (const char c : text) blank = blank && IsBlank(c);
                if (blank) return;
            }
            target.append(text);
        });
    }

private:
    // A failure inside a callback (no memory) stops the parse.
    template <typename Body>
    void Guard(Body body) {
        // No exception may unwind through the parser that called the handler. Stopping it makes
        // the parse result a failure, so the unfinished tree is discarded.
        try {
            body();
        } catch (...) {
            parser_->Stop();
        }
    }

    KTXmlTree& tree_;
    XmlParser* parser_ = nullptr;
};

TRSError* FillLoadRecord(TRSError& record, uint64_t domain, uint64_t code, int64_t line,
                         uint64_t column) {
    // Callers without a parser position pass 0 for line and column; the message is looked up from
    // domain and code.
    FillRecord(&record, domain, code, ORVALIS_SEVERITY_FATAL);
    record.line = line;
    record.column = column;
    record.message = GetErrorMessage(static_cast<uint32_t>(domain), static_cast<uint32_t>(code));
    return &record;
}

// The record core entry 23 hands out: one per thread, since it carries a
// parser position.
TRSError& ThreadLoadRecord() {
    // The next load on this thread overwrites the record, so a caller has to read a returned one
    // before that.
    thread_local vtrs::TRSError record;
    return record;
}

TRSError* InvalidParam(TRSError& record) {
    return FillLoadRecord(record, ORVALIS_DOMAIN_INTERFACE, kInterfaceInvalidParam, 0, 0);
}

// ----------------------------------------------------------- numbers

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

// Accepts blanks around an optional sign, digits with at most one point, and an exponent that must
// have digits. ".5", "5." and " 1e3 " pass; "", ".", "1e" and "12px" do not.
bool IsDecimalNumber(const char* text) {
    const char* p = SkipBlanks(text);
    if (*p == '+' || *p == '-') ++p;
    bool digits = false;
    while (*p >= '0' && *p <= '9') ++p, digits = true;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') ++p, digits = true;
    }
    if (!digits) return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-') ++p;
        if (!(*p >= '0' && *p <= '9')) return false;
        while (*p >= '0' && *p <= '9') ++p;
    }
    return *SkipBlanks(p) == '\0';
}

// The leading integer part, saturating at the signed 32-bit limits.
int32_t LeadingInteger(const char* text) {
    // Reading stops at the first character that is no digit, so "2.9" gives 2, "1e3" gives 1 and
    // ".5" gives 0.
    const char* p = SkipBlanks(text);
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Clamping at every digit keeps the 64-bit value from overflowing however long the text
        // is. The cap is 2147483648, one above INT32_MAX, so that -2147483648 can still be
        // reached; a positive value is cut to 2147483647 below.
        if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;
    }
    if (negative) return static_cast<int32_t>(-value);
    return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

}  // namespace

KTXmlTree::KTXmlTree() = default;
KTXmlTree::~KTXmlTree() = default;

KTXmlTree* XmlTreeFromHandle(OrvalisXmlTree* handle) {
    // Liveness is checked before the pointer is used as an object. Writers are registered under
    // the same kind, so the cast then refuses a live handle that is not a tree.
    if (!IsLiveHandle(handle, HandleKind::kContext)) return nullptr;
    return dynamic_cast<KTXmlTree*>(reinterpret_cast<OrvalisUserData*>(handle));
}

// On success the caller owns the tree in `out`; on failure `out` stays null and the tree is freed
// here. An exception from the stream passes through to the caller.
TRSError* ReadXmlTreeFromStream(vtrs::ITRSInputStream& stream, KTXmlTree** out,
                                TRSError& record) {
    *out = nullptr;
    std::unique_ptr<KTXmlTree> tree(new (std::nothrow) KTXmlTree());
    if (tree == nullptr)
        return FillLoadRecord(record, ORVALIS_DOMAIN_FXG_READER, kFXGReaderCreateParser, 0, 0);
    TreeLoader loader(*tree);
    XmlParser parser(loader);
    if (!parser.Created())
        return FillLoadRecord(record, ORVALIS_DOMAIN_FXG_READER, kFXGReaderCreateParser, 0, 0);
    loader.SetParser(&parser);
    parser.SetUserData(tree.get());
    tree->parser = &parser;
    const XmlParseResult result = parser.ParseStream(
        [&](char* buffer, size_t size) {
            const uint64_t got = stream.Read(buffer, size);
            // A count above the request would make the parser read past its buffer.
            ThrowIf(got > size, kAdapterShortTransfer);
            return static_cast<size_t>(got);
        },
        XmlParser::kLargeChunkSize);
    // The parser is a local of this function, so the tree must not keep a pointer to it once
    // handed out.
    tree->parser = nullptr;
    parser.SetUserData(nullptr);
    if (!result.ok()) {
        // A stop (a limit, or a callback that failed) is no success: the tree
        // would be cut short.
        return FillLoadRecord(record, ORVALIS_DOMAIN_XML_PARSER, result.code, result.line,
                              result.column);
    }
    // The depth tables serve only the loading and are emptied before the tree is handed out.
    tree->openAt = {};
    tree->lastAt = {};
    *out = tree.release();
    return nullptr;
}

TRSError* LoadNamedFileXmlTree(DKMFile& document, int32_t namedFile, OrvalisXmlTree** out) {
    if (out == nullptr) return InvalidParam(document.record);
    *out = nullptr;
    std::unique_ptr<EntryInputStream> stream;
    try {
        const std::optional<std::string_view> path = NamedFilePath(namedFile);
        // The throws here only jump to the handler below, so an unknown file number, a closed
        // container and a missing entry all give the same record as a failed open.
        if (!path || document.container == nullptr || document.container->closed()) throw 0;
        const std::string entryPath(*path);
        if (document.container->GetEntryType(entryPath.c_str()) != kEntryFile) throw 0;
        stream = OpenEntryInput(document.container, entryPath);
        KTXmlTree* tree = nullptr;
        document.record.ClearError();
        // A parse failure returns directly instead of throwing, which preserves its code, line and
        // column.
        if (TRSError* failed = ReadXmlTreeFromStream(*stream, &tree, document.record))
            return failed;
        *out = XmlTreeHandle(tree);
        return nullptr;
    } catch (...) {
        return FailDocument(document, ORVALIS_DOMAIN_DKM_READER, kDKMReaderOpenPackage);
    }
}

bool XmlTextToBool(const char* text, uint32_t& value) {
    if (IsDecimalNumber(text)) {
        // Only the integer part decides: "2" and "-1" give 1, "0" and "0.9" give 0. The words
        // below must match exactly, so "True" or " true" is refused and leaves the value
        // untouched.
        value = LeadingInteger(text) != 0 ? 1 : 0;
        return true;
    }
    const std::string_view word(text);
    if (word == "true" || word == "false") {
        value = word == "true" ? 1 : 0;
        return true;
    }
    return false;
}

bool XmlTextToInt(const char* text, uint32_t& value) {
    if (!IsDecimalNumber(text)) return false;
    // A negative number keeps its 32-bit pattern: "-1" is stored as 4294967295, which the caller
    // reads back as signed.
    value = static_cast<uint32_t>(LeadingInteger(text));
    return true;
}

bool XmlTextToDouble(const char* text, double& value) {
    if (!IsDecimalNumber(text)) return false;
    // The whole text is converted here, not just its leading integer.
    value = ParseStrictNumber(text);
    return true;
}

// ------------------------------------------------------------ the suite

namespace {
namespace body {

// Throws the record instead of returning it, so callers can use the reference without a check.
// Call it only from bodies that run inside an entry frame.
KTXmlTree& TreeOf(OrvalisXmlTree* handle) {
    KTXmlTree* tree = XmlTreeFromHandle(handle);
    if (tree == nullptr) throw GetUnknownErrorRecord();
    return *tree;
}

TRSError* ReleaseXmlTree(OrvalisXmlTree* tree) {
    if (tree == nullptr) return nullptr;
    // A null tree is a successful no-op, while a dead or foreign handle throws before anything is
    // deleted.
    delete &TreeOf(tree);
    return nullptr;
}

TRSError* CreateXmlTree(OrvalisXmlTree** out) {
    if (out == nullptr) return GetUnknownErrorRecord();
    // Running out of memory shows as a null handle with a successful return, so callers have to
    // test the handle.
    KTXmlTree* tree = new (std::nothrow) KTXmlTree();
    *out = tree != nullptr ? XmlTreeHandle(tree) : nullptr;
    return nullptr;
}

TRSError* GetXmlNodeCount(OrvalisXmlTree* handle, uint32_t* count) {
    // Unlike the other entries, a bad handle or null count is not an error here: the count is just
    // left as it was.
    KTXmlTree* tree = XmlTreeFromHandle(handle);
    if (tree != nullptr && count != nullptr) *count = static_cast<uint32_t>(tree->nodes.size());
    return nullptr;
}

TRSError* GetXmlNode(OrvalisXmlTree* handle, uint32_t index, const char** name, const char** text,
                     uint32_t* depth, void* callbackContext, OrvalisXmlAttributeCallback callback) {
    KTXmlTree& tree = TreeOf(handle);
    if (name == nullptr || text == nullptr || depth == nullptr || callback == nullptr)
        return InvalidParam(tree.record);
    tree.attributeCallback = callback;
    tree.callbackContext = callbackContext;
    *name = nullptr;
    *text = nullptr;
    // An index past the end succeeds with null name and text, the depth unwritten and no callback
    // made, so a caller can walk the nodes until the name is null.
    if (index >= tree.nodes.size()) return nullptr;
    // Name and text point into the tree and are valid until it is released. The callback must not
    // release it, because the loop is still reading this node.
    const XmlTreeNode& node = tree.nodes[index];
    *name = node.name.c_str();
    *text = node.text.c_str();
    *depth = node.depth;
    try {
        for (const auto& [attribute, value] : node.attributes)
            callback(callbackContext, attribute.c_str(), value.c_str());
    } catch (...) {
        tree.record.domain = ORVALIS_DOMAIN_DKM_READER;
        tree.record.code = kDKMReaderUnknownReaderError;
        return &tree.record;
    }
    return nullptr;
}

// Shares the checks and the failure record among the three conversions. The tree is needed only to
// hold that record; the text need not come from it.
template <typename T, bool (*Convert)(const char*, T&)>
TRSError* ConvertText(OrvalisXmlTree* handle, const char* text, T* value) {
    KTXmlTree& tree = TreeOf(handle);
    if (text == nullptr || value == nullptr) return InvalidParam(tree.record);
    if (Convert(text, *value)) return nullptr;
    tree.record.domain = ORVALIS_DOMAIN_DKM_READER;
    tree.record.code = kDKMReaderInvalidAttribute;
    return &tree.record;
}

TRSError* GetXmlNodeBool(OrvalisXmlTree* tree, const char* text, uint32_t* value) {
    return ConvertText<uint32_t, &XmlTextToBool>(tree, text, value);
}
TRSError* GetXmlNodeInt(OrvalisXmlTree* tree, const char* text, uint32_t* value) {
    return ConvertText<uint32_t, &XmlTextToInt>(tree, text, value);
}
TRSError* GetXmlNodeDouble(OrvalisXmlTree* tree, const char* text, double* value) {
    return ConvertText<double, &XmlTextToDouble>(tree, text, value);
}

}  // namespace body

namespace slot {
// Each row of the list becomes a constant of the row's function type, pointing at the framed body
// of the same name. A new row therefore needs a matching function in `body`.
#define ORVALIS_SUITE_ROW(k, ret, name, kind, params) \
    inline constexpr OrvXmlTree_##name##_fn name = &EntryFrame<&body::name>::Call;
#include "orvalis/xml_tree_suite.def"
}  // namespace slot

// These macros are the input of suite_table.h, which builds the table returned below, so they must
// be defined before it is included.
#define ORVALIS_SUITE_LIST "orvalis/xml_tree_suite.def"
#define ORVALIS_SUITE_STRUCT OrvalisXmlTreeSuite
#define ORVALIS_SUITE_WORDS ORVALIS_XML_TREE_SUITE_WORDS
#define ORVALIS_SUITE_TABLE kXmlTreeSuite
#define ORVALIS_SUITE_ENTRY(name) slot::name
#include "frame/suite_table.h"

}  // namespace

const void* GetXmlTreeSuite() { return &kXmlTreeSuite; }

// Core suite entry 23: a tree from the host's input stream (not owned).
namespace core_document {
TRSError* ReadXmlTree(void* inputHandle, const OrvalisInputStreamTable* inputTable,
                      OrvalisXmlTree** out) {
    // There is no document to hold a record for this entry, so the thread's own is used.
    TRSError& record = ThreadLoadRecord();
    if (out == nullptr) return InvalidParam(record);
    *out = nullptr;
    // Checked after `out` is nulled, so a refused call does not leave a stale handle there.
    if (inputHandle == nullptr || inputTable == nullptr) return InvalidParam(record);
    PrivateOrvalisITRSInputStream stream(inputHandle, inputTable, false);
    KTXmlTree* tree = nullptr;
    record.ClearError();
    if (TRSError* failed = ReadXmlTreeFromStream(stream, &tree, record)) return failed;
    *out = XmlTreeHandle(tree);
    return nullptr;
}
}  // namespace core_document

}  // namespace orvl
