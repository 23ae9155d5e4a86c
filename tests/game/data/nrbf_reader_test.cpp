// The object-stream reader on general streams and on malformed ones.

#include <gtest/gtest.h>

#include <functional>

#include "game/data/nrbf/reader.h"
#include "game/data/nrbf/writer.h"
#include "game/data/record/player_data_codec.h"

namespace {

using namespace game::nrbf;

// The member values carry no names in the stream, so whoever writes a Thing must write them in
// this order: a bare number, a string record, then the array or a reference to it.
const MemberSpec thingMembers[] = {
    {"a", primitiveMember(PrimitiveType::Int32)},
    {"s", stringMember()},
    {"list", primitiveArrayMember(PrimitiveType::Int32)},
};

// header, library, Thing{a = 7, s = "hi", list -> [1, 2]}, message end
void writeThingStart(StreamWriter& w, std::int32_t rootId = 1) {
    // The default root id 1 matches the class record's id below. The function stops after a, and
    // the callers supply s and list; several malformed cases take the length reached here as the
    // offset of their fault.
    w.header(rootId);
    w.library(2, "Lib");
    w.classWithMembersAndTypes(1, "Thing", thingMembers, 2);
    // The layout already says Int32, so the value is four bare bytes with no record type before
    // them.
    w.int32(7);
}
std::vector<std::uint8_t> validThing() {
    StreamWriter w;
    writeThingStart(w);
    w.string(3, "hi");
    w.reference(4);
    // The array is written after the object that refers to it, which makes this a forward
    // reference.
    w.arraySinglePrimitive(4, 2, PrimitiveType::Int32);
    w.int32(1);
    w.int32(2);
    // The end marker is the last byte of the stream; the case without a message end depends on
    // that when it drops one byte.
    w.messageEnd();
    return w.take();
}

TEST(NrbfReader, ReadsUntypedMembersNullRunsForwardReferencesAndInlineObjects) {
    StreamWriter w;
    w.header(1);
    w.library(5, "Some.Library, Version=3.1.4.1");
    // These members have names but no types, so each value has to be a record that states its own
    // type. The five values follow in this order: the typed number, three references and the
    // inline object.
    const std::string_view names[] = {"boxed", "forward", "strings", "objects", "inner"};
    w.classWithMembers(1, "Outer", names, 5);
    w.int32Typed(-42);
    w.reference(20);  // defined after this object
    w.reference(30);
    w.reference(40);
    const MemberSpec innerMembers[] = {{"flag", primitiveMember(PrimitiveType::Boolean)}};
    w.systemClassWithMembersAndTypes(2, "Inner", innerMembers);  // written inline, inside Outer
    w.boolean(true);
    w.string(20, "later");
    // Four slots are filled by three records: one reference, a run of two nulls and one string, 1
    // + 2 + 1.
    w.arraySingleString(30, 4);
    w.reference(20);
    w.nullRun(2);
    w.string(31, "last");
    // One object, 298 nulls and one number make up the 300 elements. A run of 298 does not fit the
    // one-byte count that the run of two can use.
    w.arraySingleObject(40, 300);
    w.classWithId(41, 2);  // an Inner laid out like object 2
    w.boolean(false);
    w.nullRun(298);  // the long form of a null run
    w.int32Typed(5);
    w.messageEnd();

    auto read = readGraph(w.bytes());
    ASSERT_TRUE(read) << read.error().describe();
    const Graph& g = read.value();
    const ClassObject* outer = g.rootClass();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->layout->name, "Outer");
    EXPECT_EQ(g.libraryName(*outer->layout), "Some.Library, Version=3.1.4.1");
    EXPECT_EQ(std::get<std::int32_t>(*outer->member("boxed")), -42);
    EXPECT_EQ(g.stringAt(*outer->member("forward"))->value, "later");

    const ArrayObject* strings = g.arrayAt(*outer->member("strings"));
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(strings->length, 4);
    EXPECT_EQ(*outer->member("forward"), strings->at(0));  // the same string object
    EXPECT_TRUE(std::holds_alternative<Null>(strings->at(1)));
    EXPECT_TRUE(std::holds_alternative<Null>(strings->at(2)));
    EXPECT_EQ(g.stringAt(strings->at(3))->value, "last");

    const ArrayObject* objects = g.arrayAt(*outer->member("objects"));
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->length, 300);
    // Only the object at index 0 and the number at index 299 are stored, so at() has to work from
    // the array index and not from the position in elements.
    EXPECT_EQ(objects->elements.size(), 2u);  // the nulls take no room
    const ClassObject* second = g.classAt(objects->at(0));
    ASSERT_NE(second, nullptr);
    // Compares the layouts themselves, not their contents: the object written by id shares the
    // layout of the earlier Inner.
    EXPECT_EQ(second->layout, g.classAt(*outer->member("inner"))->layout);
    EXPECT_EQ(std::get<bool>(second->members[0]), false);
    EXPECT_TRUE(std::holds_alternative<Null>(objects->at(150)));
    EXPECT_EQ(std::get<std::int32_t>(objects->at(299)), 5);
    EXPECT_EQ(std::get<bool>(g.classAt(*outer->member("inner"))->members[0]), true);
}

