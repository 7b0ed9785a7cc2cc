// Element stack, checksum stream and element digests, namespace lists and
// scopes.
#include <gtest/gtest.h>

#include <string>

#include "frame/context/element_stack.h"
#include "frame/vocabulary/namespaces.h"
#include "support/external_tools.h"
#include "dkm/writer/dkm_writer_context.h"
#include "fxg/fxg_context.h"

namespace orvl {
namespace {

// Tests what a context keeps for its open elements: the stack of records, the checksum stream that
// feeds them, and the namespace lists and scopes. The checksum tests share one path:
// PushOpenElement opens a record, the stream's Write calls feed the MD5 of the open records, and
// PopOpenElement leaves the finished digest in lastDigest, which DigestText turns into hexadecimal
// for comparison with MD5Of. Bytes count only after SetHashMode has switched hashing on. The other
// tests work on the stack, flags, counters and scopes directly, including extra pops on empty
// lists.
std::string DigestText(const uint8_t* digest) {
    std::string text;
    FormatDigestHex(digest, kMD5DigestSize, text);
    return text;
}

// Takes a string_view so that the expected bytes may contain NULs. A bare literal would end at its
// first NUL, so such data is put into a std::string with an explicit length first.
std::string MD5Of(std::string_view bytes) {
    vtrs::MD5BinBufferedOutputStream md5;
    md5.WriteBytes(bytes.data(), bytes.size());
    return DigestText(md5.Finish());
}

ElementRecord Record(uint32_t id) {
    ElementRecord record;
    record.id = id;
    return record;
}

// The pop has to come first: it finishes the element's MD5 and stores it in lastDigest. Read
// earlier, lastDigest would still hold the digest of the element closed before.
std::string PopDigest(OrvalisUserData& context) {
    PopOpenElement(context);
    return DigestText(context.lastDigest.data());
}

TEST(ChecksumStream, WithHashingOffNothingReachesAnyDigest) {
    OrvalisFXGWriterData writer;
    PushOpenElement(writer, Record(22));
    auto& s = writer.checksumStream;
    EXPECT_EQ(s.WriteUInt32(7), 0u);
    EXPECT_EQ(s.WriteDouble(1.5), 0u);
    EXPECT_EQ(s.WriteBytes("abc", 3), 0u);
    EXPECT_EQ(s.WriteNamedString("id", "x"), 0u);
    // The element still gets a digest, that of empty input, and not a zeroed array.
    EXPECT_EQ(PopDigest(writer), MD5Of(""));
}

TEST(ChecksumStream, ContextsWithoutAnOwnerFeedNothing) {
    OrvalisDKMWriterData writer(1);
    // The mode is on, so the 0 returned below comes from the kind of context and not from hashing
    // being off.
    writer.checksumStream.SetHashMode(1);
    PushOpenElement(writer, Record(257));
    EXPECT_EQ(writer.checksumStream.WriteUInt32(7), 0u);
    EXPECT_EQ(PopDigest(writer), MD5Of(""));
}

TEST(ChecksumStream, EveryOpenElementReceivesTheSameBytes) {
    OrvalisFXGWriterData writer;
    writer.checksumStream.SetHashMode(1);
    EXPECT_TRUE(writer.checksumStream.IsHashing());
    EXPECT_FALSE(writer.checksumStream.IsHashMode2());
    for (uint32_t id : {22u, 23u, 30u}) PushOpenElement(writer, Record(id));
    auto& s = writer.checksumStream;
    // The result is the number of bytes of the value itself, not multiplied by the three open
    // elements.
    EXPECT_EQ(s.WriteUInt32(0x01020304), 4u);
    EXPECT_EQ(s.WriteDouble(0.1), 4u);  // the float 0.1
    EXPECT_EQ(s.WriteBool(true), 1u);
    EXPECT_EQ(s.WriteInt16(-2), 2u);
    // Integers go in least significant byte first: 0x01020304 as 04 03 02 01, and -2 as FE FF. The
    // float 0.1 is 0x3DCCCCCD, hence CD CC CC 3D. With one byte for the bool that makes 4 + 4 + 1
    // + 2 = 11.
    const std::string bytes("\x04\x03\x02\x01\xCD\xCC\xCC\x3D\x01\xFE\xFF", 11);
    const std::string expected = MD5Of(bytes);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PopDigest(writer), expected);
    if (test::HavePython()) {
        EXPECT_EQ(test::PythonMD5(bytes), expected);
    }
}

TEST(ChecksumStream, EachDigestCoversWhatWasFedWhileItsElementWasOpen) {
    OrvalisFXGWriterData writer;
    writer.checksumStream.SetHashMode(2);
    auto& s = writer.checksumStream;
    PushOpenElement(writer, Record(22));
    s.WriteString("a");
    PushOpenElement(writer, Record(23));
    // Opening a child leaves lastDigest alone; it is still all zero because nothing has been
    // closed yet.
    EXPECT_EQ(writer.lastDigest, decltype(writer.lastDigest){});
    s.WriteNamedDouble("x", 5.0);   // x, 00 00 A0 40
    s.WriteNamedBool("v", false);   // v, 00
    s.WriteNamedByte("k", 3);       // k, 03
    s.WriteNamedString("id", "g");  // id, g
    // A name goes in directly before its value, without terminator or length. The explicit count
    // is needed because of the NULs: 5 bytes for x, 2 for v, 2 for k and 3 for id give 12.
    const std::string inner("x\x00\x00\xA0\x40v\x00k\x03idg", 12);
    EXPECT_EQ(PopDigest(writer), MD5Of(inner));
    s.WriteBytes("c", 1);
    // The outer element was open all along, so it covers its own a, everything its child received,
    // and then c.
    EXPECT_EQ(PopDigest(writer), MD5Of("a" + inner + "c"));
    if (test::HavePython()) {
        EXPECT_EQ(test::PythonMD5("a" + inner + "c"), MD5Of("a" + inner + "c"));
    }
}

TEST(ChecksumStream, ReaderTemplateTakesTypedValuesAndBytesOnlyOnceItHasAnId) {
    OrvalisFXGReaderData reader;
    reader.checksumStream.SetHashMode(1);
    auto& s = reader.checksumStream;
    s.WriteByte(1);       // template without id: typed values reach it
    s.WriteBytes("z", 1);  // raw bytes do not
    reader.recordTemplate.id = 22;
    s.WriteBytes("y", 1);
    // Finishing a copy means the template's own MD5 is not the one finalised. The z is absent from
    // the expected bytes because it came before the id was set.
    vtrs::MD5BinBufferedOutputStream copy(reader.recordTemplate.md5);
    EXPECT_EQ(DigestText(copy.Finish()), MD5Of("\x01y"));
}

TEST(ElementStack, LookingAtTheStackGivesTheRecordsThemselves) {
    OrvalisFXGWriterData writer;
    EXPECT_TRUE(IsElementStackEmpty(writer));
    EXPECT_EQ(TopOpenElement(writer), nullptr);
    PushOpenElement(writer, Record(22));
    // A single open record has nothing below it, so callers must expect null for the root element.
    EXPECT_EQ(RecordBelowTop(writer), nullptr);
    PushOpenElement(writer, Record(23));
    EXPECT_EQ(TopOpenElement(writer), &writer.elementStack.back());
    EXPECT_EQ(RecordBelowTop(writer)->id, 22u);
    PopOpenElement(writer);
    PopOpenElement(writer);
    PopOpenElement(writer);  // empty: nothing
    EXPECT_TRUE(IsElementStackEmpty(writer));
}

TEST(ElementStack, ResetRecordRestoresItsDefaults) {
    ElementRecord record = Record(5);
    record.name = "n";
    record.flags.fill(1);
    record.md5.WriteString("abc");
    ResetElementRecord(record);
    EXPECT_EQ(record.id, kNoElementId);
    EXPECT_TRUE(record.name.empty());
    // The initialiser sets the first flag to 1 and the others to 0, so a reset that left the
    // earlier 1s in place would fail here.
    EXPECT_EQ(record.flags, (std::array<uint8_t, kElementFlagCount>{1}));
    EXPECT_EQ(DigestText(record.md5.Finish()), MD5Of(""));
}

// A closed element's record is used again for the next one: it must come back
// fresh, whatever the closed element left in it, and only open records are
// visited.
TEST(ElementStack, ARecordUsedAgainIsFresh) {
    ElementStack stack;
    ElementRecord& first = stack.emplace_back();
    first.id = 7;
    first.name = "a name long enough to leave the small-string buffer";
    first.flags.fill(1);
    first.md5.WriteString("abc");
    stack.emplace_back().id = 8;
    stack.pop_back();
    stack.pop_back();
    EXPECT_TRUE(stack.empty());
    ElementRecord& again = stack.emplace_back();
    EXPECT_EQ(again.id, kNoElementId);
    EXPECT_TRUE(again.name.empty());
    EXPECT_EQ(again.flags, (std::array<uint8_t, kElementFlagCount>{1}));
    EXPECT_EQ(DigestText(again.md5.Finish()), MD5Of(""));
    // This record takes the place that record 8 had before it was popped, so the id read back must
    // be 9.
    stack.push_back(Record(9));
    EXPECT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack.back().id, 9u);
    size_t visited = 0;
    for (const ElementRecord& open : stack) visited += open.id == 9u ? 1 : 0;
    EXPECT_EQ(visited, 1u);
    EXPECT_EQ(stack.end() - stack.begin(), 2);
}

