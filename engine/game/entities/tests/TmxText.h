/*
 * Builds TMX text by plain string joining, so that a test can nest the pieces: what TmxCsv,
 * TmxBase64 or TmxElements returns goes into TmxLayer as data, and tilesets and layers joined
 * together become the body of TmxMap. Strings go in unescaped, so extra, data, attributes and body
 * must already be valid XML. The number of ids is not compared with a layer's width times height;
 * the caller has to keep them in step.
 */
#pragma once

// TMX texts for the tile-map tests and benchmarks: a map element around
// tilesets and layers, and a layer's ids in each of the three data forms.

#include "files/Base64.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

inline std::string TmxTileset(int32_t firstGid, int32_t tileWidth, int32_t tileHeight, int32_t imageWidth,
                              int32_t imageHeight, const std::string& extra = "", int32_t spacing = 0) {
    return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"t\" tilewidth=\"" +
           std::to_string(tileWidth) + "\" tileheight=\"" + std::to_string(tileHeight) + "\" spacing=\"" +
           std::to_string(spacing) + "\">\n <image source=\"tiles.png\" width=\"" + std::to_string(imageWidth) +
           "\" height=\"" + std::to_string(imageHeight) + "\"/>\n" + extra + "</tileset>\n";
}

inline std::string TmxCsv(const std::vector<uint32_t>& ids) {
    std::string text = "\n";
    // Commas stand only between ids and a newline follows the last: 7, 0, 9 gives "7,0,9". An
    // empty list leaves just the opening newline.
    for (size_t i = 0; i < ids.size(); ++i)
        text += std::to_string(ids[i]) + (i + 1 < ids.size() ? "," : "\n");
    return "<data encoding=\"csv\">" + text + "</data>";
}

// Little-endian ids, zlib-compressed, in Base64.
inline std::string TmxBase64(const std::vector<uint32_t>& ids) {
    std::vector<uint8_t> raw;
    // Shifting puts the low byte first whatever the host's byte order: id 258 becomes the bytes 2,
    // 1, 0, 0.
    for (const uint32_t id : ids)
        for (int shift = 0; shift < 32; shift += 8)
            raw.push_back(uint8_t(id >> shift));
    // The bound is the worst case for this input size. compress then overwrites length with the
    // size really used, and only that many bytes are encoded.
    uLongf length = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(length);
    compress(packed.data(), &length, raw.data(), uLong(raw.size()));
    return "<data encoding=\"base64\" compression=\"zlib\">\n  " + Base64Encode(packed.data(), uint32_t(length)) +
           "\n</data>";
}

inline std::string TmxElements(const std::vector<uint32_t>& ids) {
    std::string text = "<data>";
    // An id of 0 becomes a tile element without a gid attribute.
    for (const uint32_t id : ids)
        text += id == 0 ? "<tile/>" : "<tile gid=\"" + std::to_string(id) + "\"/>";
    return text + "</data>";
}

inline std::string TmxLayer(int32_t width, int32_t height, const std::string& data) {
    return "<layer name=\"l\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\">\n" +
           data + "\n</layer>\n";
}

inline std::string TmxMap(const std::string& attributes, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.2\" " + attributes + ">\n" + body +
           "</map>\n";
}