// One broken stream with the error it must give. The stream is built when the test runs, and the
// builder works out the offset itself, mostly by noting the writer's length just before the faulty
// record.
struct MalformedCase {
    const char* name;
    std::function<std::pair<std::vector<std::uint8_t>, std::size_t>()> build;  // bytes, offset of the fault
    const char* messagePart;
};

// Takes the bytes by value, so the caller's stream stays as it was. The position must lie inside
// the stream.
std::vector<std::uint8_t> withByte(std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
}

const MalformedCase malformedCases[] = {
    {"empty stream",
     [] {
         return std::pair{std::vector<std::uint8_t>{}, std::size_t{0}};
     },
     "empty"},
    {"no header",
     [] {
         return std::pair{withByte(validThing(), 0, 5), std::size_t{0}};
     },
     "serialization header"},
    {"unknown version",
     [] {
         // The header is one type byte, a four-byte root id and a four-byte header id, so the
         // major version starts at 1 + 4 + 4 = 9.
         return std::pair{withByte(validThing(), 9, 2), std::size_t{9}};
     },
     "version"},
    {"truncated in the member values",
     [] {
         StreamWriter w;
         writeThingStart(w);  // the string member's record never comes
         auto bytes = w.take();
         const std::size_t at = bytes.size();
         return std::pair{bytes, at};
     },
     "ends early"},
    {"bad record type",
     [] {
         StreamWriter w;
         writeThingStart(w);
         // validThing() begins with the same bytes, so this length is where its string record
         // starts. Overwriting that type byte with 0x63 gives the 99 in the message.
         const std::size_t at = w.bytes().size();
         auto bytes = validThing();
         return std::pair{withByte(bytes, at, 0x63), at};
     },
     "record type 99"},
    {"huge member count",
     [] {
         StreamWriter w;
         w.header(1);
         w.library(2, "Lib");
         w.classWithMembersAndTypes(1, "Thing", {}, 2);
         auto bytes = w.take();
         // With no members there are no names or types between the count and the library id, so
         // the two four-byte numbers are the last eight bytes.
         const std::size_t countAt = bytes.size() - 8;  // member count, then library id
         // Low byte first, FF FF FF 7F is 2147483647. It is the largest positive count, so the
         // reader must refuse it for its size and not for its sign.
         for (int i = 0; i < 4; ++i) bytes[countAt + i] = i == 3 ? 0x7F : 0xFF;
         return std::pair{bytes, countAt};
     },
     "member count"},
    {"huge array length",
     [] {
         StreamWriter w;
         w.header(4);
         w.arraySinglePrimitive(4, 0x7FFFFFFF, PrimitiveType::Int32);
         // The fault is placed where the elements start. The stated length needs about 8 GiB, and
         // only five bytes follow, so the reader has to compare the two before it reserves room.
         const std::size_t at = w.bytes().size();
         w.int32(1);
         w.messageEnd();
         return std::pair{w.take(), at};
     },
     "does not fit"},
    {"huge string length",
     [] {
         StreamWriter w;
         w.header(3);
         w.string(3, "");
         auto bytes = w.take();
         // The empty string ends in its length prefix, a single zero byte, which is replaced
         // below.
         const std::size_t at = bytes.size() - 1;
         bytes.pop_back();
         // Each byte holds seven bits of the length, lowest first: four times seven ones and then
         // three more give 2147483647. The byte 11 added afterwards is the message end.
         for (std::uint8_t b : {0xFF, 0xFF, 0xFF, 0xFF, 0x07}) bytes.push_back(b);
         bytes.push_back(11);
         return std::pair{bytes, at};
     },
     "only"},
    {"null run longer than the array",
     [] {
         StreamWriter w;
         w.header(4);
         w.arraySingleObject(4, 3);
         const std::size_t at = w.bytes().size();
         w.nullRun(5);
         w.messageEnd();
         return std::pair{w.take(), at};
     },
     "overruns"},
    {"reference to a missing object",
     [] {
         StreamWriter w;
         writeThingStart(w);
         w.string(3, "hi");
         // Forward references are legal, so the missing object 9 can be noticed only once the
         // graph has been read; the error must still point back at the reference.
         const std::size_t at = w.bytes().size();
         w.reference(9);
         w.messageEnd();
         return std::pair{w.take(), at};
     },
     "never defines"},
    {"class where a string belongs",
     [] {
         StreamWriter w;
         writeThingStart(w);
         const std::size_t at = w.bytes().size();
         w.systemClassWithMembers(3, "Other", {});
         w.null();
         w.messageEnd();
         return std::pair{w.take(), at};
     },
     "expected a string"},
    {"reference to an array where a string belongs",
     [] {
         StreamWriter w;
         writeThingStart(w);
         // The first reference stands for s and the second for list. Object 4 is defined only
         // later, so the wrong kind comes to light after the reference was read, and the offset is
         // that of the first one.
         const std::size_t at = w.bytes().size();
         w.reference(4);
         w.reference(4);
         w.arraySinglePrimitive(4, 0, PrimitiveType::Int32);
         w.messageEnd();
         return std::pair{w.take(), at};
     },
     "expected a string, found an array"},
    {"no message end",
     [] {
         auto bytes = validThing();
         bytes.pop_back();
         const std::size_t at = bytes.size();
         return std::pair{bytes, at};
     },
     "message end"},
    {"deep nesting",
     [] {
         StreamWriter w;
         w.header(1);
         const MemberSpec child[] = {{"child", {BinaryType::Object, PrimitiveType::Null, {}, 0}}};
         std::size_t at = 0;
         for (int depth = 0; depth < 200; ++depth) {
             // Depths 0 to 64 are accepted, and the record at depth 65, the 66th node, is the
             // first refused. A change of the reader's nesting limit has to be followed here.
             if (depth == 65) at = w.bytes().size();
             w.systemClassWithMembersAndTypes(depth + 1, "Node", child);
         }
         w.null();
         w.messageEnd();
         return std::pair{w.take(), at};
     },
     "nest deeper"},
    {"class with id of an unknown layout",
     [] {
         StreamWriter w;
         w.header(5);
         const std::size_t at = w.bytes().size();
         w.classWithId(5, 77);
         w.messageEnd();
         return std::pair{w.take(), at};
     },
     "no earlier class record"},
    {"object id defined twice",
     [] {
         StreamWriter w;
         w.header(3);
         w.string(3, "a");
         // The second record is sound in itself; the fault is its reuse of id 3, so the offset is
         // its start and not that of the first string.
         const std::size_t at = w.bytes().size();
         w.string(3, "b");
         w.messageEnd();
         return std::pair{w.take(), at};
     },
     "defined twice"},
    {"invalid UTF-8",
     [] {
         StreamWriter w;
         w.header(3);
         // One type byte and a four-byte id come before the length prefix, and the error points at
         // that prefix, not at the bad character. C3 opens a two-byte sequence that 28 cannot
         // continue.
         const std::size_t at = w.bytes().size() + 5;
         w.string(3, "\xC3\x28");
         w.messageEnd();
         return std::pair{w.take(), at};
     },
     "UTF-8"},
};

