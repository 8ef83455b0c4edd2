#pragma once

// Lua text of at least the given number of bytes, for the script
// benchmarks that compare a compile with luaL_loadbuffer of as many bytes:
// a table of small functions, each with a local, a branch and arithmetic.

#include <cstddef>
#include <string>

inline std::string LuaOfSize(size_t bytes) {
    std::string script = "local Shapes = {}\n";
    for (int n = 0; script.size() < bytes; ++n) {
        const std::string i = std::to_string(n);
        script += "function Shapes.area" + i + "(w, scale)\n  local label = \"shape\"\n  if w > " + i +
                  " then return w * scale else return 0 end\nend\n";
    }
    return script + "return Shapes\n";
}
