/*
 * Saves small projects in the KBIN format, loads them back, and checks both the bytes and the
 * objects that result. Most tests take the data block out of a saved file or build one by hand,
 * change or cut it, wrap it in a plain 16-byte header and load it, expecting either the same
 * project or a refusal that leaves the root unchanged. The value-level tests skip the file and
 * work on the shared KbinBuffer and KbinPosition, so each case refills the buffer and sets the
 * position back to 0. The loading flag, the inflate hook and the working directory are also shared
 * by the process, and tests that change them restore them.
 */
#include "FilesTestSupport.h"
#include "ProjectTestSupport.h"

#include "data/store/LoadSaveProgress.h"
#include "data/store/TTable.h"
#include "data/store/TTypeGroup.h"
#include "files/GameDataLoading.h"
#include "files/KbinProject.h"
#include "files/KbinTree.h"
#include "files/ProjectFiles.h"
#include "files/TBackgroundInflate.h"
#include "files/TKedFile.h"
#include "files/TMemoryBuffer.h"
#include "files/TXMLWriter.h"
#include "platform/wxThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace formattest;

namespace {

// A root whose "Values" objects carry the given fields (id, type), declared
// in that order: the reader's plan joins the values of fixed size that lie
// side by side.
class FieldsRoot : public TTessarline {
public:
    // The base class is built before m_fields, so the fields are not available during its
    // construction; that is why the schema is declared in the body below. The 209 passed to the
    // base is the same version that the body declares.
    explicit FieldsRoot(std::vector<std::pair<int, int>> fields)
        : TTessarline(new TTypeGroup(this, 116, -1, 2, -1, -1, -1, -1), 209), m_fields(std::move(fields)) {
        TTessarlineGame names; // registers the game's XML names once
        ReserveTables(44);
        // Tags 326 and 327 show up in the expected data blocks as the byte pairs 46 01 and 47 01,
        // the table entry and its object template. The 20 is the table number used by
        // CreateObject, GetTable and TObjectId.
        AddTable(326, 20, wxString(L"eValues"), wxString(L"Value"), wxString(L"Values"),
                 new TTypeGroup(this, 327, 20, 2, -1, -1, -1, -1), -1, false);
        // This has to follow AddTable, because DeclareSchema dereferences the schema of table 20.
        // Called from a constructor, it runs this class's version of the method even when a
        // ValuesRoot is being built.
        DeclareSchema(209);
        ClearData();
    }
    // Builds the same field list for every version, so a load that declares another version
    // changes the version number but not the layout of these objects. Asking for the version
    // already declared does nothing.
    void DeclareSchema(int32_t version) override {
        if (version == GetDeclaredSchemaVersion()) return;
        PrepareFieldDirectory(961);
        GetTableSchema(-1)->Reset(version, 209);
        TTypeGroup* values = GetTableSchema(20);
        values->Reset(version, 209);
        for (const auto& [id, type] : m_fields) {
            TFieldDef def;
            def.Init(id, type, -1, -1);
            values->AddField(def);
        }
        SetDeclaredSchemaVersion(version);
    }

private:
    // Kept for the life of the root, since each change of version resets the field group and fills
    // it again from this list.
    std::vector<std::pair<int, int>> m_fields;
};

// A root with the game object and one table, "Values", whose objects carry
// only ValueInt and ValueString: the shape of the format's worked example.
class ValuesRoot : public FieldsRoot {
public:
    ValuesRoot() : FieldsRoot({{328, kTypeInt}, {632, kTypeString}}) {}
};

// Low byte first, whatever the byte order of the machine: 57 becomes 39 00 00 00, and 209 becomes
// D1 00 00 00.
std::vector<uint8_t> Le32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

void Put(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Makes a copy, so the result stays valid when the buffer is cleared or refilled afterwards.
std::vector<uint8_t> Bytes(const TMemoryBuffer& b) {
    return std::vector<uint8_t>(b.GetData(), b.GetData() + b.GetSize());
}

// The data block of a memory-written project, inflated.
std::vector<uint8_t> DataBlock(TXMLStringWriter& writer) {
    TMemoryBuffer& out = *writer.GetBuffer();
    std::vector<uint8_t> all = Bytes(out);
    // The plain size stands in bytes 8 to 11, low byte first. The top byte is widened to unsigned
    // before the shift, because shifting it as an int could reach the sign bit.
    uint32_t dataSize = all[8] | (all[9] << 8) | (all[10] << 16) | (uint32_t(all[11]) << 24);
    TMemoryBuffer block;
    block.Append(all.data() + 16, all.size() - 16);
    // Equal lengths mean that the block was stored plain; there is no separate flag for it. This
    // works because the writer keeps a block plain when its compressed stream would be exactly as
    // long as the data.
    if (block.GetSize() != dataSize) EXPECT_TRUE(block.Decompress(dataSize));
    return Bytes(block);
}

// Pins the format down to the byte, then loads the same file. A change that alters writer and
// reader in the same way would pass a plain round trip but fails here.
TEST(KbinProject, WorkedExampleIsWrittenByteForByteAndReadBack) {
    ValuesRoot root;
    root.SetProjectType(2);
    root.SetRevision(57);
    TTesObjRef score = root.CreateObject(20, TTesObjRef(), -1, false);
    ASSERT_FALSE(score.IsEmpty());
    TTessarlineObject* o = score.Get();
    o->InitHeader(3, 1, 12, TUtf8String::FromCStr("Score"));
    o->SetInt(328, 7, kSetAlways);
    o->SetStringUtf8(632, TUtf8String::FromCStr("abc"), kSetAlways);
    root.GetTable(20)->RaiseNextId(3);
    root.GetTable(20)->SetLoadMarker(5);
    root.GetGameObjectPtr()->SetStamp(9);

    TXMLStringWriter writer;
    ASSERT_TRUE(SaveProjectKbin(&root, wxString(), nullptr, false, &writer));
    // The tree comes first, each entry being a 16-bit tag and a 16-bit count of children. 64 00 05
    // 00 is tag 100 with five children: 53, 54, 17, 116 and 326. Entry 326 has the single child
    // 327, whose six children are the header entries 12, 13, 14 and 55 and the fields 328 and 632.
    std::vector<uint8_t> expected = {
        0x64, 0x00, 0x05, 0x00,                                                 // root 100, five entries
        0x35, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00, // 53, 54, 17
        0x74, 0x00, 0x00, 0x00,                                                 // game entry, no fields
        0x46, 0x01, 0x01, 0x00, 0x47, 0x01, 0x06, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x0D, 0x00, 0x00, 0x00,
        0x0E, 0x00, 0x00, 0x00, 0x37, 0x00, 0x00, 0x00, 0x48, 0x01, 0x00, 0x00, 0x78, 0x02, 0x00, 0x00,
    };
    // After the tree come bare values with no tags, so their meaning rests on the order the tree
    // gave. A section marker opens the root's numbers: project type 2, revision 57, data version
    // 209, then the game object's stamp.
    Put(expected, {0xB6, 0x4A, 0x05, 0x06});
    Put(expected, Le32(2));
    Put(expected, Le32(57));
    Put(expected, Le32(209));
    Put(expected, Le32(9)); // game stamp
    // The same marker opens the table's section: its load marker 5, then the object count 1, then
    // the object records.
    Put(expected, {0xB6, 0x4A, 0x05, 0x06});
    Put(expected, Le32(5));
    Put(expected, Le32(1));
    // The length in front of a string counts the closing zero, so the five letters of "Score" are
    // stored with length 6.
    Put(expected, {0x06, 0x00, 0x00, 0x00, 'S', 'c', 'o', 'r', 'e', 0x00});
    // The rest of the header follows the name: id 3, ordering number 1 and stamp 12. After it come
    // the field values in template order, 7 for field 328 and "abc" for 632.
    Put(expected, Le32(3));
    Put(expected, Le32(1));
    Put(expected, Le32(12));
    Put(expected, Le32(7));
    Put(expected, {0x04, 0x00, 0x00, 0x00, 'a', 'b', 'c', 0x00});
    EXPECT_EQ(DataBlock(writer), expected);
    std::vector<uint8_t> file = Bytes(*writer.GetBuffer());
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "KBIN");
    EXPECT_EQ(file[4], 1) << "one table object";

    TempFolder folder;
    WriteBytes(folder.Path("v.keb"), std::string(file.begin(), file.end()));
    ValuesRoot loaded;
    int version = -1;
    ASSERT_TRUE(LoadProject(&loaded, folder.WxPath("v.keb"), wxString(), 0, 2, &version, nullptr, nullptr));
    EXPECT_EQ(version, 209);
    TTessarlineObject* back = loaded.FindObject(TObjectId(3, 20));
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->GetName().c_str(), "Score");
    EXPECT_EQ(back->GetSortIndex(), 1);
    EXPECT_EQ(back->GetStamp(), 12);
    EXPECT_EQ(back->GetInt(328), 7);
    EXPECT_STREQ(back->GetString(632).c_str(), "abc");
    EXPECT_EQ(loaded.GetTable(20)->GetBaseline(), 5);
    // The block stores no next id. The 4 follows from the highest id read, which is 3, so an
    // object created after the load cannot take an id already in use.
    EXPECT_EQ(loaded.GetTable(20)->GetNextId(), 4);
    EXPECT_EQ(loaded.GetGameObjectPtr()->GetStamp(), 0) << "the game object's header is reset on load";
}

