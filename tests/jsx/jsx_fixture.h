// A DKM writer context driven through the JSX writer suite, over a memory
// stream, with xmllint and node checks of what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dkm/dkm_writer_fixture.h"
#include "frame/suites.h"
#include "orvalis/jsx_writer_suite.h"
#include "support/external_tools.h"

namespace jsxtest {

using dkmtest::Of;
using dkmtest::Outcome;
using dkmtest::Real;

inline const OrvalisJSXWriterSuite& Suite() {
    return *static_cast<const OrvalisJSXWriterSuite*>(orvl::GetJSXWriterSuite());
}

using orvl::test::HaveNode;
using orvl::test::kNode;

class JSXTest : public ::testing::Test {
protected:
    OrvalisWriter* w() { return writer.handle(); }
    const OrvalisJSXWriterSuite& jsx = Suite();
    dkmtest::Writer writer;

    static void ExpectXml(const std::string& text) {
        if (!orvl::test::HaveXmllint()) return;
        std::string report;
        EXPECT_TRUE(orvl::test::XmllintAccepts(text, report)) << report << "\n" << text;
    }
    // Sets a 32-bit property.
    ::TRSError* Set(const char* key, uint32_t value) { return jsx.SetExportProperty(w(), key, &value); }
};

}  // namespace jsxtest
