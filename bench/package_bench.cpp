// Zip packages against zlib alone and against libzip, on the same input in the
// same binary. Each comparison runs both sides in turns over several rounds
// and prints the median ratio (this library / the other side), its spread and
// the target:
// - writing a package of 10,000 small XML entries against deflating and
//   checksumming the same bytes with zlib alone (same level, window and memory
//   level as the library, one deflate state reset per text as the library
//   does), and against that with the deflated bytes written to a file;
// - writing that package with four large entries against libzip, both at
//   deflate level 6;
// - opening and listing 10,000 and 70,000 entries, and reading everything,
//   against libzip on the same file;
// - replacing one small entry and committing, at several package sizes: the
//   library's cost follows the entry and the directory, libzip rewrites the
//   package; the printout says how many times faster the library is.
// The 1 GB replacement runs only when ORVALIS_BENCH_1GB is set.
#include <benchmark/benchmark.h>
#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "package/package.h"
#include "package/pkg_stream.h"
#include "package/zip/zip_package_factory.h"
#include "paired_runs.h"

namespace {

using orvl::bench::RunPairs;

// Half of this number also picks the entry that both replace functions overwrite, Symbol 5000.
constexpr int kSmallEntries = 10000;
// More than 65,535, the most that the 16-bit entry count of a plain zip directory can hold, so
// this case goes through the Zip64 records.
constexpr int kManyEntries = 70000;
constexpr int kLargeEntries = 4;
constexpr int kLevel = 6;  // the library's deflate level, asked of libzip too
constexpr const char* kMimeType = "application/vnd.zunda.dkm";

// Gives exactly n bytes: whole elements are added until the text is long enough, then the end is
// cut off, possibly inside a tag. That does no harm here, as the text is just compressed, stored
// and read back. The seed decides the content, so different seeds give entries with different
// texts.
std::string Markup(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s;
    while (s.size() < n) {
        s += "<DOMSymbolItem name=\"Symbol " + std::to_string(gen() % 5000) + "\" itemID=\"" +
             std::to_string(gen()) + "\" lastModified=\"" + std::to_string(gen() % 100000) + "\"/>\r\n";
    }
    s.resize(n);
    return s;
}

// A long text made of one megabyte of markup repeated.
std::string LongMarkup(size_t n) {
    // Copying one generated piece is much cheaper than generating hundreds of megabytes number by
    // number. The last copy is shortened to what is still missing, so the result has exactly n
    // bytes.
    const std::string piece = Markup(size_t{1} << 20, 99);
    std::string s;
    s.reserve(n);
    while (s.size() < n) s.append(piece, 0, std::min(piece.size(), n - s.size()));
    return s;
}

const std::vector<std::string>& SmallTexts(int count, size_t base, size_t spread) {
    // Texts are cached by count alone. base and spread matter on the first call for a count, and a
    // later call with other sizes would get the old texts, so each count needs one fixed pair.
    // References stay valid when another count is added, because a map doesn't move its elements.
    static std::map<int, std::vector<std::string>> texts;
    std::vector<std::string>& t = texts[count];
    if (t.empty()) {
        // Sizes cycle through base to base + spread - 1. With 600 and 700, entry 0 has 600 bytes,
        // entry 699 has 1299 and entry 700 has 600 again. The index is also the seed.
        for (int i = 0; i < count; ++i) t.push_back(Markup(base + static_cast<size_t>(i) % spread, static_cast<unsigned>(i)));
    }
    return t;
}

std::string Folder() {
    // Made once, on the first call, and shared by the benchmarks. They remove their files when
    // done, because the rmdir at the end of main works on an empty folder only.
    static std::string folder = [] {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/orvalis-bench-XXXXXX";
        return std::string(mkdtemp(name) != nullptr ? name : "/tmp");
    }();
    return folder;
}

// Both sides take their entry names from here. The replace functions rely on that: a name that
// differed from the written one would add an entry instead of replacing one.
std::string SmallName(int i) { return "LIBRARY/Symbol " + std::to_string(i) + ".xml"; }
std::string LargeName(int i) { return "bin/M " + std::to_string(i) + ".dat"; }

// ---------------------------------------------------------------- this library

void WriteEntry(pkg::IPackage& package, const std::string& name, const std::string& data, bool stored = false) {
    std::shared_ptr<pkg::IPkgFile> file;
    package.OpenFile(file, name, false);
    // The method is set before the stream is opened, so it is in place when the first byte is
    // written.
    if (stored) file->SetCompressionMethod(pkg::kPkgStored);
    std::shared_ptr<pkg::IPkgStream> stream;
    file->OpenStream(stream, pkg::kPkgModeCreate, false);
    stream->DirectWrite(data.data(), data.size());
    stream->Close();
}

void OrvalisWrite(const std::string& path, const std::vector<std::string>& small, const std::string* large,
                  bool largeStored = false) {
    std::shared_ptr<pkg::IPackage> package;
    pkg::zip::GetZipPackageFactory()->CreatePackage(package, path, kMimeType, true, nullptr, nullptr, nullptr);
    for (size_t i = 0; i < small.size(); ++i) WriteEntry(*package, SmallName(static_cast<int>(i)), small[i]);
    // A null large means a package of small entries alone. Otherwise the same text is written
    // under four names.
    if (large != nullptr) {
        for (int i = 0; i < kLargeEntries; ++i) WriteEntry(*package, LargeName(i), *large, largeStored);
    }
    package->EndUpdate();
    package->Close();
}

size_t OrvalisList(const std::string& path) {
    std::shared_ptr<pkg::IPackage> package;
    pkg::zip::GetZipPackageFactory()->OpenPackage(package, path, pkg::kPkgModeIn, nullptr, nullptr, nullptr);
    pkg::PkgEntryIterator it;
    package->CreateEntryIterator(it, nullptr, "");
    // The count is returned so that the caller can hand it to DoNotOptimize.
    size_t n = 0;
    for (; it.HasCurrent(); it.Next()) ++n;
    package->Close();
    return n;
}

size_t OrvalisReadAll(const std::string& path) {
    std::shared_ptr<pkg::IPackage> package;
    pkg::zip::GetZipPackageFactory()->OpenPackage(package, path, pkg::kPkgModeIn, nullptr, nullptr, nullptr);
    pkg::PkgEntryIterator it;
    package->CreateEntryIterator(it, nullptr, "");
    std::vector<char> buffer(1 << 16);
    size_t total = 0;
    for (; it.HasCurrent(); it.Next()) {
        std::shared_ptr<pkg::IPkgEntry> entry;
        it.GetCurrent(entry);
        std::shared_ptr<pkg::IPkgFile> file;
        entry->AsFile(file);
        std::shared_ptr<pkg::IPkgStream> stream;
        file->OpenStream(stream, pkg::kPkgModeIn, false);
        // Reads through the stream buffer directly, which skips the istream's own state handling.
        // sgetn returns the number of bytes it got, up to 64 KiB, and zero ends the loop. The sum
        // is the uncompressed size of the entries read.
        for (std::streamsize n; (n = stream->rdbuf()->sgetn(buffer.data(), 1 << 16)) > 0;) total += n;
        stream->Close();
    }
    package->Close();
    return total;
}

// Changes the package at path itself. The rounds of BM_Replace therefore work on the same file one
// after another, each starting from what the previous round left.
void OrvalisReplace(const std::string& path, const std::string& data) {
    std::shared_ptr<pkg::IPackage> package;
    pkg::zip::GetZipPackageFactory()->OpenPackage(package, path, pkg::kPkgModeIn | pkg::kPkgModeOut, nullptr,
                                                  nullptr, nullptr);
    package->BeginUpdate();
    WriteEntry(*package, SmallName(kSmallEntries / 2), data);
    package->EndUpdate();
    package->Close();
}

// ---------------------------------------------------------------- zlib alone

// Deflates and checksums each text as the library does (raw deflate, level 6,
// window bits 15, memory level 9), into one reused buffer; with a file, the
// deflated bytes are appended to it in 64 KiB writes as well.
size_t DeflateEach(const std::vector<std::string>& texts, std::FILE* file) {
    // Set up on the first call and kept for the life of the process, so later calls pay for a
    // reset per text but not for allocating the state. Negative window bits ask zlib for raw
    // deflate, without its header and trailer, which is the form zip entries hold.
    static z_stream zs = [] {
        z_stream s{};
        deflateInit2(&s, kLevel, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        return s;
    }();
    static std::vector<unsigned char> out(1 << 16);
    size_t total = 0;
    uLong crc = 0;
    for (const std::string& t : texts) {
        deflateReset(&zs);
        // deflateBound gives the largest possible output for this size, so a single deflate call
        // with Z_FINISH can complete the text. The buffer grows when needed and never shrinks; the
        // small texts, at most 1299 bytes, fit the initial 64 KiB.
        if (out.size() < deflateBound(&zs, t.size())) out.resize(deflateBound(&zs, t.size()));
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(t.data()));
        zs.avail_in = static_cast<uInt>(t.size());
        zs.next_out = out.data();
        zs.avail_out = static_cast<uInt>(out.size());
        deflate(&zs, Z_FINISH);
        // avail_out counts down as output is written: 65,536 bytes with 65,136 left means 400 were
        // produced.
        const size_t n = out.size() - zs.avail_out;
        if (file != nullptr) std::fwrite(out.data(), 1, n, file);
        total += n;
        // The checksums are folded into one value that is passed to DoNotOptimize after the loop;
        // otherwise the compiler could treat the CRC work as unused.
        crc ^= crc32_z(0, reinterpret_cast<const Bytef*>(t.data()), t.size());
    }
    benchmark::DoNotOptimize(crc);
    return total;
}

size_t DeflateAlone(const std::vector<std::string>& texts) { return DeflateEach(texts, nullptr); }

// The same, with the deflated bytes appended to a file: the least any writer
// of an archive does beyond zlib.
size_t DeflateAloneToFile(const std::vector<std::string>& texts, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    // The buffer has to be set before the first write to the file. It gathers the small outputs of
    // DeflateEach into 64 KiB blocks; fclose flushes the rest, so that last write is part of the
    // measured time too.
    std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
    const size_t total = DeflateEach(texts, file);
    std::fclose(file);
    return total;
}

// ---------------------------------------------------------------- libzip

void LibzipWrite(const std::string& path, const std::vector<std::string>& small, const std::string* large,
                 bool largeStored = false) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    auto add = [&](const std::string& name, const std::string& data, bool stored) {
        // The final 0 means that libzip neither copies nor frees the bytes. It reads them during
        // zip_close, so the data has to stay alive and unchanged until then.
        zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
        const zip_int64_t index = zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE);
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 stored ? 0 : kLevel);
    };
    // A named string, because add keeps a pointer to its bytes. A temporary made from kMimeType in
    // the call would be gone before zip_close reads it.
    const std::string mimetype = kMimeType;
    add("mimetype", mimetype, true);
    for (size_t i = 0; i < small.size(); ++i) add(SmallName(static_cast<int>(i)), small[i], false);
    if (large != nullptr) {
        for (int i = 0; i < kLargeEntries; ++i) add(LargeName(i), *large, largeStored);
    }
    // The adds above just queue entries; compressing and writing happen here, so leaving this call
    // out of the timing would leave out nearly all the work.
    zip_close(z);
}

