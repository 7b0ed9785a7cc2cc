// Reads a DKM text into a new writer through the DKM writer suite (and the
// TLF writer suite for text objects) and returns what the writer wrote: the
// reader-to-writer copies the round-trip tests compare with their fixtures.
#pragma once

#include <string>

#include "../dkm_writer_fixture.h"
#include "dkm/reader/dkm_reader_driver.h"
#include "dkm_reader_fixture.h"
#include "frame/suites.h"
#include "tlf/tlf_dkm_text_writer.h"

namespace dkmreadtest {

inline std::string ReadIntoSuite(const std::string& text, vtrs::TRSError*& result,
                                 bool defaultsWritten = false) {
    dkmtest::Writer w(false);
    w.context.defaultsWritten = defaultsWritten ? 1 : 0;
    MemorySource source(text);
    orvl::DKMParseSettings settings;
    settings.dkmEvents = &dkmtest::Suite();
    settings.dkmHandle = w.handle();
    settings.contentCheck = false;
    static vtrs::TRSError out;
    result = orvl::ParseDKM(source, settings, out);
    return w.Take();
}

// The same into the DKM and TLF writer suites on one writer whose TLF
// element callbacks are the DKM element begin and end, as a document's
// entry writer has them.
inline std::string ReadIntoSuitesWithTLF(const std::string& text, vtrs::TRSError*& result) {
    orvl::test::DKMTextWriter w;
    MemorySource input(text);
    orvl::DKMParseSettings settings;
    settings.dkmEvents = &dkmtest::Suite();
    settings.dkmHandle = w.handle();
    settings.tlfEvents = orvl::GetTLFWriterSuite();
    settings.tlfHandle = w.handle();
    static vtrs::TRSError out;
    result = orvl::ParseDKM(input, settings, out);
    return w.Take();
}

}  // namespace dkmreadtest
