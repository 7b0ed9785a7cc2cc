// Message tables of every error domain and the severity tables, generated from
// the lists in frame/errors/.
#include <array>
#include <span>

#include "frame/error.h"

namespace {

using orvl::SeverityClass;

constexpr const char* kXmlParserMessages[] = {
#define ORVALIS_XML_PARSER_CODE(code, name, text) text,
#include "frame/errors/xml_parser_codes.def"
};

constexpr const char* kFXGReaderMessages[] = {
#define ORVALIS_FXG_READER_CODE(code, name, severityClass, text) text,
#include "frame/errors/fxg_reader_codes.def"
};

constexpr const char* kWriterMessages[] = {
#define ORVALIS_WRITER_CODE(code, name, severityClass, text) text,
#include "frame/errors/writer_codes.def"
};

constexpr const char* kDKMReaderMessages[] = {
#define ORVALIS_DKM_READER_CODE(code, name, severityClass, text) text,
#include "frame/errors/dkm_reader_codes.def"
};

constexpr const char* kInterfaceMessages[] = {
#define ORVALIS_INTERFACE_CODE(code, name, text) text,
#include "frame/errors/interface_codes.def"
};

// Domains and codes from this value on have no message.
constexpr uint32_t kNoMessageFrom = 0x40000000u;

// One table per domain up to the interface domain, in domain order.
constexpr std::array<std::span<const char* const>, ORVALIS_DOMAIN_INTERFACE + 1> kTables = {
    kXmlParserMessages, kFXGReaderMessages, kWriterMessages, kDKMReaderMessages,
    kInterfaceMessages,
};

// Severity class of each writer code; AsGiven keeps the caller's severity.
constexpr SeverityClass kWriterSeverity[] = {
#define ORVALIS_WRITER_CODE(code, name, severityClass, text) SeverityClass::severityClass,
#include "frame/errors/writer_codes.def"
};

// Severity of each domain-1 code as a reader reports it.
constexpr SeverityClass kFXGReaderSeverity[] = {
#define ORVALIS_FXG_READER_CODE(code, name, severityClass, text) SeverityClass::severityClass,
#include "frame/errors/fxg_reader_codes.def"
};

constexpr SeverityClass kDKMReaderSeverity[] = {
#define ORVALIS_DKM_READER_CODE(code, name, severityClass, text) SeverityClass::severityClass,
#include "frame/errors/dkm_reader_codes.def"
};

// Every list numbers its codes from 0 without gaps, so that a code is its
// row's index in the tables above.
template <std::size_t N>
constexpr bool NumberedInOrder(const uint32_t (&codes)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (codes[i] != i) return false;
    return true;
}
constexpr uint32_t kXmlParserCodes[] = {
#define ORVALIS_XML_PARSER_CODE(code, name, text) code,
#include "frame/errors/xml_parser_codes.def"
};
constexpr uint32_t kFXGReaderCodes[] = {
#define ORVALIS_FXG_READER_CODE(code, name, severityClass, text) code,
#include "frame/errors/fxg_reader_codes.def"
};
constexpr uint32_t kWriterCodes[] = {
#define ORVALIS_WRITER_CODE(code, name, severityClass, text) code,
#include "frame/errors/writer_codes.def"
};
constexpr uint32_t kDKMReaderCodes[] = {
#define ORVALIS_DKM_READER_CODE(code, name, severityClass, text) code,
#include "frame/errors/dkm_reader_codes.def"
};
constexpr uint32_t kInterfaceCodes[] = {
#define ORVALIS_INTERFACE_CODE(code, name, text) code,
#include "frame/errors/interface_codes.def"
};
static_assert(NumberedInOrder(kXmlParserCodes) && NumberedInOrder(kFXGReaderCodes) &&
              NumberedInOrder(kWriterCodes) && NumberedInOrder(kDKMReaderCodes) &&
              NumberedInOrder(kInterfaceCodes));

}  // namespace

uint32_t orvl::FXGReaderSeverity(uint32_t code) {
    return static_cast<uint32_t>(code < std::size(kFXGReaderSeverity) ? kFXGReaderSeverity[code]
                                                                      : SeverityClass::Fatal);
}

uint32_t orvl::DKMReaderSeverity(uint32_t code) {
    return static_cast<uint32_t>(code < std::size(kDKMReaderSeverity) ? kDKMReaderSeverity[code]
                                                                      : SeverityClass::Fatal);
}

const char* GetErrorMessage(uint32_t domain, uint32_t code) {
    if (domain >= kNoMessageFrom || code >= kNoMessageFrom) return nullptr;
    const auto table =
        kTables[domain < ORVALIS_DOMAIN_INTERFACE ? domain : uint32_t{ORVALIS_DOMAIN_INTERFACE}];
    return code < table.size() ? table[code] : "";
}

vtrs::TRSError* SetError(vtrs::TRSError* record, int32_t code, int32_t severity) {
    if (record == nullptr) return record;
    const auto ucode = static_cast<uint32_t>(code);
    const SeverityClass cls =
        ucode < std::size(kWriterSeverity) ? kWriterSeverity[ucode] : SeverityClass::AsGiven;
    const auto newSeverity = static_cast<uint64_t>(
        cls != SeverityClass::AsGiven ? static_cast<int64_t>(cls) : static_cast<int64_t>(severity));
    // A record that holds a problem keeps it and counts the repeat, except
    // that a failure of error or fatal class replaces a warning: a warning
    // must never let a later failure pass as usable.
    const bool replacesWarning = record->severity == ORVALIS_SEVERITY_WARNING &&
                                 newSeverity >= ORVALIS_SEVERITY_ERROR;
    if (record->severity != ORVALIS_SEVERITY_NONE && !replacesWarning) {
        ++record->column;
        return record;
    }
    const uint64_t count = replacesWarning ? record->column + 1 : 1;
    record->ClearError();
    record->domain = ORVALIS_DOMAIN_WRITER;
    record->code = static_cast<uint64_t>(static_cast<int64_t>(code));
    record->line = -1;
    record->column = count;
    record->message = GetErrorMessage(ORVALIS_DOMAIN_WRITER, ucode);
    record->severity = newSeverity;
    return record;
}
