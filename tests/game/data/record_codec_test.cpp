// The save record through the object-stream codec.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "game/data/nrbf/reader.h"
#include "game/data/nrbf/writer.h"
#include "game/data/record/player_data_codec.h"
#include "game/data/record/record_fields.h"
#include "tests/interop/record_dump.h"
#include "tests/support/fresh_record.h"

namespace {

using namespace game;
using namespace game::nrbf;

using test::freshRecord;

// Checks that a PlayerDataSerializeable written by writePlayerData comes back equal from
// readPlayerData, and that the reader copes with streams laid out differently. One test stops at
// readGraph to look at the object graph itself. foreignStream and singleMember build streams by
// hand with StreamWriter, where ids, declared members and values must be put down in matching
// order. Another test decodes a stored sample and compares its text dump.
TEST(RecordCodec, RecordsRoundTripUnchanged) {
    PlayerDataSerializeable shortList = freshRecord(6);  // an earlier installation's shorter catalogue
    PlayerDataSerializeable noLists;                     // every list absent, as a new record holds them
    PlayerDataSerializeable emptyLists = freshRecord(0);
    emptyLists.StarsList->clear();
    emptyLists.userId = "";
    emptyLists.playerName.reset();
    PlayerDataSerializeable oddValues = freshRecord();
    oddValues.TotalCoin = INT32_MIN;
    // As floats, -0.0f and 0.0f compare equal, so a plain float comparison alone would not notice
    // a lost sign.
    oddValues.SensivityValue = -0.0f;
    // Extremes of a 32-bit float: 1e-45f rounds to the smallest subnormal, and 3.4e38f lies just
    // under the largest finite value.
    oddValues.BestTime = std::vector<float>{1e-45f, 3.4e38f, -2.5f};
    // 300 letters plus one four-byte UTF-8 character make 304 bytes. The format stores a string's
    // length seven bits at a time, so 304 = 2 * 128 + 48 needs a second length byte.
    oddValues.playerName = std::string(300, 'x') + "\xF0\x9F\x9A\x97";
    (*oddValues.PlayersList)[0].Name = (*oddValues.PlayersList)[1].Name = "Racer";  // one text, written once
    (*oddValues.PlayersList)[2].UpgradeLevel = 0;

    for (const PlayerDataSerializeable& record : {freshRecord(), shortList, noLists, emptyLists, oddValues}) {
        const auto read = readPlayerData(writePlayerData(record));
        ASSERT_TRUE(read) << read.error().describe();
        EXPECT_EQ(interop::dump(read.value()), interop::dump(record));
        EXPECT_EQ(read.value(), record);
    }

    const auto fresh = readPlayerData(writePlayerData(freshRecord())).value();
    EXPECT_EQ(fresh.StarsList, std::vector<std::int32_t>(50, 0));
    EXPECT_EQ(fresh.BestTime, std::vector<float>{});
    EXPECT_EQ(fresh.PlayersList->size(), 8u);
    // An absent text and an empty one are different values: userId has to come back null and
    // countryCode as "".
    EXPECT_FALSE(fresh.userId.has_value());
    EXPECT_EQ(fresh.countryCode, std::optional<std::string>(""));
    for (const auto& entry : *fresh.PlayersList) EXPECT_TRUE(entry.Health == 0 && !entry.isFullyUpgraded);
}

TEST(RecordCodec, WriterLaysOutTheStreamWithTypesFullNamesAndSharedEntryLayout) {
    SaveFormatOptions options;
    options.libraryName = "Game.Records, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
    PlayerDataSerializeable record = freshRecord();
    (*record.PlayersList)[0].Name = (*record.PlayersList)[1].Name = "Racer";
    // readGraph stops at the object graph. readPlayerData would match members by name and so hide
    // their order, declared types and layouts.
    const auto read = readGraph(writePlayerData(record, options));
    ASSERT_TRUE(read) << read.error().describe();
    const Graph& g = read.value();
    const ClassObject* root = g.rootClass();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->layout->name, "PlayerDataSerializeable");
    EXPECT_EQ(g.libraryName(*root->layout), options.libraryName);
    ASSERT_TRUE(root->layout->withMemberTypes);
    ASSERT_EQ(root->layout->memberNames.size(), 39u);
    // Reading by name would not notice two members swapped, so the order is checked here. The
    // fixed positions below, such as 15 for isSoundOn, depend on it.
    for (std::size_t i = 0; i < 39; ++i) EXPECT_EQ(root->layout->memberNames[i], playerDataFields()[i].name);

