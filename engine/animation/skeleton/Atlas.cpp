/*
 * Reads an atlas text line by line into pages and the regions packed on them. Parse keeps track of
 * whether a page name is due and which region is open, and sends each "key: value" line to that
 * region or, before the first region, to the page. FinishRegion closes a region once its keys are
 * in, checks it against its page and derives its texture coordinates. The first bad line stops the
 * reading, and the constructor then empties the atlas, leaving only the error text.
 */
#include "animation/skeleton/Atlas.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace spine {

namespace {

// Dropping \r lets texts with Windows line ends parse alike; a line of blanks alone becomes empty,
// which Parse takes as a separator.
std::string Trim(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return std::string();
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// An empty text gives no parts, and "1,,2" gives an empty middle part that ParseInts refuses.
std::vector<std::string> SplitValues(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) parts.push_back(Trim(part));
    return parts;
}

// Whole decimal numbers of a sane size; anything else is refused.
bool ParseInts(const std::vector<std::string>& parts, size_t count, int* out) {
    // Extra values are ignored; too few are refused.
    if (parts.size() < count) return false;
    for (size_t i = 0; i < count; ++i) {
        const char* begin = parts[i].c_str();
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old error must be
        // wiped first.
        errno = 0;
        const long value = std::strtol(begin, &end, 10);
        // "12" passes; "", "1.5" and "12px" do not. The limit of a million also keeps sums such as
        // x plus width in FinishRegion within int.
        if (end == begin || *end != '\0' || errno != 0 || value < -1000000 || value > 1000000) return false;
        out[i] = static_cast<int>(value);
    }
    return true;
}

bool ParseRotate(const std::string& value, int& degrees) {
    if (value == "true") {
        degrees = 90;
        return true;
    }
    if (value == "false") {
        degrees = 0;
        return true;
    }
    return ParseInts({value}, 1, &degrees);
}

bool ApplyRegionKey(AtlasRegion& region, const std::string& key, const std::vector<std::string>& values) {
    // Numbers are parsed into n first, so a value list that fails halfway leaves the region
    // untouched.
    int n[4] = {};
    if (key == "xy" && ParseInts(values, 2, n)) {
        region.x = n[0];
        region.y = n[1];
    } else if (key == "size" && ParseInts(values, 2, n)) {
        region.width = n[0];
        region.height = n[1];
    } else if (key == "bounds" && ParseInts(values, 4, n)) {
        region.x = n[0];
        region.y = n[1];
        region.width = n[2];
        region.height = n[3];
    } else if (key == "orig" && ParseInts(values, 2, n)) {
        region.originalWidth = n[0];
        region.originalHeight = n[1];
    } else if (key == "offset" && ParseInts(values, 2, n)) {
        region.offsetX = static_cast<float>(n[0]);
        region.offsetY = static_cast<float>(n[1]);
    } else if (key == "offsets" && ParseInts(values, 4, n)) {
        region.offsetX = static_cast<float>(n[0]);
        region.offsetY = static_cast<float>(n[1]);
        region.originalWidth = n[2];
        region.originalHeight = n[3];
    } else if (key == "rotate") {
        return values.size() == 1 && ParseRotate(values[0], region.degrees);
    } else if (key == "index") {
        return ParseInts(values, 1, &region.index);
    } else if (key == "xy" || key == "size" || key == "bounds" || key == "orig" || key == "offset" ||
               key == "offsets") {
        // Reached when the key is known but its numbers did not parse; each branch above does its
        // parsing as part of its condition.
        return false;
    }
    return true; // keys the drawing does not use (split, pad, ...)
}

bool ApplyPageKey(AtlasPage& page, const std::string& key, const std::vector<std::string>& values) {
    if (key == "size") {
        int n[2] = {};
        if (!ParseInts(values, 2, n)) return false;
        page.width = n[0];
        page.height = n[1];
    } else if (key == "pma") {
        // Anything but a single "true" means false and is not an error.
        page.pma = values.size() == 1 && values[0] == "true";
    }
    return true; // format, filter, repeat: the picture class decides those
}

} // namespace

