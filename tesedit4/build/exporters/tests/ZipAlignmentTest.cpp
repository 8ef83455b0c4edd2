#include "build/exporters/ZipAlignment.h"
#include "build/exporters/tests/ExportFixture.h"
#include "platform/tests/ToolRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

using exporttest::ReadZip;
using exporttest::Wide;

// Python's zip reader as the reference: every entry's checksum, the local
// extra fields read as whole records, the archive's comment, and the number
// of stored entries whose data does not start at a multiple of four.
constexpr const char* kReader = R"py(
import struct, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
raw = open(sys.argv[1], 'rb').read()
misaligned = 0
for i in z.infolist():
    n, e = struct.unpack('<HH', raw[i.header_offset + 26:i.header_offset + 30])
    extra = raw[i.header_offset + 30 + n:i.header_offset + 30 + n + e]
    at = 0
    while at < len(extra):
        at += 4 + struct.unpack('<HH', extra[at:at + 4])[1]
    assert at == len(extra), (i.filename, extra)
    if i.compress_type == zipfile.ZIP_STORED and (i.header_offset + 30 + n + e) % 4:
        misaligned += 1
print('misaligned %d comment %s' % (misaligned, z.comment.decode()))
)py";

std::string Read(const std::string& path) {
    std::string output;
    EXPECT_TRUE(RunTool({"python3", "-c", kReader, path}, &output)) << output;
    return output;
}

// Stored entries whose names have odd lengths, so that each one's data
// lands at a different offset; a compressed one between them; a comment.
void WriteWithLibzip(const std::string& path) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    static const std::string names[] = {"a", "abc", "assets/game.kxx", "lib/arm64-v8a/libmain.so", "b2345"};
    static const std::string bytes[] = {"1", "22", "333", std::string(1000, 'z'), "55555"};
    for (size_t i = 0; i < std::size(names); ++i) {
        zip_source_t* source = zip_source_buffer(archive, bytes[i].data(), bytes[i].size(), 0);
        const zip_int64_t index = zip_file_add(archive, names[i].c_str(), source, 0);
        ASSERT_GE(index, 0);
        // The long one is left to compress.
        if (bytes[i].size() < 100) zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    zip_set_archive_comment(archive, "kept", 4);
    ASSERT_EQ(zip_close(archive), 0);
}

// Written through a pipe: the reader cannot seek back, so every entry has a
// data descriptor after its data.
void WriteWithDescriptors(const std::string& path) {
    std::string output;
    ASSERT_TRUE(RunTool({"sh", "-c",
                         "python3 -c \"import sys, zipfile\n"
                         "z = zipfile.ZipFile(sys.stdout.buffer, 'w')\n"
                         "z.comment = b'kept'\n"
                         "for name in ('a', 'abc', 'de'):\n"
                         "    z.writestr(name, name * 3)\n"
                         "z.close()\" > \"$1\"",
                         "sh", path},
                        &output))
        << output;
}

TEST(ZipAlignment, StoredEntriesStartAtMultiplesOfFourAndKeepTheirBytes) {
    struct Case {
        const char* name;
        void (*write)(const std::string&);
    };
    const Case cases[] = {{"libzip", WriteWithLibzip}, {"data descriptors", WriteWithDescriptors}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir home;
        const std::string in = home / "in.apk", out = home / "out.apk", again = home / "again.apk";
        c.write(in);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(Read(in).find("misaligned 0"), std::string::npos) << "the input has entries to move";
        std::string why;
        ASSERT_TRUE(AlignZipEntries(Wide(in), Wide(out), 4, why)) << why;
        EXPECT_EQ(Read(out), "misaligned 0 comment kept\n");
        const auto before = ReadZip(in), after = ReadZip(out);
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [name, entry] : before) {
            EXPECT_EQ(after.at(name).bytes, entry.bytes) << name;
            EXPECT_EQ(after.at(name).stored, entry.stored) << name;
        }
        if (access("/usr/bin/zipalign", X_OK) == 0) {
            std::string output;
            EXPECT_TRUE(RunTool({"zipalign", "-c", "-v", "4", out}, &output)) << output;
        }
        // Aligning an aligned archive changes nothing: its padding is
        // replaced, not added to.
        ASSERT_TRUE(AlignZipEntries(Wide(out), Wide(again), 4, why)) << why;
        EXPECT_EQ(home.Read("again.apk"), home.Read("out.apk"));
    }
}

TEST(ZipAlignment, WhatIsNoArchiveIsRefusedAndTheOutputStaysAsItWas) {
    ScratchDir home;
    WriteWithLibzip(home / "whole.apk");
    const std::string whole = home.Read("whole.apk");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "not an archive at all"},
        {"cut before its directory", whole.substr(0, whole.size() / 2)},
        {"cut in its end record", whole.substr(0, whole.size() - 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        home.Write("in.apk", c.bytes);
        home.Write("out.apk", "an older package");
        std::string why;
        EXPECT_FALSE(AlignZipEntries(Wide(home / "in.apk"), Wide(home / "out.apk"), 4, why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(home.Read("out.apk"), "an older package");
    }
    std::string why;
    EXPECT_FALSE(AlignZipEntries(Wide(home / "missing.apk"), Wide(home / "new.apk"), 4, why));
    EXPECT_FALSE(home.Exists("new.apk"));
}

} // namespace
