#pragma once

// Reads a skeleton's JSON export: bones, slots, skins with region and mesh
// attachments, and animations with bone, colour, attachment, draw-order and
// deform timelines. The curve encoding of the 3.8 or the 4.1 exporter is
// chosen by the caller. Constraints, clipping and other attachment kinds are
// skipped with one log line per kind. Everything read is checked: a bad
// text gives null and Error() says why, never a read out of bounds.

#include <memory>
#include <string>

namespace spine {

class Atlas;
class AttachmentLoader;
class SkeletonData;

enum class JsonFormat { V38, V41 };

class SkeletonJson {
public:
    // Attachments come from the atlas's regions.
    SkeletonJson(const Atlas& atlas, JsonFormat format);
    // Attachments come from the loader, which the reader does not own.
    SkeletonJson(AttachmentLoader& loader, JsonFormat format);
    ~SkeletonJson();

    void SetScale(float newScale) { scale = newScale; }
    // The text must end with a zero byte at text[length].
    std::unique_ptr<SkeletonData> ReadSkeletonData(const char* text, size_t length);
    const std::string& Error() const { return error; }

private:
    std::unique_ptr<AttachmentLoader> ownLoader;
    AttachmentLoader& loader;
    JsonFormat format;
    float scale = 1.0f;
    std::string error;
};

} // namespace spine
