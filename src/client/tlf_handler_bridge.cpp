// The TLF handler bridge: entry k rebuilds the parameters of handler
// operation k from its flat arguments, left to right, and calls it.
#include <cstddef>
#include <tuple>

#include "client/tlf_handler.h"
#include "client/tlf_handler_args.h"

namespace orvl {
namespace {

struct TLFBridge;

constexpr std::size_t kBeginUnknownElementEntry =
    offsetof(OrvalisTLFWriterSuite, BeginUnknownElement) / sizeof(uint64_t);

// Rebuilds the parameters First, Rest... from the flat arguments starting
// at Offset and calls f with everything rebuilt so far followed by them.
template <std::size_t Offset, bool NullPriv, class Flat, class F>
TRSError* RebuildAndCall(const Flat&, F&& f) {
    static_assert(Offset == std::tuple_size_v<Flat>, "flat arguments left over");
    return f();
}
template <std::size_t Offset, bool NullPriv, class First, class... Rest, class Flat, class F>
TRSError* RebuildAndCall(const Flat& flat, F&& f) {
    using Arg = TLFArg<First, NullPriv>;
    const typename Arg::Rebuilt first(SliceArgs<typename Arg::Args, Offset>(flat));
    return RebuildAndCall<Offset + kTLFArgWidth<First>, NullPriv, Rest...>(
        flat, [&](auto&&... rest) -> TRSError* { return f(first.get(), rest...); });
}

template <std::size_t K, class Method, class Entry>
struct BridgeEntry;
template <std::size_t K, class... P, class... A>
struct BridgeEntry<K, TRSError* (ITLFHandler::*)(P...), TRSError* (*)(OrvalisWriter*, A...)> {
    template <TRSError* (ITLFHandler::*Method)(P...)>
    static TRSError* Call(OrvalisWriter* handle, A... args) {
        return GuardBridgeCall(GetTLFBridgeErrorRecord(), [&]() -> TRSError* {
            if (handle == nullptr) return GetTLFBridgeErrorRecord();
            ITLFHandler& handler = *reinterpret_cast<ITLFHandler*>(handle);
            const std::tuple<A...> flat(args...);
            return RebuildAndCall<0, K == kBeginUnknownElementEntry,
                                  std::remove_cvref_t<P>...>(
                flat, [&](auto&&... params) { return (handler.*Method)(params...); });
        });
    }
};

#define ORVALIS_ENTRY(k, ret, name, params)                                                  \
    .name = &BridgeEntry<k, decltype(&ITLFHandler::name),                                   \
                         OrvTLF_##name##_fn>::template Call<&ITLFHandler::name>,
constexpr OrvalisTLFWriterSuite kTLFBridge = {
    .count = ORVALIS_TLF_WRITER_SUITE_WORDS,
#include "orvalis/tlf_writer_suite.def"
};
#undef ORVALIS_ENTRY

}  // namespace

uint32_t GetTLFBridgeTable(const OrvalisTLFWriterSuite** out) {
    if (out != nullptr) *out = &kTLFBridge;
    return ORVALIS_OK;
}

TRSError* GetTLFBridgeErrorRecord() { return BridgeErrorRecord<TLFBridge>(); }

}  // namespace orvl
