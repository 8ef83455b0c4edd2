/*
 * Makes the inputs the exporter tests feed in and reads the results back: zip packages from a list
 * of names and bytes, a one-colour PNG, and a small Windows executable image composed in memory.
 * ReadZip is the counterpart of WriteZip and returns a map by entry name that also tells whether
 * an entry was compressed. The helpers share no state, and where they write a file they create its
 * parent folder first. WriteZip and WriteIcon use fatal gtest assertions, which leave just the
 * helper, so a calling test runs on after a failure in them.
 */
#pragma once

// Player packages and pictures for the exporters' tests: packages written
// with the zip library itself, read back entry by entry, and PNG icons.

#include "build/exporters/ByteFields.h"
#include "platform/tests/ScratchDir.h"
#include "platform/wxString.h"
#include "render/pictures/TPictureIO.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace exporttest {

// The size goes along with the pointer, so the conversion does not depend on a terminating zero.
inline wxString Wide(const std::string& text) {
    return wxString::FromUtf8(text.data(), text.size());
}

struct Entry {
    std::string name;
    std::string bytes;
};

// Returns void because the ASSERT macros need a function they can leave without a value.
inline void WriteZip(const std::string& path, const std::vector<Entry>& entries) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    int error = 0;
    // An archive already at the path is emptied first, so a second call with the same path
    // replaces the package and does not add to it.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const Entry& e : entries) {
        // The last argument 0 leaves the buffer with the caller. The library reads it as late as
        // zip_close, so entries must stay alive and unchanged until then; the loop takes
        // references and not copies for that reason.
        zip_source_t* source = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
        ASSERT_GE(zip_file_add(archive, e.name.c_str(), source, 0), 0) << e.name;
    }
    // The archive reaches the disk here, so write errors show up at this call and not while
    // entries are added.
    ASSERT_EQ(zip_close(archive), 0);
}

struct StoredEntry {
    std::string bytes;
    // True for an entry that lies in the archive uncompressed.
    bool stored = false;
};

// An archive that cannot be opened gives an empty map, just like one without entries, so a test
// for an absent name should also look for one that must be there. Of two entries with the same
// name the later one stays.
inline std::map<std::string, StoredEntry> ReadZip(const std::string& path) {
    std::map<std::string, StoredEntry> out;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        StoredEntry entry;
        entry.stored = stat.comp_method == ZIP_CM_STORE;
        entry.bytes.resize(stat.size);
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        // Folder entries and empty files have nothing to read and keep their empty string.
        if (stat.size > 0) zip_fread(file, entry.bytes.data(), stat.size);
        zip_fclose(file);
        out[stat.name] = entry;
    }
    // Closes the archive without writing, since it was opened just for reading.
    zip_discard(archive);
    return out;
}

// A PNG of one colour, with or without alpha.
inline void WriteIcon(const std::string& path, int32_t width, int32_t height, bool alpha = true) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    TPictureIO picture;
    picture.SetSize(width, height);
    ASSERT_TRUE(picture.Allocate(alpha));
    // Bytes from one pixel to the next; it has to match the alpha flag given to Allocate.
    const int64_t bytes = alpha ? 4 : 3;
    // The width is widened before the multiplication, so the pixel count is worked out in 64 bits.
    for (int64_t i = 0; i < int64_t(width) * height; ++i)
        picture.WritePixel(picture.GetPixelData() + bytes * i, 10, 20, 30, 128);
    ASSERT_TRUE(picture.SaveImage(Wide(path), false));
}

// Each char passes through uint8_t first, because a signed char of 0x80 or more would otherwise
// spread its sign bit over the higher bytes. The bytes 00 00 00 0C give 12. The caller makes sure
// that four bytes follow from at.
inline uint32_t ReadU32BigEndian(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
}

