#pragma once

// Print(string) of the stand-in engine API: each text a line of the print
// sink, standard output without one. Header-only: the stand-in's
// declarations are included by the checker's tests, which have no code
// layer. Main thread only.

#include <cstdio>
#include <functional>
#include <string>

inline std::function<void(const std::string&)>& ScriptPrintSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

// A script string: the address of its text, null for the empty one.
inline void ScriptPrint(const std::string* text) {
    const std::string line = text != nullptr ? *text : std::string();
    if (ScriptPrintSink()) ScriptPrintSink()(line);
    else std::printf("%s\n", line.c_str());
}

inline void SetScriptPrintSink(std::function<void(const std::string&)> sink) { ScriptPrintSink() = std::move(sink); }