TEST(ElementStack, SingleChildAndPropertyChildrenAreMarkedOnce) {
    OrvalisFXGWriterData writer;
    PushOpenElement(writer, Record(2));
    // The first child is accepted with 0. A repeat is refused either way; the second argument only
    // selects the code, 32 for false and 19 for true.
    EXPECT_EQ(MarkSingleChildWritten(writer, false), 0u);
    EXPECT_EQ(MarkSingleChildWritten(writer, false), 32u);
    EXPECT_EQ(MarkSingleChildWritten(writer, true), 19u);
    EXPECT_EQ(writer.elementCounter, 3u);

    std::array<uint8_t, kElementFlagCount> flags{1};
    // Fill and stroke have separate flags, so accepting 2 does not block 7. A second fill gives
    // 31, or 26 when the last argument is true. Numbers that are not once-only children give 9.
    EXPECT_EQ(CheckPropertyChildOnce(flags, 2, false), 0u);  // fill
    EXPECT_EQ(CheckPropertyChildOnce(flags, 7, false), 0u);  // stroke beside it
    EXPECT_EQ(CheckPropertyChildOnce(flags, 2, false), 31u);
    EXPECT_EQ(CheckPropertyChildOnce(flags, 2, true), 26u);
    EXPECT_EQ(CheckPropertyChildOnce(flags, 6, false), 9u);  // segments: not once-only
    EXPECT_EQ(CheckPropertyChildOnce(flags, 40, false), 9u);
    EXPECT_EQ(flags[kFlagFill], 1);
    EXPECT_EQ(flags[kFlagStroke], 1);
}

