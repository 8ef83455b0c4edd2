#pragma once

// The tokens of a Lua 5.4 text as the Lua service colours them: byte ranges
// of the UTF-8 text with the colour class of each. White space makes no
// token; a byte no token may start with (outside names, a stray non-ASCII
// byte) is skipped.

#include <cstdint>
#include <string>
#include <vector>

enum class LuaTokenClass : uint8_t {
    Keyword, // keywords, operators and punctuation
    Name,
    String,
    Number,
    Comment,
    Other, // the "#!" line at the start of a file
};

struct LuaToken {
    uint32_t start = 0;
    uint32_t end = 0; // exclusive
    LuaTokenClass kind = LuaTokenClass::Other;
};

std::vector<LuaToken> LexLua(const std::string& text);
