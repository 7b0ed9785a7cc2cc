// The flattened forms in which records cross a suite: a real as the address
// of a TaggedReal, a colour as three 16-bit channels, a 2D matrix as six
// TaggedReal addresses, a 3D or colour matrix as the address of its doubles,
// other records member by member (enumerations as 32-bit words, flags as
// integers of which exactly 1 is true).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

#include "frame/records/attribute_group.h"
#include "frame/records/attribute_records.h"
#include "frame/records/tlf_records.h"

// Forces a flat group's arguments into the one call that takes them: left to
// itself the compiler passes them through each nested call again.
#define ORVL_FLAT_INLINE __attribute__((always_inline))

namespace orvl {

// A flag argument as the receiving side reads it: exactly 1 is true.
inline constexpr bool FlagFromArgument(uint32_t value) { return value == 1; }

// A colour from its three channel arguments; only the low 8 bits count.
inline CKTColor ColorFromChannels(uint16_t red, uint16_t green, uint16_t blue) {
    return CKTColor(static_cast<uint8_t>(red & 0xFF), static_cast<uint8_t>(green & 0xFF),
                    static_cast<uint8_t>(blue & 0xFF));
}

// The six flat reals of a matrix, kept together so that their addresses stay
// valid for the call they are passed to.
struct FlatMatrix {
    TaggedReal a, b, c, d, tx, ty;
};

inline FlatMatrix FlattenMatrix(const CKTMatrix& m) {
    return FlatMatrix{TaggedRealFromReal(m.a),  TaggedRealFromReal(m.b),
                      TaggedRealFromReal(m.c),  TaggedRealFromReal(m.d),
                      TaggedRealFromReal(m.tx), TaggedRealFromReal(m.ty)};
}

inline CKTMatrix MatrixFromFlat(const TaggedReal& a, const TaggedReal& b, const TaggedReal& c,
                                const TaggedReal& d, const TaggedReal& tx, const TaggedReal& ty) {
    return CKTMatrix(RealFromTaggedReal(a), RealFromTaggedReal(b), RealFromTaggedReal(c),
                     RealFromTaggedReal(d), RealFromTaggedReal(tx), RealFromTaggedReal(ty));
}

// The 3D matrix argument: its sixteen doubles, or null for none.
inline const double* FlattenMatrix3D(const CKTMatrix3D* m) {
    return m == nullptr ? nullptr : m->GetValues();
}

// ---- Attribute groups ----------------------------------------------------------
//
// An attribute group (attribute_group.h) crosses a suite as the flat words of
// its rows in order, by kind:
//   Real                   const TaggedReal*
//   Keyword, BlendMode     uint32_t
//   Bool                   uint32_t flag (exactly 1 is true)
//   Text, Identifier       const char* (null: the row's default text)
//   Color                  three uint16_t channels
//   Percent                const TaggedReal*, uint32_t percent flag
//   KindReal               uint32_t kind, const TaggedReal*
//   KindCount              uint32_t kind, uint32_t count
//   KindColor              uint32_t kind, three uint16_t channels
//   KindPercent            uint32_t kind word carrying the percent flag
//                          (BaselineShiftKindWord), const TaggedReal*
//   Reserved               const void* (null)
// Rows with kAttrNotDelivered, DigestReal and Refused rows have no words.

// A flat argument a record cannot be built from (a null real).
class FlatArgumentError : public std::invalid_argument {
public:
    FlatArgumentError() : std::invalid_argument("null real argument") {}
};

// A real argument: its value and text; null throws FlatArgumentError.
inline CKTReal RealFromArgument(const TaggedReal* real) {
    if (real == nullptr) throw FlatArgumentError();
    return RealFromTaggedReal(*real);
}

// A flag argument: 1 or 0.
inline constexpr uint32_t FlagArgument(bool flag) { return flag ? 1u : 0u; }

namespace flat_detail {

template <AttrKind K>
constexpr std::size_t KindWords() {
    switch (K) {
        case AttrKind::Color:
            return 3;
        case AttrKind::Percent:
        case AttrKind::KindReal:
        case AttrKind::KindCount:
        case AttrKind::KindPercent:
            return 2;
        case AttrKind::KindColor:
            return 4;
        case AttrKind::DigestReal:
        case AttrKind::Refused:
            return 0;
        default:
            return 1;
    }
}

template <AttrKind K>
inline constexpr bool kHasReal = K == AttrKind::Real || K == AttrKind::Percent ||
                                 K == AttrKind::KindReal || K == AttrKind::KindPercent;

template <const auto& Fields>
inline constexpr std::size_t kRows = std::tuple_size_v<std::remove_cvref_t<decltype(Fields)>>;

template <const auto& Fields, std::size_t I>
using FieldType = std::remove_cvref_t<std::tuple_element_t<I, std::remove_cvref_t<decltype(Fields)>>>;

template <const auto& Fields, std::size_t I>
constexpr bool Delivered() {
    return !std::get<I>(Fields).Has(kAttrNotDelivered);
}

template <const auto& Fields, std::size_t I>
constexpr std::size_t Words() {
    return Delivered<Fields, I>() ? KindWords<FieldType<Fields, I>::kKind>() : 0;
}

template <const auto& Fields, std::size_t I>
constexpr bool HasReal() {
    return Delivered<Fields, I>() && kHasReal<FieldType<Fields, I>::kKind>;
}

// Per row: its first flat word and its real slot.
struct RowPlace {
    std::size_t word = 0;
    std::size_t real = 0;
};
// Per flat word: its row and which of the row's words it is.
struct WordSource {
    std::size_t row = 0;
    std::size_t part = 0;
};

template <const auto& Fields>
struct Layout {
    static constexpr std::size_t kRowCount = kRows<Fields>;
    static constexpr auto kPlaces = [] {
        std::array<RowPlace, kRowCount + 1> places{};
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((places[I + 1] = RowPlace{places[I].word + Words<Fields, I>(),
                                       places[I].real + (HasReal<Fields, I>() ? 1 : 0)}),
             ...);
        }(std::make_index_sequence<kRowCount>());
        return places;
    }();
    static constexpr std::size_t kWords = kPlaces[kRowCount].word;
    static constexpr std::size_t kReals = kPlaces[kRowCount].real;
    static constexpr auto kSources = [] {
        std::array<WordSource, kWords> sources{};
        for (std::size_t row = 0; row < kRowCount; ++row)
            for (std::size_t w = kPlaces[row].word; w < kPlaces[row + 1].word; ++w)
                sources[w] = WordSource{row, w - kPlaces[row].word};
        return sources;
    }();
};

}  // namespace flat_detail