size_t LibzipList(const std::string& path) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
    const zip_int64_t n = zip_get_num_entries(z, 0);
    size_t names = 0;
    // Adds 1 for each entry that has a name. Asking for the name makes the loop touch each
    // directory entry instead of just reading the total.
    for (zip_int64_t i = 0; i < n; ++i) names += zip_get_name(z, static_cast<zip_uint64_t>(i), 0) != nullptr;
    zip_discard(z);
    return names;
}

size_t LibzipReadAll(const std::string& path) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
    const zip_int64_t n = zip_get_num_entries(z, 0);
    std::vector<char> buffer(1 << 16);
    size_t total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        // zip_fread returns 0 at the end of an entry and -1 on an error, and both end the loop.
        for (zip_int64_t got; (got = zip_fread(f, buffer.data(), buffer.size())) > 0;) total += static_cast<size_t>(got);
        zip_fclose(f);
    }
    zip_discard(z);
    return total;
}

void LibzipReplace(const std::string& path, const std::string& data) {
    int error = 0;
    // Without ZIP_TRUNCATE the existing package is kept. The add below finds the entry by name
    // and, with ZIP_FL_OVERWRITE, puts the new data in its place; the change reaches the disk in
    // zip_close.
    zip_t* z = zip_open(path.c_str(), 0, &error);
    zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
    const zip_int64_t index = zip_file_add(z, SmallName(kSmallEntries / 2).c_str(), s, ZIP_FL_OVERWRITE);
    zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, kLevel);
    zip_close(z);
}

