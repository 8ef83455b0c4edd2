#include "data/store/TSprite.h"

TSprite::TSprite(const TSprite& other)
    : path(other.path), name(other.name), position(other.position), pause(other.pause) {}

TSprite& TSprite::operator=(const TSprite& other) {
    path.Assign(other.path);
    name.Assign(other.name);
    position = other.position;
    pause = other.pause;
    return *this;
}

void TSprite::Clear() {
    path.Clear();
    name.Clear();
    position = wxPoint();
    pause = -1;
}

bool TSprite::operator==(const TSprite& other) const {
    return path.Equals(other.path) && name.Equals(other.name) && position == other.position &&
           pause == other.pause;
}