// The flat form of a record of the group `Fields`: built from the record
// (which must outlive it), it holds the record's reals as TaggedReal and
// passes the flat words to a function (With(f)) or hands them out as a tuple
// (Args()); their pointers stay valid while the object and the record's
// texts live. Every word is read from the record in place, in one call.
template <const auto& Fields>
class FlatAttributeGroup {
    using Layout = flat_detail::Layout<Fields>;

public:
    using Record = typename flat_detail::FieldType<Fields, 0>::Record;

    // The record is borrowed: a temporary would be gone before the call.
    explicit FlatAttributeGroup(const Record&&) = delete;
    explicit FlatAttributeGroup(const Record& record) : record_(record) {
        [&]<std::size_t... I>(std::index_sequence<I...>) ORVL_FLAT_INLINE {
            (FillReal<I>(), ...);
        }(std::make_index_sequence<Layout::kRowCount>());
    }

    template <class F>
    ORVL_FLAT_INLINE decltype(auto) With(F&& f) const {
        return Call(f, std::make_index_sequence<Layout::kWords>());
    }
    auto Args() const {
        return With([](auto... a) { return std::tuple<decltype(a)...>(a...); });
    }

private:
    template <std::size_t I>
    ORVL_FLAT_INLINE void FillReal() {
        if constexpr (flat_detail::HasReal<Fields, I>()) {
            constexpr const auto& f = std::get<I>(Fields);
            constexpr AttrKind K = flat_detail::FieldType<Fields, I>::kKind;
            TaggedReal& slot = reals_[Layout::kPlaces[I].real];
            if constexpr (K == AttrKind::Percent || K == AttrKind::KindPercent) {
                slot = TaggedRealFromReal((record_.*f.member).value);
            } else {
                slot = TaggedRealFromReal(record_.*f.member);
            }
        }
    }

    template <class F, std::size_t... J>
    ORVL_FLAT_INLINE decltype(auto) Call(F& f, std::index_sequence<J...>) const {
        return f(Word<J>()...);
    }

    // Flat word J.
    template <std::size_t J>
    ORVL_FLAT_INLINE auto Word() const {
        constexpr flat_detail::WordSource source = Layout::kSources[J];
        constexpr std::size_t row = source.row;
        constexpr std::size_t part = source.part;
        constexpr const auto& f = std::get<row>(Fields);
        constexpr AttrKind K = flat_detail::FieldType<Fields, row>::kKind;
        const TaggedReal* const real = RealAt<row>();
        if constexpr (K == AttrKind::Real) {
            return real;
        } else if constexpr (K == AttrKind::Keyword || K == AttrKind::BlendMode) {
            return static_cast<uint32_t>(record_.*f.member);
        } else if constexpr (K == AttrKind::Bool) {
            return FlagArgument(record_.*f.member);
        } else if constexpr (K == AttrKind::Text || K == AttrKind::Identifier) {
            return static_cast<const char*>(record_.*f.member);
        } else if constexpr (K == AttrKind::Color) {
            return Channel<part>(record_.*f.member);
        } else if constexpr (K == AttrKind::Percent) {
            if constexpr (part == 0) return real;
            else return FlagArgument((record_.*f.member).percent);
        } else if constexpr (K == AttrKind::Reserved) {
            return static_cast<const void*>(nullptr);
        } else {
            const uint32_t kind = record_.*f.kindMember;
            if constexpr (part == 0) {
                if constexpr (K == AttrKind::KindPercent) {
                    return BaselineShiftKindWord(kind, (record_.*f.member).percent);
                } else {
                    return kind;
                }
            } else if constexpr (K == AttrKind::KindCount) {
                return static_cast<uint32_t>(record_.*f.member);
            } else if constexpr (K == AttrKind::KindColor) {
                return Channel<part - 1>(record_.*f.member);
            } else {
                return real;
            }
        }
    }

