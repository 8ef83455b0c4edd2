/*
 * Exercises the two steps that turn stored shader text into usable code. DecodeShaderText unpacks
 * a KSCBIN text into plain KSBIN text, and ReadShaderBinary walks the entries of a plain text to
 * the wanted language and stage and fills a ShaderStageLayout. Inputs are built in memory, sound
 * ones and ones with wrong lengths, sizes or bytes. Failures are judged by an empty result
 * together with the number of log lines.
 */
#include "render/shaders/ShaderText.h"
#include "files/Base64.h"

#include "RenderTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

// Builds KSCBIN followed by the Base64 of a block: four bytes of declared size, then the zlib
// stream. The declared size is a separate argument so that a test can state one that differs from
// the text's real length.
std::string Compressed(const std::string& plain, uint32_t declared) {
    // Goes into compress as the room available and comes out as the bytes written. The block is
    // cut to that length afterwards, or unused zeros would be encoded behind the stream.
    uLongf size = compressBound(uLong(plain.size()));
    std::string block(4 + size, '\0');
    // Lowest byte first: a size of 300, 0x12C, is stored as 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        block[size_t(i)] = char((declared >> (8 * i)) & 0xFF);
    compress(reinterpret_cast<Bytef*>(&block[4]), &size, reinterpret_cast<const Bytef*>(plain.data()),
             uLong(plain.size()));
    block.resize(4 + size);
    return "KSCBIN" + Base64Encode(block.data(), uint32_t(block.size()));
}

std::string Compressed(const std::string& plain) {
    return Compressed(plain, uint32_t(plain.size()));
}

TEST(ShaderTextTest, FailuresLogTheirOneMessageAndLeaveTheLayoutEmpty) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // In several cases a sound glsl entry follows the bad length, so success would mean the reader
    // had gone on past it. The length 99999999999 would become 1215752191 if cut to 32 bits, a
    // plausible positive number, so it has to be rejected before any narrowing.
    const std::vector<Case> cases = {
        {"six bytes", "KSBIN\n", "Shader Binary doesnt exist my.bin"},
        {"empty", "", "Shader Binary doesnt exist my.bin"},
        {"bad header", "KSBIX\nglsl;vs;0;1;x", "Shader Binary incompatible my.bin"},
        {"no such entry", "KSBIN\n" + ShaderEntry("hlsl4", "vs", "", "x"),
         "Shader Binary doesnt contain glsl my.bin"},
        {"negative meta length", "KSBIN\nhlsl4;vs;-5;" + ShaderEntry("glsl", "vs", "", "x"),
         "Shader Binary doesnt contain glsl my.bin"},
        {"negative code length", "KSBIN\nhlsl4;vs;0;-2;" + ShaderEntry("glsl", "vs", "", "x"),
         "Shader Binary doesnt contain glsl my.bin"},
        {"negative length of the match", "KSBIN\nglsl;vs;0;-1;x", "Shader Binary doesnt contain glsl my.bin"},
        {"a length past 32 bits", "KSBIN\nhlsl4;vs;99999999999;" + ShaderEntry("glsl", "vs", "", "x"),
         "Shader Binary doesnt contain glsl my.bin"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ShaderStageLayout layout;
        // Filled beforehand so that the checks below prove the reader clears the layout even when
        // it fails.
        layout.code = "stale";
        layout.constantsSize = 9;
        EXPECT_FALSE(ReadShaderBinary(c.text, "my.bin", "glsl", "vs", layout)) << c.what;
        // All the messages share these words, so a count of 1 also rules out a second, different
        // message.
        EXPECT_EQ(CountOf(log.Text(), "Shader Binary"), 1) << c.what << "\n" << log.Text();
        EXPECT_TRUE(Contains(log.Text(), c.message)) << c.what << "\n" << log.Text();
        EXPECT_TRUE(layout.code.empty() && layout.inputs.empty() && layout.constants.empty()) << c.what;
        EXPECT_EQ(layout.constantsSize, 0) << c.what;
    }
}

