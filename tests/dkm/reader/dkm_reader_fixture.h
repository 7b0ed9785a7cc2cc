// Reading DKM fragments into a recording event table.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "dkm/reader/dkm_reader_driver.h"
#include "support/recording_events.h"
#include "support/test_input.h"

namespace dkmreadtest {

inline const std::string kNs = ORVALIS_NS_DKM;
inline const std::string kTlfNs = ORVALIS_NS_TLF;

// The document's root with the DKM namespace as default namespace, its
// required dkmVersion and further attributes.
inline std::string Doc(std::string_view inner, std::string_view attributes = "") {
    return "<DOMDocument xmlns=\"" + kNs + "\" dkmVersion=\"2.2\"" + std::string(attributes) +
           ">" + std::string(inner) + "</DOMDocument>";
}

// The root's Begin with every default (the entry of a full table), and its End.
inline std::string DefaultDocBegin();
inline const std::string kDocBegin = DefaultDocBegin();
inline const std::string kDocEnd = "EndDOMDocument2()";

using orvl::test::MemorySource;

struct Reading {
    orvl::test::EventRecorder recorder;
    vtrs::TRSError out;
    vtrs::TRSError* result = nullptr;

    // Reads the text; withTLF hands the recorder's TLF table too.
    void Read(std::string_view xml, bool withTLF = false, bool contentCheck = true) {
        MemorySource source(xml);
        orvl::DKMParseSettings settings;
        settings.dkmEvents = recorder.DKMTable();
        settings.dkmHandle = recorder.DKMHandle();
        if (withTLF) {
            settings.tlfEvents = recorder.TLFTable();
            settings.tlfHandle = recorder.TLFHandle();
        }
        settings.contentCheck = contentCheck;
        result = orvl::ParseDKM(source, settings, out);
    }
    std::vector<std::string> Lines() const { return recorder.Lines(); }
    // A clean read: success, nothing reported, every Begin closed.
    void ExpectClean() const {
        EXPECT_EQ(result, nullptr);
        for (const auto& report : recorder.reports) {
            ADD_FAILURE() << report.code << " " << report.elementName << " " << report.attributeName
                          << "=" << report.attributeValue;
        }
        EXPECT_TRUE(recorder.unbalanced.empty());
        EXPECT_TRUE(recorder.open.empty());
    }
};

inline std::string DefaultDocBegin() {
    Reading r;
    r.Read(Doc(""));
    const std::vector<std::string> lines = r.Lines();
    return lines.empty() ? std::string() : lines.front();
}

}  // namespace dkmreadtest
