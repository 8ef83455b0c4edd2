// The frame record of a function that holds values across its calls
// (FrameRecords.h): made once the body is emitted, when it is known which
// calls hold what. Calls that hold nothing cost one store, a function that
// never holds anything pays nothing.

#include "orlin/codegen/EmitContext.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// Where each held register is copied to: one frame word per register.
struct RecordLayout {
    int32_t record = 0;
    // Keyed by register, so a register held across several calls is spilled to the same word each
    // time.
    std::unordered_map<MIR_reg_t, int32_t> spills;
};

MIR_op_t Word(EmitContext& c, int32_t offset) { return MIR_new_mem_op(c.ctx, MIR_T_I64, offset, c.framePointer, 0, 0); }

// The name uses the counter before the increment and the returned number is the counter after it,
// so every new register of the function has to advance registerCounter by exactly one.
MIR_reg_t NewWordRegister(EmitContext& c, const char* label) {
    const std::string name = label + std::to_string(c.registerCounter);
    MIR_new_func_reg(c.ctx, c.function->u.func, MIR_T_I64, name.c_str());
    return static_cast<MIR_reg_t>(++c.registerCounter);
}

// Takes the record and the spill words from the end of the frame, so none of them overlaps a slot
// the body uses. Holds without a register already live in a frame slot and need no word here.
RecordLayout Lay(EmitContext& c) {
    RecordLayout layout;
    layout.record = c.GrowFrame(kFrameRecordSize);
    for (const TCallSite& site : c.callSites)
        for (const TCallHold& hold : site.holds)
            if (hold.reg && !layout.spills.count(hold.reg)) layout.spills[hold.reg] = c.GrowFrame(8);
    return layout;
}

const TFrameHoldSet* HeldSet(const RecordLayout& layout, const TCallSite& site) {
    std::vector<TFrameHold> holds;
    holds.reserve(site.holds.size());
    for (const TCallHold& hold : site.holds) {
        // Offsets count from the record and may be negative: with the record at 32, a spill word
        // at 56 becomes 24, and a body slot at 8 becomes -24.
        const int32_t at = hold.reg ? layout.spills.at(hold.reg) : hold.slot;
        holds.push_back({at - layout.record, hold.kind, hold.layout});
    }
    // Sorting makes the order of the holds irrelevant, so calls that hold the same values share
    // one interned list. Dropping duplicates keeps a value from being listed for release twice.
    std::sort(holds.begin(), holds.end());
    holds.erase(std::unique(holds.begin(), holds.end(),
                            [](const TFrameHold& a, const TFrameHold& b) { return !(a < b) && !(b < a); }),
                holds.end());
    return InternFrameHoldSet(holds);
}

void Put(std::vector<MIR_insn_t>& code, MIR_insn_t insn, int32_t line) {
    insn->line = line;
    code.push_back(insn);
}

} // namespace

// Leans towards true: a callee that is no import, or an import whose name is not listed, counts as
// one that may fail.
bool CallMayFail(const MIR_op_t& callee) {
    if (callee.mode != MIR_OP_REF || callee.u.ref->item_type != MIR_import_item) return true;
    static const char* const kNeverFail[] = {
        "memset", "ScriptWeakTarget", "string::Init", "string::InitChar", "string::Copy", "string::Unique",
        "string::AddAssign", "string::AddAssignChar", "string::AddAssign(int)", "string::CleanUp", "wstring::Init",
        "wstring::InitChar", "wstring::Copy", "wstring::Unique", "wstring::AddAssign", "wstring::AddAssignChar",
        "wstring::AddAssignString", "wstring::CleanUp", "int::ToString", "long::ToString", "float::ToString", "double::ToString", "bool::ToString",
    };
    // An overload's import carries "@" and its address after the name.
    std::string_view name = callee.u.ref->name;
    // Without an "@" find gives npos and the whole name stays; "string::Copy@123" is compared as
    // "string::Copy".
    name = name.substr(0, name.find('@'));
    return std::none_of(std::begin(kNeverFail), std::end(kNeverFail),
                        [name](const char* entry) { return name == entry; });
}