    template <std::size_t Row>
    ORVL_FLAT_INLINE const TaggedReal* RealAt() const {
        if constexpr (flat_detail::HasReal<Fields, Row>()) {
            return &reals_[Layout::kPlaces[Row].real];
        } else {
            return nullptr;
        }
    }

    template <std::size_t Part>
    static ORVL_FLAT_INLINE uint16_t Channel(const CKTColor& c) {
        if constexpr (Part == 0) return c.red;
        else if constexpr (Part == 1) return c.green;
        else return c.blue;
    }

    const Record& record_;
    std::array<TaggedReal, Layout::kReals> reals_;
};

// The flat words of the group `Fields` as a tuple type.
template <const auto& Fields>
using FlatAttributeArgs = decltype(std::declval<const FlatAttributeGroup<Fields>&>().Args());

// The record that flat words `args` (a tuple) stand for: every delivered
// row from its words (a flag is true only when exactly 1; a colour keeps its
// low 8 bits; a null text is the row's default; a kind-0 keyword of a row
// with kAttrZeroIsDefault is the default), the others at their defaults.
// Texts and the reals' texts are borrowed from the arguments. A null real
// throws FlatArgumentError.
template <const auto& Fields, class Args>
auto RecordFromFlat(const Args& args) {
    using Layout = flat_detail::Layout<Fields>;
    using Record = typename flat_detail::FieldType<Fields, 0>::Record;
    static_assert(std::tuple_size_v<Args> == Layout::kWords, "flat words of another group");
    Record r;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                if constexpr (flat_detail::Words<Fields, I>() != 0) {
                    constexpr const auto& f = std::get<I>(Fields);
                    constexpr AttrKind K = flat_detail::FieldType<Fields, I>::kKind;
                    constexpr std::size_t w = Layout::kPlaces[I].word;
                    if constexpr (K == AttrKind::Real) {
                        r.*f.member = RealFromArgument(std::get<w + 0>(args));
                    } else if constexpr (K == AttrKind::Keyword) {
                        const uint32_t v = std::get<w + 0>(args);
                        r.*f.member = (f.Has(kAttrZeroIsDefault) && v == 0)
                                          ? static_cast<uint32_t>(f.def)
                                          : v;
                    } else if constexpr (K == AttrKind::BlendMode) {
                        r.*f.member = std::get<w + 0>(args);
                    } else if constexpr (K == AttrKind::Bool) {
                        r.*f.member = FlagFromArgument(std::get<w + 0>(args));
                    } else if constexpr (K == AttrKind::Text || K == AttrKind::Identifier) {
                        const char* text = std::get<w + 0>(args);
                        r.*f.member = text != nullptr ? text : f.defText;
                    } else if constexpr (K == AttrKind::Color) {
                        r.*f.member =
                            ColorFromChannels(std::get<w + 0>(args), std::get<w + 1>(args),
                                              std::get<w + 2>(args));
                    } else if constexpr (K == AttrKind::Percent) {
                        r.*f.member = CTLFDoublePercentUnion(
                            RealFromArgument(std::get<w + 0>(args)),
                            FlagFromArgument(std::get<w + 1>(args)));
                    } else if constexpr (K == AttrKind::KindReal) {
                        r.*f.kindMember = std::get<w + 0>(args);
                        r.*f.member = RealFromArgument(std::get<w + 1>(args));
                    } else if constexpr (K == AttrKind::KindCount) {
                        r.*f.kindMember = std::get<w + 0>(args);
                        r.*f.member = std::get<w + 1>(args);
                    } else if constexpr (K == AttrKind::KindColor) {
                        r.*f.kindMember = std::get<w + 0>(args);
                        r.*f.member =
                            ColorFromChannels(std::get<w + 1>(args), std::get<w + 2>(args),
                                              std::get<w + 3>(args));
                    } else if constexpr (K == AttrKind::KindPercent) {
                        bool percent = false;
                        BaselineShiftFromKindWord(std::get<w + 0>(args), r.*f.kindMember,
                                                  percent);
                        r.*f.member = CTLFDoublePercentUnion(
                            RealFromArgument(std::get<w + 1>(args)), percent);
                    }
                }
            }(),
            ...);
    }(std::make_index_sequence<Layout::kRowCount>());
    return r;
}

}  // namespace orvl