Atlas::Atlas(const char* text, int length, const std::string& directory) : directory(directory) {
    // A null text or negative length reads as an empty text, which gives an empty atlas with no
    // error.
    if (!text || length < 0) length = 0;
    if (!Parse(std::string(text ? text : "", static_cast<size_t>(length)))) {
        regions.clear();
        pages.clear();
    }
}

// Linear search; of regions sharing a name, the first in the text is found.
const AtlasRegion* Atlas::FindRegion(const std::string& name) const {
    for (const auto& region : regions)
        if (region->name == name) return region.get();
    return nullptr;
}

// Works on the last region, and may run again on one already finished, with the same result. line
// is where the region ended, not where it began.
bool Atlas::FinishRegion(int line) {
    if (regions.empty()) return true;
    AtlasRegion& region = *regions.back();
    // Without its own original size, a region takes its packed size.
    if (region.originalWidth == 0 && region.originalHeight == 0) {
        region.originalWidth = region.width;
        region.originalHeight = region.height;
    }
    const AtlasPage& page = *region.page;
    // width and height describe the upright picture. A 30 x 10 region at (2, 4) turned by 90
    // covers 10 x 30 on the page, so on a 256 x 128 page u2 is 12 / 256 and v2 is 34 / 128.
    const bool turned = region.degrees == 90 || region.degrees == 270;
    const int packedWidth = turned ? region.height : region.width;
    const int packedHeight = turned ? region.width : region.height;
    // A page with no size fails here too, which keeps the divisions below from dividing by zero.
    if (page.width <= 0 || page.height <= 0 || region.width < 0 || region.height < 0 || region.x < 0 ||
        region.y < 0 || region.x + packedWidth > page.width || region.y + packedHeight > page.height) {
        error = "region " + region.name + " lies outside its page (line " + std::to_string(line) + ")";
        return false;
    }
    region.u = static_cast<float>(region.x) / page.width;
    region.v = static_cast<float>(region.y) / page.height;
    region.u2 = static_cast<float>(region.x + packedWidth) / page.width;
    region.v2 = static_cast<float>(region.y + packedHeight) / page.height;
    return true;
}

bool Atlas::Parse(const std::string& text) {
    std::stringstream stream(text);
    std::string raw;
    bool expectPage = true;
    AtlasRegion* region = nullptr;
    int line = 0;
    while (std::getline(stream, raw)) {
        ++line;
        const std::string trimmed = Trim(raw);
        // A blank line closes the open region and makes the next name a page.
        if (trimmed.empty()) {
            if (!FinishRegion(line)) return false;
            region = nullptr;
            expectPage = true;
            continue;
        }
        const size_t colon = trimmed.find(':');
        if (colon == std::string::npos) {
            // A line without a colon is a name, and a new name ends the region before it.
            if (!FinishRegion(line)) return false;
            if (expectPage) {
                pages.push_back(std::make_unique<AtlasPage>());
                pages.back()->name = trimmed;
                region = nullptr;
                expectPage = false;
                continue;
            }
            regions.push_back(std::make_unique<AtlasRegion>());
            region = regions.back().get();
            region->name = trimmed;
            // pages cannot be empty here: expectPage turns false only after a page has been added.
            region->page = pages.back().get();
            continue;
        }
        if (expectPage) {
            // Header keys before the first page name are ignored.
            if (pages.empty()) continue;
            // Once a page exists, a key straight after a blank line belongs to nothing and is an
            // error.
            error = "key without a page or region at line " + std::to_string(line);
            return false;
        }
        const std::string key = Trim(trimmed.substr(0, colon));
        const std::vector<std::string> values = SplitValues(trimmed.substr(colon + 1));
        const bool applied = region ? ApplyRegionKey(*region, key, values) : ApplyPageKey(*pages.back(), key, values);
        if (!applied) {
            error = "bad value for " + key + " at line " + std::to_string(line);
            return false;
        }
    }
    // The last region has no line after it to close it.
    return FinishRegion(line);
}

} // namespace spine