TEST(ShaderTextTest, SkipsEntriesByTheirLengthsToTheRequestedOne) {
    const std::string code = "void main() {}\n";
    // The skipped code holds semicolons, a # and a zero byte, so scanning for separators would
    // lose its place and only the lengths lead on. The zero byte is also why that string is given
    // its size of 6. Of the two glsl vs entries the first must win.
    const std::string text = "KSBIN\n" + ShaderEntry("glsl", "ps", "", "pixel;code\n") +
                             ShaderEntry("hlsl4", "vs", "#a;0;#size;1;", std::string("bl\0b;#", 6)) +
                             ShaderEntry("glsl", "vs", "position;2;4;POSITION;uv;2;4;TEXCOORD;", code) +
                             ShaderEntry("glsl", "vs", "", "second");
    ShaderStageLayout layout;
    ASSERT_TRUE(ReadShaderBinary(text, "x", "glsl", "vs", layout));
    EXPECT_EQ(layout.code, code);
    ASSERT_EQ(layout.inputs.size(), 2u);
    EXPECT_EQ(layout.inputs[0].name, "position");
    EXPECT_EQ(layout.inputs[0].components, 2);
    EXPECT_EQ(layout.inputs[0].componentBytes, 4);
    EXPECT_EQ(layout.inputs[0].semantic, "POSITION");
    EXPECT_EQ(layout.inputs[1].name, "uv");
    EXPECT_EQ(layout.inputs[1].semantic, "TEXCOORD");
    EXPECT_TRUE(layout.constants.empty());
    EXPECT_EQ(layout.constantsSize, 0);
    // Reuses the filled layout: the two inputs of the vertex entry must be gone after reading an
    // entry that has none.
    ASSERT_TRUE(ReadShaderBinary(text, "x", "glsl", "ps", layout));
    EXPECT_EQ(layout.code, "pixel;code\n");
    EXPECT_TRUE(layout.inputs.empty());
}

TEST(ShaderTextTest, ReadsConstantSectionsWithAndWithoutComponents) {
    struct Case {
        const char* meta;
        std::vector<int32_t> components;
    };
    // The constants start at # and end with #size and the total. Each is a name and an offset,
    // with or without a component count, which reads as 0 when left out. The third text puts an
    // input description in front, which must not spill into the constants.
    for (const Case& c : {Case{"#mvp_mat;0;_t_texel;0;#size;16;", {0, 0}},
                          Case{"#mvp_mat;0;0;_t_texel;0;5;#size;16;", {0, 5}},
                          Case{"position;2;4;POSITION;#mvp_mat;0;0;_t_texel;0;5;#size;16;", {0, 5}}}) {
        ShaderStageLayout layout;
        ASSERT_TRUE(
            ReadShaderBinary("KSBIN\n" + ShaderEntry("hlsl4", "vs", c.meta, "x"), "", "hlsl4", "vs", layout))
            << c.meta;
        ASSERT_EQ(layout.constants.size(), 2u) << c.meta;
        EXPECT_EQ(layout.constants[0].name, "mvp_mat") << c.meta;
        EXPECT_EQ(layout.constants[1].name, "_t_texel") << c.meta;
        EXPECT_EQ(layout.constants[0].offset, 0) << c.meta;
        EXPECT_EQ(layout.constants[1].offset, 0) << c.meta;
        EXPECT_EQ(layout.constants[0].components, c.components[0]) << c.meta;
        EXPECT_EQ(layout.constants[1].components, c.components[1]) << c.meta;
        EXPECT_EQ(layout.constantsSize, 16) << c.meta;
    }
    ShaderStageLayout layout;
    // Offsets are not unique: _t_composite and center are both at 0. The constants therefore have
    // to stay in the order of the text and cannot be told apart by offset.
    ASSERT_TRUE(ReadShaderBinary(
        "KSBIN\n" + ShaderEntry("hlsl4", "ps",
                                "#_t_composite;0;_t_tex2;1;center;0;progress;2;width;3;blurWidth;4;#size;5;",
                                "x"),
        "", "hlsl4", "ps", layout));
    ASSERT_EQ(layout.constants.size(), 6u);
    EXPECT_EQ(layout.constants[1].name, "_t_tex2");
    EXPECT_EQ(layout.constants[1].offset, 1);
    EXPECT_EQ(layout.constants[5].offset, 4);
    EXPECT_EQ(layout.constantsSize, 5);
}

