// Running the tools that check the library's output from outside: xmllint
// (ORVALIS_XMLLINT), Python (ORVALIS_PYTHON) and node. Any of them may be
// missing; tests skip what needs a missing tool.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace orvl::test {

inline bool HaveXmllint() { return std::string_view(ORVALIS_XMLLINT).size() != 0; }
inline bool HavePython() { return std::string_view(ORVALIS_PYTHON).size() != 0; }

inline constexpr const char* kNode = "/usr/bin/node";
inline bool HaveNode() { return ::access(kNode, X_OK) == 0; }

// A file in the temporary folder, removed with the object.
class TempFile {
public:
    explicit TempFile(std::string_view contents, const char* suffix = ".xml") {
        const char* folder = std::getenv("TMPDIR");
        std::string pattern = std::string(folder != nullptr ? folder : "/tmp") + "/orvalisXXXXXX";
        pattern += suffix;
        const int fd = mkstemps(pattern.data(), static_cast<int>(std::string_view(suffix).size()));
        if (fd >= 0) {
            path_ = pattern;
            std::size_t done = 0;
            while (done < contents.size()) {
                const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            ::close(fd);
        }
    }
    ~TempFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Runs a shell command; returns its exit status and its output (standard
// output and error together).
inline int RunCommand(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// xmllint's verdict on a document: true when it reports nothing.
inline bool XmllintAccepts(std::string_view document, std::string& report) {
    TempFile file(document);
    return RunCommand(std::string(ORVALIS_XMLLINT) + " --noout " + Quoted(file.path()), report) == 0 &&
           report.empty();
}

// The canonical form (xmllint --c14n) of a document into `canonical`; false
// with xmllint's report when it fails.
inline bool XmllintCanonical(std::string_view document, std::string& canonical,
                             std::string& report) {
    TempFile input(document);
    TempFile output("");
    canonical.clear();
    if (RunCommand(std::string(ORVALIS_XMLLINT) + " --c14n " + Quoted(input.path()) + " > " +
                       Quoted(output.path()),
                   report) != 0)
        return false;
    std::ifstream file(output.path(), std::ios::binary);
    canonical.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// Runs a Python script on a file holding `input`; the script finds the
// file's path in sys.argv[1].
inline int RunPython(std::string_view script, std::string_view input, std::string& output) {
    TempFile program(script, ".py");
    TempFile data(input, ".dat");
    return RunCommand(std::string(ORVALIS_PYTHON) + " " + Quoted(program.path()) + " " +
                          Quoted(data.path()),
                      output);
}

inline std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The MD5 digest of the bytes as Python's hashlib computes it, in upper-case
// hexadecimal; empty when Python fails.
inline std::string PythonMD5(std::string_view bytes) {
    std::string output;
    const int status = RunPython(
        "import hashlib, sys\n"
        "print(hashlib.md5(open(sys.argv[1], 'rb').read()).hexdigest().upper(), end='')\n",
        bytes, output);
    return status == 0 ? output : std::string();
}

}  // namespace orvl::test
