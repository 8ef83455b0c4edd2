// Registers and frame slots of the function being compiled.

#include "orlin/codegen/EmitContext.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// Made for every register of every function: the number is written straight
// into the name, with no string made for it alone.
std::string Numbered(const char* label, int32_t counter) {
    // The longest int32_t, -2147483648, takes 11 characters, so the conversion always fits.
    // to_chars writes no terminator, hence the explicit length below.
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, counter).ptr;
    std::string name(label);
    name.append(digits, static_cast<size_t>(end - digits));
    return name;
}

} // namespace

// Only I64 registers are pooled: a free one is taken over with a new level and binding, and its
// old name stays. Other types get a new register each time.
MIR_reg_t EmitContext::NewRegister(MIR_type_t type, const char* label, bool scopeBound) {
    const int32_t level = scopeBound ? scopeLevel - 1 : temporaryLevel;
    if (type == MIR_T_I64) {
        for (TPooledRegister& entry : pool) {
            if (!entry.free) continue;
            entry.free = 0;
            entry.scopeBound = scopeBound;
            entry.level = level;
            return entry.reg;
        }
    }
    // The name takes the counter before it advances, the register number after: at 4 the name ends
    // in 4 and the register is 5.
    const std::string name = Numbered(type == MIR_T_I64 ? "r" : label, registerCounter);
    MIR_new_func_reg(ctx, function->u.func, type, name.c_str());
    ++registerCounter;
    const MIR_reg_t reg = static_cast<MIR_reg_t>(registerCounter);
    if (type == MIR_T_I64) pool.push_back({reg, level, static_cast<uint8_t>(scopeBound), 0});
    return reg;
}

MIR_op_t EmitContext::ScratchRegister() { return Reg(NewRegister(MIR_T_I64, "r", false)); }

// A register that is not in the pool, such as one of another type, is ignored.
void EmitContext::FreeRegister(MIR_reg_t reg) {
    for (TPooledRegister& entry : pool)
        if (entry.reg == reg) entry.free = 1;
}

void EmitContext::EnsureFrame() {
    if (hasFrame) return;
    const std::string name = Numbered("fp", registerCounter);
    MIR_new_func_reg(ctx, function->u.func, MIR_T_I64, name.c_str());
    framePointer = static_cast<MIR_reg_t>(++registerCounter);
    // The size is only what is known so far. The instruction is kept because GrowFrame and
    // AllocFrameSlot patch its operand as the frame grows.
    frameSizeInsn = MIR_new_insn(ctx, MIR_ALLOCA, Reg(framePointer), MIR_new_int_op(ctx, frameSize));
    MIR_func* func = function->u.func;
    if (func->insns.empty()) {
        Append(frameSizeInsn);
    } else {
        const int32_t line = func->line;
        func->line = 0;
        // A frame first needed in mid-body is still allocated at the front, so every path through
        // the code has a valid frame pointer.
        MIR_insert_insn_before(ctx, function, func->insns.front(), frameSizeInsn);
        func->line = line;
    }
    hasFrame = 1;
}

// Always takes fresh space at the end and records no slot, so FreeFrameSlot cannot hand it out
// again.
int32_t EmitContext::GrowFrame(int32_t size) {
    EnsureFrame();
    size = (size + 3) & ~3;
    // Words at 8-byte boundaries; the gap stays free for small slots.
    if (size % 8 == 0 && frameSize % 8 != 0) {
        // With frameSize 12 and size 8, unit 3 is marked free, the offset becomes 16 and the frame
        // grows to 24.
        unitMap.push_back(true);
        frameSize += 4;
    }
    const int32_t offset = frameSize;
    unitMap.insert(unitMap.end(), static_cast<size_t>(size / 4), false);
    frameSize += size;
    frameSizeInsn->ops[1].u.i = frameSize;
    return offset;
}

// unitMap has one flag per 4 bytes of frame, true for free. Sizes are rounded up to whole units,
// so 5 bytes take two.
int32_t EmitContext::AllocFrameSlot(int32_t size, bool temporaryBound, MIR_op_t cleanup) {
    EnsureFrame();
    size = (size + 3) & ~3;
    const int32_t units = size / 4;
    int32_t run = 0, offset = -1;
    // Searches from the top of the frame down for enough adjacent free units. When the run is
    // complete, u is its lowest unit: with units 6 and 7 free, 8 bytes go to offset 24.
    for (int32_t u = frameSize / 4 - 1; u >= 0 && units > 0; --u) {
        run = unitMap[u] ? run + 1 : 0;
        if (run == units) {
            std::fill(unitMap.begin() + u, unitMap.begin() + u + units, false);
            offset = 4 * u;
            break;
        }
    }
    if (offset < 0) {
        offset = frameSize;
        unitMap.insert(unitMap.end(), units, false);
        frameSize += size;
        frameSizeInsn->ops[1].u.i = frameSize;
    }
    slots.push_back({offset, size, cleanup, temporaryBound ? temporaryLevel : scopeLevel, -1,
                     static_cast<uint8_t>(temporaryBound)});
    return offset;
}

// Gives back the space only; the slot's cleanup operand is dropped without any code being emitted
// for it. An unknown offset is ignored.
void EmitContext::FreeFrameSlot(int32_t offset) {
    const auto slot = std::find_if(slots.begin(), slots.end(), [offset](const TFrameSlot& s) { return s.offset == offset; });
    if (slot == slots.end()) return;
    std::fill(unitMap.begin() + slot->offset / 4, unitMap.begin() + (slot->offset + slot->size) / 4, true);
    slots.erase(slot);
}
