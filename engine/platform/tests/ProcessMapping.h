#pragma once

// The mapping of this process that holds an address, read from
// /proc/self/smaps: where it begins and ends, its permissions ("r-xp") and
// its VmFlags line. All are empty when no mapping holds the address.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

struct ProcessMapping {
    uintptr_t start = 0, end = 0;
    std::string permissions, flags;
};

inline ProcessMapping MappingHolding(uintptr_t address) {
    std::ifstream smaps("/proc/self/smaps");
    ProcessMapping found;
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long start = 0, end = 0;
        char permissions[8] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %7s", &start, &end, permissions) == 3) {
            inside = address >= start && address < end;
            if (inside) found = {start, end, permissions, {}};
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            found.flags = line;
        }
    }
    return found;
}
