// Suite 10, the TLF writer suite: the constant table made from its suite
// list, and each entry's body, which rebuilds the records from the flat
// arguments and runs the element's steps inside the entry frame.
#include <cstddef>
#include <tuple>
#include <type_traits>

#include "frame/records/priv_attrs.h"
#include "frame/suites.h"
#include "frame/writer_frame.h"
#include "tlf/tlf_writer_core.h"
#include "tlf/tlf_writer_elements.h"
#include "tlf/tlf_writer_flat.h"
#include "tlf/tlf_writer_slots.h"

namespace orvl {
namespace {

using Writer = OrvalisTLFWriterData;

// Argument N of an entry's argument tuple, of exactly type T.
template <class T, std::size_t N, class Args>
T At(const Args& args) {
    // The match is exact, with no conversion: reading a uint32_t parameter as const char* stops
    // the build instead of passing on a wrong value.
    static_assert(std::is_same_v<std::tuple_element_t<N, Args>, T>, "entry parameter type");
    return std::get<N>(args);
}

// N doubles as a check on the offsets before it, since a miscounted group would usually land on a
// parameter that isn't an OrvalisPrivAttrs*.
template <std::size_t N, class Args>
OVPrivAttrs* PrivAt(const Args& args) {
    return PrivAttrsFromHandle(At<OrvalisPrivAttrs*, N>(args));
}

// At and SliceArgs check only the parameters they read. This count catches the rest, so a
// parameter added to an entry can't go unnoticed by its body.
template <std::size_t Count, class Args>
constexpr void CheckArity() {
    static_assert(std::tuple_size_v<Args> == Count, "entry parameters left unread");
}

// Offsets of the groups in an argument list that starts with them.
constexpr std::size_t kG = kTLFGroupWords;
// A group's offset is the sum of the sizes before it: with G, F, P and L in turn, P starts at kG +
// kF.
constexpr std::size_t kF = kTLFContainerWords;
constexpr std::size_t kP = kTLFParagraphWords;
constexpr std::size_t kL = kTLFCharacterWords;

// For entries whose list opens with the character group. The record borrows its texts from the
// arguments, so it must not outlive the call.
CTLFTextLeafAttrs CharacterAt0(const auto& args) {
    return CharacterFromArgs(SliceArgs<TLFCharacterArgs, 0>(args));
}

// The body of entry K: Run(writer, arguments after the handle, as a tuple).
template <uint32_t K>
struct TLFBody;

// The argument list is G, F, P, L and then the private attributes. All four records are built
// before the step is entered, so a null real in any group throws before the step does anything.
// The records are temporaries that last until the step returns.
template <>
struct TLFBody<tlf::entry::BeginTextFlow> {
    template <class Args>
    static void Run(Writer& w, const Args& a) {
        CheckArity<kG + kF + kP + kL + 1, Args>();
        WriteTLFBeginTextFlow(w, GroupFromArgs(SliceArgs<TLFGroupArgs, 0>(a)),
                              ContainerFromArgs(SliceArgs<TLFContainerArgs, kG>(a)),
                              ParagraphFromArgs(SliceArgs<TLFParagraphArgs, kG + kF>(a)),
                              CharacterFromArgs(SliceArgs<TLFCharacterArgs, kG + kF + kP>(a)),
                              PrivAt<kG + kF + kP + kL>(a));
    }
};

// Without the G group everything moves forward: the container starts at 0 and the paragraph at kF,
// not at kG + kF.
template <>
struct TLFBody<tlf::entry::Begindiv> {
    template <class Args>
    static void Run(Writer& w, const Args& a) {
        CheckArity<kF + kP + kL + 1, Args>();
        WriteTLFBegindiv(w, ContainerFromArgs(SliceArgs<TLFContainerArgs, 0>(a)),
                         ParagraphFromArgs(SliceArgs<TLFParagraphArgs, kF>(a)),
                         CharacterFromArgs(SliceArgs<TLFCharacterArgs, kF + kP>(a)),
                         PrivAt<kF + kP + kL>(a));
    }
};

// The private attributes are at kP + kL, which leaves the flag as the last parameter, at kP + kL +
// 1.
template <>
struct TLFBody<tlf::entry::Beginp> {
    template <class Args>
    static void Run(Writer& w, const Args& a) {
        CheckArity<kP + kL + 2, Args>();  // the implicit flag plays no part
        WriteTLFBeginp(w, ParagraphFromArgs(SliceArgs<TLFParagraphArgs, 0>(a)),
                       CharacterFromArgs(SliceArgs<TLFCharacterArgs, kP>(a)), PrivAt<kP + kL>(a));
    }
};

template <>
struct TLFBody<tlf::entry::Beginspan> {
    template <class Args>
    static void Run(Writer& w, const Args& a) {
        // The 2 stands for the private attributes at kL and one more parameter at kL + 1, which is
        // counted but not read.
        CheckArity<kL + 2, Args>();
        WriteTLFBeginspan(w, CharacterAt0(a), PrivAt<kL>(a));
    }
};

// href is at kL and target at kL + 1. Both are const char*, so the type check can't tell them
// apart and swapped offsets would still compile.
template <>
struct TLFBody<tlf::entry::Begina> {
    template <class Args>
    static void Run(Writer& w, const Args& a) {
        CheckArity<kL + 3, Args>();
        WriteTLFBegina(w, CharacterAt0(a), At<const char*, kL>(a), At<const char*, kL + 1>(a),
                       PrivAt<kL + 2>(a));
    }
};

template <>
struct TLFBody<tlf::entry::Begintcy> {
    template <class Args>
    static void Run(Writer& w, const Args& a) {
        CheckArity<kL + 1, Args>();
        WriteTLFBegintcy(w, CharacterAt0(a), PrivAt<kL>(a));
    }
};

template <>
struct TLFBody<tlf::entry::WriteTextLayoutFormat> {
    template <class Args>
    static void Run(Writer& w, const Args& a) {
        CheckArity<kL + 1, Args>();
        WriteTLFTextLayoutFormat(w, CharacterAt0(a), PrivAt<kL>(a));
    }
};

template <>
struct TLFBody<tlf::entry::Writeimg> {
    template <class Args>
    static void Run(Writer& w, const Args& a) {
        // The 8 words after the character group are two dimensions of three words (kind, value,
        // percent flag), the source and the private attributes: 3 + 3 + 1 + 1.
        CheckArity<kL + 8, Args>();
        // The percent flag counts as set only when it is exactly 1, so a word of 2 gives false.
        // The kind word is passed on unchecked.
        const TLFImageDimension width{At<uint32_t, kL>(a), At<const TaggedReal*, kL + 1>(a),
                                      At<uint32_t, kL + 2>(a) == 1};
        // This triple has the same types as the width's, so only the offsets kL + 3 to kL + 5 keep
        // the two dimensions apart.
        const TLFImageDimension height{At<uint32_t, kL + 3>(a), At<const TaggedReal*, kL + 4>(a),
                                       At<uint32_t, kL + 5>(a) == 1};
        WriteTLFImage(w, CharacterAt0(a), width, height, At<const char*, kL + 6>(a),
                      PrivAt<kL + 7>(a));
    }
};

// Entries whose only arguments are a private-attribute map, a text, or
// nothing (beyond an ignored implicit flag).
template <void (*Step)(Writer&, OVPrivAttrs*)>
struct PrivBody {
    template <class Args>
    static void Run(Writer& w, const Args& a) {
        CheckArity<1, Args>();
        Step(w, PrivAt<0>(a));
    }
};

template <void (*Step)(Writer&, const char*)>
struct TextBody {
    template <class Args>
    static void Run(Writer& w, const Args& a) {
        CheckArity<1, Args>();
        Step(w, At<const char*, 0>(a));
    }
};

// Ignored is the number of parameters the entry takes but the step doesn't need. They are still
// counted, so a change to the entry's parameters stops the build here.
template <void (*Step)(Writer&), std::size_t Ignored = 0>
struct EndBody {
    template <class Args>
    static void Run(Writer& w, const Args&) {
        CheckArity<Ignored, Args>();
        Step(w);
    }
};

// Binds the index as a template argument, because PrivBody accepts only a function of the form
// (Writer&, OVPrivAttrs*). K here is the element index the step expects, not the entry number that
// selects a TLFBody.
template <uint32_t K>
void BeginLinkFormat(Writer& w, OVPrivAttrs* priv) {
    WriteTLFBeginLinkFormat(w, K, priv);
}
// Must be given the same index as the matching BeginLinkFormat, since the entry passes nothing
// else that tells the step which element to end.
template <uint32_t K>
void EndLinkFormat(Writer& w) {
    WriteTLFEndLinkFormat(w, K);
}
// br and tab share one step and have no end entry, so this single call covers the whole element.
template <uint32_t K>
void EmptyElement(Writer& w, OVPrivAttrs* priv) {
    WriteTLFEmptyElement(w, K, priv);
}

// Run is inherited from the base, so an entry of a common shape needs just its step named here.
template <>
struct TLFBody<tlf::entry::EndTextFlow> : EndBody<&WriteTLFEndTextFlow> {};
template <>
struct TLFBody<tlf::entry::Enddiv> : EndBody<&WriteTLFEnddiv> {};
// Endp and Endspan carry one parameter that is not read, hence the 1; the other end entries built
// on EndBody take none.
template <>
struct TLFBody<tlf::entry::Endp> : EndBody<&WriteTLFEndp, 1> {};
template <>
struct TLFBody<tlf::entry::Endspan> : EndBody<&WriteTLFEndspan, 1> {};
template <>
struct TLFBody<tlf::entry::Enda> : EndBody<&WriteTLFEnda> {};
template <>
struct TLFBody<tlf::entry::Endtcy> : EndBody<&WriteTLFEndtcy> {};
template <>
struct TLFBody<tlf::entry::BeginlinkNormalFormat>
    : PrivBody<&BeginLinkFormat<kTLFIndexLinkNormalFormat>> {};
template <>
struct TLFBody<tlf::entry::EndlinkNormalFormat>
    : EndBody<&EndLinkFormat<kTLFIndexLinkNormalFormat>> {};
template <>
struct TLFBody<tlf::entry::BeginlinkHoverFormat>
    : PrivBody<&BeginLinkFormat<kTLFIndexLinkHoverFormat>> {};
template <>
struct TLFBody<tlf::entry::EndlinkHoverFormat>
    : EndBody<&EndLinkFormat<kTLFIndexLinkHoverFormat>> {};
template <>
struct TLFBody<tlf::entry::BeginlinkActiveFormat>
    : PrivBody<&BeginLinkFormat<kTLFIndexLinkActiveFormat>> {};
template <>
struct TLFBody<tlf::entry::EndlinkActiveFormat>
    : EndBody<&EndLinkFormat<kTLFIndexLinkActiveFormat>> {};
template <>
struct TLFBody<tlf::entry::Writebr> : PrivBody<&EmptyElement<kTLFIndexBreak>> {};
template <>
struct TLFBody<tlf::entry::Writetab> : PrivBody<&EmptyElement<kTLFIndexTab>> {};
// This entry and WriteRawText have the same parameter, so the step named as template argument is
// all that separates them.
template <>
struct TLFBody<tlf::entry::WriteCharacters> : TextBody<&WriteTLFCharacters> {};
template <>
struct TLFBody<tlf::entry::WriteRawText> : TextBody<&WriteTLFRawText> {};

// The element name comes first and the private attributes second, the reverse of nothing else
// here: no format group is taken, so no record is built.
template <>
struct TLFBody<tlf::entry::BeginUnknownElement> {
    template <class Args>
    static void Run(Writer& w, const Args& a) {
        CheckArity<2, Args>();
        WriteTLFBeginUnknownElement(w, At<const char*, 0>(a), PrivAt<1>(a));
    }
};
// Ending an unknown element takes its name again, so it has the shape of a text entry and not that
// of EndBody.
template <>
struct TLFBody<tlf::entry::EndUnknownElement> : TextBody<&WriteTLFEndUnknownElement> {};

// ---- Frames ------------------------------------------------------------------------

// Entries 1 and 2 (a reader's diagnostics and its parser mean nothing to the
// writer) are of kind NoFrame; the others run in the full frame, code 9.
struct TLFWriterFrame {
    using Suite = OrvalisTLFWriterSuite;
    using Context = Writer;

