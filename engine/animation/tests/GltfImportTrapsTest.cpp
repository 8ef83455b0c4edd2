// Files the importer's glTF 2 reader would crash on are found first, in text
// and binary form, however their JSON is written; nothing else is: a skin
// without inverse bind matrices (read through a null accessor), an animation
// channel without a target node (taken as node 0, looked up even when no
// node was read).

#include "ModelFixtures.h"

#include "animation/model/GltfImportTraps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

using namespace modeltest;

namespace {

// Passes the size along with the bytes, so a NUL inside the text reaches the check and does not
// cut the input short here.
bool Lacks(const std::string& bytes) {
    return GltfSkinLacksBindMatrices(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Same hand-over for the second trap; the two checks are separate and each looks for its own fault
// only.
bool LacksNode(const std::string& bytes) {
    return GltfChannelLacksTargetNode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A top level whose animation has these channels.
std::string Channels(const std::string& channels) {
    // The text has no "nodes" at all, so a case that expects false shows that the channel only has
    // to name a node, not that the node exists.
    return "{\"animations\":[{\"samplers\":[],\"channels\":[" + channels + "]}]}";
}

void AddWord(std::string& out, uint32_t value) {
    // Copies the word in the machine's byte order; binary glTF wants little-endian, so this relies
    // on a little-endian machine.
    out.append(reinterpret_cast<const char*>(&value), 4);
}

// Binary glTF: the header, then the JSON as its first chunk.
std::string Binary(const std::string& json, uint32_t chunkType = 0x4E4F534A) {
    std::string out = "glTF";
    AddWord(out, 2);
    // The total length counts the 12-byte header and the 8 bytes of chunk length and type before
    // the JSON: 30 bytes of JSON give 50 here and 30 in the next word.
    AddWord(out, uint32_t(20 + json.size()));
    AddWord(out, uint32_t(json.size()));
    AddWord(out, chunkType);
    return out + json;
}

} // namespace

TEST(GltfImportTraps, OnlyASkinWithoutInverseBindMatricesIsFound) {
    const std::string whole = TwoBoneGltf();
    const std::string lacking = WithoutBindMatrices(whole);
    // Had the helper changed nothing, the cases built on lacking would test the intact fixture, so
    // the test stops here.
    ASSERT_NE(lacking, whole) << "the fixture's skin names its matrices";
    const struct {
        const char* name;
        std::string bytes;
        bool lacks;
    } cases[] = {
        {"text with the matrices", whole, false},
        {"text without", lacking, true},
        {"binary without", Binary(lacking), true},
        {"binary with", Binary(whole), false},
        {"a byte-order mark first", "\xEF\xBB\xBF" + lacking, true},
        {"a NUL ends what the importer reads", lacking + std::string(1, '\0') + "garbage", true},
        {"the key written with an escape", "{\"sk\\u0069ns\":[{\"joints\":[0]}]}", true},
        {"a comment and a trailing comma", "{/* x */\"skins\":[{\"joints\":[0],}],}", true},
        {"a skin that is no object", "{\"skins\":[3]}", false},
        {"skins that are no list", "{\"skins\":{\"a\":{}}}", false},
        {"no skins", "{\"asset\":{\"version\":\"2.0\"}}", false},
        {"JSON that does not parse", "{\"skins\":[{\"joints\":[0]}", false},
        {"an OBJ file", CubeObj(), false},
        {"a binary chunk that is not JSON", Binary(lacking, 0x004E4942), false},
        {"a binary chunk longer than the file", Binary(lacking).substr(0, 40), false},
        {"skins below the top level", "{\"x\":{\"skins\":[{\"joints\":[0]}]}}", false},
        {"a skin inside a list in the skins", "{\"skins\":[[{\"joints\":[0]}]]}", false},
        {"unclosed nesting deeper than a stack holds", std::string(200000, '['), false},
        {"closed nesting as deep",
         "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + ",\"skins\":[{}]}", true},
        {"nothing", "", false},
    };
    // EXPECT lets the remaining cases run after a failure, and the name tells which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(Lacks(c.bytes), c.lacks) << c.name;
}

TEST(GltfImportTraps, OnlyAChannelWhoseTargetNamesNoNodeIsFound) {
    const std::string whole = TwoBoneGltf();
    // Has a path but no node, the plainest form of the trap; several cases below wrap, cut or
    // append it.
    const std::string targetless = Channels(R"({"sampler":0,"target":{"path":"rotation"}})");
    // A node counts only as an integer of 0 or more directly in the target. Zero is a real index
    // and must not be taken for a missing one. Of repeated keys the first decides: "x" then 1 is
    // found, 1 then "x" is not, so a reader that keeps the last value would get both wrong. In the
    // NUL case the faulty text stands behind the NUL and must go unseen.
    const struct {
        const char* name;
        std::string bytes;
        bool lacks;
    } cases[] = {
        {"the fixture, whose channels name their nodes", whole, false},
        {"the fixture in binary form", Binary(whole), false},
        {"a target without a node", targetless, true},
        {"the same in binary form", Binary(targetless), true},
        {"a channel without a target", Channels(R"({"sampler":0})"), true},
        {"a target that is no object", Channels(R"({"target":2})"), true},
        {"a negative node", Channels(R"({"target":{"node":-1}})"), true},
        {"a node that is no integer", Channels(R"({"target":{"node":1.5}})"), true},
        {"a node written as text", Channels(R"({"target":{"node":"1"}})"), true},
        {"a node only deeper in the target", Channels(R"({"target":{"x":{"node":1}}})"), true},
        {"the first target counts", Channels(R"({"target":{},"target":{"node":1}})"), true},
        {"the first node counts", Channels(R"({"target":{"node":"x","node":1}})"), true},
        {"a later node does not undo the first", Channels(R"({"target":{"node":1,"node":"x"}})"), false},
        {"the second channel without", Channels(R"({"target":{"node":0}},{"target":{}})"), true},
        {"an empty channel list", Channels(""), false},
        {"a node of zero", Channels(R"({"target":{"node":0}})"), false},
        {"a channel inside a list in the channels", Channels(R"([{"target":{}}])"), false},
        {"animations below the top level", "{\"x\":" + targetless + "}", false},
        {"a comment and a trailing comma", "{/* x */\"animations\":[{\"channels\":[{},],}],}", true},
        {"the key written with an escape", "{\"anim\\u0061tions\":[{\"channels\":[{}]}]}", true},
        {"a NUL ends what the importer reads", Channels(R"({"target":{"node":0}})") + std::string(1, '\0') +
                                                   targetless, false},
        {"JSON that does not parse", targetless.substr(0, targetless.size() - 1), false},
        {"an OBJ file", CubeObj(), false},
        {"unclosed nesting deeper than a stack holds", std::string(200000, '['), false},
        {"nothing", "", false},
    };
    // Every text goes through the channel check alone; the skin check has its own table above.
    for (const auto& c : cases)
        EXPECT_EQ(LacksNode(c.bytes), c.lacks) << c.name;
}
