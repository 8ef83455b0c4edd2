/*
 * Stores an image path without opening the file, and defines the emitters' virtual destructor.
 */
#include "animation/Emitter.h"

Emitter::~Emitter() = default;

bool ImageEmitter::LoadImage(const std::string& path, bool byColor) {
    m_imagePath = path;
    m_byColor = byColor;
    return true;
}
