// Documents on local files for the document tests: the two suites, a
// scratch folder, and what Info-ZIP and Python's zipfile make of a package.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame/suites.h"
#include "orvalis/core_suite.h"
#include "orvalis/dkm_file_suite.h"
#include "orvalis/kt_item.h"
#include "package/zip_test_support.h"
#include "support/external_tools.h"

namespace orvl::test {

inline const OrvalisCoreSuite& Core() {
    const void* table = nullptr;
    GetSuiteById(ORVALIS_SUITE_CORE, &table);
    return *static_cast<const OrvalisCoreSuite*>(table);
}

inline const OrvalisDKMFileSuite& Files() {
    const void* table = nullptr;
    GetSuiteById(ORVALIS_SUITE_DKM_FILE, &table);
    return *static_cast<const OrvalisDKMFileSuite*>(table);
}

inline void ExpectRecord(const TRSError* e, uint64_t domain, uint64_t code, const char* what = "") {
    ASSERT_NE(e, nullptr) << what;
    EXPECT_EQ(e->domain, domain) << what;
    EXPECT_EQ(e->code, code) << what;
    EXPECT_EQ(e->severity, 3u) << what;
}

// One entry as Python's zipfile lists it.
struct ListedEntry {
    std::string name;
    int method;
    uint64_t size;
    uint32_t crc;
    bool operator==(const ListedEntry&) const = default;
};

// The archive's entries in their stored order, after testzip() found no
// fault; false (with the report) when Python refuses the archive.
inline bool PythonListing(const std::string& archive, std::vector<ListedEntry>& out, std::string& report) {
    out.clear();
    const std::string script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "bad = z.testzip()\n"
        "if bad is not None: print('testzip', bad); sys.exit(1)\n"
        "for i in z.infolist(): print('%d %d %d %s' % (i.compress_type, i.file_size, i.CRC, i.filename))\n";
    TempFile file(script, ".py");
    std::string output;
    if (RunCommand(std::string(ORVALIS_PYTHON) + " " + Quoted(file.path()) + " " + Quoted(archive), output) != 0) {
        report = output;
        return false;
    }
    size_t at = 0;
    while (at < output.size()) {
        const size_t eol = output.find('\n', at);
        const std::string line = output.substr(at, eol - at);
        at = eol == std::string::npos ? output.size() : eol + 1;
        int method = 0;
        unsigned long long size = 0, crc = 0;
        int used = 0;
        if (std::sscanf(line.c_str(), "%d %llu %llu %n", &method, &size, &crc, &used) < 3) continue;
        out.push_back({line.substr(static_cast<size_t>(used)), method, size, static_cast<uint32_t>(crc)});
    }
    return true;
}

inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool UnzipAccepts(const std::string& archive, std::string& report) {
    return RunCommand("unzip -tqq " + Quoted(archive), report) == 0;
}

}  // namespace orvl::test
