#pragma once

// The plain text of ASS subtitle events: the text field of each "Dialogue:"
// line without override blocks, "\N" and "\n" as line breaks and "\h" as a
// space; several events joined by line breaks.

#include <string>

std::string AssSubtitleText(const std::string& ass);
