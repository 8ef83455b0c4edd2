#pragma once

// A copy of the demo whose block containers hold two more stored units that
// each check on their own, as a game from elsewhere may hold them: 11,997 int
// fields in classes of 250, and 2,000 methods of six locals each across a
// NextFrame() in classes of 250. Together they need more distinct names than
// the process's symbol table takes (32768): the locals' fields of the second
// run out while its coroutines are cut.

#include "StoredOrlinUnit.h"
#include "platform/tests/ScratchDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace scriptnames {

// The message, with the name the full table refused first after it.
inline const std::string kRefused = "Too many distinct names in scripts (at most 32768): ";

inline std::string WideFields() {
    std::string text;
    for (int first = 0; first < 11997; first += 250) {
        text += "class Wide" + std::to_string(first) + " {\n";
        for (int i = first; i < first + 250 && i < 11997; ++i)
            text += "    int w" + std::to_string(i) + ";\n";
        text += "}\n";
    }
    return text;
}

inline std::string WaitingMethods() {
    std::string text;
    for (int first = 0; first < 2000; first += 250) {
        text += "class Steps" + std::to_string(first) + " {\n";
        for (int i = first; i < first + 250; ++i) {
            const std::string n = std::to_string(i);
            text += "    void M" + n + "() { int a" + n + " = 1; int b" + n + " = 2; int c" + n +
                    " = 3; int d" + n + " = 4; int e" + n + " = 5; int g" + n + " = 6; NextFrame(); a" + n +
                    " = b" + n + " + c" + n + " + d" + n + " + e" + n + " + g" + n + "; }\n";
        }
        text += "}\n";
    }
    return text;
}

inline bool Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

// The demo copied into the folder "demo" of home (when not there yet) with
// the two units in containers of their own; the project's path, empty when
// a unit could not be stored or the demo's containers were not found.
inline std::string AddUnits(const ScratchDir& home) {
    const std::string folder = home / "demo";
    if (!std::filesystem::exists(folder))
        std::filesystem::copy(std::string(TES_SOURCE_DIR) + "/data/demo", folder,
                              std::filesystem::copy_options::recursive);
    std::string containers;
    int id = 4;
    for (const std::string& source : {WideFields(), WaitingMethods()}) {
        const std::string unit = StoredOrlinUnit(home.Path(), source);
        if (unit.empty() || unit[0] != '#') return std::string();
        containers += "\t<BlockContainer name=\"names" + std::to_string(id) + "\" id=\"" +
                      std::to_string(id) + "\" order=\"" + std::to_string(id - 1) +
                      "\" lastModified=\"-1\" BlockContainerCode=\"" + unit +
                      "\" BlockContainerSource=\"\" VBlockContainerZoom=\"-1.000000\">\n"
                      "\t\t\t<BlockContainerBlocks>\n\t\t\t</BlockContainerBlocks>\n"
                      "\t\t\t<VBlockContainerPos x=\"0\" y=\"0\"/>\n\t\t</BlockContainer>\n\t";
        ++id;
    }
    const std::string project = folder + "/game.ked";
    std::ifstream in(project, std::ios::binary);
    std::string ked((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Replace(ked, "<BlockContainers newId=\"4\"",
                 "<BlockContainers newId=\"" + std::to_string(id) + "\"") ||
        !Replace(ked, "</BlockContainers>", containers + "</BlockContainers>"))
        return std::string();
    std::ofstream(project, std::ios::binary | std::ios::trunc) << ked;
    return project;
}

// How often the text holds the part.
inline size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace scriptnames
