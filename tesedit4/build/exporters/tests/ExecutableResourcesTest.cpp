#include "build/exporters/ExecutableResources.h"
#include "build/exporters/tests/ExportFixture.h"
#include "platform/tests/ToolRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>
#include <string>

namespace {

using exporttest::Wide;

using exporttest::PeImage;
using exporttest::kOptional;
using exporttest::kSignature;

struct SectionView {
    uint32_t virtualSize, virtualAddress, rawSize, pointer;
};

SectionView SectionAt(const std::string& image, const PeImage& pe, size_t index) {
    const size_t at = pe.Table() + 40 * index;
    return {ReadU32(image, at + 8), ReadU32(image, at + 12), ReadU32(image, at + 16), ReadU32(image, at + 20)};
}

class ExecutableRewrite : public ::testing::Test {
protected:
    ScratchDir home;
    void SetUp() override { ExportIconPath = wxString(); }
    void TearDown() override { ExportIconPath = wxString(); }
    void UseIcon() {
        exporttest::WriteIcon(home / "icon.png", 40, 30);
        ExportIconPath = Wide(home / "icon.png");
    }
};

TEST_F(ExecutableRewrite, TheSectionsBehindTheResourcesMoveAndTheHeadersFollow) {
    UseIcon();
    for (bool plus : {false, true}) {
        PeImage pe;
        pe.plus = plus;
        const std::string in = pe.Bytes();
        const std::string out = RewriteExecutableResources(in, {{"windows/versionCode", "1.2"}});
        const SectionView rsrc = SectionAt(out, pe, 1);
        const SectionView reloc = SectionAt(out, pe, 2);
        EXPECT_EQ(rsrc.pointer, 0x600u);
        EXPECT_EQ(rsrc.rawSize % 512, 0u);
        EXPECT_GE(rsrc.rawSize, rsrc.virtualSize);
        EXPECT_EQ(reloc.virtualAddress, 0x2000 + (rsrc.virtualSize + 4095) / 4096 * 4096) << plus;
        EXPECT_EQ(reloc.pointer, rsrc.pointer + rsrc.rawSize);
        EXPECT_EQ(out.substr(reloc.pointer, 0x200), std::string(0x200, 'c'));
        EXPECT_EQ(out.substr(0x400, 0x200), in.substr(0x400, 0x200)) << "the code is untouched";
        EXPECT_EQ(out.substr(out.size() - pe.overlay.size()), pe.overlay);
        EXPECT_EQ(out.size(), reloc.pointer + 0x200 + pe.overlay.size());
        EXPECT_EQ(ReadU32(out, kOptional + 56), 0x4000 + reloc.virtualAddress - 0x3000);
        EXPECT_EQ(ReadU32(out, kOptional + 8), 0x1000 + rsrc.rawSize - 0x200);
        EXPECT_EQ(ReadU32(out, kSignature + 12), 0xA00 + 4 + rsrc.rawSize - 0x200);
        EXPECT_EQ(ReadU32(out, pe.Directories() + 16), 0x2000u);
        EXPECT_EQ(ReadU32(out, pe.Directories() + 20), rsrc.virtualSize);
        EXPECT_EQ(ReadU32(out, pe.Directories() + 40), reloc.virtualAddress);
        EXPECT_EQ(ReadU32(out, pe.Directories() + 44), 0x20u);
    }
}

TEST_F(ExecutableRewrite, TheIconSizesTheGroupAndTheManifestHaveTheirLengths) {
    UseIcon();
    PeImage pe;
    const std::string out = RewriteExecutableResources(pe.Bytes(), {});
    const size_t section = 0x600;
    const uint32_t n = 4;
    const size_t entries = section + 220 + 32 * n;
    // Header, pixels and the mask's rows of whole 32-bit words.
    const uint32_t expected[] = {40 + 1024 + 64, 40 + 4096 + 128, 40 + 9216 + 384, 40 + 262144 + 8192, 62};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(ReadU32(out, entries + 16 * i + 4), expected[i]) << i;
    EXPECT_EQ(ReadU32(out, entries), 0x2000u + 268 + 48 * n) << "addresses are relative to the image";
    EXPECT_EQ(ReadU32(out, entries + 16 * 6 + 4), 370u);
    EXPECT_EQ(MakeManifestResource().text.size(), 370u);
    const size_t group = section + ReadU32(out, entries + 16 * 4) - 0x2000;
    EXPECT_EQ(ReadU16(out, group + 4), 4);
    EXPECT_EQ(uint8_t(out[group + 6 + 14 * 3]), 0) << "256 is stored as 0";
    const size_t firstIcon = section + ReadU32(out, entries) - 0x2000;
    EXPECT_EQ(ReadU32(out, firstIcon + 8), 32u) << "twice the height";
    EXPECT_EQ(uint8_t(out[firstIcon + 40]), 30) << "blue, green, red";
    EXPECT_EQ(uint8_t(out[firstIcon + 42]), 10);
}

// pefile reads the headers and the resource tree; wrestool takes the icon
// group out again.
TEST_F(ExecutableRewrite, TheRewrittenImageReadsWithPeTools) {
    if (access("/usr/bin/python3", X_OK) != 0 || access("/usr/bin/wrestool", X_OK) != 0 ||
        RunTool({"/usr/bin/python3", "-c", "import pefile"}) == false)
        GTEST_SKIP() << "python3-pefile or icoutils missing";
    UseIcon();
    PeImage pe;
    home.Write("game.exe", RewriteExecutableResources(pe.Bytes(), {{"windows/versionCode", "1.2"}, {"gamename", "G"}}));
    std::string output;
    EXPECT_TRUE(RunTool(
        {"/usr/bin/python3", "-c",
         "import pefile, sys\n"
         "pe = pefile.PE(sys.argv[1])\n"
         "types = {e.id: e for e in pe.DIRECTORY_ENTRY_RESOURCE.entries}\n"
         "assert sorted(types) == [3, 14, 16, 24], sorted(types)\n"
         "assert len(types[3].directory.entries) == 4\n"
         "strings = {k.decode(): v.decode() for t in pe.FileInfo[0] if hasattr(t, 'StringTable')"
         " for st in t.StringTable for k, v in st.entries.items()}\n"
         "assert strings['FileVersion'] == '1.2' and strings['ProductName'] == 'G', strings\n"
         "assert pe.VS_FIXEDFILEINFO[0].FileVersionMS == 0x00010002\n"
         "m = types[24].directory.entries[0].directory.entries[0].data.struct\n"
         "assert m.Size == 370\n"
         "assert pe.OPTIONAL_HEADER.DATA_DIRECTORY[5].VirtualAddress == pe.sections[2].VirtualAddress\n"
         "sum = pe.OPTIONAL_HEADER.CheckSum\n"
         "assert sum != 0 and sum == pe.generate_checksum(), (hex(sum), hex(pe.generate_checksum()))\n",
         home / "game.exe"},
        &output))
        << output;
    ASSERT_TRUE(RunTool({"wrestool", "-x", "-t", "14", "-o", home / "game.ico", home / "game.exe"}, &output)) << output;
    ASSERT_TRUE(RunTool({"icotool", "-l", home / "game.ico"}, &output)) << output;
    // Each image with its mask, as the reader counts it: no complaint.
    EXPECT_EQ(output.find("icotool:"), std::string::npos) << output;
    for (const char* size : {"--width=16 --height=16", "--width=32 --height=32", "--width=48 --height=48",
                             "--width=256 --height=256"})
        EXPECT_NE(output.find(size), std::string::npos) << output;
}

TEST_F(ExecutableRewrite, ThreeBytePixelsBecomeOpaque) {
    exporttest::WriteIcon(home / "rgb.png", 16, 16, false);
    const IconSet icons = LoadIconSet(home / "rgb.png");
    ASSERT_EQ(icons.count, 4);
    EXPECT_EQ(uint8_t(icons.images[0][40 + 3]), 255);
    EXPECT_EQ(uint8_t(icons.images[0][40 + 0]), 30) << "blue first";
}

TEST_F(ExecutableRewrite, WithoutAnIconTheGroupIsEmpty) {
    ExportIconPath = Wide(home / "missing.png");
    PeImage pe;
    const std::string out = RewriteExecutableResources(pe.Bytes(), {});
    const size_t entries = 0x600 + 220;
    EXPECT_EQ(ReadU16(out, 0x600 + 0x30 + 14), 0) << "no icon ids";
    EXPECT_EQ(ReadU32(out, entries + 4), 6u);
    EXPECT_EQ(ReadU16(out, 0x600 + 268 + 4), 0);
}

TEST_F(ExecutableRewrite, ASectionOfTheSamePaddedSizeKeepsTheImageSize) {
    PeImage pe;
    const std::string first = RewriteExecutableResources(pe.Bytes(), {});
    const uint32_t padded = SectionAt(first, pe, 1).rawSize;
    pe.sections[2].pointer = 0x600 + padded;
    pe.sections[1].rawSize = padded;
    const std::string in = pe.Bytes();
    const std::string out = RewriteExecutableResources(in, {});
    EXPECT_EQ(out.size(), in.size());
    EXPECT_EQ(out.substr(pe.sections[2].pointer), in.substr(pe.sections[2].pointer));

    PeImage larger;
    larger.sections[1].rawSize = padded + 1024;
    larger.sections[2].pointer = 0x600 + padded + 1024;
    const std::string big = larger.Bytes();
    EXPECT_EQ(RewriteExecutableResources(big, {}).size(), big.size() - 1024) << "a smaller section shrinks it";
}

TEST_F(ExecutableRewrite, ImagesThatAreNotWellFormedComeBackUnchanged) {
    std::vector<std::string> inputs;
    PeImage pe;
    const std::string good = pe.Bytes();
    inputs.push_back("");
    inputs.push_back(good.substr(0, 0x100));
    std::string noSignature = good;
    noSignature[kSignature] = 'X';
    inputs.push_back(noSignature);
    PeImage last;
    last.sections = {{".text", 0x1000, 0x100, 0x400, 0x200}, {".rsrc", 0x2000, 0x80, 0x600, 0x200}};
    inputs.push_back(last.Bytes());
    PeImage outside;
    outside.sections[2].rawSize = 0x10000;
    std::string cut = outside.Bytes().substr(0, 0xA00);
    inputs.push_back(cut);
    PeImage overlapping;
    overlapping.sections[2].pointer = 0x700;
    inputs.push_back(overlapping.Bytes());
    PeImage overHeaders;
    overHeaders.sections[1].pointer = 0x10;
    inputs.push_back(overHeaders.Bytes());
    PeImage farAway;
    farAway.sections[1].rawSize = 0;
    farAway.sections[1].pointer = 0x70000000;
    inputs.push_back(farAway.Bytes());
    for (size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(RewriteExecutableResources(inputs[i], {}), inputs[i]) << i;
}

} // namespace
