#pragma once

// The script benchmark's kernels (orlin_vs_lua_bench.cpp) for the
// benchmarks that compile them afresh: each an Orlin text whose class's
// static int Main() gives the expected value, and the Lua chunk that returns
// a function doing the same work.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct TOrlinLuaKernel {
    const char* label;
    const char* script;
    const char* className; // the class of Main
    const char* lua;
    int64_t expected;
};

// Those with a LuaJIT baseline, in the benchmark's order.
std::vector<TOrlinLuaKernel> OrlinLuaKernels();

namespace orlin_kernels {

inline bool NameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
inline bool NamePart(char c) { return NameStart(c) || (c >= '0' && c <= '9'); }

// Calls name(begin, end) for every name of the text, in order, and
// other(begin, end) for the text between them.
template <class Name, class Other> void EachName(const std::string& text, Name name, Other other) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = at;
        if (NameStart(text[at]) && (at == 0 || !NamePart(text[at - 1]))) {
            while (end < text.size() && NamePart(text[end])) ++end;
            name(at, end);
        } else {
            ++end;
            while (end < text.size() && !(NameStart(text[end]) && !NamePart(text[end - 1]))) ++end;
            other(at, end);
        }
        at = end;
    }
}

} // namespace orlin_kernels

// The text with every class, struct, interface and enum it declares
// renamed, the suffix after its name: a text compiled again in the same
// process declares classes of its own.
inline std::string WithRenamedTypes(const std::string& script, const std::string& suffix) {
    std::set<std::string> declared;
    bool declares = false;
    orlin_kernels::EachName(
        script,
        [&](size_t begin, size_t end) {
            const std::string name = script.substr(begin, end - begin);
            if (declares) declared.insert(name);
            declares = name == "class" || name == "struct" || name == "interface" || name == "enum";
        },
        [](size_t, size_t) {});
    std::string renamed;
    renamed.reserve(script.size() + script.size() / 8);
    orlin_kernels::EachName(
        script,
        [&](size_t begin, size_t end) {
            const std::string name = script.substr(begin, end - begin);
            renamed += name;
            if (declared.count(name) != 0) renamed += suffix;
        },
        [&](size_t begin, size_t end) { renamed.append(script, begin, end - begin); });
    return renamed;
}
