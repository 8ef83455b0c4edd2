#include "orlin/ir/MirDump.h"

#include "orlin/ir/MirContext.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

using LabelNumbers = std::unordered_map<const MIR_insn*, size_t>;

std::string RegName(const MIR_func* func, MIR_reg_t reg) {
    if (reg == 0 || reg > func->regs.size()) return "r" + std::to_string(reg);
    return func->regs[reg - 1].name;
}

std::string Format(const char* format, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string MemText(const MIR_func* func, const MIR_mem_t& mem) {
    std::string text = std::string(MirTypeName(mem.type)) + ":" + std::to_string(mem.disp) + "(";
    if (mem.base) text += RegName(func, mem.base);
    if (mem.index) text += ", " + RegName(func, mem.index) + ", " + std::to_string(mem.scale);
    return text + ")";
}

std::string OpText(const MIR_func* func, const MIR_op_t& op, const LabelNumbers& labels) {
    switch (op.mode) {
    case MIR_OP_REG: return RegName(func, op.u.reg);
    case MIR_OP_INT: return std::to_string(op.u.i);
    case MIR_OP_UINT: return std::to_string(op.u.u) + "u";
    case MIR_OP_FLOAT: return Format("%.9gf", double(op.u.f));
    case MIR_OP_DOUBLE: return Format("%.17g", op.u.d);
    case MIR_OP_REF: return op.u.ref->name;
    case MIR_OP_MEM: return MemText(func, op.u.mem);
    case MIR_OP_LABEL: {
        const auto found = labels.find(op.u.label);
        return found == labels.end() ? "L?" : "L" + std::to_string(found->second);
    }
    default: return "?";
    }
}

} // namespace

bool MirDumpWanted(const MIR_func* func) {
    static const char* const wanted = std::getenv("TES_ORLIN_DUMP");
    if (wanted == nullptr || *wanted == '\0') return false;
    return std::strcmp(wanted, "*") == 0 || func->name.find(wanted) != std::string::npos;
}

std::string MirDumpText(const MIR_func* func) {
    LabelNumbers labels;
    for (const MIR_insn* insn : func->insns)
        if (insn->code == MIR_LABEL) labels.emplace(insn, labels.size());
    std::string text = func->name + ":\n";
    for (const MIR_insn* insn : func->insns) {
        if (insn->code == MIR_LABEL) {
            text += "L" + std::to_string(labels.at(insn)) + ":\n";
            continue;
        }
        text += "    " + std::string(MIR_insn_name(insn->code));
        for (size_t i = 0; i < insn->ops.size(); ++i)
            text += (i == 0 ? " " : ", ") + OpText(func, insn->ops[i], labels);
        // A call that stands for a failure's (a copied function's) never
        // comes back.
        if (insn->fails != MIR_FAILS_NONE) text += "    ; fails";
        text += "    ; line " + std::to_string(insn->line) + "\n";
    }
    return text;
}
