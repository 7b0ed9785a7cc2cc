// What the DKM handler tests share: distinct flat arguments for any suite
// entry, a handler that keeps what every operation received, the deep
// comparison of kept parameters, and writers on memory streams.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "client/dkm_handler.h"
#include "client/dkm_handler_rows.h"
#include "client_support.h"
#include "frame/io/host_fakes.h"
#include "orvalis/dkm_file_suite.h"
#include "orvalis/priv_attrs_suite.h"

namespace orvl::dkm_test {

using orvl::dkm_route::Kind;

inline const OrvalisDKMWriterSuite& LibrarySuite() {
    return *client_test::Library().suite<OrvalisDKMWriterSuite>(ORVALIS_SUITE_DKM_WRITER);
}

inline const OrvalisDKMWriterSuite& Bridge() {
    const OrvalisDKMWriterSuite* table = nullptr;
    EXPECT_EQ(orvl::GetDKMBridgeTable(&table), 0u);
    return *table;
}

inline const OrvalisDKMFileSuite& DocumentFiles() {
    return *client_test::Library().suite<OrvalisDKMFileSuite>(ORVALIS_SUITE_DKM_FILE);
}

inline OrvalisWriter* AsHandle(orvl::IDKMHandler& handler) {
    return reinterpret_cast<OrvalisWriter*>(&handler);
}

// A DKM writer of the library on a memory stream.
class MemoryWriter {
public:
    MemoryWriter() {
        EXPECT_EQ(DocumentFiles().CreateDKMFile(&doc_), nullptr);
        EXPECT_EQ(DocumentFiles().CreateStreamDocumentWriter(doc_, &writer_, &out_, out_.Table(), 0),
                  nullptr);
    }
    ~MemoryWriter() {
        Close();
        DocumentFiles().ReleaseDKMFileObject(doc_);
    }
    MemoryWriter(const MemoryWriter&) = delete;
    MemoryWriter& operator=(const MemoryWriter&) = delete;

    OrvalisWriter* handle() const { return writer_; }
    // Closes the writer (once) and gives what it wrote.
    const std::string& Close() {
        if (writer_ != nullptr) {
            DocumentFiles().CloseDocumentWriter(doc_, writer_);
            writer_ = nullptr;
        }
        return out_.data;
    }

private:
    OrvalisDKMFile* doc_ = nullptr;
    OrvalisWriter* writer_ = nullptr;
    fake::OutStream out_;
};

// ---- Distinct flat arguments ------------------------------------------------------

// The kind of argument i of entry K: that of the route element that fills it
// (every entry but the End twins of the Write operations has a route).
template <uint32_t K>
constexpr Kind ArgumentKind(int i) {
    using Row = typename orvl::dkm_route::EntryRow<K>::type;
    using Leaves = typename Row::Route::Leaves;
    constexpr auto spans = orvl::dkm_route::Spans<Leaves>::value;
    constexpr auto kinds = []<class... Lf>(orvl::dkm_route::List<Lf...>*) {
        return std::array<Kind, sizeof...(Lf)>{Lf::Kind_::kind...};
    }(static_cast<Leaves*>(nullptr));
    return kinds[orvl::dkm_route::LeafOfArgument(spans, i)];
}

// Values for the arguments of an entry in round r of kRounds: every integer,
// flag and word is bit r of its argument number, so that over the rounds
// every argument has its own pattern; reals, texts, colours, matrices and
// pointers differ by argument and round.
inline constexpr int kRounds = 7;

class ArgumentStore {
public:
    ArgumentStore() {
        const OrvalisPrivAttrsSuite* priv =
            client_test::Library().suite<OrvalisPrivAttrsSuite>(ORVALIS_SUITE_PRIV_ATTRS);
        if (priv != nullptr) priv->CreatePrivAttrs(&privHandle_);
    }
    ~ArgumentStore() {
        const OrvalisPrivAttrsSuite* priv =
            client_test::Library().suite<OrvalisPrivAttrsSuite>(ORVALIS_SUITE_PRIV_ATTRS);
        if (priv != nullptr && privHandle_ != nullptr) priv->ReleasePrivAttrs(privHandle_);
    }
    ArgumentStore(const ArgumentStore&) = delete;
    ArgumentStore& operator=(const ArgumentStore&) = delete;