// One value and the exact bytes it must be written as. The fill functions are lambdas without
// captures, which is what lets them convert to a plain function pointer.
struct ValueCase {
    const char* name;
    int type;
    void (*fill)(void* slot);
    std::vector<uint8_t> bytes;
};

// Each value is written, compared with its bytes, read into a second slot and compared with the
// first. Checking the bytes separately matters, since writer and reader could agree with each
// other on a wrong encoding.
TEST(KbinProject, ValueEncodings) {
    const ValueCase cases[] = {
        {"empty string", kTypeString, [](void* s) { AsStringValue(s)->Clear(); }, {0, 0, 0, 0}},
        {"one-letter string",
         kTypeString,
         [](void* s) { AsStringValue(s)->AssignCStr("a"); },
         {2, 0, 0, 0, 'a', 0}},
        {"path with a backslash",
         kTypePath,
         [](void* s) { AsPathValue(s)->AssignCStr("img\\a.png"); },
         {10, 0, 0, 0, 'i', 'm', 'g', '/', 'a', '.', 'p', 'n', 'g', 0}},
        {"path list kept as it is",
         kTypePathList,
         [](void* s) { *AsPathListValue(s) = {TUtf8String::FromCStr("a\\b")}; },
         {1, 0, 0, 0, 4, 0, 0, 0, 'a', '\\', 'b', 0}},
        {"empty list", kTypeIntList, [](void* s) { AsIntListValue(s)->clear(); }, {0, 0, 0, 0}},
        {"bool list",
         kTypeBoolList,
         [](void* s) {
             *AsBoolListValue(s) = {true, false, true};
         },
         {3, 0, 0, 0, 1, 0, 1}},
        {"plain link",
         kTypeLink,
         [](void* s) { AsLinkValue(s)->Set(5, 4, 200, false, false); },
         {5, 0, 0, 0, 4, 0, 0, 0, 0, 0}},
        {"owning any-link",
         kTypeLink,
         [](void* s) { AsLinkValue(s)->Set(-1, -1, 200, true, true); },
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 1}},
        {"empty sprite",
         kTypeSprite,
         [](void* s) { AsSpriteValue(s)->Clear(); },
         {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}},
        {"float", kTypeFloat, [](void* s) { *AsFloatValue(s) = 1.5f; }, {0, 0, 0xC0, 0x3F}},
    };
    for (const ValueCase& c : cases) {
        // Raw storage that has to be large enough and aligned for every type in the table.
        // InitValue makes a value in it and DestroyValue ends it; a string or list left
        // undestroyed would leak.
        alignas(16) unsigned char slot[64];
        InitValue(c.type, slot);
        c.fill(slot);
        KbinBuffer().Prepare(64);
        KbinPosition = 0;
        WriteKbinValue(slot, c.type);
        EXPECT_EQ(Bytes(KbinBuffer()), c.bytes) << c.name;
        // Writing a path turns its backslashes into slashes in the slot as well as in the stream.
        // The comparison further down relies on this, because the value read back holds
        // "img/a.png". A path list keeps its backslashes.
        if (c.type == kTypePath)
            EXPECT_STREQ(AsPathValue(slot)->c_str(), "img/a.png") << "value itself changed";
        alignas(16) unsigned char back[64];
        InitValue(c.type, back);
        KbinPosition = 0;
        EXPECT_TRUE(ReadKbinValue(back, c.type, 200)) << c.name;
        // The reader must stop exactly at the end of the value. In a file the next value follows
        // without a tag or separator, so one byte too few or too many would put everything after
        // it out of step.
        EXPECT_EQ(KbinPosition, c.bytes.size()) << c.name;
        EXPECT_EQ(CompareValues(c.type, slot, back), 0) << c.name;
        DestroyValue(c.type, slot, nullptr);
        DestroyValue(c.type, back, nullptr);
    }
    // The buffer outlives this test, so the last case's bytes are dropped here.
    KbinBuffer().Clear();
}

