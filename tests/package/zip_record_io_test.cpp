// The record writers over package files, with time stamps and the package's
// own field taken from entry properties, read back through a package.
#include <gtest/gtest.h>

#include <string>

#include "package/pkg_hex_strings.h"
#include "package/pkg_properties.h"
#include "package/zip/msdos_time.h"
#include "package/zip/zip_record_io.h"
#include "zip_archive_builder.h"
#include "zip_package_support.h"
#include "zip_test_support.h"

namespace {

using namespace pkg::zip;

// The uint16_t parameter selects the 16-bit form of ToHex, matching the 16-bit values that FromHex
// reads back below.
std::string Hex16(uint16_t v) { return pkg::GetPkgHexStrings()->ToHex(v); }

TEST(ZipRecordIO, WritesAnArchiveFromRecordsAndProperties) {
    ziptest::PinTimeZone();
    // An empty package lends its property manager and policy answers.
    auto holder = std::make_shared<ziptest::MemoryPkgFile>(std::string(), pkg::kPkgModeCreate);
    std::shared_ptr<pkg::IPackage> lender;
    GetZipPackageFactory()->OpenPackage(lender, holder, nullptr, nullptr);
    // Both references below point into the lender, which therefore has to stay alive until the
    // last record is written and the properties have been read back.
    auto& package = dynamic_cast<pkg::BasePackage&>(*lender);
    pkg::PkgPropertyMgr& props = package.GetPropertyManager();
    // These stamps are fixed values that the clock won't produce during the run, so finding them
    // in the archive proves they came from the properties. The time unpacks to hour 13, minute 36
    // and 15 two-second units, or 13:36:30.
    props.SetProperty("stamped.txt", pkg::kPropDosDate, Hex16(0x5A21), 0);
    props.SetProperty("stamped.txt", pkg::kPropDosTime, Hex16(0x6C8F), 0);
    props.SetProperty("stamped.txt", pkg::kPropZipExtra, "0102030405060708", 0);
    // The package's comment is a property of the root path, not of an entry.
    props.SetProperty("/", pkg::kPropComment, "written here", 0);

    ziptest::MemoryPkgFile target(std::string(), pkg::kPkgModeCreate);
    auto dir = ZpCentralDir::MakeForWriting();
    // The clock is read before the first record is made and again after the directory is written,
    // which brackets the stamp now.txt receives.
    const uint32_t before = GetCurrentDosDateTime();
    for (const char* name : {"stamped.txt", "now.txt"}) {
        const std::string data = std::string(name) + " data";
        // The position is taken before anything of this entry is written, so it is the offset at
        // which its local header will start. The central directory needs that offset to find the
        // entry.
        auto record = MakeEntryRecord(props, name, 0, static_cast<uint64_t>(target.Tell()));
        record->crc32 = ziptest::Crc32(data);
        // CRC and sizes have to be in the record before the local header is built from it, since
        // the header goes out ahead of the data. Both sizes are equal because the data is stored
        // uncompressed.
        SetEntrySizes(*record, nullptr, data.size(), data.size());
        auto local = BuildLocalHeader(package, *record, true, 0);
        WriteLocalFileHeader(target, *local, props);
        target.Write(data.data(), static_cast<uint32_t>(data.size()));
        dir->Append(record);
    }
    // The directory goes last, once all local headers and data are in place and their offsets are
    // known. Its order is the order of the Append calls, which the listing below confirms.
    WriteCentralDirectory(target, *dir, props);
    const uint32_t after = GetCurrentDosDateTime();

    // A record without time properties took the current time and set them.
    std::string date, time;
    props.GetProperty(date, "now.txt", pkg::kPropDosDate, nullptr);
    props.GetProperty(time, "now.txt", pkg::kPropDosTime, nullptr);
    uint16_t d = 0, t = 0;
    pkg::GetPkgHexStrings()->FromHex(date, d);
    pkg::GetPkgHexStrings()->FromHex(time, t);
    // Joined into one value with the date in the high half, the stamps compare in time order.
    EXPECT_GE(MakeDosDateTime(d, t), before);
    EXPECT_LE(MakeDosDateTime(d, t), after);

    // Only the written bytes are handed over, so nothing remembered by the lender or its
    // properties can help the reading side.
    auto back = ziptest::OpenBytes(target.Bytes());
    EXPECT_EQ(ziptest::Paths(*back), "stamped.txt\nnow.txt\n");
    std::string comment;
    back->GetProperty(comment, 1000);
    EXPECT_EQ(comment, "written here");
    std::shared_ptr<pkg::IPkgFile> stamped;
    back->OpenFile(stamped, "stamped.txt", true);
    std::string value;
    stamped->GetProperty(value, pkg::kPropDosDate);
    EXPECT_EQ(value, Hex16(0x5A21));
    stamped->GetProperty(value, pkg::kPropDosTime);
    EXPECT_EQ(value, Hex16(0x6C8F));
    stamped->GetProperty(value, pkg::kPropZipExtra);
    EXPECT_EQ(value, "0102030405060708");
    EXPECT_EQ(stamped->GetCRC32(), ziptest::Crc32("stamped.txt data"));

    // The checks above always run; the comparison with independent zip readers is left out where
    // those programs aren't installed.
    if (!ziptest::HavePython() || !ziptest::HaveProgram("unzip")) return;
    ziptest::ScratchDir scratch;
    ziptest::WriteBytes(scratch / "w.zip", target.Bytes());
    EXPECT_TRUE(ziptest::Run(scratch.Path(), "unzip -tq w.zip >/dev/null"));
    // The text "stamped.txt data" has 16 bytes and "now.txt data" has 12, given twice because
    // stored data has equal sizes. The last field is method 0. The stamps of now.txt come from the
    // properties read above, so they match whatever the clock said.
    EXPECT_EQ(ziptest::PythonListing(scratch.Path(), "w.zip", false),
              "stamped.txt|16|16|" + std::to_string(ziptest::Crc32("stamped.txt data")) + "|" +
                  std::to_string(0x5A21) + "|" + std::to_string(0x6C8F) + "|0\n" + "now.txt|12|12|" +
                  std::to_string(ziptest::Crc32("now.txt data")) + "|" + std::to_string(d) + "|" +
                  std::to_string(t) + "|0\n");
}

}  // namespace
