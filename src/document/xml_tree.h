// XML trees: a small XML document as a flat list of element nodes in
// document order, its loader, and the bodies of the entries that load trees.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/dkm_file.h"
#include "frame/context/context.h"
#include "frame/io/streams.h"
#include "orvalis/xml_tree_suite.h"

namespace orvl {

struct XmlTreeNode {
    std::string name;  // local name
    uint32_t depth = 0;
    int32_t parent = -1;
    int32_t next = -1;  // the next node in document order at the same depth
    std::string text;
    std::vector<std::pair<std::string, std::string>> attributes;
};

// A tree is a reader context: the document suite's release entry destroys
// it, and its record holds the failures of the tree suite's entries.
class KTXmlTree final : public OrvalisReaderUserData {
public:
    KTXmlTree();
    ~KTXmlTree() override;

    int32_t currentNode = -1;
    uint32_t currentDepth = 0;
    std::vector<XmlTreeNode> nodes;
    OrvalisXmlAttributeCallback attributeCallback = nullptr;
    void* callbackContext = nullptr;

    // While loading: the open node at each depth (index 0 is depth 1) and
    // the last node seen at each depth, so a new node finds its parent and
    // its predecessor at its depth at once.
    std::vector<int32_t> openAt;
    std::vector<int32_t> lastAt;
};

// The tree behind a handle, or null for a handle that is not a live tree.
KTXmlTree* XmlTreeFromHandle(OrvalisXmlTree* handle);
inline OrvalisXmlTree* XmlTreeHandle(KTXmlTree* tree) {
    return reinterpret_cast<OrvalisXmlTree*>(static_cast<OrvalisUserData*>(tree));
}

// Loads a tree from a stream into `out`. Null on success; otherwise `record`
// filled (domain 0 with the parser's code, line and column, or domain 1
// code 5 without a parser; severity 3) and returned, and no tree. A failure
// of the stream itself is thrown.
vtrs::TRSError* ReadXmlTreeFromStream(vtrs::ITRSInputStream& stream, KTXmlTree** out,
                                      vtrs::TRSError& record);

// Document suite entry 31: the tree of a named package file.
vtrs::TRSError* LoadNamedFileXmlTree(DKMFile& document, int32_t namedFile, OrvalisXmlTree** out);

// The text converters of the tree suite: false when the text does not
// qualify.
bool XmlTextToBool(const char* text, uint32_t& value);
bool XmlTextToInt(const char* text, uint32_t& value);
bool XmlTextToDouble(const char* text, double& value);

}  // namespace orvl
