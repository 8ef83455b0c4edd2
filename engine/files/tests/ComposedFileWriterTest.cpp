/*
 * Builds containers with TComposedFile in a temporary folder and checks them in two ways: against
 * raw bytes worked out by hand, and by reading them through a second TComposedFile. The usual
 * order is to reset the index, add buffers or files, then write; the contents of file entries are
 * read at the write. ReadBack hands out an entry's bytes as stored together with its flags, and
 * Decode undoes those flags so that the result can be compared with the source. Tests of a failing
 * write expect a false result, a log line and no file at the target path.
 */
#include "FilesTestSupport.h"

#include "files/ComposedFileFormat.h"
#include "files/ComposedFileWriter.h"
#include "files/PasswordScrambler.h"
#include "files/TComposedFile.h"
#include "files/TFile.h"
#include "files/TMemoryBuffer.h"
#include "files/TMemoryFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

const wxString kPassword(L"savegame password");

// The paths of count source files in the folder, their name hashes all
// different: after some folder names, names this alike share hashes (one
// folder showed 74 pairs among 265), and the container then rightly refuses
// to be written. A longer start of the name leads the hash elsewhere.
std::vector<std::string> DistinctlyHashedPaths(const TempFolder& folder, size_t count) {
    // The attempts have no upper bound; the loop ends at the first prefix that works. Attempt 0
    // tries "src0.bin", "src1.bin" and so on, attempt 2 tries "xxsrc0.bin".
    for (int attempt = 0;; ++attempt) {
        std::vector<std::string> paths;
        std::set<uint32_t> hashes;
        for (size_t i = 0; i < count; ++i) {
            paths.push_back(folder.Path(std::string(size_t(attempt), 'x') + "src" + std::to_string(i) + ".bin"));
            hashes.insert(ComposedNameHash(wxString::FromStdString(paths.back())));
        }
        // The set drops equal hashes, so its size reaches count only when all paths hash
        // differently. A count of zero returns an empty list at once.
        if (hashes.size() == count) return paths;
    }
}

// Repeatable bytes that depend on position and seed. Since i * 31 alone repeats after 256 bytes,
// the i >> 7 term shifts the values by one for every further 128 bytes. With seed 1, byte 0 is 7,
// byte 1 is 38 and byte 128 is 3976 & 0xFF = 136. Seeds that are 256 apart give the same bytes.
std::string Pattern(size_t n, int seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char((i * 31 + seed * 7 + (i >> 7)) & 0xFF);
    return s;
}

// Bytes from a linear congruential generator with a fixed start, so every run gets the same ones.
// The top byte of the state is taken because the low bits of such a generator repeat after a few
// steps.
std::string Noise(size_t n) {
    std::string s(n, '\0');
    uint32_t state = 12345;
    for (char& c : s) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 24);
    }
    return s;
}

std::string BufferText(const TMemoryBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.GetData()), b.GetSize());
}