// ---------------------------------------------------------------- comparisons

const std::vector<std::string>& Small() { return SmallTexts(kSmallEntries, 600, 700); }
// Shorter texts, 100 to 399 bytes, since this set serves the listing comparison, where the number
// of entries counts and not their content.
const std::vector<std::string>& Many() { return SmallTexts(kManyEntries, 100, 300); }
// 20 << 20 is 20,971,520 bytes, so the four large entries add about 84 MB of input to a package.
// Built once, and callers touch it before timing starts.
const std::string& Large20() {
    static const std::string s = Markup(20 << 20, 99);
    return s;
}

std::string PathOf(const std::string& name) { return Folder() + "/" + name + ".zip"; }

// The inputs are made before the first round: making them is no side's work.
void BM_WriteVsZlib(benchmark::State& state) {
    const std::string path = PathOf("write-small");
    Small();
    RunPairs(state, "write 10,000 small entries / zlib alone", 9, 1.05,
             [&] { OrvalisWrite(path, Small(), nullptr); },
             [&] { benchmark::DoNotOptimize(DeflateAlone(Small())); });
    std::remove(path.c_str());
}

void BM_WriteVsZlibToFile(benchmark::State& state) {
    const std::string path = PathOf("write-small");
    const std::string plain = PathOf("write-zlib");
    Small();
    // The target of 0 means that the ratio is shown without a verdict.
    RunPairs(state, "write 10,000 small entries / zlib + file", 9, 0,
             [&] { OrvalisWrite(path, Small(), nullptr); },
             [&] { benchmark::DoNotOptimize(DeflateAloneToFile(Small(), plain)); });
    std::remove(path.c_str());
    std::remove(plain.c_str());
}

