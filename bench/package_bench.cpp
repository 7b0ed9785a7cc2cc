// Zip packages against libzip on the same input, in the same binary: make a
// package of 10,000 small XML entries and four large entries, open and list
// it, read everything, and replace one small entry and commit (at two package
// sizes: the cost should follow the entry and the directory, not the
// package). Each step's time is printed by Google Benchmark; the ratios
// (this library / libzip) are printed at the end.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "package/package.h"
#include "package/pkg_stream.h"
#include "package/zip/zip_package_factory.h"

namespace {

constexpr int kSmallEntries = 10000;
constexpr int kLargeEntries = 4;

struct Input {
    std::vector<std::string> small;
    std::string large;
};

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

const Input& InputOf(size_t largeSize) {
    static std::map<size_t, Input> inputs;
    Input& in = inputs[largeSize];
    if (in.small.empty()) {
        for (int i = 0; i < kSmallEntries; ++i) in.small.push_back(Markup(600 + i % 700, static_cast<unsigned>(i)));
        in.large = Markup(largeSize, 99);
    }
    return in;
}

std::string Folder() {
    static std::string folder = [] {
        char name[] = "/tmp/orvalis-bench-XXXXXX";
        return std::string(mkdtemp(name) != nullptr ? name : "/tmp");
    }();
    return folder;
}

std::string SmallName(int i) { return "LIBRARY/Symbol " + std::to_string(i) + ".xml"; }
std::string LargeName(int i) { return "bin/M " + std::to_string(i) + ".dat"; }

// Mean seconds per step and library, for the ratios.
std::map<std::string, std::map<std::string, double>> g_seconds;

template <typename F>
void Measure(benchmark::State& state, const char* step, const char* library, F&& body) {
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
    }
    g_seconds[step][library] = total / static_cast<double>(state.iterations());
}

// ---------------------------------------------------------------- this library

void WriteEntry(pkg::IPackage& package, const std::string& name, const std::string& data) {
    std::shared_ptr<pkg::IPkgFile> file;
    package.OpenFile(file, name, false);
    std::shared_ptr<pkg::IPkgStream> stream;
    file->OpenStream(stream, pkg::kPkgModeCreate, false);
    stream->DirectWrite(data.data(), data.size());
    stream->Close();
}

void OrvalisWrite(const std::string& path, const Input& in) {
    std::shared_ptr<pkg::IPackage> package;
    pkg::zip::GetZipPackageFactory()->CreatePackage(package, path, "application/vnd.zunda.dkm", true, nullptr,
                                                    nullptr, nullptr);
    for (int i = 0; i < kSmallEntries; ++i) WriteEntry(*package, SmallName(i), in.small[static_cast<size_t>(i)]);
    for (int i = 0; i < kLargeEntries; ++i) WriteEntry(*package, LargeName(i), in.large);
    package->EndUpdate();
    package->Close();
}

size_t OrvalisList(const std::string& path) {
    std::shared_ptr<pkg::IPackage> package;
    pkg::zip::GetZipPackageFactory()->OpenPackage(package, path, pkg::kPkgModeIn, nullptr, nullptr, nullptr);
    pkg::PkgEntryIterator it;
    package->CreateEntryIterator(it, nullptr, "");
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
        for (std::streamsize n; (n = stream->rdbuf()->sgetn(buffer.data(), 1 << 16)) > 0;) total += n;
        stream->Close();
    }
    package->Close();
    return total;
}

void OrvalisReplace(const std::string& path, const std::string& data) {
    std::shared_ptr<pkg::IPackage> package;
    pkg::zip::GetZipPackageFactory()->OpenPackage(package, path, pkg::kPkgModeIn | pkg::kPkgModeOut, nullptr,
                                                  nullptr, nullptr);
    package->BeginUpdate();
    WriteEntry(*package, SmallName(kSmallEntries / 2), data);
    package->EndUpdate();
    package->Close();
}

// ---------------------------------------------------------------- libzip

