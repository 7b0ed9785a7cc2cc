/*
 * Checks the hash map keyed by package paths against standard containers that hold the expected
 * content. The caller computes the hash and passes it to InsertNew, which is used here only for
 * keys known to be absent. The map views its keys, so the strings are complete in a vector before
 * the first insert and outlive the map's use.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "package/pkg_path_map.h"

namespace {

using pkg::HashPackagePath;
using pkg::PkgPathMap;

TEST(PkgPathMap, AgreesWithAnOrderedMapOverRandomInsertsErasesAndFinds) {
    // Keys of many lengths (the hash reads them in pieces of 1-3, 4-16 and
    // 16-byte words); the map views them, so they live in a stable pool.
    std::mt19937 random(11);
    // The pool is filled before the map sees it, because a growing vector would move the strings
    // and leave the views dangling. It can hold equal keys and empty ones.
    std::vector<std::string> pool;
    for (int i = 0; i < 3000; ++i) {
        std::string key(random() % 40, 'x');
        for (char& c : key) c = static_cast<char>('a' + random() % 3);
        pool.push_back(std::move(key));
    }
    PkgPathMap<int> map;
    std::map<std::string, int> expected;
    for (int step = 0; step < 60000; ++step) {
        const std::string& key = pool[random() % pool.size()];
        const uint64_t hash = HashPackagePath(key);
        // The hash must keep clear of the values 0 and 1, whatever the key.
        ASSERT_GE(hash, 2u);
        auto it = map.find(key, hash);
        const auto want = expected.find(key);
        ASSERT_EQ(it != map.end(), want != expected.end()) << key;
        if (it != map.end()) {
            ASSERT_EQ(it->second, want->second);
            // A key that is found is erased about half the time, so slots are freed and taken
            // again throughout the run.
            if (random() % 2) {
                map.erase(it);
                expected.erase(want);
            }
        } else {
            map.InsertNew(key, hash, step);
            expected.emplace(key, step);
        }
        ASSERT_EQ(map.size(), expected.size());
    }
    std::map<std::string, int> walked;
    // The emplace fails on a key seen before, so a walk that gives an element twice is caught.
    for (const auto& [key, value] : map) ASSERT_TRUE(walked.emplace(std::string(key), value).second);
    EXPECT_EQ(walked, expected);
}

TEST(PkgPathMap, ErasingWhileWalkingVisitsEveryElementOnce) {
    std::vector<std::string> keys;
    for (int i = 0; i < 500; ++i) keys.push_back("LIBRARY/item" + std::to_string(i) + ".xml");
    PkgPathMap<int> map;
    for (size_t i = 0; i < keys.size(); ++i) map.InsertNew(keys[i], HashPackagePath(keys[i]), static_cast<int>(i));
    std::set<int> seen;
    for (auto it = map.begin(); it != map.end();) {
        ASSERT_TRUE(seen.insert(it->second).second);
        // Erasing returns the iterator to go on from; the erased one is not advanced.
        it = it->second % 3 == 0 ? map.erase(it) : std::next(it);
    }
    EXPECT_EQ(seen.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(map.find(keys[i]) != map.end(), i % 3 != 0) << keys[i];
    EXPECT_EQ(map.erase("LIBRARY/item1.xml"), 1u);
    EXPECT_EQ(map.erase("LIBRARY/item1.xml"), 0u);
    // Erased slots are taken again without losing the elements around them.
    for (size_t i = 0; i < keys.size(); i += 3) map.InsertNew(keys[i], HashPackagePath(keys[i]), -1);
    // 167 multiples of 3 were erased and put back, and item1 stays erased, which leaves 499 of
    // 500.
    EXPECT_EQ(map.size(), keys.size() - 1);
    EXPECT_EQ(map.find("LIBRARY/item0.xml")->second, -1);
    EXPECT_EQ(map.find("LIBRARY/item2.xml")->second, 2);
}

TEST(PkgPathMap, ValueAtGivesLiveSlotsOnlyAndNothingPastTheEnd) {
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i) keys.push_back("a/" + std::to_string(i));
    PkgPathMap<int> map;
    for (size_t i = 0; i < keys.size(); ++i) map.InsertNew(keys[i], HashPackagePath(keys[i]), static_cast<int>(i));
    for (size_t i = 0; i < keys.size(); i += 4) map.erase(keys[i]);
    std::map<size_t, int> live;
    for (auto it = map.begin(); it != map.end(); ++it) live[it.Slot()] = it->second;
    // The end iterator's slot serves as the slot count; the loop runs 16 further to check that
    // indices beyond it give null.
    const size_t slots = map.end().Slot();
    for (size_t slot = 0; slot < slots + 16; ++slot) {
        const int* value = map.ValueAt(slot);
        const auto want = live.find(slot);
        ASSERT_EQ(value != nullptr, want != live.end()) << slot;
        if (value != nullptr) {
            EXPECT_EQ(*value, want->second);
        }
    }
    EXPECT_EQ(PkgPathMap<int>().ValueAt(0), nullptr);
}

}  // namespace