void BM_WriteVsLibzip(benchmark::State& state) {
    const std::string a = PathOf("write-orvalis");
    const std::string b = PathOf("write-libzip");
    Small();
    Large20();
    RunPairs(state, "write 10,000 small + 4 x 20 MB / libzip", 3, 0, [&] { OrvalisWrite(a, Small(), &Large20()); },
             [&] { LibzipWrite(b, Small(), &Large20()); });
    std::remove(a.c_str());
    std::remove(b.c_str());
}

void BM_List(benchmark::State& state, int count) {
    const std::string path = PathOf("list-" + std::to_string(count));
    // The package is written once, before the rounds, and both sides list the same file. A count
    // other than kSmallEntries gets the texts of Many.
    OrvalisWrite(path, count == kSmallEntries ? Small() : Many(), nullptr);
    const std::string what = "open and list " + std::to_string(count) + " entries / libzip";
    RunPairs(state, what, 11, 1.1, [&] { benchmark::DoNotOptimize(OrvalisList(path)); },
             [&] { benchmark::DoNotOptimize(LibzipList(path)); });
    std::remove(path.c_str());
}

void BM_ReadAll(benchmark::State& state) {
    const std::string path = PathOf("read");
    OrvalisWrite(path, Small(), &Large20());
    RunPairs(state, "read everything (10,000 + 4 x 20 MB) / libzip", 3, 0,
             [&] { benchmark::DoNotOptimize(OrvalisReadAll(path)); },
             [&] { benchmark::DoNotOptimize(LibzipReadAll(path)); });
    std::remove(path.c_str());
}