    static Context* FromHandle(OrvalisWriter* handle) { return TLFWriterFromHandle(handle); }
    static vtrs::TRSError* NullHandleRecord() { return TLFNullWriterRecord(); }
    static bool RecordCaught(Context& w, int32_t unexpectedCode) {
        return RecordTLFEntryFailure(w, unexpectedCode);
    }
    // The tuple keeps the parameter types as they are in P, which the exact type checks in At and
    // SliceArgs depend on. It copies pointers, not what they point to, and lasts until the body
    // returns.
    template <uint32_t K, typename... P>
    static void Run(Context& w, P... args) {
        TLFBody<K>::Run(w, std::tuple<P...>(args...));
    }
};

// These macros set up the table include below. Slots follow the suite list, so the order of the
// TLFBody specializations above has no effect on the layout.
#define ORVALIS_SUITE_LIST "orvalis/tlf_writer_suite.def"
#define ORVALIS_SUITE_STRUCT OrvalisTLFWriterSuite
#define ORVALIS_SUITE_WORDS ORVALIS_TLF_WRITER_SUITE_WORDS
#define ORVALIS_SUITE_TABLE kTLFWriterSuite
#define ORVALIS_SUITE_ENTRY(name) &WriterEntry<TLFWriterFrame, tlf::entry::name>::Call
#include "frame/suite_table.h"
#include "tlf/tlf_context.h"

}  // namespace

// The table is a constant with internal linkage, handed out by address: the pointer stays valid
// for the life of the program and the caller must not free it.
const void* GetTLFWriterSuite() { return &kTLFWriterSuite; }

}  // namespace orvl
