#include "build/exporters/ExecutableResources.h"

#include "build/exporters/ByteFields.h"
#include "build/exporters/VersionInfo.h"
#include "platform/wxFileName.h"
#include "render/pictures/TPictureIO.h"

#include <cstring>
#include <optional>

wxString ExportIconPath;

namespace {

constexpr uint32_t kSectionAlignment = 4096;
constexpr uint32_t kFileAlignment = 512;
constexpr size_t kSectionHeader = 40;
constexpr uint32_t kSubdirectory = 0x80000000;
constexpr uint32_t kEnglish = 1033;
constexpr int kExecutableIconSizes[] = {16, 32, 48, 256};

uint64_t AlignUp(uint64_t value, uint64_t multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

struct ImageLayout {
    size_t coff = 0;
    size_t optional = 0;
    size_t directories = 0;
    size_t table = 0;
    std::vector<SectionInfo> sections;
    size_t resource = 0;
    size_t relocation = 0;
};

SectionInfo ReadSection(const std::string& image, size_t at) {
    SectionInfo s;
    std::memcpy(s.name, image.data() + at, 8);
    s.VirtualSize = ReadU32(image, at + 8);
    s.VirtualAddress = ReadU32(image, at + 12);
    s.SizeOfRawData = ReadU32(image, at + 16);
    s.PointerToRawData = ReadU32(image, at + 20);
    s.PointerToRelocations = ReadU32(image, at + 24);
    s.PointerToLinenumbers = ReadU32(image, at + 28);
    s.NumberOfRelocations = ReadU16(image, at + 32);
    s.NumberOfLinenumbers = ReadU16(image, at + 34);
    s.Characteristics = ReadU32(image, at + 36);
    return s;
}

void WriteSection(std::string& image, size_t at, const SectionInfo& s) {
    std::memcpy(image.data() + at, s.name, 8);
    PutU32(image, at + 8, s.VirtualSize);
    PutU32(image, at + 12, s.VirtualAddress);
    PutU32(image, at + 16, s.SizeOfRawData);
    PutU32(image, at + 20, s.PointerToRawData);
    PutU32(image, at + 24, s.PointerToRelocations);
    PutU32(image, at + 28, s.PointerToLinenumbers);
    PutU16(image, at + 32, s.NumberOfRelocations);
    PutU16(image, at + 34, s.NumberOfLinenumbers);
    PutU32(image, at + 36, s.Characteristics);
}

bool NameIs(const SectionInfo& s, const char* name) {
    return std::strncmp(s.name, name, 8) == 0;
}

std::optional<size_t> FindSection(const std::vector<SectionInfo>& sections, const char* name) {
    for (size_t i = 0; i < sections.size(); ++i)
        if (NameIs(sections[i], name)) return i;
    return std::nullopt;
}

// The sections from the resource section on must lie inside the image, in
// order and apart, so that moving them cannot write over each other.
bool SectionsBehindAreOrdered(const ImageLayout& layout, size_t imageSize) {
    uint64_t end = 0;
    for (size_t i = layout.resource; i < layout.sections.size(); ++i) {
        const SectionInfo& s = layout.sections[i];
        if (s.SizeOfRawData == 0) continue;
        if (s.PointerToRawData < end || !FitsIn(imageSize, s.PointerToRawData, s.SizeOfRawData)) return false;
        end = uint64_t(s.PointerToRawData) + s.SizeOfRawData;
    }
    return true;
}

std::optional<ImageLayout> ReadLayout(const std::string& image) {
    if (!FitsIn(image.size(), 0x3C, 4)) return std::nullopt;
    ImageLayout layout;
    const uint32_t signature = ReadU32(image, 0x3C);
    if (!FitsIn(image.size(), signature, 24) || image.compare(signature, 4, std::string("PE\0\0", 4)) != 0)
        return std::nullopt;
    layout.coff = signature + 4;
    const size_t count = ReadU16(image, signature + 6);
    const size_t optionalSize = ReadU16(image, signature + 20);
    layout.optional = signature + 24;
    if (optionalSize < 2 || !FitsIn(image.size(), layout.optional, optionalSize)) return std::nullopt;
    const bool plus = ReadU16(image, layout.optional) == 0x20B;
    layout.directories = layout.optional + (plus ? 112 : 96);
    if (layout.directories + 48 > layout.optional + optionalSize) return std::nullopt;
    layout.table = layout.optional + optionalSize;
    if (count < 2 || !FitsIn(image.size(), layout.table, uint64_t(count) * kSectionHeader)) return std::nullopt;
    for (size_t i = 0; i < count; ++i) layout.sections.push_back(ReadSection(image, layout.table + i * kSectionHeader));
    layout.resource = FindSection(layout.sections, ".rsrc").value_or(count - 2);
    layout.relocation = FindSection(layout.sections, ".reloc").value_or(count - 1);
    if (layout.resource + 1 >= count || !SectionsBehindAreOrdered(layout, image.size())) return std::nullopt;
    // The new resources are written at the section's place: inside the image,
    // never over the headers.
    const SectionInfo& resource = layout.sections[layout.resource];
    if (resource.PointerToRawData < layout.table + count * kSectionHeader ||
        !FitsIn(image.size(), resource.PointerToRawData, resource.SizeOfRawData))
        return std::nullopt;
    return layout;
}

uint64_t SectionDataEnd(const ImageLayout& layout) {
    uint64_t end = 0;
    for (size_t i = layout.resource; i < layout.sections.size(); ++i) {
        const SectionInfo& s = layout.sections[i];
        if (s.SizeOfRawData > 0 && s.PointerToRawData + uint64_t(s.SizeOfRawData) > end)
            end = s.PointerToRawData + uint64_t(s.SizeOfRawData);
    }
    return end;
}

std::string IconImage(const TPictureIO& picture, int size) {
    TPictureIO scaled;
    std::string block;
    if (!ScalePicture(scaled, picture, wxSize(size, size), 0, false)) return block;
    AppendU32(block, 40);
    AppendU32(block, uint32_t(size));
    AppendU32(block, uint32_t(size) * 2);
    AppendU16(block, 1);
    AppendU16(block, 32);
    // The height counts the colour rows and the mask's; the mask, one bit
    // per pixel in rows of whole 32-bit words, is all zeros: the alpha
    // decides, and readers that want the mask find it.
    const uint32_t maskRow = (uint32_t(size) + 31) / 32 * 4;
    AppendU32(block, 0);
    AppendU32(block, uint32_t(size * size * 4) + maskRow * uint32_t(size));
    block.append(16, '\0');
    for (int y = size - 1; y >= 0; --y) {
        uint8_t* p = scaled.GetRow(y);
        for (int x = 0; x < size; ++x) {
            // Three-byte pixels have no alpha of their own: opaque.
            uint8_t r = 0, g = 0, b = 0, a = 255;
            if (p != nullptr) p = scaled.ReadPixel(p, r, g, b, a);
            block += char(b);
            block += char(g);
            block += char(r);
            block += char(a);
        }
    }
    block.append(size_t(maskRow) * size_t(size), '\0');
    return block;
}

// The image's checksum as the loader checks it: the 16-bit words of the
// whole file (the checksum field taken as zero) summed with their carries
// folded back, plus the file's length.
uint32_t ImageChecksum(const std::string& image, size_t checksumAt) {
    uint64_t sum = 0;
    for (size_t i = 0; i < image.size(); i += 2) {
        if (i >= checksumAt && i < checksumAt + 4) continue;
        uint32_t word = uint8_t(image[i]);
        if (i + 1 < image.size()) word |= uint32_t(uint8_t(image[i + 1])) << 8;
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return uint32_t(sum + image.size());
}

void AppendEntry(std::string& bytes, uint32_t nameOrId, uint32_t offset) {
    AppendU32(bytes, nameOrId);
    AppendU32(bytes, offset);
}

std::string IconGroup(const IconSet& icons) {
    std::string group;
    AppendU16(group, icons.reserved);
    AppendU16(group, icons.type);
    AppendU16(group, icons.count);
    for (const IconDirEntry& e : icons.entries) {
        group += char(e.width);
        group += char(e.height);
        group += char(e.colorCount);
        group += char(e.reserved);
        AppendU16(group, e.planes);
        AppendU16(group, e.bitCount);
        AppendU32(group, e.bytes);
        AppendU16(group, e.id);
    }
    return group;
}

// Places the image at its new layout; every check was made by ReadLayout.
std::string Relayout(const std::string& image, ImageLayout& layout, const std::string& section) {
    std::vector<SectionInfo>& sections = layout.sections;
    SectionInfo& resource = sections[layout.resource];
    const uint64_t oldEnd = SectionDataEnd(layout);
    const uint64_t overlay = image.size() > oldEnd ? image.size() - oldEnd : 0;
    const uint32_t oldRaw = resource.SizeOfRawData;
    const uint32_t oldLastAddress = sections.back().VirtualAddress;
    resource.VirtualSize = uint32_t(section.size());
    resource.SizeOfRawData = uint32_t(AlignUp(section.size(), kFileAlignment));
    const int64_t shift = int64_t(resource.SizeOfRawData) - int64_t(oldRaw);

    std::vector<std::string> moved;
    for (size_t i = layout.resource + 1; i < sections.size(); ++i) {
        SectionInfo& s = sections[i];
        moved.push_back(s.SizeOfRawData > 0 ? image.substr(s.PointerToRawData, s.SizeOfRawData) : std::string());
        if (s.SizeOfRawData > 0) s.PointerToRawData = uint32_t(int64_t(s.PointerToRawData) + shift);
        const SectionInfo& previous = sections[i - 1];
        s.VirtualAddress = uint32_t(previous.VirtualAddress + AlignUp(previous.VirtualSize, kSectionAlignment));
    }
    const uint64_t newEnd = std::max<uint64_t>(SectionDataEnd(layout), resource.PointerToRawData + uint64_t(resource.SizeOfRawData));
    std::string out = image.substr(0, size_t(std::min<uint64_t>(image.size(), newEnd + overlay)));
    out.resize(size_t(newEnd + overlay), '\0');

    const size_t symbols = layout.coff + 8;
    if (ReadU32(out, symbols) > resource.PointerToRawData)
        PutU32(out, symbols, uint32_t(int64_t(ReadU32(out, symbols)) + shift));
    PutU32(out, layout.optional + 8, uint32_t(int64_t(ReadU32(out, layout.optional + 8)) + shift));
    PutU32(out, layout.optional + 56,
           ReadU32(out, layout.optional + 56) + (sections.back().VirtualAddress - oldLastAddress));
    PutU32(out, layout.directories + 2 * 8 + 4, resource.VirtualSize);
    PutU32(out, layout.directories + 5 * 8, sections[layout.relocation].VirtualAddress);
    PutU32(out, layout.directories + 5 * 8 + 4, sections[layout.relocation].VirtualSize);
    for (size_t i = layout.resource; i < sections.size(); ++i)
        WriteSection(out, layout.table + i * kSectionHeader, sections[i]);

    std::memcpy(out.data() + resource.PointerToRawData, section.data(), section.size());
    std::memset(out.data() + resource.PointerToRawData + section.size(), 0, resource.SizeOfRawData - section.size());
    for (size_t i = layout.resource + 1; i < sections.size(); ++i)
        if (!moved[i - layout.resource - 1].empty())
            std::memcpy(out.data() + sections[i].PointerToRawData, moved[i - layout.resource - 1].data(),
                        moved[i - layout.resource - 1].size());
    if (overlay > 0) std::memcpy(out.data() + newEnd, image.data() + oldEnd, size_t(overlay));
    // The old checksum no longer fits the bytes; a loader that checks it
    // (drivers, some scanners) would refuse the program.
    PutU32(out, layout.optional + 64, ImageChecksum(out, layout.optional + 64));
    return out;
}

// The moved sections must still have 32-bit places.
bool FitsAfterMove(const ImageLayout& layout, size_t sectionBytes) {
    uint64_t address = layout.sections[layout.resource].VirtualAddress + AlignUp(sectionBytes, kSectionAlignment);
    uint64_t pointer = layout.sections[layout.resource].PointerToRawData + AlignUp(sectionBytes, kFileAlignment);
    for (size_t i = layout.resource + 1; i < layout.sections.size(); ++i) {
        address += AlignUp(layout.sections[i].VirtualSize, kSectionAlignment);
        pointer += layout.sections[i].SizeOfRawData;
    }
    return address <= 0xFFFFFFFFu && pointer <= 0xFFFFFFFFu;
}

} // namespace

ManifestResource MakeManifestResource() {
    return {"<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n"
            "<assembly xmlns='urn:schemas-microsoft-com:asm.v1' manifestVersion='1.0'>\n"
            "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
            "    <security>\n"
            "      <requestedPrivileges>\n"
            "        <requestedExecutionLevel level='asInvoker' uiAccess='false' />\n"
            "      </requestedPrivileges>\n"
            "    </security>\n"
            "  </trustInfo>\n"
            "</assembly>"};
}

IconSet LoadIconSet(const std::string& utf8Path) {
    IconSet icons;
    TPictureIO picture;
    if (utf8Path.empty() ||
        !picture.LoadFile(NormalizePathCopy(wxString::FromUtf8(utf8Path.data(), utf8Path.size())), 2))
        return icons;
    for (int size : kExecutableIconSizes) {
        std::string image = IconImage(picture, size);
        if (image.empty()) return IconSet();
        IconDirEntry entry;
        entry.width = entry.height = uint8_t(size & 0xFF);
        entry.bytes = uint32_t(image.size());
        entry.id = uint16_t(icons.entries.size() + 1);
        icons.entries.push_back(entry);
        icons.images.push_back(std::move(image));
    }
    icons.count = uint16_t(icons.entries.size());
    return icons;
}

void WriteResourceDirectory(uint16_t named, uint16_t ids, std::string& bytes) {
    AppendU32(bytes, 0);
    AppendU32(bytes, 0);
    AppendU16(bytes, 0);
    AppendU16(bytes, 0);
    AppendU16(bytes, named);
    AppendU16(bytes, ids);
}

std::string BuildResourceSection(uint32_t sectionAddress, const IconSet& icons, const std::string& version,
                                 const ManifestResource& manifest) {
    const uint32_t n = uint32_t(icons.images.size());
    std::string s;
    WriteResourceDirectory(0, 4, s);
    AppendEntry(s, 3, 0x30 | kSubdirectory);
    AppendEntry(s, 14, (64 + 32 * n) | kSubdirectory);
    AppendEntry(s, 16, (112 + 32 * n) | kSubdirectory);
    AppendEntry(s, 24, (160 + 32 * n) | kSubdirectory);
    WriteResourceDirectory(0, uint16_t(n), s);
    for (uint32_t i = 0; i < n; ++i) AppendEntry(s, i + 1, (64 + 8 * n + 24 * i) | kSubdirectory);
    for (uint32_t i = 0; i < n; ++i) {
        WriteResourceDirectory(0, 1, s);
        AppendEntry(s, kEnglish, 220 + 32 * n + 16 * i);
    }
    WriteResourceDirectory(1, 0, s);
    AppendEntry(s, (208 + 32 * n) | kSubdirectory, (88 + 32 * n) | kSubdirectory);
    WriteResourceDirectory(0, 1, s);
    AppendEntry(s, kEnglish, 220 + 48 * n);
    WriteResourceDirectory(0, 1, s);
    AppendEntry(s, 1, (136 + 32 * n) | kSubdirectory);
    WriteResourceDirectory(0, 1, s);
    AppendEntry(s, kEnglish, 236 + 48 * n);
    WriteResourceDirectory(0, 1, s);
    AppendEntry(s, 1, (184 + 32 * n) | kSubdirectory);
    WriteResourceDirectory(0, 1, s);
    AppendEntry(s, kEnglish, 252 + 48 * n);
    AppendU16(s, 4);
    for (char c : std::string("ICON")) AppendU16(s, uint16_t(c));
    AppendU16(s, 0);

    std::vector<std::string> blocks = icons.images;
    blocks.push_back(IconGroup(icons));
    blocks.push_back(version);
    blocks.push_back(manifest.text);
    uint32_t offset = 268 + 48 * n;
    for (const std::string& block : blocks) {
        AppendU32(s, sectionAddress + offset);
        AppendU32(s, uint32_t(block.size()));
        AppendU32(s, 0);
        AppendU32(s, 0);
        offset += uint32_t(AlignUp(block.size(), 4));
    }
    for (const std::string& block : blocks) {
        s += block;
        PadToMultipleOf4(s);
    }
    return s;
}

std::string RewriteExecutableResources(const std::string& image, const BuildSettingsList& settings) {
    std::optional<ImageLayout> layout = ReadLayout(image);
    if (!layout) return image;
    StringHashMap strings;
    FillVersionStrings(strings, settings);
    const std::string version = SerializeVersionInfo(BuildVersionInfo(strings));
    const std::string section = BuildResourceSection(layout->sections[layout->resource].VirtualAddress,
                                                     LoadIconSet(ExportIconPath.ToUtf8()), version,
                                                     MakeManifestResource());
    if (!FitsAfterMove(*layout, section.size())) return image;
    return Relayout(image, *layout, section);
}
