// The flat forms the reader keeps for the innermost formats: the same words
// as a flat form made for one call, over many random records.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "frame/records/tagged_real.h"
#include "tlf/tlf_reader_internal.h"
#include "tlf/tlf_writer_flat.h"

namespace orvl::test {
namespace {

using tlf_reader::FlatBlock;

// Random flat words of a group: small numbers, now and then a flag word of
// exactly 1, texts from a few (or none), reals with and without text.
template <class Args>
Args RandomArgs(std::mt19937& random, std::vector<TaggedReal>& reals) {
    static const char* const kTexts[] = {nullptr, "", "Arial", "en", "12.5", "36 72"};
    Args args;
    std::apply(
        [&](auto&... word) {
            (
                [&](auto& w) {
                    using W = std::remove_reference_t<decltype(w)>;
                    if constexpr (std::is_same_v<W, const TaggedReal*>) {
                        TaggedReal& real = reals.emplace_back();
                        real.value = static_cast<double>(random() % 2000) / 8.0 - 100.0;
                        real.tag1 = kTaggedRealTag1;
                        real.tag2 = kTaggedRealTag2;
                        real.text = kTexts[random() % std::size(kTexts)];
                        w = &real;
                    } else if constexpr (std::is_same_v<W, const char*>) {
                        w = kTexts[random() % std::size(kTexts)];
                    } else if constexpr (std::is_same_v<W, const void*>) {
                        w = nullptr;
                    } else {
                        w = static_cast<W>(random() % 3 == 0 ? 1 : random() % 300);
                    }
                }(word),
                ...);
        },
        args);
    return args;
}

// Words are equal, reals by what they point at.
template <class Args>
void ExpectSameWords(const Args& expected, const Args& actual) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                const auto a = std::get<I>(expected);
                const auto b = std::get<I>(actual);
                if constexpr (std::is_same_v<decltype(a), const TaggedReal* const>) {
                    ASSERT_NE(a, nullptr);
                    ASSERT_NE(b, nullptr);
                    EXPECT_EQ(a->value, b->value) << "word " << I;
                    EXPECT_EQ(a->tag1, b->tag1) << "word " << I;
                    EXPECT_EQ(a->tag2, b->tag2) << "word " << I;
                    EXPECT_EQ(a->text, b->text) << "word " << I;
                } else {
                    EXPECT_EQ(a, b) << "word " << I;
                }
            }(),
            ...);
    }(std::make_index_sequence<std::tuple_size_v<Args>>());
}

template <const auto& Fields, class Args, class FromArgs>
void CheckRandomRecords(FromArgs fromArgs) {
    std::mt19937 random(7);
    FlatBlock<Fields> block;  // refilled from record to record, as the reader does
    for (int round = 0; round < 500; ++round) {
        std::vector<TaggedReal> reals;
        reals.reserve(std::tuple_size_v<Args>);
        const auto record = fromArgs(RandomArgs<Args>(random, reals));
        const FlatAttributeGroup<Fields> once(record);
        block.Fill(record);
        const Args expected = once.Args();
        const Args kept = block.With([](auto... w) { return Args(w...); });
        ExpectSameWords(expected, kept);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(TLFReaderFlatBlock, GivesTheWordsOfAFlatFormMadeForTheCall) {
    CheckRandomRecords<kTLFCharacterFields, TLFCharacterArgs>(
        [](const TLFCharacterArgs& a) { return CharacterFromArgs(a); });
    CheckRandomRecords<kTLFParagraphFields, TLFParagraphArgs>(
        [](const TLFParagraphArgs& a) { return ParagraphFromArgs(a); });
}

}  // namespace
}  // namespace orvl::test
