// The translation of user-interface texts. The data layer declares the
// lookup so that everything above it can translate; the application fills
// in the loaded language's table. Until then a text is its own translation.
#pragma once

#include <functional>
#include <string>

// The whole lookup of one UTF-8 text ("#" keys and bare words alike).
using TTextLookup = std::function<std::string(const std::string& text)>;
void SetTextLookup(TTextLookup lookup);

std::string tr(const char* text);
std::string tr(const std::string& text);
