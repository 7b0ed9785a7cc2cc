// Helpers of the zip tests: a scratch folder, running the archive tools
// (Info-ZIP zip, Python's zipfile) with the time zone pinned, and reading
// files back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <ftw.h>
#include <unistd.h>

namespace ziptest {

// Every tool runs, and the tests read local times, in UTC.
inline void PinTimeZone() {
    setenv("TZ", "UTC", 1);
    tzset();
}

inline bool HaveProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string Python() { return ORVALIS_PYTHON; }

inline bool HavePython() {
    return !Python().empty() && std::system((Python() + " -c 'import zipfile' >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command in a folder; true when it exits with 0.
inline bool Run(const std::string& folder, const std::string& command) {
    const std::string line = "cd '" + folder + "' && TZ=UTC " + command;
    return std::system(line.c_str()) == 0;
}

// Runs a command and returns what it printed.
inline std::string Capture(const std::string& folder, const std::string& command) {
    const std::string line = "cd '" + folder + "' && TZ=UTC " + command;
    std::string out;
    if (FILE* p = popen(line.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A scratch folder removed with everything in it at the end of the test.
class ScratchDir {
public:
    ScratchDir() {
        char name[] = "/tmp/orvalis-zip-XXXXXX";
        if (mkdtemp(name) != nullptr) path_ = name;
    }
    ~ScratchDir() {
        if (!path_.empty()) {
            nftw(
                path_.c_str(),
                [](const char* p, const struct stat*, int, struct FTW*) { return std::remove(p); }, 16,
                FTW_DEPTH | FTW_PHYS);
        }
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The listing Python's zipfile gives for an archive, one line per member in
// central-directory order: name, size, compressed size, CRC-32, MS-DOS date,
// MS-DOS time, method and, when asked, the flags (all numbers decimal,
// separated by '|').
inline std::string PythonListing(const std::string& folder, const std::string& archive, bool withFlags = true) {
    const std::string script =
        "import sys, zipfile\n"
        "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
        "    y, mo, d, h, mi, s = i.date_time\n"
        "    date = (y - 1980) << 9 | mo << 5 | d\n"
        "    time = h << 11 | mi << 5 | s // 2\n"
        "    print('|'.join(str(v) for v in (i.filename, i.file_size, i.compress_size, i.CRC, date, time,"
        " i.compress_type" +
        std::string(withFlags ? ", i.flag_bits" : "") + ")))\n";
    WriteBytes(folder + "/list.py", script);
    return Capture(folder, Python() + " list.py '" + archive + "'");
}

}  // namespace ziptest
