/*
 * Expands a rule's name pattern into a container name and remembers which object produced each
 * name first. The counter and the registry belong to the whole process: expanding <c> advances the
 * counter, and a name not met before is registered even when the call was only a trial.
 * ResetContainerNames puts both back to their starting state.
 */
#include "build/ContainerNames.h"

#include <cctype>

int32_t ContainerNameCounter = -1;

namespace {

std::map<std::string, std::string>& Registry() {
    static std::map<std::string, std::string> registry;
    return registry;
}

bool IsPlaceholderLetter(char c) {
    return c == 'n' || c == 'i' || c == 'c';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string ZeroFilled(int32_t value, int digits) {
    std::string number = std::to_string(value);
    // A negative value is not filled: with the counter at its start of -1, <3c> gives -1 first,
    // then 000 and 001.
    if (value < 0) return number;
    const int have = int(number.size());
    return have < digits ? std::string(size_t(digits - have), '0') + number : number;
}

// A name without ASCII letters or digits comes out empty, so <n> then adds nothing.
std::string AsciiName(const std::string& name) {
    std::string out;
    for (char c : name)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c)) out += c;
    return out;
}

std::string Placeholder(char letter, int digits, const std::string& name, int32_t id) {
    if (letter == 'n') return AsciiName(name);
    if (letter == 'i') return ZeroFilled(id, digits);
    return ZeroFilled(ContainerNameCounter++, digits);
}

} // namespace

std::string ExpandContainerName(const std::string& pattern, const std::string& objectName, int32_t objectId) {
    std::string out;
    const size_t n = pattern.size();
    size_t i = 0;
    while (i < n) {
        if (pattern[i] != '<') {
            out += pattern[i++];
            continue;
        }
        // A '<' at the very end of the pattern is dropped.
        if (i + 1 >= n) break;
        const char second = pattern[i + 1];
        if (IsDigit(second)) {
            if (i + 2 >= n) break;
            if (IsPlaceholderLetter(pattern[i + 2])) {
                out += Placeholder(pattern[i + 2], second - '0', objectName, objectId);
                // Steps past '<', the digit, the letter and '>': with the counter at 7,
                // Scene<3c>.ks becomes Scene007.ks.
                i += 4;
            } else {
                i += 3;
            }
            continue;
        }
        if (IsPlaceholderLetter(second)) {
            out += Placeholder(second, 0, objectName, objectId);
            i += 3;
            continue;
        }
        // An unknown mark loses only the '<' and the character after it, so <Main.tes> would come
        // out as ain.tes>.
        i += 2;
    }
    auto& registry = Registry();
    // Object 12 named Hall is stored as "12 Hall"; a later object that expands to the same name
    // leaves this unchanged.
    if (registry.find(out) == registry.end()) registry[out] = std::to_string(objectId) + " " + objectName;
    return out;
}

const std::map<std::string, std::string>& ContainerNameRegistry() {
    return Registry();
}

void ResetContainerNames() {
    Registry().clear();
    ContainerNameCounter = -1;
}

bool IsSafeContainerName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Two dots are refused anywhere in the name, so a..b fails as well.
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}