    template <class A>
    A Make(Kind kind, int i, int r) {
        const bool odd = (r & 1) != 0;
        if constexpr (std::is_same_v<A, const TaggedReal*>) {
            TaggedReal& real = reals_.emplace_back();
            real.value = i + 0.5 + 0.125 * r;
            real.tag1 = 0x7A5E01FEu;
            real.tag2 = 0x02FE7A5Eu;
            real.text = nullptr;
            if (odd) {
                char text[32];
                std::snprintf(text, sizeof text, "%.4f", real.value);
                real.text = texts_.emplace_back(text).c_str();
            }
            return &real;
        } else if constexpr (std::is_same_v<A, const char*>) {
            if (kind == Kind::Supplied) return "";
            char text[40];
            std::snprintf(text, sizeof text, "%08d-0000-0000-0000-%012d", i, r);
            return texts_.emplace_back(text).c_str();
        } else if constexpr (std::is_same_v<A, const double*>) {
            if (!odd) return nullptr;
            std::array<double, 16>& m = matrices_.emplace_back();
            for (int k = 0; k < 16; ++k) m[k] = i * 100 + k + 0.25 * r;
            return m.data();
        } else if constexpr (std::is_same_v<A, const int32_t*>) {
            if (!odd) return nullptr;
            return &ints_.emplace_back(i * 10 + r);
        } else if constexpr (std::is_same_v<A, OrvalisPrivAttrs*>) {
            return odd ? privHandle_ : nullptr;
        } else if constexpr (std::is_same_v<A, const void*>) {
            return &ints_.emplace_back(20 + r);
        } else if constexpr (std::is_same_v<A, void* const*>) {
            return &pointers_.emplace_back(&ints_.emplace_back(0));
        } else if constexpr (std::is_same_v<A, const TRSError*>) {
            return &report_;
        } else if constexpr (std::is_same_v<A, OrvalisParser*>) {
            return reinterpret_cast<OrvalisParser*>(uintptr_t{0x5000} + r);
        } else {
            static_assert(std::is_integral_v<A>);
            if (kind == Kind::Colour) return static_cast<A>((i * 37 + r * 11) & 0xFF);
            return static_cast<A>((i >> r) & 1);
        }
    }

    // The arguments of entry K after the handle.
    template <uint32_t K>
    auto ArgsOf(int r) {
        using Args = typename orvl::DKMSuiteEntry<K>::Args;
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return std::tuple<std::tuple_element_t<I + 1, Args>...>(
                Make<std::tuple_element_t<I + 1, Args>>(ArgumentKind<K>(int(I) + 1), int(I) + 1,
                                                        r)...);
        }(std::make_index_sequence<std::tuple_size_v<Args> - 1>());
    }

    OrvalisPrivAttrs* privHandle() const { return privHandle_; }

private:
    std::deque<TaggedReal> reals_;
    std::deque<std::string> texts_;
    std::deque<std::array<double, 16>> matrices_;
    std::deque<int32_t> ints_;
    std::deque<void*> pointers_;
    TRSError report_{};
    OrvalisPrivAttrs* privHandle_ = nullptr;
};

// ---- Kept parameters --------------------------------------------------------------

// A parameter as a handler keeps it after the call: a copy of the value, of
// the matrix, of the pointed-to integer, or the wrapped handle; Arg() gives
// it back in the parameter's form.
template <class T>
struct Kept {
    T value;
    const T& Arg() { return value; }
};
template <>
struct Kept<const orvl::CKTMatrix3D*> {
    bool present = false;
    orvl::CKTMatrix3D matrix;
    const orvl::CKTMatrix3D* Arg() { return present ? &matrix : nullptr; }
};
template <>
struct Kept<int32_t*> {
    bool present = false;
    int32_t value = 0;
    int32_t* Arg() { return present ? &value : nullptr; }
};
template <>
struct Kept<const orvl::COVPrivAttrs*> {
    bool present = false;
    OrvalisPrivAttrs* handle = nullptr;
    std::shared_ptr<orvl::COVPrivAttrs> wrapper;
    const orvl::COVPrivAttrs* Arg() {
        if (!present) return nullptr;
        if (!wrapper) wrapper = std::make_shared<orvl::COVPrivAttrs>(handle);
        return wrapper.get();
    }
};