// Rebuilds the instruction list in one pass, adding the linking code after the frame's allocation,
// the spills before each recorded call and the unlinking before each return. It needs the finished
// body, since callSites refers to instructions already in the list.
void EmitContext::FinishFrameRecord() {
    const bool holds = std::any_of(callSites.begin(), callSites.end(), [](const TCallSite& s) { return !s.holds.empty(); });
    if (!holds) {
        callSites.clear();
        return;
    }
    // Laying out comes before the walk because it may create the frame, and with it the
    // frameSizeInsn the walk looks for, and because HeldSet needs every spill word placed.
    const RecordLayout layout = Lay(*this);
    const int32_t record = layout.record;
    std::unordered_map<MIR_insn_t, const TCallSite*> sites;
    // These pointers into callSites hold until it is cleared at the end.
    for (const TCallSite& site : callSites) sites[site.call] = &site;
    const MIR_reg_t chain = NewWordRegister(*this, "chain");
    const MIR_reg_t word = NewWordRegister(*this, "link");
    const MIR_op_t chainTop = MIR_new_mem_op(ctx, MIR_T_I64, 0, chain, 0, 0);
    std::vector<MIR_insn_t> code;
    std::vector<MIR_insn_t>& old = function->u.func->insns;
    code.reserve(old.size() + callSites.size() * 2 + 8);
    for (MIR_insn_t insn : old) {
        if (const auto site = sites.find(insn); site != sites.end()) {
            // The registers are copied before the held list is set, so the list never names a word
            // this call has not filled.
            for (const TCallHold& hold : site->second->holds)
                if (hold.reg) Put(code, MIR_new_insn(ctx, MIR_MOV, Word(*this, layout.spills.at(hold.reg)), Reg(hold.reg)), insn->line);
            // A call that holds nothing gets a null list, which also replaces the one left by the
            // call before; otherwise a failure here would release values the frame no longer
            // holds.
            const auto held = reinterpret_cast<int64_t>(HeldSet(layout, *site->second));
            Put(code, MIR_new_insn(ctx, MIR_MOV, Word(*this, record + kFrameRecordHeld), MIR_new_int_op(ctx, held)), insn->line);
        } else if (insn->code == MIR_RET) {
            // Writes prev back as the chain top. Both values are reloaded from the record, so
            // neither register has to stay alive across the body.
            Put(code, MIR_new_insn(ctx, MIR_MOV, Reg(chain), Word(*this, record + kFrameRecordChain)), insn->line);
            Put(code, MIR_new_insn(ctx, MIR_MOV, Reg(word), Word(*this, record + kFrameRecordPrev)), insn->line);
            Put(code, MIR_new_insn(ctx, MIR_MOV, chainTop, Reg(word)), insn->line);
        }
        code.push_back(insn);
        // The linking code goes directly behind the allocation, as the frame pointer has no value
        // before it.
        if (insn != frameSizeInsn) continue;
        // Linked first thing: every later call may fail.
        MIR_op_t ops[3] = {Prototype(MIR_T_P, 0, nullptr, false),
                           ImportOperand("ScriptFrameChain", reinterpret_cast<void*>(&ScriptFrameChain)), Reg(chain)};
        Put(code, MIR_new_insn_arr(ctx, MIR_CALL, 3, ops), 0);
        Put(code, MIR_new_insn(ctx, MIR_MOV, Word(*this, record + kFrameRecordChain), Reg(chain)), 0);
        // The old top is saved before the last store of this sequence overwrites it.
        Put(code, MIR_new_insn(ctx, MIR_MOV, Reg(word), chainTop), 0);
        Put(code, MIR_new_insn(ctx, MIR_MOV, Word(*this, record + kFrameRecordPrev), Reg(word)), 0);
        // The list is null until the first recorded call, so a failure before that finds nothing
        // to release instead of reading an unset word.
        Put(code, MIR_new_insn(ctx, MIR_MOV, Word(*this, record + kFrameRecordHeld), MIR_new_int_op(ctx, 0)), 0);
        Put(code, MIR_new_insn(ctx, MIR_ADD, Reg(word), Reg(framePointer), MIR_new_int_op(ctx, record)), 0);
        // The record becomes the chain top only now, with all three of its words written.
        Put(code, MIR_new_insn(ctx, MIR_MOV, chainTop, Reg(word)), 0);
    }
    old.swap(code);
    callSites.clear();
}
