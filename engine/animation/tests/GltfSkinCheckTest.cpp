// The importer's glTF 2 reader reads through a null accessor when a skin has
// no inverse bind matrices: such files are found first and refused, in text
// and binary form, however their JSON is written; nothing else is.

#include "ModelFixtures.h"

#include "animation/model/GltfSkinCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

using namespace modeltest;

namespace {

// The unnamed namespace keeps these helpers local to their source, so the like-named ones in
// GltfImportTrapsTest.cpp do not clash with them when linked together.
bool Lacks(const std::string& bytes) {
    return GltfSkinLacksBindMatrices(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void AddWord(std::string& out, uint32_t value) {
    // Appends the four bytes as they lie in memory, which matches the little-endian format on a
    // little-endian machine only.
    out.append(reinterpret_cast<const char*>(&value), 4);
}

// Binary glTF: the header, then the JSON as its first chunk.
std::string Binary(const std::string& json, uint32_t chunkType = 0x4E4F534A) {
    std::string out = "glTF";
    AddWord(out, 2);
    // 20 is what precedes the JSON: three header words and two chunk words of 4 bytes each. The
    // chunk's own length, written next, leaves them out.
    AddWord(out, uint32_t(20 + json.size()));
    AddWord(out, uint32_t(json.size()));
    AddWord(out, chunkType);
    return out + json;
}

} // namespace

TEST(GltfSkinCheck, OnlyASkinWithoutInverseBindMatricesIsFound) {
    const std::string whole = TwoBoneGltf();
    const std::string lacking = WithoutBindMatrices(whole);
    // Guards the table: with an unchanged text the cases expecting true would have no fault to
    // find.
    ASSERT_NE(lacking, whole) << "the fixture's skin names its matrices";
    // Only objects directly in a top-level "skins" list count, so a number, a nested list or a
    // deeper "skins" gives false. Cutting the binary to 40 bytes leaves 20 of JSON while its
    // header still promises them all, and the check must not read past the end. Deep nesting must
    // neither overflow the stack nor hide the skins that follow it.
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
    // The bytes may hold a NUL or 400000 brackets, so a failure is reported by the case's name.
    for (const auto& c : cases)
        EXPECT_EQ(Lacks(c.bytes), c.lacks) << c.name;
}