template <class P>
Kept<P> Keep(const P& p) {
    if constexpr (std::is_same_v<P, const orvl::CKTMatrix3D*>) {
        Kept<P> k;
        k.present = p != nullptr;
        if (p != nullptr) k.matrix = *p;
        return k;
    } else if constexpr (std::is_same_v<P, int32_t*>) {
        Kept<P> k;
        k.present = p != nullptr;
        if (p != nullptr) k.value = *p;
        return k;
    } else if constexpr (std::is_same_v<P, const orvl::COVPrivAttrs*>) {
        Kept<P> k;
        k.present = p != nullptr;
        if (p != nullptr) k.handle = p->Handle();
        return k;
    } else {
        return Kept<P>{p};
    }
}

template <class Params>
struct KeptOf;
template <class... P>
struct KeptOf<std::tuple<P...>> {
    using type = std::tuple<Kept<std::remove_cvref_t<P>>...>;
};

template <class T>
struct IsKept : std::false_type {};
template <class T>
struct IsKept<Kept<T>> : std::true_type {};

// Whether two kept values are the same, member by member for records; a
// real's value by its bits and its text by its address.
template <class T>
bool Same(const T& a, const T& b);

template <class Record, std::size_t... m>
bool SameMembers(const Record& a, const Record& b, std::index_sequence<m...>) {
    return (Same(a.*orvl::dkm_route::kMemberPtr<Record, m>, b.*orvl::dkm_route::kMemberPtr<Record, m>) &&
            ...);
}

template <class T>
bool Same(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, orvl::CKTReal>) {
        return std::bit_cast<uint64_t>(a.GetValue()) == std::bit_cast<uint64_t>(b.GetValue()) &&
               a.GetText() == b.GetText();
    } else if constexpr (std::is_same_v<T, orvl::CKTColor> || std::is_same_v<T, orvl::FixedPoint>) {
        return a == b;
    } else if constexpr (std::is_same_v<T, orvl::DKMHatchBlock>) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    } else if constexpr (std::is_same_v<T, orvl::CKTMatrix3D>) {
        return std::memcmp(a.values, b.values, sizeof a.values) == 0;
    } else if constexpr (std::is_same_v<T, Kept<const orvl::CKTMatrix3D*>>) {
        return a.present == b.present && (!a.present || Same(a.matrix, b.matrix));
    } else if constexpr (std::is_same_v<T, Kept<int32_t*>>) {
        return a.present == b.present && a.value == b.value;
    } else if constexpr (std::is_same_v<T, Kept<const orvl::COVPrivAttrs*>>) {
        return a.present == b.present && a.handle == b.handle;
    } else if constexpr (IsKept<T>::value) {
        return Same(a.value, b.value);
    } else if constexpr (std::is_class_v<T>) {
        return SameMembers(a, b, std::make_index_sequence<orvl::dkm_route::kMemberCount<T>>());
    } else {
        return a == b;
    }
}

template <class... T>
bool SameTuple(const std::tuple<T...>& a, const std::tuple<T...>& b) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (Same(std::get<I>(a), std::get<I>(b)) && ...);
    }(std::index_sequence_for<T...>());
}

// The arguments a writer's entry logged against those the bridge was given:
// reals by bits, tags and text address, texts by address, except those the
// writer handler supplies itself (`supplied(i)`, argument 9 of the
// documents), by content. Argument i of the given ones is argument i + 1 of
// the logged ones, after the handle.
template <class Logged, class Given, class Supplied, std::size_t... I>
void ExpectSameLoggedArguments(const Logged& logged, const Given& given, Supplied supplied,
                               std::index_sequence<I...>) {
    [[maybe_unused]] auto same = [&](const auto& a, const auto& b, int i) {
        using A = std::remove_cvref_t<decltype(a)>;
        if constexpr (std::is_same_v<A, const char*>) {
            if (supplied(i)) return std::strcmp(a, b) == 0;
            return a == b;
        } else if constexpr (std::is_same_v<A, std::optional<TaggedReal>>) {
            return a.has_value() == b.has_value() &&
                   (!a || (std::bit_cast<uint64_t>(a->value) == std::bit_cast<uint64_t>(b->value) &&
                           a->tag1 == b->tag1 && a->tag2 == b->tag2 && a->text == b->text));
        } else {
            return a == b;
        }
    };
    [[maybe_unused]] int i = 1;
    (
        [&] {
            EXPECT_TRUE(same(std::get<I + 1>(logged), std::get<I>(given), i)) << "argument " << i;
            ++i;
        }(),
        ...);
}