// Each char goes through uint8_t first; a negative char widened directly would fill the upper bits
// with ones. The caller makes sure that four bytes are there from `at` on.
uint32_t BigEndian(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

// Undoes what the flags say was done to the source, by the precedence the
// format gives them: the picture sizes first; then chunks, or else the whole
// scrambling, the whole compression or the scrambled head. The companion of
// 0x40 stays in the result.
std::string Decode(std::string stored, uint64_t flags, const wxString& password, size_t plainSize,
                   const wxString& pictureName = wxString()) {
    // The two sizes are the eight bytes from offset 16, where a PNG keeps its width and height.
    // They are keyed by the picture's name, not by the password, and an entry under 24 bytes is
    // left as it is.
    if ((flags & kEntryPictureSizeScrambled) && stored.size() >= 24)
        ScrambleBytes(reinterpret_cast<uint8_t*>(stored.data() + 16), 8, pictureName);
    // Scrambling is undone by scrambling again with the same password, in place.
    auto scramble = [&](std::string& s) {
        ScrambleBytes(reinterpret_cast<uint8_t*>(s.data()), s.size(), password);
    };
    // A chunk is an eight-byte head, with the plain length and then the stored length, both
    // big-endian, followed by the stored bytes. The list ends at a plain length of 0xFFEEFFEE or
    // when fewer than eight bytes are left, so an empty source decodes to an empty string.
    if (flags & kEntryChunked) {
        std::string out;
        size_t at = 0;
        while (at + 8 <= stored.size()) {
            uint32_t plain = BigEndian(stored, at), size = BigEndian(stored, at + 4);
            if (plain == 0xFFEEFFEE) break;
            EXPECT_LE(size, 2097152u) << "every chunk fits the project loaders' limit";
            std::string chunk = stored.substr(at + 8, size);
            // Each chunk is scrambled on its own, after compression, so it has to be cut out and
            // unscrambled before it can be decompressed.
            if (flags & kEntryScrambled) scramble(chunk);
            TMemoryBuffer b;
            b.Append(chunk.data(), chunk.size());
            EXPECT_TRUE(b.Decompress(plain));
            out += BufferText(b);
            at += 8 + size;
        }
        return out;
    }
    // Scrambling was applied last, over the compressed bytes and over a companion if there is one,
    // so it has to come off first.
    if (flags & kEntryScrambled) scramble(stored);
    if (flags & kEntryCompressed) {
        TMemoryBuffer b;
        b.Append(stored.data(), stored.size());
        EXPECT_TRUE(b.Decompress(plainSize));
        return BufferText(b);
    }
    // With both scrambling flags set, the whole entry is scrambled once and the head gets no
    // second pass. Compressed and chunked entries have returned by now, so the head flag changes
    // nothing for them either.
    if ((flags & kEntryHeadScrambled) && !(flags & kEntryScrambled)) {
        // On an entry shorter than 300 bytes substr stops at its end, so a 200-byte entry counts
        // as all head.
        std::string head = stored.substr(0, 300);
        scramble(head);
        stored.replace(0, head.size(), head);
    }
    return stored;
}

// GoogleTest makes a new fixture for each test, so each one starts with an empty folder and may
// reuse file names; the folder is removed with the fixture.
class ComposedWriterTest : public ::testing::Test {
protected:
    // Reads entry `position` back through the container reader, which numbers
    // entries in the order they were added.
    std::string ReadBack(const std::string& path, int64_t position, uint64_t& flags) {
        TComposedFile reader;
        // ASSERT macros need a function that returns void, so failures here are recorded with
        // EXPECT and the code carries on. That is why a missing entry is handled below with a
        // marker text, which leaves the caller's flags untouched.
        EXPECT_TRUE(reader.Setup(wxString::FromStdString(path), kPassword, -1));
        TMemoryFile memory;
        const TComposedEntry* e = reader.GetEntry(position);
        if (!e) return "<no entry>";
        flags = uint64_t(e->flags);
        EXPECT_TRUE(reader.LoadEntryToMemory(memory, wxString(L"x"), position));
        // An empty entry returns here, so the result does not depend on what GetBuffer gives when
        // there is no data.
        if (memory.GetSize() == 0) return std::string();
        return std::string(reinterpret_cast<const char*>(memory.GetBuffer()), size_t(memory.GetSize()));
    }

    TempFolder folder;
};

TEST_F(ComposedWriterTest, SavegameContainerHandsOutNamesAndLaysOutTheIndex) {
    TComposedFile c;
    c.ResetIndex(-1, kComposedSavegame, true);
    TMemoryBuffer data;
    std::string saved = "KBIN-savegame-bytes";
    data.Append(saved.data(), saved.size());
    wxString first, second;
    std::string picture = Pattern(500, 1);
    WriteBytes(folder.Path("thumb.webp"), picture);
    FileEntryMap paths;
    ASSERT_TRUE(c.AddBuffer(&data, wxString(L"ktp_savedata.xml"), first, 0));
    ASSERT_TRUE(c.AddFile(folder.WxPath("thumb.webp"), second, paths, 0));
    // A handed-out name is the path, a letter that goes with the kind of container, the number
    // given to ResetIndex and the entry's position. The -1 fills three characters as "-01", and
    // positions count from 00000 in the order of adding.
    EXPECT_EQ(first.ToUtf8(), "ktp_savedata.xml#g#-01#00000#");
    EXPECT_EQ(second.ToUtf8(), folder.Path("thumb.webp#g#-01#00001#"));
    std::string path = folder.Path("savegame1.dat");
    ASSERT_TRUE(c.Write(true, folder.WxPath("savegame1.dat"), kPassword, nullptr, nullptr, nullptr));
    std::string bytes = ReadBytes(path);
    // The marker and the count take 8 bytes. The index takes 3 for "HDR", 20 for each of the two
    // entries and 3 for "END", which is 46, so data starts at 54. A shorter file stops the test
    // before substr can throw.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 4), "TES5");
    EXPECT_EQ(BigEndian(bytes, 4), 2u);
    EXPECT_EQ(bytes.substr(54, saved.size()), saved) << "the first entry starts after the 46-byte index";
    uint64_t flags = 0;
    EXPECT_EQ(ReadBack(path, 0, flags), saved);
    EXPECT_EQ(ReadBack(path, 1, flags), picture);
}

// Every combination of the seven flags, on a file and on a buffer, is either
// refused when it is added (with a message naming the entry) or stored so
// that undoing the flags gives the source back; a few sizes that matter to
// one flag are added on top.
TEST_F(ComposedWriterTest, EveryFlagCombinationReadsBackOrIsRefused) {
    // Flag 0x100 here asks for random bytes, which do not compress.
    struct Case {
        std::string name;
        bool buffer;
        uint64_t flags;
        size_t size;
    };
    std::vector<Case> cases;
    // 128 flag values, each for a file and for a buffer, give 256 cases; the sized ones below
    // follow them.
    for (uint64_t flags = 0; flags < 0x80; ++flags)
        for (bool buffer : {false, true}) {
            char name[32];
            std::snprintf(name, sizeof name, "%s 0x%02x", buffer ? "buffer" : "file", unsigned(flags));
            cases.push_back({name, buffer, flags, 1000});
        }
    // The 200-byte entries are shorter than the 300-byte head. Random bytes do not shrink, so 9
    // MiB of them need at least five chunks under the 2097152-byte limit, and 3 MiB need at least
    // two.
    const Case sized[] = {
        {"compressed file", false, kEntryCompressed, 70000},
        {"head-scrambled short file", false, kEntryHeadScrambled, 200},
        {"head-scrambled short buffer", true, kEntryHeadScrambled, 200},
        {"chunked file", false, kEntryChunked, 9u << 20},
        {"chunked buffer", true, kEntryChunked | kEntryScrambled, 9u << 20},
        {"empty chunked file", false, kEntryChunked, 0},
        {"empty chunked buffer", true, kEntryChunked, 0},
        {"incompressible chunked file", false, kEntryChunked | 0x100, 9u << 20},
        {"incompressible chunked buffer", true, kEntryChunked | 0x100, 3u << 20},
    };
    cases.insert(cases.end(), std::begin(sized), std::end(sized));

    TComposedFile c;
    c.ResetIndex(-1, kComposedSavegame, true);
    // Owns the source buffers until the write is over. Through unique_ptr, the addresses given to
    // AddBuffer stay the same while the vector grows.
    std::vector<std::unique_ptr<TMemoryBuffer>> buffers;
    std::vector<std::string> expected;
    std::vector<size_t> added; // case of each entry, in entry order
    FileEntryMap paths;
    const std::vector<std::string> files = DistinctlyHashedPaths(folder, cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        Case& k = cases[i];
        SCOPED_TRACE(k.name);
        // The content has to be chosen before the next line clears 0x100, which belongs to this
        // test and must not reach the container.
        std::string content = (k.flags & 0x100) ? Noise(k.size) : Pattern(k.size, int(i));
        k.flags &= 0x7F;
        const std::string& file = files[i];
        wxString name;
        // One capture per case, so that a refusal message is looked for among this case's lines
        // only.
        LogCapture log;
        bool accepted;
        if (k.buffer) {
            buffers.push_back(std::make_unique<TMemoryBuffer>());
            buffers.back()->Append(content.data(), content.size());
            accepted = c.AddBuffer(buffers.back().get(), wxString::FromStdString(file), name, k.flags);
        } else {
            // An entry measured at writing is added while its file does not exist yet, and the
            // file follows after AddFile. For the other entries the file has to be there first, or
            // AddFile refuses them. A companion lies beside the source under the same name plus
            // ".tsv".
            if (!(k.flags & kEntryMeasuredAtWriting)) WriteBytes(file, content);
            if (k.flags & kEntryWithCompanion) WriteBytes(file + ".tsv", "companion of " + k.name);
            accepted = c.AddFile(wxString::FromStdString(file), name, paths, k.flags);
            if (k.flags & kEntryMeasuredAtWriting) WriteBytes(file, content);
        }
        // Two rules of refusal: scrambled picture sizes go with no other change to the bytes, and
        // a buffer has no path beside which a companion could lie. For example, 0x40 is accepted
        // for a file and refused for a buffer.
        bool refused =
            ((k.flags & kEntryPictureSizeScrambled) &&
             (k.flags & (kEntryCompressed | kEntryScrambled | kEntryHeadScrambled | kEntryChunked))) ||
            (k.buffer && (k.flags & kEntryWithCompanion));
        // Stops the test on a mismatch, since `added` and `expected` would no longer match the
        // container's entries one to one.
        ASSERT_EQ(accepted, !refused);
        if (refused) {
            EXPECT_TRUE(log.Contains(file)) << log.Text();
            continue;
        }
        // The companion is stored only when the entry is neither compressed nor chunked. Its flag
        // is still recorded in the index in those cases, so the flag alone does not prove that a
        // companion follows.
        bool companion =
            !k.buffer && (k.flags & kEntryWithCompanion) && !(k.flags & (kEntryCompressed | kEntryChunked));
        expected.push_back(companion ? content + std::string(1, '\0') + "companion of " + k.name : content);
        added.push_back(i);
    }
    std::string path = folder.Path("all.dat");
    ASSERT_TRUE(c.Write(true, wxString::FromStdString(path), kPassword, nullptr, nullptr, nullptr));
    // Refused cases took no entry, so n is the position in the container and added[n] leads back
    // to the case.
    for (size_t n = 0; n < added.size(); ++n) {
        const Case& k = cases[added[n]];
        SCOPED_TRACE(k.name);
        uint64_t flags = 0;
        std::string stored = ReadBack(path, int64_t(n), flags);
        // Measuring at writing is an instruction to the writer; it is dropped from the index,
        // while the other flags are kept.
        EXPECT_EQ(flags & kEntryMeasuredAtWriting, 0u);
        EXPECT_EQ(flags, k.flags & ~uint64_t(kEntryMeasuredAtWriting))
            << "the index records what was applied";
        wxString base = wxString::FromStdString("src" + std::to_string(added[n]));
        if (k.flags & kEntryPictureSizeScrambled)
            EXPECT_NE(stored.substr(16, 8), expected[n].substr(16, 8)) << "sizes are stored scrambled";
        // Compared inside EXPECT_TRUE, so a failure does not print strings of up to 9 MiB.
        EXPECT_TRUE(Decode(stored, flags, kPassword, expected[n].size(), base) == expected[n]);
    }
}

TEST_F(ComposedWriterTest, CompanionFileFollowsAfterAZeroByte) {
    TComposedFile c;
    c.ResetIndex(-1, kComposedSavegame, true);
    WriteBytes(folder.Path("t.po"), "texts");
    WriteBytes(folder.Path("t.po.tsv"), "companion");
    FileEntryMap paths;
    wxString name;
    ASSERT_TRUE(c.AddFile(folder.WxPath("t.po"), name, paths, kEntryWithCompanion));
    std::string path = folder.Path("c.dat");
    ASSERT_TRUE(c.Write(true, wxString::FromStdString(path), kPassword, nullptr, nullptr, nullptr));
    uint64_t flags = 0;
    // 5 bytes of text, the zero byte and 9 bytes of companion make 15. The length has to be given,
    // or the string would end at the zero.
    EXPECT_EQ(ReadBack(path, 0, flags), std::string("texts\0companion", 15));
}

// The map passed to AddFile is what recognises a path. The second call succeeds, hands out the
// first call's name and adds no entry.
TEST_F(ComposedWriterTest, SamePathTwiceThroughOneMapIsOneEntry) {
    TComposedFile c;
    c.ResetIndex(2, kComposedScenes, true);
    WriteBytes(folder.Path("door.png"), "png");
    FileEntryMap paths;
    wxString a, b;
    ASSERT_TRUE(c.AddFile(folder.WxPath("door.png"), a, paths, 0));
    ASSERT_TRUE(c.AddFile(folder.WxPath("door.png"), b, paths, 0));
    EXPECT_EQ(c.GetEntries().size(), 1u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.ToUtf8(), folder.Path("door.png#s#002#00000#"));
}

TEST_F(ComposedWriterTest, MissingFileIsNotAdded) {
    TComposedFile c;
    c.ResetIndex(-1, kComposedSavegame, true);
    FileEntryMap paths;
    wxString name;
    LogCapture log;
    // Without the measured-at-writing flag, the file has to exist when it is added.
    EXPECT_FALSE(c.AddFile(folder.WxPath("missing.png"), name, paths, 0));
    EXPECT_TRUE(log.Contains("File was not added."));
    EXPECT_TRUE(c.GetEntries().empty());
}

TEST_F(ComposedWriterTest, TwoEntriesWithOneHashFailTheBuild) {
    // The first pair is one name used twice, the second is two different names with one hash. Two
    // buffers are never merged by name, as AddBuffer takes no map.
    const char* pairs[][2] = {{"same.png", "same.png"}, {"gfx/p10344.png", "gfx/p52421.png"}};
    for (auto& pair : pairs) {
        // Guards the test data: if the hash function changes, a new colliding pair has to be
        // found, or the test would prove nothing.
        ASSERT_EQ(ComposedNameHash(wxString::FromCStr(pair[0])),
                  ComposedNameHash(wxString::FromCStr(pair[1])));
        TComposedFile c;
        c.ResetIndex(-1, kComposedSavegame, true);
        TMemoryBuffer one, two;
        one.Append("1", 1);
        two.Append("2", 1);
        wxString n1, n2;
        c.AddBuffer(&one, wxString::FromCStr(pair[0]), n1, 0);
        c.AddBuffer(&two, wxString::FromCStr(pair[1]), n2, 0);
        // Starts after both adds, so the message has to come from Write, where the clash is found.
        LogCapture log;
        std::string path = folder.Path("dup.dat");
        EXPECT_FALSE(c.Write(true, wxString::FromStdString(path), kPassword, nullptr, nullptr, nullptr));
        EXPECT_TRUE(log.Contains(pair[0]) && log.Contains(pair[1]) && log.Contains("same name hash"))
            << log.Text();
        EXPECT_NE(access(path.c_str(), F_OK), 0) << "no half-written container";
    }
}

TEST_F(ComposedWriterTest, UnreadableSourceFailsTheWrite) {
    TComposedFile c;
    c.ResetIndex(-1, kComposedSavegame, true);
    WriteBytes(folder.Path("a.bin"), "aaaa");
    WriteBytes(folder.Path("b.bin"), "bbbb");
    FileEntryMap paths;
    wxString n;
    ASSERT_TRUE(c.AddFile(folder.WxPath("a.bin"), n, paths, 0));
    ASSERT_TRUE(c.AddFile(folder.WxPath("b.bin"), n, paths, 0));
    // Removed after a successful add, so the failure can only show when Write opens the source.
    std::remove(folder.Path("a.bin").c_str());
    LogCapture log;
    std::string path = folder.Path("broken.dat");
    EXPECT_FALSE(c.Write(true, wxString::FromStdString(path), kPassword, nullptr, nullptr, nullptr));
    EXPECT_TRUE(log.Contains("Failed to paste file"));
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST_F(ComposedWriterTest, HeaderWithoutIndexAndNoHeader) {
    for (bool header : {true, false}) {
        TComposedFile c;
        c.ResetIndexForPath(3, folder.WxPath("part.bin"), header, false);
        TMemoryBuffer data;
        data.Append("DATA", 4);
        wxString n;
        c.AddBuffer(&data, wxString(L"x/y.txt"), n, 0);
        // Without an index, the name comes back unchanged, with no kind, number or position added.
        EXPECT_EQ(n.ToUtf8(), "x/y.txt");
        ASSERT_TRUE(c.Save(false, kPassword, nullptr, nullptr, nullptr));
        std::string bytes = ReadBytes(folder.Path("part.bin"));
        // With a header, 0xFFFFFFFF stands where the entry count would be, which makes 12 bytes.
        // The literal is split because "\xFF" followed directly by "DATA" would take D and A as
        // further hex digits.
        EXPECT_EQ(bytes, header ? std::string("TES5\xFF\xFF\xFF\xFF"
                                              "DATA",
                                              12)
                                : std::string("DATA"))
            << header;
    }
}

TEST_F(ComposedWriterTest, PrefixStaysWholeAndTheTrailerNamesItsLength) {
    WriteBytes(folder.Path("stub.bin"), "PREFIX-BYTES");
    TComposedFile c;
    c.ResetIndex(-1, kComposedSavegame, true);
    // The prefix is set after ResetIndex and before Write, which puts the container's own marker
    // right behind it, at byte 12.
    c.SetPrefixFile(folder.WxPath("stub.bin"));
    TMemoryBuffer data;
    data.Append("DATA", 4);
    wxString n;
    c.AddBuffer(&data, wxString(L"a.txt"), n, 0);
    ASSERT_TRUE(c.Write(true, folder.WxPath("pre.dat"), kPassword, nullptr, nullptr, nullptr));
    std::string bytes = ReadBytes(folder.Path("pre.dat"));
    EXPECT_EQ(bytes.substr(0, 12), "PREFIX-BYTES");
    EXPECT_EQ(bytes.substr(12, 4), "TES5");
    // The last seven bytes are the prefix length as a big-endian number, 0x0C = 12, and then
    // "COM". The literal is split so that the C of "COM" is not read as part of the hex escape,
    // and its length is given because it starts with zeros.
    EXPECT_EQ(bytes.substr(bytes.size() - 7), std::string("\0\0\0\x0C"
                                                          "COM",
                                                          7));
}

TEST_F(ComposedWriterTest, ListingNamesEveryEntryBetweenFrames) {
    TComposedFile c;
    c.ResetIndex(-1, kComposedSavegame, true);
    TMemoryBuffer data;
    data.Append("x", 1);
    wxString n, listing;
    c.AddBuffer(&data, wxString(L"one.txt"), n, 0);
    // The listing is filled during the write, through the fourth argument; the other tests pass
    // nullptr there.
    ASSERT_TRUE(c.Write(true, folder.WxPath("l.dat"), kPassword, &listing, nullptr, nullptr));
    std::string text = listing.ToUtf8();
    EXPECT_NE(text.find("Container '"), std::string::npos);
    EXPECT_NE(text.find(std::string(79, '-') + "\n"), std::string::npos);
    EXPECT_NE(text.find("one.txt\n"), std::string::npos);
    EXPECT_NE(text.find(std::string(80, '-') + "\n"), std::string::npos);
}

} // namespace
