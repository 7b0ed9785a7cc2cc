// The files a document refers to: one entry parsed with the path filter
// loaded with the reference expressions, every matching attribute value kept
// with its position, and the two checks built on that collection (each
// reference against the package, each library file against the references).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dkm/reader/dkm_reader_context.h"
#include "document/dkm_file.h"
#include "filter/uruz_filter.h"
#include "xml/xml_parser.h"

namespace orvl {

// One match: the expression's row (1 to 25), where its start tag was read,
// and the attribute's value.
struct ReferenceRecord {
    uint32_t index = 0;
    uint32_t line = 0;
    uint32_t column = 0;
    std::string value;
};

// The matches of a collection in their order, as the checks read them: the
// row and position of each, its value kept in one text shared by all (each
// value ends with a NUL), so that a match costs no allocation of its own.
class ReferenceList {
public:
    struct Match {
        uint32_t index = 0;
        uint32_t line = 0;
        uint32_t column = 0;
        uint32_t length = 0;
        size_t offset = 0;
    };
    void Add(uint32_t index, uint32_t line, uint32_t column, const char* value);
    void Clear();
    size_t size() const { return matches_.size(); }
    const Match& operator[](size_t i) const { return matches_[i]; }
    // The value of match i; valid until the next Add or Clear.
    std::string_view Value(size_t i) const {
        return std::string_view(text_.get() + matches_[i].offset, matches_[i].length);
    }
    const char* CValue(size_t i) const { return text_.get() + matches_[i].offset; }

private:
    // Room for `more` bytes past the used ones, the used ones kept.
    void Grow(size_t more);
    std::unique_ptr<char[]> text_;
    size_t used_ = 0;
    size_t capacity_ = 0;
    std::vector<Match> matches_;
};

// The collection's reader context: no host table; the filter while a
// collection runs, and the matches in their order (CollectReferences also
// gives them as records).
class ParsingUserData : public OrvalisDKMReaderData {
public:
    URUZFilter* filter = nullptr;
    ReferenceList matches;
    std::vector<ReferenceRecord> references;
    bool failed = false;  // a handler or a parse callback failed
};

// The number of reference expressions and a row's expression and attribute
// (rows 1 to 25; null outside them).
inline constexpr uint32_t kReferenceRows = 25;
const char* ReferenceExpression(uint32_t row);
const char* ReferenceAttribute(uint32_t row);

// Parses a source into the context's matches and records: null when every
// record was collected; otherwise `record`, filled as for CollectHRefs.
vtrs::TRSError* CollectReferences(XmlInputSource& source, ParsingUserData& context,
                                  vtrs::TRSError& record, uint32_t failureCode);

// Parses the entry of a document name into the context's matches. Null when
// every record was collected. Otherwise the document's record: the parse
// driver's (domain 3 code 9 or 8, domain 0 with line and column for
// malformed XML or a limit), or `failureCode` of domain 3 when an expression
// could not be added, a handler failed or a callback stopped the parse.
vtrs::TRSError* CollectHRefs(DKMFile& document, ParsingUserData& context, const char* name,
                             uint32_t failureCode);

// Entry 20: each reference in order to callback 1 (a "LIBRARY/" or "bin/"
// path naming a file of the package), 2 (such a path naming none) or 3
// (anything else, a path with "." or ".." segments included), with (user
// context, row, line, column, value). Entry 21: each file under "LIBRARY/"
// in the container's order to callback 1 with the first reference equal to
// its full name (user context, 1, line, column, value), or to callback 2
// (user context, 0, 0, 0, name). The table is a count word (not read) and
// three functions; a null function is skipped, a null table refused. No
// callback is called unless the whole collection (and the walk) succeeded,
// every answer known first; a failure gives
// domain 3 code 10 (entry 20) or 11 (entry 21), cleared first, or the parse
// record.
vtrs::TRSError* CheckLibraryReferences(DKMFile& document, void* userContext, const char* name,
                                       const void* callbacks);
vtrs::TRSError* CheckLibraryFiles(DKMFile& document, void* userContext, const char* name,
                                  const void* callbacks);

}  // namespace orvl
