// A picture reference as field values hold it: the value of sprite fields and
// the element of sprite lists. The renderer grows it into its picture class;
// the object store needs only the value operations below.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "platform/TUtf8String.h"

class TSprite {
public:
    TUtf8String path;
    TUtf8String name;
    wxPoint position;
    int32_t pause = -1; // -1: none

    TSprite() = default;
    TSprite(const TSprite& other);
    TSprite& operator=(const TSprite& other);
    virtual ~TSprite() = default;

    // Back to the empty value: no path or name, position (0, 0), no pause.
    void Clear();
    bool operator==(const TSprite& other) const;
    bool operator!=(const TSprite& other) const { return !(*this == other); }
};