TEST(KbinProject, ValuesFromDamagedStreamsAreRefused) {
    // Each case promises more bytes than it has: a string of length 200 with one byte behind it, a
    // list of 0x7FFFFFFF rectangles with three, a bool list of nine with one, two of an int's four
    // bytes, and nine of a link's ten.
    const struct {
        const char* name;
        int type;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"string longer than the data", kTypeString, {200, 0, 0, 0, 'a'}},
        {"list count larger than the data", kTypeRectList, {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}},
        {"bool list count larger than the data", kTypeBoolList, {9, 0, 0, 0, 1}},
        {"int cut short", kTypeInt, {1, 2}},
        {"link cut short", kTypeLink, {1, 0, 0, 0, 2, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        KbinBuffer().Prepare(16);
        KbinBuffer().Append(c.bytes.data(), c.bytes.size());
        KbinPosition = 0;
        alignas(16) unsigned char slot[64];
        InitValue(c.type, slot);
        // A refused read must still leave a value that can be destroyed, since the slot is
        // destroyed right after, just as it is following a good read.
        EXPECT_FALSE(ReadKbinValue(slot, c.type, 200)) << c.name;
        DestroyValue(c.type, slot, nullptr);
    }
    KbinBuffer().Clear();
}

TEST(KbinProject, BlockWhoseStreamIsAsLongAsItStaysPlain) {
    // Random bytes grow when compressed, zeros shrink: some number of zeros
    // after them gives a stream exactly as long as the data, which a reader
    // would take for plain data.
    std::vector<uint8_t> data;
    // A fixed seed and plain arithmetic give the same 200 bytes on every run, so a failure can be
    // repeated. The top byte of the state is used for each one.
    uint32_t state = 7;
    for (int i = 0; i < 200; ++i) {
        state = state * 1103515245u + 12345u;
        data.push_back(uint8_t(state >> 24));
    }
    // Compresses a copy in a buffer of its own, so probing for the length does not touch the
    // shared buffer that PackKbinBlock works on.
    auto compressedSize = [](const std::vector<uint8_t>& bytes) {
        TMemoryBuffer b;
        b.Append(bytes.data(), bytes.size());
        EXPECT_TRUE(b.Compress());
        return b.GetSize();
    };
    // Ends either at the break-even length or at 1000 bytes; the assertion that follows tells the
    // two apart, so the test cannot pass without having met the case it is about.
    while (compressedSize(data) != data.size() && data.size() < 1000)
        data.push_back(0);
    ASSERT_EQ(compressedSize(data), data.size()) << "no break-even length found";
    KbinBuffer().Prepare(16);
    KbinBuffer().Append(data.data(), data.size());
    PackKbinBlock();
    EXPECT_EQ(Bytes(KbinBuffer()), data);

    data.push_back(0); // one zero more: the stream is shorter and kept
    KbinBuffer().Prepare(16);
    KbinBuffer().Append(data.data(), data.size());
    PackKbinBlock();
    EXPECT_LT(KbinBuffer().GetSize(), data.size());
    KbinBuffer().Clear();
}

// A plain file around a data block stored as it is.
std::string PlainFile(const std::vector<uint8_t>& block) {
    // The header is 16 bytes: four letters, a count at byte 4 and two sizes at bytes 8 and 12.
    // Both sizes are the block's own length, so the loader takes the block as plain.
    std::string out = "KBIN";
    for (uint32_t v : {1u, uint32_t(block.size()), uint32_t(block.size())})
        for (uint8_t b : Le32(v))
            out += char(b);
    return out + std::string(block.begin(), block.end());
}

bool LoadFileBytes(TTessarline& root, const std::string& bytes) {
    // The folder lives for this call alone, so the load has to finish with the file before it
    // returns.
    TempFolder folder;
    WriteBytes(folder.Path("f.keb"), bytes);
    return LoadProject(&root, folder.WxPath("f.keb"), wxString(), 0, 2, nullptr, nullptr, nullptr);
}

// The first six fields, from the int to the rect, form one run of fixed-size values; the string
// ends it. The bool after the string and the int after the list each stand between or after values
// of varying length, so short runs are covered too.
TEST(KbinProject, ValuesOfFixedSizeSideBySideAreReadWholeAndBoolsBecomeZeroOrOne) {
    const std::vector<std::pair<int, int>> fields = {
        {328, kTypeInt},  {700, kTypeBool},   {701, kTypeFloat}, {702, kTypePoint},   {703, kTypeBool},
        {704, kTypeRect}, {632, kTypeString}, {705, kTypeBool},  {706, kTypeIntList}, {707, kTypeInt},
    };
    FieldsRoot root(fields);
    TTessarlineObject* o = root.CreateObject(20, TTesObjRef(), -1, false).Get();
    ASSERT_NE(o, nullptr);
    o->InitHeader(3, 1, 12, TUtf8String::FromCStr("Score"));
    *AsIntValue(o->GetValue(328, kTypeInt)) = 0x11223344;
    *AsBoolValue(o->GetValue(700, kTypeBool)) = true;
    *AsFloatValue(o->GetValue(701, kTypeFloat)) = 2.5f;
    *AsPointValue(o->GetValue(702, kTypePoint)) = wxPoint(-7, 8);
    *AsBoolValue(o->GetValue(703, kTypeBool)) = false;
    *AsRectValue(o->GetValue(704, kTypeRect)) = TRect(1, -2, 3, 4);
    AsStringValue(o->GetValue(632, kTypeString))->AssignCStr("a text longer than fifteen bytes");
    *AsBoolValue(o->GetValue(705, kTypeBool)) = true;
    *AsIntListValue(o->GetValue(706, kTypeIntList)) = {5, 6};
    *AsIntValue(o->GetValue(707, kTypeInt)) = -9;
    TXMLStringWriter writer;
    ASSERT_TRUE(SaveProjectKbin(&root, wxString(), nullptr, false, &writer));
    std::vector<uint8_t> block = DataBlock(writer);
    // The first bool follows the int: store it as 2, which reads as true.
    const uint8_t intThenTrue[] = {0x44, 0x33, 0x22, 0x11, 0x01};
    // Finds 0x11223344 stored low byte first, followed by the bool's 1. The int was chosen to be
    // easy to recognise, and the iterator stays usable later because the block is changed in place
    // and never resized.
    auto at = std::search(block.begin(), block.end(), std::begin(intThenTrue), std::end(intThenTrue));
    ASSERT_NE(at, block.end());
    at[4] = 2;

    FieldsRoot loaded(fields);
    ASSERT_TRUE(LoadFileBytes(loaded, PlainFile(block)));
    TTessarlineObject* back = loaded.FindObject(TObjectId(3, 20));
    ASSERT_NE(back, nullptr);
    for (const auto& [id, type] : fields) {
        // Field 700 is left out here and compared with a true bool below: a stored 2 must become a
        // proper 1, or comparisons of the raw byte would see two different kinds of true.
        if (id == 700) continue;
        EXPECT_EQ(CompareValues(type, o->GetValue(id, type), back->GetValue(id, type)), 0) << "field " << id;
    }
    const bool yes = true;
    EXPECT_EQ(CompareWithValue(kTypeBool, back->GetValue(700, kTypeBool), &yes), 0) << "2 reads as 1";
    // The file ends in the middle of a run: refused before anything of it is kept.
    std::vector<uint8_t> cut(block.begin(), at + 3);
    // The cut block keeps three of the int's four bytes. The int is the first value of the run, so
    // the whole run must be found too short before anything is copied from it.
    FieldsRoot refused(fields);
    LogCapture log;
    EXPECT_FALSE(LoadFileBytes(refused, PlainFile(cut)));
    EXPECT_TRUE(log.Contains("a value ends early")) << log.Text();
    EXPECT_EQ(refused.FindObject(TObjectId(3, 20)), nullptr);
}

// The data block of a project with one table, "Values", whose object template
// names the given fields after the four header entries, up to the object count.
std::vector<uint8_t> ValuesBlockHead(const std::vector<uint16_t>& fieldTags, uint32_t objects) {
    // The root here has four children, not the five of the worked example, because the game entry
    // 116 is left out.
    std::vector<uint8_t> block = {0x64, 0x00, 0x04, 0x00, 0x35, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00,
                                  0x00, 0x11, 0x00, 0x00, 0x00, 0x46, 0x01, 0x01, 0x00, 0x47, 0x01};
    // The four header entries are added to the count, so three field tags give 7. The high byte is
    // fixed at zero, which limits the list to 251 tags.
    Put(block, {uint8_t(fieldTags.size() + 4), 0x00});
    for (uint16_t tag : {12, 13, 14, 55})
        Put(block, {uint8_t(tag), 0x00, 0x00, 0x00});
    for (uint16_t tag : fieldTags)
        Put(block, {uint8_t(tag), uint8_t(tag >> 8), 0x00, 0x00});
    // The numbers in stream order: marker, project type 2, revision 57, data version 209, marker,
    // the table's load marker of -1, and the object count. With no game entry in the tree there is
    // no game stamp after the version.
    for (uint32_t v : {0x06054AB6u, 2u, 57u, 209u, 0x06054AB6u, uint32_t(-1), objects})
        Put(block, Le32(v));
    return block;
}

// An object record's header: the name "a", the id, ordering number 1, stamp 0.
void PutObjectHeader(std::vector<uint8_t>& block, uint32_t id) {
    // The caller must append the object's field values straight after this header, in the order in
    // which the template names them.
    Put(block, {0x02, 0x00, 0x00, 0x00, 'a', 0x00});
    for (uint32_t v : {id, 1u, 0u})
        Put(block, Le32(v));
}

TEST(KbinProject, FieldNamedTwiceInTheTemplateKeepsTheLastValueRead) {
    // The writer never names a field twice; a file that does reads the value
    // twice into the one slot, the second read replacing the first.
    const std::vector<std::pair<int, int>> fields = {{706, kTypeIntList}, {328, kTypeInt}};
    const struct {
        const char* name;
        std::vector<std::vector<int32_t>> lists; // in stream order
    } cases[] = {
        {"elements, then none", {{5, 6}, {}}},
        {"none, then elements", {{}, {7}}},
    };
    for (const auto& c : cases) {
        // For the first case the record goes on with 2, 5, 6 for the first list, 0 for the second,
        // and 4 for the int. The list must end up empty, so a read of zero elements has to clear
        // what the slot already held.
        std::vector<uint8_t> block = ValuesBlockHead({706, 706, 328}, 1);
        PutObjectHeader(block, 3);
        for (const std::vector<int32_t>& list : c.lists) {
            Put(block, Le32(uint32_t(list.size())));
            for (int32_t v : list)
                Put(block, Le32(uint32_t(v)));
        }
        Put(block, Le32(4));
        FieldsRoot root(fields);
        ASSERT_TRUE(LoadFileBytes(root, PlainFile(block))) << c.name;
        TTessarlineObject* back = root.FindObject(TObjectId(3, 20));
        ASSERT_NE(back, nullptr) << c.name;
        EXPECT_EQ(*AsIntListValue(back->GetValue(706, kTypeIntList)), c.lists.back()) << c.name;
        EXPECT_EQ(back->GetInt(328), 4) << c.name << ": the value after them is read in step";
    }
}

TEST(KbinProject, ObjectIdsTheTableCannotTakeAreRefused) {
    const struct {
        const char* name;
        // The object count in the block is taken from the length of this list, so the two cannot
        // disagree and the id itself is what gets refused.
        std::vector<uint32_t> ids;
        const char* message;
    } cases[] = {
        {"an id twice", {3, 3}, "object 3 appears twice in table 20"},
        {"an id beyond the index", {0x800000}, "an object id is out of range"},
        {"a negative id", {uint32_t(-5)}, "an object id is out of range"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> block = ValuesBlockHead({328}, uint32_t(c.ids.size()));
        for (uint32_t id : c.ids) {
            PutObjectHeader(block, id);
            // The template names field 328 alone, so one int completes each record, although the
            // root declares a second field.
            Put(block, Le32(4));
        }
        ValuesRoot root;
        LogCapture log;
        EXPECT_FALSE(LoadFileBytes(root, PlainFile(block))) << c.name;
        EXPECT_TRUE(log.Contains(c.message)) << c.name << "\n" << log.Text();
        // In the case with the repeated id, the first object 3 is valid and is read before the
        // second one is refused; it must be gone as well.
        EXPECT_EQ(root.GetObjectCount(20), 0) << c.name << ": nothing of the file is kept";
    }
}

// Gives each test a fresh folder, a filled source project and the bytes of its saved file. A test
// damages copies of those bytes and compares the outcome with the source or with an earlier image
// of its root.
class KbinFiles : public ::testing::Test {
protected:
    // If the save fails, the fatal assertion keeps the test body from running, so the tests can
    // count on having a whole file.
    void SetUp() override {
        FillRoot(source, 1);
        ASSERT_TRUE(SaveProject(&source, folder.WxPath("game.keb"), nullptr));
        CompleteAll(source);
        bytes = ReadBytes(folder.Path("game.keb"));
    }
    // Overwrites the same x.keb on each call and leaves it in the folder afterwards. Mode 2 loads
    // everything at once; modes 0 and 1 are the two separate passes.
    bool LoadBytes(TTessarline& root, const std::string& data, int mode = 2) {
        WriteBytes(folder.Path("x.keb"), data);
        return LoadProject(&root, folder.WxPath("x.keb"), wxString(), 0, mode, nullptr, nullptr, nullptr);
    }
    TempFolder folder;
    TTessarlineGame source;
    std::string bytes;
};

TEST_F(KbinFiles, EveryTruncationFailsCleanly) {
    // Every cut of the file header, and cuts through the data block.
    std::vector<size_t> cuts;
    for (size_t n = 0; n < 40 && n < bytes.size(); ++n)
        cuts.push_back(n);
    // The step spreads at most 37 cuts over the file whatever its size: with 1000 bytes it is 1000
    // / 37 + 1 = 28, giving cuts at 40, 68, 96 and so on. Adding 1 keeps the step from being zero.
    for (size_t n = 40; n < bytes.size(); n += bytes.size() / 37 + 1)
        cuts.push_back(n);
    // One root serves all the cuts, so anything a failed load leaves behind is also seen after the
    // next one.
    TTessarlineGame root;
    const RootImage before(root);
    for (size_t n : cuts) {
        EXPECT_FALSE(LoadBytes(root, bytes.substr(0, n))) << n;
        EXPECT_EQ(before.Diff(root), "") << n;
    }
}

// Rewrites the inflated data block of a plain file and stores it uncompressed.
std::string WithDataBlock(const std::string& file, const std::vector<uint8_t>& block) {
    // Keeps the letters and the count from the original file and writes the new block's length
    // into both size fields. The header therefore agrees with the block even when the block was
    // cut, and the fault can be found only while reading the values.
    std::string out = file.substr(0, 8);
    for (uint8_t b : Le32(uint32_t(block.size())))
        out += char(b);
    for (uint8_t b : Le32(uint32_t(block.size())))
        out += char(b);
    return out + std::string(block.begin(), block.end());
}

std::vector<uint8_t> Inflated(const std::string& file) {
    // A char may be signed, so each byte goes through uint8_t first; otherwise a byte of 0x80 or
    // more would fill the higher bits with ones.
    uint32_t dataSize = uint8_t(file[8]) | (uint8_t(file[9]) << 8) | (uint8_t(file[10]) << 16) |
                        (uint32_t(uint8_t(file[11])) << 24);
    TMemoryBuffer block;
    block.Append(file.data() + 16, file.size() - 16);
    if (block.GetSize() != dataSize) block.Decompress(dataSize);
    return Bytes(block);
}

TEST_F(KbinFiles, UncompressedDataBlockLoads) {
    TTessarlineGame root;
    ASSERT_TRUE(LoadBytes(root, WithDataBlock(bytes, Inflated(bytes))));
    EXPECT_EQ(DiffRoots(source, root, false, false), "");
}

TEST_F(KbinFiles, ValueStreamCutAmongTheObjectsLeavesTheRootAsItWas) {
    // Stored plain, the cut block passes the header checks and objects are
    // made before the values run out; none of them may stay in the root, and
    // the project it held before stays whole.
    const std::vector<uint8_t> block = Inflated(bytes);
    TTessarlineGame root;
    FillRoot(root, 2);
    root.SetFileName(wxString(L"previous.keb"));
    const RootImage before(root);
    for (size_t keep : {block.size() / 2, block.size() * 3 / 4, block.size() - 1}) {
        LogCapture log;
        EXPECT_FALSE(LoadBytes(root, WithDataBlock(bytes, {block.begin(), block.begin() + keep}))) << keep;
        EXPECT_TRUE(log.Contains("File is corrupt.")) << keep << "\n" << log.Text();
        EXPECT_EQ(before.Diff(root), "") << keep;
    }
}

TEST_F(KbinFiles, ValueStreamCutAtAnyByteOfTheLastObjectsIsRefused) {
    // Every cut through the last objects' values, so that each kind of value
    // in them is cut in its length, its count and its body.
    const std::vector<uint8_t> block = Inflated(bytes);
    // Starts 600 bytes before the end, or at the beginning when the block is shorter, since the
    // unsigned subtraction would wrap around.
    const size_t from = block.size() > 600 ? block.size() - 600 : 0;
    TTessarlineGame root;
    // Comparing object counts is enough for this root, which was never filled, and is done for up
    // to 600 loads.
    const std::vector<int32_t> counts = ObjectCounts(root);
    for (size_t keep = from; keep < block.size(); ++keep) {
        LogCapture log;
        EXPECT_FALSE(LoadBytes(root, WithDataBlock(bytes, {block.begin(), block.begin() + keep}))) << keep;
        EXPECT_TRUE(log.Contains("File is corrupt.")) << keep << "\n" << log.Text();
        EXPECT_EQ(ObjectCounts(root), counts) << keep;
    }
}

// A data block many times larger than what the inflate hands over at once:
// its values are read while the rest still arrives. Faults that show only
// once everything was inflated (the stream's check, a stream shorter than
// its header says) still fail the load after every value was read, and the
// root keeps the project it held.
TEST(KbinProject, LargeBlockIsReadAsItArrivesAndFaultsFoundAtItsEndFailTheLoad) {
    TempFolder folder;
    TTessarlineGame source;
    FillRoot(source, 48);
    ASSERT_TRUE(SaveProject(&source, folder.WxPath("big.keb"), nullptr));
    CompleteAll(source);
    const std::string bytes = ReadBytes(folder.Path("big.keb"));
    // Makes sure that the block really is larger than 524288 bytes; with a smaller source project
    // the test could pass without reading while data still arrives.
    ASSERT_GT(Inflated(bytes).size(), 4u * 128 * 1024);
    auto load = [&](TTessarline& root, const std::string& data) {
        WriteBytes(folder.Path("x.keb"), data);
        return LoadProject(&root, folder.WxPath("x.keb"), wxString(), 0, 2, nullptr, nullptr, nullptr);
    };
    {
        TTessarlineGame root;
        ASSERT_TRUE(load(root, bytes));
        EXPECT_EQ(DiffRoots(source, root, false, false), "");
    }
    std::string badCheck = bytes;
    // Flips one bit in the last byte of the file, which belongs to the stream's check. The
    // inflated data is unharmed, so nothing looks wrong until the very end.
    badCheck.back() = char(badCheck.back() ^ 0x40);
    std::string longer = bytes;
    longer[8] = char(uint8_t(longer[8]) + 1); // the declared plain size, one byte more
    struct Case {
        const char* name;
        std::string file;
        const char* message;
    };
    TTessarlineGame root;
    FillRoot(root, 1);
    const RootImage before(root);
    for (const Case& c :
         {Case{"wrong check", badCheck, "the data block does not inflate"},
          Case{"shorter than declared", longer, "the data block inflates to the wrong size"}}) {
        LogCapture log;
        EXPECT_FALSE(load(root, c.file)) << c.name;
        EXPECT_TRUE(log.Contains(c.message)) << c.name << "\n" << log.Text();
        EXPECT_EQ(before.Diff(root), "") << c.name;
    }
}

// The reader keeps two cursors over an arriving block; each may be the one
// that waited for the inflate. With the inflate held back after every piece
// the reader waits many times within one table, and every load in one
// process gives the project that was saved. Two projects of one shape take
// turns, so bytes left from the previous load cannot stand in for the ones
// still to arrive.
TEST(KbinProject, ABlockArrivingSlowlyLoadsTheSameEveryTime) {
    if (GetUsableProcessorCount() < 2) GTEST_SKIP() << "the inflate runs beside the reader only on two processors";
    const std::vector<std::pair<int, int>> fields = {{328, kTypeInt}, {706, kTypeIntList}, {632, kTypeString}};
    TempFolder folder;
    std::vector<std::unique_ptr<FieldsRoot>> sources;
    for (int project = 0; project < 2; ++project) {
        sources.push_back(std::make_unique<FieldsRoot>(fields));
        // Each record of the first project takes 440 bytes, 404 of them for the list, so its table
        // comes to about 1.3 million bytes.
        for (int i = 0; i < 3000; ++i) {
            TTessarlineObject* o = sources.back()->CreateObject(20, TTesObjRef(), -1, false).Get();
            o->InitHeader(i + 1, 1, 0, TUtf8String::FromCStr("value"));
            *AsIntValue(o->GetValue(328, kTypeInt)) = i * (project + 1);
            std::vector<int32_t>& list = *AsIntListValue(o->GetValue(706, kTypeIntList));
            // The project number goes into each list element, so a stale byte from the other
            // project shows up as a difference.
            for (int k = 0; k < 100; ++k) list.push_back(i * 131 + k * 7 + project);
            AsStringValue(o->GetValue(632, kTypeString))->AssignCStr(project ? "second" : "first");
        }
        ASSERT_TRUE(SaveProject(sources.back().get(), folder.WxPath(std::to_string(project) + ".keb"), nullptr));
    }
    // The hook is shared by all inflates in the process. The destructor removes it even when a
    // failed assertion leaves the test early, so later tests do not run slowed down.
    struct SlowInflate {
        SlowInflate() {
            TBackgroundInflate::SetPieceHook([] { std::this_thread::sleep_for(std::chrono::milliseconds(3)); });
        }
        ~SlowInflate() { TBackgroundInflate::SetPieceHook(nullptr); }
    } slow;
    for (int load = 0; load < 20; ++load) {
        const int project = load % 2;
        FieldsRoot root(fields);
        ASSERT_TRUE(LoadProject(&root, folder.WxPath(std::to_string(project) + ".keb"), wxString(), 0, 2, nullptr,
                                nullptr, nullptr))
            << "load " << load;
        ASSERT_EQ(DiffRoots(*sources[project], root, false, false), "") << "load " << load;
    }
}

// The version the block declares sits 12 bytes after the section marker
// that starts the root's numbers.
size_t VersionAt(const std::vector<uint8_t>& block) {
    // The marker is followed by project type, revision and version, four bytes each, hence the 12.
    // The bound of 16 keeps the whole version inside the block. A found position is at least 12,
    // so 0 can mean that there is no marker.
    for (size_t i = 0; i + 16 <= block.size(); ++i)
        if (block[i] == 0xB6 && block[i + 1] == 0x4A && block[i + 2] == 0x05 && block[i + 3] == 0x06)
            return i + 12;
    return 0;
}

TEST_F(KbinFiles, FailedLoadOfAnOlderFilePutsTheLayoutBack) {
    std::vector<uint8_t> block = Inflated(bytes);
    size_t version = VersionAt(block);
    ASSERT_GT(version, 0u);
    // Changing the low byte is enough, as 209 fits in one byte. Version 150 is older than the
    // supported one and is not refused for that; the failure comes from the cut on the next line.
    block[version] = 150;
    block.resize(block.size() * 3 / 4);
    TTessarlineGame root;
    FillRoot(root, 2);
    const RootImage before(root);
    LogCapture log;
    EXPECT_FALSE(LoadBytes(root, WithDataBlock(bytes, block)));
    // The load may have declared the schema of version 150 before it failed, and the project still
    // held in the root needs the layout of 209.
    EXPECT_EQ(root.GetDeclaredSchemaVersion(), 209);
    EXPECT_EQ(before.Diff(root), "");
}

TEST_F(KbinFiles, DamagedSavegameLeavesTheRunningGameAsItWasAndAWholeOneUpdatesItsObjects) {
    TTessarlineGame played;
    FillRoot(played, 1);
    FillRoot(played, 1, true);
    TTessarlineGame game;
    ASSERT_TRUE(SaveProject(&played, folder.WxPath("played.keb"), nullptr));
    // The running game starts as a loaded copy of the played one, so it holds the objects that the
    // savegame refers to.
    ASSERT_TRUE(LoadProject(&game, folder.WxPath("played.keb"), wxString(), 0, 2, nullptr, nullptr, nullptr));
    TXMLStringWriter writer;
    ASSERT_TRUE(WriteSavegameData(&played, writer));
    const std::string save(reinterpret_cast<const char*>(writer.GetBuffer()->GetData()),
                           writer.GetBuffer()->GetSize());
    const std::vector<uint8_t> block = Inflated(save);
    // Taken once for all the cuts: every failed load must undo its updates completely, or the next
    // comparison fails too.
    const RootImage before(game);
    // Cut through the objects: the ones before the cut were already updated.
    for (size_t keep = block.size() / 10; keep < block.size(); keep += block.size() / 10) {
        WriteBytes(folder.Path("save.dat"), WithDataBlock(save, {block.begin(), block.begin() + keep}));
        LogCapture log;
        EXPECT_FALSE(LoadSavegame(&game, folder.WxPath("save.dat"), wxString())) << keep;
        EXPECT_EQ(before.Diff(game), "") << keep;
    }
    // The objects the running game holds are the ones a whole savegame updates.
    TObjectVector held;
    for (TTable* table : game.GetTablesInOrder())
        if (table->GetSchema()->GetStorageClass() == kStorageBoth) table->GetObjects(held, false);
    ASSERT_FALSE(held.empty());
    WriteBytes(folder.Path("save.dat"), save);
    ASSERT_TRUE(LoadSavegame(&game, folder.WxPath("save.dat"), wxString()));
    EXPECT_EQ(DiffRoots(played, game, true, false), "");
    for (const TTesObjRef& object : held)
        EXPECT_EQ(game.FindObject(object->GetRef()), object.Get());
}

TEST_F(KbinFiles, UnknownFieldOrTableAndNewerVersionsAreRefused) {
    std::vector<uint8_t> block = Inflated(bytes);
    // The root has five fixed children first: 100 (n), 53, 54, 17, 116 (m), then fields.
    ASSERT_EQ(block[0], 100);
    auto at = [&](size_t i) { return size_t(block[i] | (block[i + 1] << 8)); };
    // The root entry and the children 53, 54 and 17 take four bytes each, which puts the game
    // entry at 16.
    size_t gameEntry = 16;
    ASSERT_EQ(at(gameEntry), 116u);
    ASSERT_GT(at(gameEntry + 2), 0u);
    size_t firstGameField = gameEntry + 4;
    // Skips the game entry and its fields, four bytes for each: with three fields the first table
    // would start at 16 + 4 + 12 = 32.
    size_t firstTable = gameEntry + 4 + 4 * at(gameEntry + 2);

    std::vector<uint8_t> unknownField = block;
    unknownField[firstGameField] = 0xC0; // 960: no field of the game object
    unknownField[firstGameField + 1] = 0x03;
    std::vector<uint8_t> unknownTable = block;
    unknownTable[firstTable] = 0x0D; // 13 names no table
    unknownTable[firstTable + 1] = 0x00;
    // The version sits after the tree: find the marker 0x06054AB6.
    std::vector<uint8_t> newer = block;
    size_t marker = 0;
    for (size_t i = 0; i + 4 <= newer.size(); ++i)
        if (newer[i] == 0xB6 && newer[i + 1] == 0x4A && newer[i + 2] == 0x05 && newer[i + 3] == 0x06) {
            marker = i;
            break;
        }
    ASSERT_GT(marker, 0u);
    // One above the supported 209. The version field has the same distance of 12 from the marker
    // as in VersionAt.
    newer[marker + 12] = 210;

    const struct {
        const char* name;
        std::vector<uint8_t> block;
        const char* message;
    } cases[] = {
        {"unknown field", unknownField, "field 960 is unknown"},
        {"unknown table", unknownTable, "table 13 is unknown"},
        {"newer data version", newer, "data version 210 is newer than the supported version 209"},
    };
    for (const auto& c : cases) {
        TTessarlineGame root;
        LogCapture log;
        EXPECT_FALSE(LoadBytes(root, WithDataBlock(bytes, c.block))) << c.name;
        EXPECT_TRUE(log.Contains(c.message)) << c.name << "\n" << log.Text();
    }
}

TEST_F(KbinFiles, FirstPassReadsLoadingsAndTheSecondTheRest) {
    TTessarlineGame root;
    // The flag is shared by the process, so it is cleared before the first assertion that could
    // end the test. The results wait in plain variables until then.
    TTessarline::SetLoadingFlag(true);
    bool first = LoadBytes(root, bytes, 0);
    int loadings = root.GetObjectCount(21), scenes = root.GetObjectCount(4);
    std::remove(folder.Path("x.keb").c_str()); // the second pass must not need the file
    TKedFile none;
    // The file object was never opened, so this pass has to work from what the first one kept in
    // memory.
    bool second = LoadProjectKbin(&root, none, 1, nullptr, nullptr, nullptr);
    TTessarline::SetLoadingFlag(false);
    ASSERT_TRUE(first);
    EXPECT_GT(loadings, 0);
    EXPECT_EQ(scenes, 0);
    ASSERT_TRUE(second);
    // Has to run before the comparison, after both passes have made their objects.
    root.ApplyPendingParents();
    EXPECT_EQ(DiffRoots(source, root, false, false), "");
}

// Serves as progress receiver and signal listener at once. All progress events are kept in order,
// but only the latest signal.
struct Recorder : TProgressReceiver, TSignalSlot {
    std::vector<LoadSaveProgressEvent> events;
    std::vector<int> signal;
    void PostLoadSaveProgress(const LoadSaveProgressEvent& e) override { events.push_back(e); }
    void OnLoadSignal(int code, int step, int count) override { signal = {code, step, count}; }
};

TEST_F(KbinFiles, LoadTellsListenerAndProgressReceiver) {
    TTessarlineGame root;
    Recorder recorder;
    WriteBytes(folder.Path("x.keb"), bytes);
    ASSERT_TRUE(LoadProject(&root, folder.WxPath("x.keb"), wxString(), 0, 2, nullptr, &recorder, &recorder));
    EXPECT_EQ(recorder.signal, (std::vector<int>{256, 0, 12}));
    ASSERT_GE(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].text.ToUtf8(), "ProgressLoad%s");
    EXPECT_EQ(recorder.events[0].tableIndex, -1);
    EXPECT_EQ(recorder.events[1].tableIndex, 21) << "Loadings come first";
    EXPECT_TRUE(recorder.events[1].formatted);
}

TEST_F(KbinFiles, MaskedFileNeedsThePlayersLoadingFlag) {
    ASSERT_TRUE(SaveProject(&source, folder.WxPath("game.kxx"), nullptr));
    TTessarlineGame root;
    LogCapture log;
    EXPECT_FALSE(LoadProject(&root, folder.WxPath("game.kxx"), wxString(), 0, 2, nullptr, nullptr, nullptr));
    EXPECT_TRUE(log.Contains("masked"));
}

TEST_F(KbinFiles, GameKebFallsBackToGameKxx) {
    ASSERT_TRUE(SaveProject(&source, folder.WxPath("game.kxx"), nullptr));
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(folder.Root().c_str()), 0);
    // SetUp saved a game.keb in this folder. With it gone, the load can succeed only through the
    // file with the other ending.
    std::remove("game.keb");
    TTessarline::SetLoadingFlag(true);
    TTessarlineGame root;
    bool ok = LoadProject(&root, wxString(L"game.keb"), wxString(), 0, 2, nullptr, nullptr, nullptr);
    // The flag and the working directory are both put back before the result is checked, so a
    // failed load does not disturb the tests that follow.
    TTessarline::SetLoadingFlag(false);
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_TRUE(ok);
}

TEST_F(KbinFiles, SavegameLaysStateOverTheLoadedGame) {
    TXMLStringWriter writer;
    ASSERT_TRUE(WriteSavegameData(&source, writer));
    std::string data(reinterpret_cast<const char*>(writer.GetBuffer()->GetData()),
                     writer.GetBuffer()->GetSize());
    EXPECT_EQ(data.substr(0, 4), "KBIN");
    // The game as the player has it: the project, names and all.
    TTessarlineGame game;
    ASSERT_TRUE(LoadProject(&game, folder.WxPath("game.keb"), wxString(), 0, 2, nullptr, nullptr, nullptr));
    WriteBytes(folder.Path("save.bin"), data);
    // The fourth argument is 1 here and 0 for a project: the file is laid over the objects already
    // loaded.
    ASSERT_TRUE(LoadProject(&game, folder.WxPath("save.bin"), wxString(), 1, 2, nullptr, nullptr, nullptr));
    // The two comparisons differ in their third argument: the first checks the state that a
    // savegame carries, the second the project as a whole, which a savegame must not wipe.
    EXPECT_EQ(DiffRoots(source, game, true, false), "");
    EXPECT_EQ(DiffRoots(source, game, false, false), "") << "names and project fields stay as loaded";
}

} // namespace
