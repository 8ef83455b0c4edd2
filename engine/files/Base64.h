#pragma once

// Base64 with the standard alphabet and "=" padding, no line breaks.

#include <cstdint>
#include <string>
#include <string_view>

std::string Base64Encode(const void* bytes, uint32_t length);
// Decodes up to the first "=" or the first character outside the alphabet
// (spaces and line breaks included); the rest is ignored, never an error.
std::string Base64Decode(std::string_view text);