void LibzipWrite(const std::string& path, const Input& in) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    auto add = [&](const std::string& name, const std::string& data) {
        zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
        zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE);
    };
    const std::string mimetype = "application/vnd.zunda.dkm";
    add("mimetype", mimetype);
    zip_set_file_compression(z, 0, ZIP_CM_STORE, 0);
    for (int i = 0; i < kSmallEntries; ++i) add(SmallName(i), in.small[static_cast<size_t>(i)]);
    for (int i = 0; i < kLargeEntries; ++i) add(LargeName(i), in.large);
    zip_close(z);
}

size_t LibzipList(const std::string& path) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
    const zip_int64_t n = zip_get_num_entries(z, 0);
    size_t names = 0;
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
        for (zip_int64_t got; (got = zip_fread(f, buffer.data(), buffer.size())) > 0;) total += static_cast<size_t>(got);
        zip_fclose(f);
    }
    zip_discard(z);
    return total;
}

void LibzipReplace(const std::string& path, const std::string& data) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), 0, &error);
    zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
    zip_file_add(z, SmallName(kSmallEntries / 2).c_str(), s, ZIP_FL_OVERWRITE);
    zip_close(z);
}

// ---------------------------------------------------------------- benchmarks

// The large entries are 20 MB; the second package size for the replacement
// has 5 MB ones.
constexpr size_t kLarge = 20 << 20;
constexpr size_t kLargeSmaller = 5 << 20;

std::string PathOf(const char* library, size_t large) {
    return Folder() + "/" + library + "-" + std::to_string(large >> 20) + ".zip";
}

void BM_Write(benchmark::State& state, bool orvalis) {
    const Input& in = InputOf(kLarge);
    const std::string path = PathOf(orvalis ? "orvalis" : "libzip", kLarge);
    Measure(state, "write", orvalis ? "orvalis" : "libzip",
            [&] { orvalis ? OrvalisWrite(path, in) : LibzipWrite(path, in); });
}

void BM_List(benchmark::State& state, bool orvalis) {
    const std::string path = PathOf(orvalis ? "orvalis" : "libzip", kLarge);
    Measure(state, "open and list", orvalis ? "orvalis" : "libzip",
            [&] { benchmark::DoNotOptimize(orvalis ? OrvalisList(path) : LibzipList(path)); });
}

void BM_Read(benchmark::State& state, bool orvalis) {
    const std::string path = PathOf(orvalis ? "orvalis" : "libzip", kLarge);
    Measure(state, "read everything", orvalis ? "orvalis" : "libzip",
            [&] { benchmark::DoNotOptimize(orvalis ? OrvalisReadAll(path) : LibzipReadAll(path)); });
}

void BM_Replace(benchmark::State& state, bool orvalis, size_t large) {
    const Input& in = InputOf(large);
    const std::string path = PathOf(orvalis ? "orvalis-r" : "libzip-r", large);
    orvalis ? OrvalisWrite(path, in) : LibzipWrite(path, in);
    const std::string data = Markup(900, 7);
    const std::string step = "replace one entry, " + std::to_string(large >> 20) + " MB large entries";
    Measure(state, step.c_str(), orvalis ? "orvalis" : "libzip",
            [&] { orvalis ? OrvalisReplace(path, data) : LibzipReplace(path, data); });
    std::remove(path.c_str());
}

BENCHMARK_CAPTURE(BM_Write, orvalis, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Write, libzip, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_List, orvalis, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_List, libzip, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Read, orvalis, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Read, libzip, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Replace, orvalis_20MB, true, kLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Replace, libzip_20MB, false, kLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Replace, orvalis_5MB, true, kLargeSmaller)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Replace, libzip_5MB, false, kLargeSmaller)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-45s %12s %12s %8s\n", "step", "orvalis ms", "libzip ms", "ratio");
    for (const auto& [step, times] : g_seconds) {
        auto o = times.find("orvalis");
        auto l = times.find("libzip");
        if (o == times.end() || l == times.end()) continue;
        std::printf("%-45s %12.2f %12.2f %8.2f\n", step.c_str(), o->second * 1e3, l->second * 1e3,
                    o->second / l->second);
    }
    for (const size_t large : {kLarge}) {
        std::remove(PathOf("orvalis", large).c_str());
        std::remove(PathOf("libzip", large).c_str());
    }
    return 0;
}
