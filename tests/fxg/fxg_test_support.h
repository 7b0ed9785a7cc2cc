// FXG reads into recording event tables.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "fxg/fxg_reader.h"
#include "fxg/fxg_suite_traits.h"
#include "support/suite_recorder.h"
#include "support/test_input.h"
#include "tlf/tlf_writer_slots.h"

namespace orvl::test {

using FXGRecorder = SuiteRecorder<OrvalisFXGWriterSuite>;
using TLFRecorder = SuiteRecorder<OrvalisTLFWriterSuite>;

// The FXG namespace declared on the root, with the prefix "z" bound to the
// private-data namespace and "f" to a foreign one.
inline std::string Doc(std::string_view body) {
    std::string out = "<Graphic xmlns=\"" ORVALIS_NS_FXG "\" xmlns:z=\"" ORVALIS_NS_ZPD
                      "\" xmlns:f=\"urn:foreign\" version=\"2.0\">";
    out.append(body).append("</Graphic>");
    return out;
}

struct FXGRead {
    FXGRecorder fxg;
    TLFRecorder tlf;
    vtrs::TRSError* result = nullptr;

    vtrs::TRSError* Read(std::string_view document, uint32_t flags = 0,
                         const XmlLimits& limits = {}) {
        MemorySource source(document);
        result = ReadFXG(fxg.Table(), fxg.Handle(), tlf.Table(), tlf.Handle(), source, flags,
                         limits);
        return result;
    }
};

}  // namespace orvl::test
