// What the document, XML-tree and core client tests share: suites 1, 4 and
// 13 come as tables whose entries call the library's unless a test replaced
// one, and count their calls; the version query can be made to answer a
// given build record; and the writer suites can be refused.
//
// Every test of these classes binds through BindDocumentClients, so the
// suite copies the classes load always point into these tables, whatever
// order the tests run in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client_support.h"
#include "orvalis/core_suite.h"
#include "orvalis/dkm_file_suite.h"
#include "orvalis/xml_tree_suite.h"

namespace client_test {

// Binds the client layer to the library through the replaceable tables.
void BindDocumentClients();

// Ids whose requests are refused (status 2) while listed.
std::vector<uint32_t>& RefusedSuites();

// A build record the version query answers with (status 0), or null for the
// library's.
const uint32_t*& FakeBuildRecord();

// Forgets every replacement and refusal.
void ResetDocumentClients();
// Registers how to forget a replacement.
void OnReset(std::function<void()> forget);

template <class Suite>
struct SuiteId;
template <>
struct SuiteId<OrvalisCoreSuite> {
    static constexpr uint32_t kId = ORVALIS_SUITE_CORE;
};
template <>
struct SuiteId<OrvalisDKMFileSuite> {
    static constexpr uint32_t kId = ORVALIS_SUITE_DKM_FILE;
};
template <>
struct SuiteId<OrvalisXmlTreeSuite> {
    static constexpr uint32_t kId = ORVALIS_SUITE_XML_TREE;
};

template <class Member, Member M>
struct Replaceable;
template <class Suite, class R, class... A, R (*Suite::*M)(A...)>
struct Replaceable<R (*Suite::*)(A...), M> {
    static inline std::function<R(A...)> replacement;
    static inline int calls = 0;
    static const Suite* Library() {
        return client_test::Library().suite<Suite>(SuiteId<Suite>::kId);
    }
    static R Call(A... args) {
        ++calls;
        if (replacement) return replacement(args...);
        return (Library()->*M)(args...);
    }
    // The library's entry, for replacements that look on.
    static R Forward(A... args) { return (Library()->*M)(args...); }
};

// The entry's record of calls and its replacement.
template <auto M>
using Entry = Replaceable<decltype(M), M>;

template <auto M, class F>
void Replace(F&& f) {
    Entry<M>::replacement = std::forward<F>(f);
    OnReset([] { Entry<M>::replacement = nullptr; });
}
template <auto M>
int Calls() {
    return Entry<M>::calls;
}

// A fixture that binds and forgets the replacements afterwards.
class DocumentClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Library().loaded());
        ASSERT_EQ(Library().Initialize(nullptr), 0u);
        BindDocumentClients();
    }
    void TearDown() override {
        ResetDocumentClients();
        Library().Terminate();
    }
};

// A folder in the temporary folder, removed with everything in it.
struct TempFolder {
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path;
};

}  // namespace client_test
