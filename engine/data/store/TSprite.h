// A picture reference as field values hold it: the value of sprite fields and
// the element of sprite lists. The renderer grows it into its picture classes
// (TPictureMEM, TPictureIO); the object store needs only the value operations
// below. The size is what the picture turned out to be once read: it is
// never copied or compared, so a loaded and an unloaded copy of one value
// stay equal.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "platform/TUtf8String.h"

class TSprite {
public:
    enum : uint8_t {
        kFlagAlpha = 0x01,    // the decoded picture has an alpha channel
        kFlagMirrored = 0x02, // drawn flipped horizontally; hit tests flip too
    };

    TUtf8String path;
    TUtf8String name;
    wxPoint position;
    int32_t pause = -1; // -1: none
    int32_t width = 0;  // 0 until known
    int32_t height = 0;
    uint8_t flags = 0;

    TSprite() = default;
    TSprite(const TSprite& other);
    explicit TSprite(const wxString& pathText);
    TSprite& operator=(const TSprite& other) {
        Assign(other);
        return *this;
    }
    virtual ~TSprite() = default;

    // Copies everything but the size.
    virtual void Assign(const TSprite& other);
    // Back to the empty value: no path or name, position (0, 0), no flags, no
    // pause; the size stays.
    void Clear();
    // Same source: path, name, position, pause and the mirrored bit agree
    // (size and the alpha bit are ignored).
    bool operator==(const TSprite& other) const;
    bool operator!=(const TSprite& other) const { return !(*this == other); }

    void SetSize(int32_t w, int32_t h) {
        width = w;
        height = h;
    }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    void SetPosition(const wxPoint& p) { position = p; }
    const wxPoint& GetPosition() const { return position; }
    void SetPath(const TUtf8String& value) { path.Assign(value); }
    // The path with its format arguments expanded.
    wxString GetPath() const { return PathValueToWx(path); }
    const TUtf8String& PathRef() const { return path; }
    bool IsPathEmpty() const { return !path.HasText(); }
    bool PathDiffers(const TSprite& other) const;
    void SetName(const TUtf8String& value) { name.Assign(value); }
    wxString GetName() const { return name.ToWx(); }
    const TUtf8String& NameRef() const { return name; }
    bool GetFlag2() const { return (flags & kFlagMirrored) != 0; }
    void SetFlag2(bool on) { flags = on ? flags | kFlagMirrored : flags & ~kFlagMirrored; }
    bool HasAlpha() const { return (flags & kFlagAlpha) != 0; }
    void SetAlpha(bool on) { flags = on ? flags | kFlagAlpha : flags & ~kFlagAlpha; }
    void SetPause(int32_t value) { pause = value; }
    int32_t GetPause() const { return pause; }
};
