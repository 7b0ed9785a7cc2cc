// Reads a DKM text into a new library-entry writer through the DKM writer
// suite and returns what the writer wrote: the reader-to-writer copy the
// round-trip tests compare with their fixtures.
#pragma once

#include <string>

#include "../dkm_writer_fixture.h"
#include "dkm/reader/dkm_reader_driver.h"
#include "dkm_reader_fixture.h"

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

}  // namespace dkmreadtest