TEST(ElementStack, GraphicMaskSavesAndRestoresPrivateStateAndCounters) {
    OrvalisFXGWriterData writer;
    writer.privateElementState = 2;
    writer.elementCounter = 7;
    writer.counterCopy = 3;
    BeginGraphicMask(writer);
    EXPECT_EQ(writer.privateElementState, 3u);
    // Stands for elements counted inside the mask; EndGraphicMask must discard the 20 and bring
    // back the saved 7.
    writer.elementCounter = 20;
    EndGraphicMask(writer);
    EXPECT_EQ(writer.privateElementState, 2u);
    EXPECT_EQ(writer.elementCounter, 7u);
    EXPECT_EQ(writer.counterCopy, 3u);
    EXPECT_EQ(writer.maskSaveFlag, 0u);
    // The saved state was used up by the first EndGraphicMask, so a second one must leave this 9
    // and not restore the 7 again.
    writer.elementCounter = 9;
    EndGraphicMask(writer);  // not saved: nothing
    EXPECT_EQ(writer.elementCounter, 9u);
}

TEST(NamespaceLists, StartWithTheFXGNamespaceAndTheEmptyPrefix) {
    OrvalisFXGWriterData writer;
    EXPECT_EQ(CurrentNamespaceURI(writer), kFXGNamespaceURI);
    EXPECT_EQ(CurrentNamespacePrefix(writer), "");
    PushNamespaceDeclaration(writer, "urn:a", "a");
    EXPECT_EQ(CurrentNamespaceURI(writer), "urn:a");
    EXPECT_EQ(CurrentNamespacePrefix(writer), "a");
    EXPECT_EQ(writer.namespaceDeclarationPending, 1);
    PopNamespaceDeclaration(writer);
    EXPECT_EQ(writer.namespaceDeclarationPending, 0);
    EXPECT_EQ(CurrentNamespaceURI(writer), kFXGNamespaceURI);
    // This removes the initial FXG entry. With the list empty, the current URI reads as an empty
    // string.
    PopNamespaceURI(writer);
    PopNamespaceURI(writer);  // empty list: nothing
    EXPECT_EQ(CurrentNamespaceURI(writer), "");
}