// Keeps what every operation received (by slot) and answers `answer`;
// `before` runs inside every operation (to throw).
class RecordingHandler : public orvl::IDKMHandler {
public:
    std::array<int, 224> calls{};
    std::array<std::any, 224> last;
    std::vector<int> order;
    std::function<void()> before;
    TRSError* answer = nullptr;

#define ORVL_DKM_OPERATION(slot, name, body, params, names, call, entry, ...) \
    TRSError* name params override { return Record<slot> names; }
#include "client/dkm_handler_ops.def"

    template <class Row>
    const typename KeptOf<typename Row::Params>::type& Last() const {
        return std::any_cast<const typename KeptOf<typename Row::Params>::type&>(last[Row::kSlot]);
    }
    void Clear() {
        calls = {};
        last = {};
        order.clear();
    }

private:
    template <int Slot, class... P>
    TRSError* Record(const P&... params) {
        ++calls[Slot];
        order.push_back(Slot);
        last[Slot] = std::make_tuple(Keep(params)...);
        if (before) before();
        return answer;
    }
};

// The row of operation slot k.
template <int Slot>
struct RowAtSlot;
#define ORVL_DKM_OPERATION(slot, name, body, params, names, call, entry, ...) \
    template <>                                                             \
    struct RowAtSlot<slot> {                                                \
        using type = orvl::dkm_route::Operation_##name;                     \
    };
#include "client/dkm_handler_ops.def"

// The DKM vocabulary for the shared handler checks (handler_checks.h). The library
// writer needs an open path or edge for its drawing commands, and a document
// version of 2.2 for its newer elements.
struct DKMVocab {
    template <uint32_t K>
    using Entry = orvl::DKMSuiteEntry<K>;
    template <uint32_t K>
    using EntryRow = typename orvl::dkm_route::EntryRow<K>::type;
    template <int Slot>
    using SlotRow = typename RowAtSlot<Slot>::type;
    using Interface = orvl::IDKMHandler;
    using Handler = orvl::ZDKMWriterHandler;
    using Recording = RecordingHandler;
    static constexpr int32_t kVersions[] = {0, 22};

    static const OrvalisDKMWriterSuite& Library() { return LibrarySuite(); }
    static const OrvalisDKMWriterSuite& Bridge() { return dkm_test::Bridge(); }
    static TRSError* ErrorRecord() { return orvl::GetDKMBridgeErrorRecord(); }
    static client_test::DKMLog& Calls() { return client_test::DKMCalls(); }
    static uint32_t Load(Handler& handler) { return handler.LoadDKMWriterSuite(); }
    static OrvalisWriter* AsHandle(orvl::IDKMHandler& handler) { return dkm_test::AsHandle(handler); }
    static void RouteToBridge(const void* handle) { client_test::RouteDKMToBridge(handle); }
    static void StopRouting() { client_test::StopRoutingDKM(); }
    template <uint32_t K>
    static auto Args(ArgumentStore& store, int r) {
        return store.ArgsOf<K>(r);
    }
    template <uint32_t K>
    static constexpr Kind ArgumentKind(int i) {
        return dkm_test::ArgumentKind<K>(i);
    }
    template <uint32_t K>
    static void OpenContext(OrvalisWriter* w, int32_t version) {
        const OrvalisDKMWriterSuite& s = LibrarySuite();
        if (version != 0) s.SetExportProperty(w, ORVALIS_DKM_PROPERTY_SET_VERSION, &version);
        if constexpr (K >= 7 && K <= 13) s.BeginPath(w, nullptr, 0);
        if constexpr ((K >= 7 && K <= 11) || K == 13) s.BeginPathData(w);
        if constexpr (K >= 14 && K <= 20) s.BeginEdge(w, 0, 0, 0, nullptr, nullptr);
    }
};

}  // namespace orvl::dkm_test