inline constexpr size_t kSignature = 0x80;
// The four signature bytes and the 20-byte file header come before the optional header, which puts
// it at 0x80 + 24 = 0x98.
inline constexpr size_t kOptional = kSignature + 24;

struct PeSection {
    const char* name;
    uint32_t virtualAddress, virtualSize, pointer, rawSize;
};

// A PE image of three sections (.text, .rsrc, .reloc) with a marked byte
// pattern in each and an overlay behind them.
struct PeImage {
    // Chooses the 64-bit layout, whose optional header is longer and has its directories further
    // back.
    bool plus = false;
    std::vector<PeSection> sections = {{".text", 0x1000, 0x100, 0x400, 0x200},
                                       {".rsrc", 0x2000, 0x80, 0x600, 0x200},
                                       {".reloc", 0x3000, 0x20, 0x800, 0x200}};
    std::string overlay = "OVERLAY-DATA";

    size_t OptionalSize() const { return plus ? 240 : 224; }
    // Offset of the data directories: 0xF8 in the 32-bit layout, 0x108 in the 64-bit one.
    size_t Directories() const { return kOptional + (plus ? 112 : 96); }
    // The section table follows the optional header: 0x98 + 224 = 0x178, or 0x188 with plus set.
    size_t Table() const { return kOptional + OptionalSize(); }

    // Sizes the image by the furthest end of raw data, 0x800 + 0x200 = 0xA00 for the default
    // sections, then fills in headers, table and section bytes and appends the overlay. The
    // headers are written into that same string, so there must be a section whose raw data ends
    // behind them.
    std::string Bytes() const {
        uint32_t end = 0;
        for (const PeSection& s : sections)
            if (s.rawSize > 0) end = std::max(end, s.pointer + s.rawSize);
        std::string image(end, '\0');
        image[0] = 'M';
        image[1] = 'Z';
        PutU32(image, 0x3C, kSignature);
        std::memcpy(image.data() + kSignature, "PE\0\0", 4);
        PutU16(image, kSignature + 4, plus ? 0x8664 : 0x14C);
        PutU16(image, kSignature + 6, uint16_t(sections.size()));
        PutU32(image, kSignature + 12, end + 4); // a symbol table in the overlay
        PutU16(image, kSignature + 20, uint16_t(OptionalSize()));
        PutU16(image, kOptional, plus ? 0x20B : 0x10B);
        PutU32(image, kOptional + 8, 0x1000);
        PutU32(image, kOptional + 32, 0x1000);
        PutU32(image, kOptional + 36, 0x200);
        PutU32(image, kOptional + 56, 0x4000);
        PutU32(image, kOptional + 60, 0x400);
        PutU32(image, Directories() - 4, 16);
        // A directory entry takes eight bytes, so +16 is entry 2, the resources, and +40 is entry
        // 5, the relocations. The addresses and sizes repeat the default sections by hand; a test
        // that changes sections does not change them here.
        PutU32(image, Directories() + 16, 0x2000);
        PutU32(image, Directories() + 20, 0x80);
        PutU32(image, Directories() + 40, 0x3000);
        PutU32(image, Directories() + 44, 0x20);
        for (size_t i = 0; i < sections.size(); ++i) {
            const PeSection& s = sections[i];
            const size_t at = Table() + 40 * i;
            // The name field is eight bytes wide: strncpy fills the rest with zeros and writes no
            // terminator for a name of full length.
            std::strncpy(image.data() + at, s.name, 8);
            PutU32(image, at + 8, s.virtualSize);
            PutU32(image, at + 12, s.virtualAddress);
            PutU32(image, at + 16, s.rawSize);
            PutU32(image, at + 20, s.pointer);
            // Section 0 is filled with 'a', section 1 with 'b' and section 2 with 'c', so moved
            // bytes can be told by their letter.
            for (uint32_t b = 0; b < s.rawSize; ++b) image[s.pointer + b] = char('a' + i);
        }
        return image + overlay;
    }
};

} // namespace exporttest