TEST(NamespaceScopes, BindingsAreLookedUpFromTheInnermostScope) {
    OrvalisFXGWriterData writer;
    EXPECT_FALSE(IsNamespaceDeclared(writer, "p", "urn:a"));
    PushNamespaceScope(writer, {{"p", "urn:a"}});
    // An empty inner scope must not hide the outer binding; the lookup goes on outwards.
    PushNamespaceScope(writer, {});
    EXPECT_TRUE(IsNamespaceDeclared(writer, "p", "urn:a"));
    EXPECT_FALSE(IsNamespaceDeclared(writer, "p", "urn:b"));

    NamespaceScope own;
    // True means the binding is already in force and needs no declaration; false means the prefix
    // was added to own. The element's own map is passed separately and is not yet on the writer's
    // scope stack.
    EXPECT_TRUE(DeclareNamespacePrefix(writer, own, "p", "urn:a"));  // an ancestor has it
    EXPECT_TRUE(own.empty());
    EXPECT_FALSE(DeclareNamespacePrefix(writer, own, "p", "urn:b"));  // the child rebinds
    EXPECT_EQ(own.at("p"), "urn:b");
    EXPECT_TRUE(DeclareNamespacePrefix(writer, own, "p", "urn:b"));
    EXPECT_TRUE(writer.HasNoError());

    try {
        // One element cannot bind a prefix to two URIs, and own already has p as urn:b. The error
        // is thrown and also stored in writer.record, so HasNoError has to be checked before this
        // call.
        DeclareNamespacePrefix(writer, own, "p", "urn:c");  // a conflict on one element
        FAIL() << "no error";
    } catch (const error& e) {
        EXPECT_EQ(e.code(), 8u);
    }
    EXPECT_EQ(writer.record.code, 8u);
    EXPECT_EQ(writer.record.severity, 2u);

    OrvalisFXGWriterData other;
    NamespaceScope mine{{"q", "urn:a"}};
    // The same conflict throws here too, but the context's own record stays untouched.
    EXPECT_THROW(DeclareNamespacePrefixUnrecorded(other, mine, "q", "urn:b"), error);
    EXPECT_TRUE(other.HasNoError());

    PopNamespaceScope(writer);
    PopNamespaceScope(writer);
    PopNamespaceScope(writer);  // none left: nothing
    EXPECT_TRUE(writer.namespaceScopes.empty());
}

TEST(DefinitionNames, NonEmptyNamesAreMovedOntoTheList) {
    OrvalisFXGData data;
    std::string name;
    EXPECT_FALSE(FindListedName(data, ""));
    PushWriterString(data, name);
    EXPECT_TRUE(data.definitionNames.empty());
    name = "sym1";
    data.definitionNameFlag = 1;
    // The text is taken out of the caller's string, which is left empty, and definitionNameFlag
    // drops back to 0.
    PushWriterString(data, name);
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(data.definitionNameFlag, 0);
    EXPECT_TRUE(FindListedName(data, "sym1"));
    // Whole names are compared, so the beginning of a listed name is no match.
    EXPECT_FALSE(FindListedName(data, "sym"));
}

}  // namespace
}  // namespace orvl