// Replaces one small entry in packages of 10,000 small and four large
// entries, one copy per side. Deflated large entries of 5 and 20 MB, or
// stored ones that make the package 0.1, 0.5 or 1 GB.
void BM_Replace(benchmark::State& state, size_t large, bool stored, const char* label) {
    // The limit, 2^28 = 268,435,456 bytes, is exactly the 256 << 20 of the largest case; the 125
    // << 20 case stays below it and runs. Returning before RunPairs means that a skipped case has
    // no row in the table.
    if (stored && large >= (size_t{1} << 28) && std::getenv("ORVALIS_BENCH_1GB") == nullptr) {
        state.SkipWithError("set ORVALIS_BENCH_1GB to run the 1 GB case");
        return;
    }
    // Stored entries keep their full size however repetitive they are, so the quickly made text
    // will do. Deflated ones use text that doesn't repeat by the megabyte.
    const std::string text = stored ? LongMarkup(large) : Markup(large, 99);
    const std::string a = PathOf(std::string("replace-orvalis-") + label);
    const std::string b = PathOf(std::string("replace-libzip-") + label);
    OrvalisWrite(a, Small(), &text, stored);
    LibzipWrite(b, Small(), &text, stored);
    // The new entry differs in size from the old one: entry 5000 was written with 600 + 5000 % 700
    // = 700 bytes, and this has 900. From the second round on, 900 bytes replace 900.
    const std::string data = Markup(900, 7);
    RunPairs(state, std::string("replace one entry, ") + label, 5, 0, [&] { OrvalisReplace(a, data); },
             [&] { LibzipReplace(b, data); });
    std::remove(a.c_str());
    std::remove(b.c_str());
}

// Here too the rounds run inside a single iteration, and the time RunPairs sets is the median of
// this library's side.
BENCHMARK(BM_WriteVsZlib)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WriteVsZlibToFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// The first number just forms the name, BM_List/10000; the constant after it is what the function
// receives.
BENCHMARK_CAPTURE(BM_List, 10000, kSmallEntries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_List, 70000, kManyEntries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WriteVsLibzip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Replace, 5MB_deflated, size_t{5} << 20, false, "4 x 5 MB deflated")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Replace, 20MB_deflated, size_t{20} << 20, false, "4 x 20 MB deflated")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// Four entries of 25 << 20 bytes make 104,857,600 bytes, about 0.1 GB. The sizes given here are
// per entry, the labels name the whole package.
BENCHMARK_CAPTURE(BM_Replace, 0_1GB, size_t{25} << 20, true, "0.1 GB package")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Replace, 0_5GB, size_t{125} << 20, true, "0.5 GB package")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Replace, 1GB, size_t{256} << 20, true, "1 GB package")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A mistyped option ends the program before the long runs start.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf(
        "\nwhat each side does:\n"
        "  write / zlib alone: the library makes a package file through its API (an entry object, a stream,\n"
        "    raw deflate at level %d, window 15, memory level 9, one deflate state reset per entry, CRC-32,\n"
        "    local headers, central directory, file writes); zlib alone resets one deflate state per text\n"
        "    and deflates it at the same settings into a reused buffer and takes its CRC-32, writing nothing\n"
        "  write / zlib + file: zlib alone as above, the deflated bytes appended to a file in 64 KiB writes\n"
        "  write / libzip, replace: both at deflate level %d\n",
        kLevel, kLevel);
    orvl::bench::PrintPairedResults("orvalis", "other");
    for (const auto& r : orvl::bench::PairedResults()) {
        // rfind with position 0 is a test for a prefix, so just the rows of BM_Replace match;
        // renaming their text there would silence these lines. The ratio is library time over
        // libzip time, so its inverse is the speed-up: 0.02 prints as 50x. A ratio of 0 is passed
        // over to avoid dividing by it.
        if (r.what.rfind("replace", 0) == 0 && r.ratio > 0) {
            std::printf("%-52s the library is %.0fx faster than libzip's rewrite\n", r.what.c_str(), 1 / r.ratio);
        }
    }
    ::rmdir(Folder().c_str());
    return 0;
}
