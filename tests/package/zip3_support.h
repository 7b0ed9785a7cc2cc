// Helpers of the entry-stream and update tests: writing and reading entries
// through the package interfaces, the expected contents of a package, and
// checking a package file with Info-ZIP unzip and Python's zipfile.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include "package/package.h"
#include "package/package_exception.h"
#include "package/pkg_stream.h"
#include "package/zip/zip_package_factory.h"

namespace ziptest3 {

using Contents = std::map<std::string, std::string>;

// The standard fixes the output of mt19937, so a seed gives the same bytes everywhere. alphabet
// limits the values to 0 up to alphabet - 1: 256 gives data that hardly compresses, while a small
// number such as 4 gives data that does. It must not be 0.
inline std::string Pseudorandom(size_t n, unsigned seed, int alphabet = 256) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen() % static_cast<unsigned>(alphabet));
    return s;
}

// Text that compresses like markup.
inline std::string Markup(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s;
    while (s.size() < n) {
        // A row is 26 to 29 bytes long, depending on the digits of its two numbers.
        s += "<item id=\"" + std::to_string(gen() % 1000) + "\" name=\"n" + std::to_string(gen() % 97) + "\"/>\r\n";
    }
    // The loop overshoots by up to one row, so the text is cut to exactly n bytes, often inside a
    // row: n = 3 gives "<it". For n = 0 no row is made.
    s.resize(n);
    return s;
}

// Turns a refusal into a number that a test can compare. Exceptions of other types pass through
// and fail the test.
template <typename F>
uint32_t CodeOf(F&& f) {
    try {
        f();
    } catch (const pkg::PackageException& e) {
        // A package exception that carries code 0 becomes 9999, since 0 is kept for a call that
        // returned.
        return e.GetCode() == 0 ? 9999 : e.GetCode();
    }
    return 0;
}

// Writes a whole entry, creating it if the name is new. With empty content the loop makes no
// write, but the stream is still opened and closed. piece must not be 0, or the loop would not
// advance.
inline void WriteEntry(pkg::IPackage& package, const std::string& path, const std::string& content,
                       uint32_t method = pkg::kPkgDeflated, size_t piece = 65536) {
    std::shared_ptr<pkg::IPkgFile> file;
    package.OpenFile(file, path, false);
    // The method is chosen before the output stream is opened, because header properties are fixed
    // from then on.
    file->SetCompressionMethod(method);
    std::shared_ptr<pkg::IPkgStream> stream;
    file->OpenStream(stream, pkg::kPkgModeCreate, false);
    // The last piece is what remains: 2500 bytes in pieces of 1000 go out as 1000, 1000 and 500.
    for (size_t at = 0; at < content.size(); at += piece) {
        stream->DirectWrite(content.data() + at, std::min(piece, content.size() - at));
    }
    stream->Close();
}

// The entry has to exist, hence true for OpenFile. Package exceptions raised while opening or
// decoding reach the caller, so tests can wrap the call in CodeOf.
inline std::string ReadEntry(pkg::IPackage& package, const std::string& path, size_t piece = 65536) {
    std::shared_ptr<pkg::IPkgFile> file;
    package.OpenFile(file, path, true);
    std::shared_ptr<pkg::IPkgStream> stream;
    file->OpenStream(stream, pkg::kPkgModeIn, false);
    std::string out;
    std::string buffer(piece, '\0');
    for (;;) {
        const std::streamsize n = stream->rdbuf()->sgetn(buffer.data(), static_cast<std::streamsize>(piece));
        // A short count is not taken as the end; reading goes on until a call delivers nothing.
        if (n <= 0) break;
        out.append(buffer.data(), static_cast<size_t>(n));
    }
    stream->Close();
    return out;
}

// Every file entry of the package with its content, in iteration order.
inline Contents ReadAll(pkg::IPackage& package) {
    // The map sorts by path, so the iteration order is not kept, and a path met twice keeps its
    // later content.
    Contents out;
    pkg::PkgEntryIterator it;
    package.CreateEntryIterator(it, nullptr, "");
    for (; it.HasCurrent(); it.Next()) {
        std::shared_ptr<pkg::IPkgEntry> entry;
        it.GetCurrent(entry);
        std::string path;
        entry->GetPath(path);
        // Directories get the same "<dir>" marker that ToolsAccept expects, so the result can be
        // passed to it directly.
        out[path] = entry->GetType() == pkg::kPkgEntryFile ? ReadEntry(package, path) : std::string("<dir>");
    }
    return out;
}

inline std::shared_ptr<pkg::IPackage> OpenPath(const std::string& path, uint32_t mode,
                                               pkg::IPkgFileSystem* fileSystem = nullptr) {
    std::shared_ptr<pkg::IPackage> package;
    pkg::zip::GetZipPackageFactory()->OpenPackage(package, path, mode, fileSystem, nullptr, nullptr);
    return package;
}

// Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string, the
// same as an empty file.
inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool HaveUnzip() { return std::system("command -v unzip >/dev/null 2>&1") == 0; }
inline std::string Python() { return ORVALIS_PYTHON; }
// Running the import checks that the interpreter starts and has the module, not just that a path
// is configured.
inline bool HavePython() {
    return !Python().empty() && std::system((Python() + " -c 'import zipfile' >/dev/null 2>&1").c_str()) == 0;
}

// unzip -t and Python's testzip() accept the archive, and both tools read
// every entry back as expected (directories as "<dir>"). Without extract
// only the names are compared and the contents are left to the tools' own
// CRC-32 checks (many small files are slow to make). Tools that are
// absent are skipped; returns false with a report otherwise.
inline bool ToolsAccept(const std::string& archive, const Contents& expected, const std::string& scratch,
                        std::string& report, bool extract = true) {
    if (HaveUnzip()) {
        const std::string out = scratch + "/unzipped";
        // Files left by an earlier call in the same scratch directory would otherwise be compared
        // in place of the new ones.
        std::system(("rm -rf '" + out + "'").c_str());
        if (std::system(("unzip -tqq '" + archive + "' >/dev/null 2>&1").c_str()) != 0) {
            report = "unzip -t refused " + archive;
            return false;
        }
        // -o overwrites without asking; a prompt would leave the test waiting for input.
        if (extract &&
            std::system(("unzip -qq -o '" + archive + "' -d '" + out + "' >/dev/null 2>&1").c_str()) != 0) {
            report = "unzip could not extract " + archive;
            return false;
        }
        for (const auto& [name, content] : expected) {
            // Directories have no content to compare, and without extract nothing was unpacked.
            // This loop does not notice extra entries; the count at the end of the Python part
            // does.
            if (!extract || content == "<dir>") continue;
            if (FileBytes(out + "/" + name) != content) {
                report = "unzip extracts " + name + " differently";
                return false;
            }
        }
    }
    if (HavePython()) {
        std::string script = scratch + "/check.py";
        {
            std::ofstream py(script);
            // For each entry the script prints the length and name on one line, then the data and
            // a line break. It writes to the byte stream so that contents are not converted.
            // Without full the length is 0 and the data empty.
            py << "import sys, zipfile\n"
                  "z = zipfile.ZipFile(sys.argv[1])\n"
                  "bad = z.testzip()\n"
                  "if bad is not None: print('testzip', bad); sys.exit(1)\n"
                  "full = sys.argv[2] == '1'\n"
                  "for i in z.infolist():\n"
                  "    data = z.read(i.filename) if full else b''\n"
                  "    sys.stdout.buffer.write(b'%d %s\\n' % (len(data), i.filename.encode()))\n"
                  "    sys.stdout.buffer.write(data + b'\\n')\n";
        }
        const std::string listing = scratch + "/listing.txt";
        // Error output goes into the same file, so the report can quote the start of a Python
        // traceback.
        const std::string command = Python() + " '" + script + "' '" + archive + "' " + (extract ? "1" : "0") +
                                    " > '" + listing + "' 2>&1";
        if (std::system(command.c_str()) != 0) {
            report = "Python's zipfile refused " + archive + ": " + FileBytes(listing).substr(0, 300);
            return false;
        }
        const std::string text = FileBytes(listing);
        size_t at = 0;
        Contents seen;
        // Goes by the printed length, so data may hold spaces and line breaks. For "5
        // a.txt\nhello\n" the space is at 1 and the line end at 7; the data starts at 8 and the
        // next entry at 7 + 1 + 5 + 1 = 14.
        while (at < text.size()) {
            const size_t space = text.find(' ', at);
            const size_t eol = text.find('\n', space);
            const size_t length = std::stoul(text.substr(at, space - at));
            const std::string name = text.substr(space + 1, eol - space - 1);
            seen[name] = text.substr(eol + 1, length);
            at = eol + 1 + length + 1;
        }
        for (const auto& [name, content] : expected) {
            auto it = seen.find(name);
            if (it == seen.end()) {
                report = "Python does not list " + name;
                return false;
            }
            if (extract && content != "<dir>" && it->second != content) {
                report = "Python reads " + name + " differently";
                return false;
            }
        }
        // All expected names were found above, so equal counts mean there are no others. Names
        // listed twice count once, because seen is a map.
        if (seen.size() != expected.size()) {
            report = "Python lists " + std::to_string(seen.size()) + " entries, expected " +
                     std::to_string(expected.size());
            return false;
        }
    }
    // Also reached when neither tool is present, so true can mean that nothing was checked.
    return true;
}

}  // namespace ziptest3
