/*
 * Copies, clears and compares picture references by value; a copy-constructed sprite starts with
 * size 0 by 0, whereas Assign leaves the target's earlier size standing.
 */
#include "data/store/TSprite.h"

TSprite::TSprite(const TSprite& other)
    : path(other.path), name(other.name), position(other.position), pause(other.pause), flags(other.flags) {}

TSprite::TSprite(const wxString& pathText) : path(TUtf8String::FromWx(pathText)) {}

void TSprite::Assign(const TSprite& other) {
    if (this == &other) return;
    path.Assign(other.path);
    name.Assign(other.name);
    position = other.position;
    pause = other.pause;
    flags = other.flags;
}

void TSprite::Clear() {
    path.Clear();
    name.Clear();
    position = wxPoint();
    pause = -1;
    flags = 0;
}

bool TSprite::operator==(const TSprite& other) const {
    return pause == other.pause && path.Equals(other.path) && position == other.position &&
           GetFlag2() == other.GetFlag2() && name.Equals(other.name);
}

// Compares the expanded paths, so stored paths that differ but expand to the same text do not
// count as different here.
bool TSprite::PathDiffers(const TSprite& other) const {
    return GetPath() != other.GetPath();
}