    const auto& types = root->layout->memberTypes;
    // Completes the generic type names below: "List`1[[System.Int32" plus this tail gives the
    // element type its library and closes both brackets. PlayersList has options.libraryName there
    // instead.
    const std::string system = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
    EXPECT_EQ(types[0].primitive, PrimitiveType::Int32);                                          // TotalCoin
    EXPECT_EQ(types[15].primitive, PrimitiveType::Boolean);                                       // isSoundOn
    EXPECT_EQ(types[31].primitive, PrimitiveType::Single);                                        // SensivityValue
    EXPECT_EQ(types[19].binaryType, BinaryType::String);                                          // playerName
    EXPECT_EQ(types[5].className, "System.Collections.Generic.List`1[[System.Int32" + system);    // StarsList
    EXPECT_EQ(types[17].className, "System.Collections.Generic.List`1[[System.Single" + system);  // BestTime
    EXPECT_EQ(types[9].binaryType, BinaryType::SystemClass);                                      // PlayersList
    EXPECT_EQ(types[9].className,
              "System.Collections.Generic.List`1[[SCPlayerDataContainer, " + options.libraryName + "]]");

    const ClassObject* players = g.classAt(*root->member("PlayersList"));
    ASSERT_NE(players, nullptr);
    EXPECT_EQ(std::vector<std::string_view>(players->layout->memberNames.begin(), players->layout->memberNames.end()),
              (std::vector<std::string_view>{"_items", "_size", "_version"}));
    EXPECT_FALSE(players->layout->libraryId.has_value());  // a system class
    EXPECT_EQ(players->layout->memberTypes[0].binaryType, BinaryType::Class);
    EXPECT_EQ(players->layout->memberTypes[0].className, "SCPlayerDataContainer[]");
    const ArrayObject* items = g.arrayAt(*players->member("_items"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->elementType.className, "SCPlayerDataContainer");
    ASSERT_EQ(items->length, 8);
    const ClassObject* first = g.classAt(items->at(0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->layout->withMemberTypes);
    EXPECT_EQ(first->layout->memberNames.size(), 15u);
    // Entries 1 to 7 have to share the layout of entry 0 rather than bring their own, which keeps
    // fifteen member names from being repeated in the stream.
    for (int i = 1; i < 8; ++i) EXPECT_EQ(g.classAt(items->at(i))->layout, first->layout) << "entry " << i;
    // Equal texts are written once and referred to afterwards.
    EXPECT_EQ(*first->member("Name"), *g.classAt(items->at(1))->member("Name"));
    const ArrayObject* stars = g.arrayAt(*g.classAt(*root->member("StarsList"))->member("_items"));
    EXPECT_EQ(stars->elementType.primitive, PrimitiveType::Int32);
}

// A root in some other library, with a few known members, some unknown ones, and lists whose
// backing arrays are longer than their counts.
std::vector<std::uint8_t> foreignStream(std::int32_t starsSize = 3, std::int32_t playersSize = 2) {
    // Object ids tie the records together: 1 is the root, 2 the library, 3 and 4 texts, 5 and 6
    // the lists, 7 and 8 their arrays, 9 and 10 the racer entries. Lists, arrays and entries are
    // referred to before their records appear.
    StreamWriter w;
    w.header(1);
    w.library(2, "Whatever.Game, Version=9.9.9.9, Culture=neutral, PublicKeyToken=null");
    const MemberSpec members[] = {
        {"TotalCoin", primitiveMember(PrimitiveType::Int32)},
        {"FutureText", stringMember()},
        {"FutureNumber", primitiveMember(PrimitiveType::Int64)},
        {"countryCode", stringMember()},
        {"StarsList", systemClassMember("List`1[[System.Int32]]")},
        {"PlayersList", systemClassMember("List`1[[SCPlayerDataContainer]]")},
    };
    // Values follow in the order of the members array, without names. Moving a member there means
    // moving its value below too.
    w.classWithMembersAndTypes(1, "PlayerDataSerializeable", members, 2);
    w.int32(77);
    w.string(3, "ignored");
    // Too large for 32 bits, and unknown to the record. The reader has to consume all eight bytes
    // to find countryCode after it.
    w.int64(1234567890123);
    w.string(4, "SE");
    w.reference(5);
    w.reference(6);
    const MemberSpec intList[] = {{"_items", primitiveArrayMember(PrimitiveType::Int32)},
                                  {"_size", primitiveMember(PrimitiveType::Int32)},
                                  {"_version", primitiveMember(PrimitiveType::Int32)}};
    w.systemClassWithMembersAndTypes(5, "List`1[[System.Int32]]", intList);
    w.reference(7);
    // The count decides how much of the array is used: with 3 the list reads as 1, 2, 3 and the
    // other five of the eight slots are dropped.
    w.int32(starsSize);
    w.int32(99);
    const std::string_view entryList[] = {"_items", "_size", "_version"};
    // This record kind declares member names but no types, so the two numbers after it need
    // int32Typed, which puts a type next to the value. The list above declares its types and uses
    // bare int32.
    w.systemClassWithMembers(6, "List`1[[SCPlayerDataContainer]]", entryList);
    w.reference(8);
    w.int32Typed(playersSize);
    w.int32Typed(5);
    w.arraySinglePrimitive(7, 8, PrimitiveType::Int32);
    for (int i = 1; i <= 8; ++i) w.int32(i);
    // Ten slots are filled by two references and a run of eight nulls. A playersSize of 2 stops
    // before the nulls, and 3 takes in the first one.
    w.binaryArraySingle(8, 10, classMember("SCPlayerDataContainer", 2));
    w.reference(9);
    w.reference(10);
    w.nullRun(8);
    const MemberSpec entry[] = {{"ID", primitiveMember(PrimitiveType::Int32)}, {"Name", stringMember()}};
    w.classWithMembersAndTypes(9, "SCPlayerDataContainer", entry, 2);
    w.int32(1);
    w.reference(4);
    w.classWithId(10, 9);
    w.int32(2);
    w.null();
    w.messageEnd();
    return w.take();
}

TEST(RecordCodec, ReadsByNameLeavingMissingMembersZeroAndSkippingUnknownOnes) {
    const auto read = readPlayerData(foreignStream());
    ASSERT_TRUE(read) << read.error().describe();
    // Four of the stream's six members are expected to arrive. FutureText and FutureNumber have no
    // place in the record and must cause neither a trace nor an error.
    PlayerDataSerializeable expected = zeroedPlayerData();
    expected.TotalCoin = 77;
    expected.countryCode = "SE";
    expected.StarsList = std::vector<std::int32_t>{1, 2, 3};
    SCPlayerDataContainer first, second;
    first.ID = 1;
    first.Name = "SE";
    second.ID = 2;
    expected.PlayersList = std::vector<SCPlayerDataContainer>{first, second};
    EXPECT_EQ(interop::dump(read.value()), interop::dump(expected));
    EXPECT_EQ(read.value(), expected);
    // The defaults of a new record are not applied to members the stream lacks.
    EXPECT_FALSE(read.value().isSoundOn);
    EXPECT_EQ(read.value().Rank, 0);
    EXPECT_FALSE(read.value().playerName.has_value());
}

// One stream that must be refused: build makes its bytes when the case is run, and messagePart is
// a piece the error message has to contain.
struct UnreadableCase {
    const char* name;
    std::function<std::vector<std::uint8_t>()> build;
    const char* messagePart;
};

std::vector<std::uint8_t> singleMember(std::string_view rootName, const MemberSpec& member,
                                       const std::function<void(StreamWriter&)>& value) {
    // The callback must write one value of the declared type, because the stream end follows
    // directly. In the wrong-type cases the mismatch is with the record's field, not inside the
    // stream.
    StreamWriter w;
    w.header(1);
    w.library(2, "Lib");
    const MemberSpec members[] = {member};
    w.classWithMembersAndTypes(1, rootName, members, 2);
    value(w);
    w.messageEnd();
    return w.take();
}

TEST(RecordCodec, StreamsThatAreNotASaveRecordAreUnreadable) {
    const UnreadableCase cases[] = {
        {"root of another class",
         [] {
             return singleMember("PlayerData", {"TotalCoin", primitiveMember(PrimitiveType::Int32)},
                                 [](auto& w) { w.int32(1); });
         },
         "expected the root object to be a \"PlayerDataSerializeable\", found class \"PlayerData\""},
        {"root is a string",
         [] {
             // The text equals the expected class name, so the case holds only if the kind of the
             // root object is checked, not its text.
             StreamWriter w;
             w.header(1);
             w.string(1, "PlayerDataSerializeable");
             w.messageEnd();
             return w.take();
         },
         "found no class instance"},
        {"text member holding a number",
         [] {
             return singleMember("PlayerDataSerializeable", {"playerName", primitiveMember(PrimitiveType::Int32)},
                                 [](auto& w) { w.int32(3); });
         },
         "member \"playerName\" of \"PlayerDataSerializeable\": expected a string or null, found an Int32"},
        {"number member of another width",
         [] {
             // The value 3 would fit an Int32, yet the declared width decides: nothing is
             // narrowed.
             return singleMember("PlayerDataSerializeable", {"TotalCoin", primitiveMember(PrimitiveType::Int64)},
                                 [](auto& w) { w.int64(3); });
         },
         "expected an Int32"},
        {"list count beyond its array", [] { return foreignStream(9, 2); },
         "\"_size\" (9) is within its array's length (8)"},
    };
    for (const UnreadableCase& c : cases) {
        const auto read = readPlayerData(c.build());
        ASSERT_FALSE(read) << c.name;
        EXPECT_NE(read.error().offset, Error::noOffset) << c.name;
        EXPECT_NE(read.error().message.find(c.messagePart), std::string::npos)
            << c.name << ": " << read.error().describe();
    }
}

TEST(RecordCodec, ReadsAFileWrittenByThePlatformSerializer) {
    const std::string fixtures = SAVEDATA_FIXTURES;
    std::ifstream bin(fixtures + "/mono_sample.bin", std::ios::binary);
    // A file that cannot be opened yields no bytes rather than an exception, which is why
    // emptiness is checked before decoding.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(bin), {}};
    std::ifstream text(fixtures + "/mono_sample.txt");
    const std::string expected{std::istreambuf_iterator<char>(text), {}};
    ASSERT_FALSE(bytes.empty());
    const auto read = readPlayerData(bytes);
    ASSERT_TRUE(read) << read.error().describe();
    EXPECT_EQ(interop::dump(read.value()), expected);
}

}  // namespace

// The platform's formatter reads one object graph and stops, and writes a null into a racer
// list it was given one in: both such files must load.
TEST(RecordCodec, ReadsWhatThePlatformSerializerAcceptsAfterAndInsideTheGraph) {
    const PlayerDataSerializeable record = freshRecord(3);
    const std::vector<std::uint8_t> bytes = writePlayerData(record);
    // The last tail is a second complete stream, which must not disturb the first. The explicit
    // length 16 counts 14 characters of text and the two escaped bytes.
    for (const std::string& tail :
         {std::string(1, '\0'), std::string("trailing junk \xff\x0b", 16), std::string(bytes.begin(), bytes.end())}) {
        std::vector<std::uint8_t> longer = bytes;
        longer.insert(longer.end(), tail.begin(), tail.end());
        const auto read = readPlayerData(longer);
        ASSERT_TRUE(read) << tail.size() << " bytes after the graph: " << read.error().describe();
        EXPECT_EQ(read.value(), record);
    }

    // A list of three whose third element is null.
    const auto read = readPlayerData(foreignStream(3, 3));
    ASSERT_TRUE(read) << read.error().describe();
    ASSERT_TRUE(read.value().PlayersList);
    // A null entry still counts, so the list keeps its size and positions do not shift.
    ASSERT_EQ(read.value().PlayersList->size(), 3u);
    EXPECT_EQ((*read.value().PlayersList)[1].ID, 2);
    EXPECT_EQ((*read.value().PlayersList)[2], SCPlayerDataContainer{})
        << "a null entry reads as a blank one in its place";
}
