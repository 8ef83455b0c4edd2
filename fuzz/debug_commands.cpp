// The debugger's readers of what the editor sends, without a connection:
// frames taken from a byte stream, and the breakpoint lists of "LSET" and
// "LDEL" frames applied to the table, whose line index must always point at
// entries of that line.

#include "debug/DebugFrames.h"
#include "debug/TBreakpointTable.h"
#include "platform/DebugLink.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t offset = 0;
    TBreakpointTable table;
    for (;;) {
        uint32_t tag = 0;
        std::string payload;
        const size_t before = input.size() - offset;
        const TFrameTake take = TakeDebugFrame(input, offset, tag, payload);
        if (take != TFrameTake::Taken) break;
        if (before - (input.size() - offset) != 8 + payload.size()) std::abort();
        if (tag == MakeDebugTag("LSET")) table.Add(payload);
        if (tag == MakeDebugTag("LDEL")) table.Remove(payload);
    }
    // Whatever is left, read as a breakpoint list both ways.
    input.erase(0, offset);
    table.Add(input);
    table.Remove(input);
    const auto& entries = table.Entries();
    for (const TBreakpoint& entry : entries) {
        const std::vector<int32_t>* positions = table.OnLine(entry.line);
        if (!positions) std::abort();
        for (int32_t position : *positions)
            if (position < 0 || static_cast<size_t>(position) >= entries.size() ||
                entries[static_cast<size_t>(position)].line != entry.line)
                std::abort();
    }
    return 0;
}