TEST(NrbfReader, MalformedStreamsGiveAnErrorAtTheFault) {
    for (const MalformedCase& c : malformedCases) {
        auto [bytes, offset] = c.build();
        const auto read = readGraph(bytes);
        ASSERT_FALSE(read) << c.name;
        // The offset must match exactly, so a reader that fails for another reason or notices the
        // fault too late does not pass.
        EXPECT_EQ(read.error().offset, offset) << c.name << ": " << read.error().describe();
        EXPECT_NE(read.error().message.find(c.messagePart), std::string::npos)
            << c.name << ": " << read.error().describe();
    }
}

// One graph is read; bytes after its message end (another stream, garbage) are not looked at.
TEST(NrbfReader, ReadsOneGraphAndLeavesWhatFollowsItUnread) {
    const auto alone = readGraph(validThing());
    ASSERT_TRUE(alone) << alone.error().describe();
    for (const std::vector<std::uint8_t>& tail : {std::vector<std::uint8_t>{0, 1}, validThing()}) {
        auto bytes = validThing();
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        const auto read = readGraph(bytes);
        ASSERT_TRUE(read) << read.error().describe();
        const auto* root = read.value().rootClass();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->layout->name, "Thing");
        // The second tail is a whole Thing with the same ids. Had the reader gone on into it, the
        // count would differ or the ids would clash.
        EXPECT_EQ(read.value().objects.size(), alone.value().objects.size());
    }
}

TEST(NrbfReader, EveryTruncationOfARealSaveIsAnErrorWithinTheBytesGiven) {
    game::PlayerDataSerializeable record;
    record.StarsList = std::vector<std::int32_t>(50, 0);
    record.PlayersList = std::vector<game::SCPlayerDataContainer>(8);
    const auto bytes = game::writePlayerData(record);
    // The whole stream has to be readable first, or the failures below would prove nothing about
    // the cuts.
    ASSERT_TRUE(readGraph(bytes));
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        // The loop covers the empty prefix up to the stream less its last byte. Each prefix is a
        // view of the same bytes, not a copy.
        const auto read = readGraph(std::span(bytes).first(length));
        ASSERT_FALSE(read) << "prefix of " << length << " bytes";
        // An offset equal to the length is allowed, since that is where a reader that runs out of
        // bytes stops; a larger one would point outside what it was given.
        EXPECT_LE(read.error().offset, length) << read.error().describe();
    }
}

}  // namespace
