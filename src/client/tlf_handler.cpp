/*
 * Turns the listed operations into calls of the writer suite's entries of the same names. The
 * generated methods pass their parameters to Forward, which flattens them and calls through one
 * suite copy shared by all handlers. Forward does not test whether that copy is loaded, so
 * LoadTLFWriterSuite must succeed first.
 */
#include "client/tlf_handler.h"

#include <cstddef>
#include <new>
#include <tuple>
#include <type_traits>

#include "client/tlf_handler_args.h"

namespace orvl {
namespace {

using TLFSuiteCopy = SuiteCopy<OrvalisTLFWriterSuite, ORVALIS_SUITE_TLF_WRITER>;
static_assert(TLFSuiteCopy::kWords == ORVALIS_TLF_WRITER_SUITE_WORDS);

TLFSuiteCopy& Suite() {
    static constinit TLFSuiteCopy copy;
    return copy;
}

// The parameters of the function an entry member points to.
template <class Member>
struct EntryParameters;
template <class R, class... A>
struct EntryParameters<R (*OrvalisTLFWriterSuite::*)(A...)> {
    using type = std::tuple<A...>;
};

// Compares entries as template arguments, because == does not compile between member pointers of
// different function types.
template <auto A, auto B>
struct SameEntry : std::false_type {};
template <auto A>
struct SameEntry<A, A> : std::true_type {};

}  // namespace

ZTLFWriterHandler::ZTLFWriterHandler(OrvalisWriter* writer, bool keepWriter)
    : writer_(writer), keepWriter_(keepWriter) {}

ZTLFWriterHandler::~ZTLFWriterHandler() {
    // The copy is unloaded if no load has succeeded; otherwise the writer must still exist here.
    if (Suite().loaded()) Suite()->SetParser(writer_, nullptr);
}

void* ZTLFWriterHandler::operator new(std::size_t size) { return ::operator new(size); }

void ZTLFWriterHandler::operator delete(void* memory) {
    ::operator delete(memory);
    orvl::HandOverWord<ZTLFWriterHandler>::ReleasedObject();
}

uint32_t ZTLFWriterHandler::LoadTLFWriterSuite() { return Suite().Load(); }

template <auto Entry, class... P>
TRSError* ZTLFWriterHandler::Forward(const P&... params) const {
    // Reader diagnostics and the parser are not the writer's business.
    if constexpr (SameEntry<Entry, &OrvalisTLFWriterSuite::OnError>::value ||
                  SameEntry<Entry, &OrvalisTLFWriterSuite::SetParser>::value) {
        ((void)params, ...);
        return nullptr;
    } else {
        const OrvalisTLFWriterSuite* suite = Suite().get();
        // The Flatten results are temporaries that live until the whole call ends, so pointers
        // into them, such as the one to a percentage's real, stay valid while the entry runs.
        return WithTLFGroups(
            [&](auto... flat) ORVL_FLAT_INLINE {
                // Exact types are required, since an implicit conversion could hide a wrong flat
                // form.
                static_assert(std::is_same_v<std::tuple<OrvalisWriter*, decltype(flat)...>,
                                             typename EntryParameters<decltype(Entry)>::type>,
                              "the flat forms do not match the entry");
                return (suite->*Entry)(writer_, flat...);
            },
            TLFArg<P>::Flatten(params)...);
    }
}

// Entry k must lie at byte 8k, after the count word: entry 2 at byte 16.
#define ORVL_TLF_OPERATION(k, name, params, args)                                   \
    static_assert(offsetof(OrvalisTLFWriterSuite, name) == (k) * sizeof(uint64_t)); \
    TRSError* ZTLFWriterHandler::name params { return Forward<&OrvalisTLFWriterSuite::name> args; }
#include "client/tlf_handler_ops.def"
#undef ORVL_TLF_OPERATION

}  // namespace orvl