TEST(ShaderTextTest, CodeIsTakenWholeEvenPastTheEnd) {
    // The explicit length of 8 keeps the zero byte and what follows it. Without it the string
    // would end after a;b.
    const std::string code("a;b\0c#d\n", 8);
    ShaderStageLayout layout;
    ASSERT_TRUE(ReadShaderBinary("KSBIN\n" + ShaderEntry("glsl", "ps", "", code), "", "glsl", "ps", layout));
    EXPECT_EQ(layout.code, code);
    // The last code length runs one byte past the end: what remains is taken.
    ASSERT_TRUE(ReadShaderBinary("KSBIN\nglsl;ps;0;5;abcd", "", "glsl", "ps", layout));
    EXPECT_EQ(layout.code, "abcd");
}

TEST(ShaderTextTest, CompressedTextsDecodeToThePlainText) {
    const std::string plain =
        GlslShaderText("void main() { gl_Position = vec4(0.0); }\n", "void main() {}\n");
    EXPECT_EQ(DecodeShaderText(Compressed(plain)), plain);
    // KSCBIN takes six bytes, so decoding starts at the seventh. Here that is the e of before, and
    // what follows is not a valid payload.
    EXPECT_EQ(DecodeShaderText("junk before " + Compressed(plain)), "")
        << "the payload is always taken from the seventh byte";
}

TEST(ShaderTextTest, DamagedCompressedTextsGiveNothingAndOneLine) {
    const std::string plain = GlslShaderText("void main() {}\n", "void main() {}\n");
    std::string damaged = Compressed(plain);
    // Swapping between A and B always changes the character and keeps it valid Base64. Index 20 is
    // the fifteenth payload character, which falls in bytes 10 and 11 of the block, behind the
    // size field and the two-byte zlib header, so the damage hits the compressed data.
    damaged[20] = damaged[20] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string text;
    };
    // The sizes fail on either side: one byte too few leaves no room for the text, and one above
    // the cap is refused. The cut text keeps 24 Base64 characters, or 18 bytes: the size field and
    // only 14 bytes of the stream.
    const std::vector<Case> cases = {
        {"one character of the stream changed", damaged},
        {"declared size smaller than the text", Compressed(plain, uint32_t(plain.size() - 1))},
        {"declared size above the cap", Compressed(plain, kMaxShaderTextSize + 1)},
        {"declared size of 4 GiB", Compressed(plain, 0xFFFFFFFFu)},
        {"block shorter than its size field", "KSCBIN" + Base64Encode("ab", 2)},
        {"no payload", "KSCBIN"},
        {"stream cut short", Compressed(plain).substr(0, 30)},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(DecodeShaderText(c.text), "") << c.what;
        EXPECT_EQ(CountOf(log.Text(), "decompressing shader failed"), 1) << c.what << "\n" << log.Text();
    }
}

// A declared size that is too large is accepted, unlike one that is too small: it only limits the
// room, and the result is cut to what was inflated.
TEST(ShaderTextTest, TheAnswerIsAsLongAsWhatInflated) {
    const std::string plain = GlslShaderText("void main() {}\n", "void main() {}\n");
    const std::string decoded = DecodeShaderText(Compressed(plain, uint32_t(plain.size() + 100)));
    EXPECT_EQ(decoded, plain) << "no trailing zeros from the declared size";
}

// Text without KSCBIN is no error, so an empty answer alone does not mean damage. KSCBIN with
// nothing behind it, by contrast, does log a failure.
TEST(ShaderTextTest, TextsWithoutTheMagicGiveNothingSilently) {
    LogCapture log;
    EXPECT_EQ(DecodeShaderText("KSBIN\nglsl;vs;0;0;"), "");
    EXPECT_EQ(DecodeShaderText(""), "");
    EXPECT_EQ(log.Text(), "");
}

} // namespace
