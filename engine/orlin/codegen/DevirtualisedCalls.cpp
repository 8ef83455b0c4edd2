#include "orlin/codegen/DevirtualisedCalls.h"

#include "orlin/analysis/ClassDef.h"

#include <deque>
#include <unordered_map>

namespace {

// The two slots before the methods hold the destructor, which no call
// site names.
constexpr size_t kFirstMethodSlot = 2;

struct TOverrideWords {
    std::deque<int64_t> words; // a deque: the addresses handed out stay put
    std::unordered_map<const FunctionDef*, int64_t*> byMethod;
};

// Never destroyed: generated code of classes kept until exit reads them.
TOverrideWords& Words() {
    static auto* words = new TOverrideWords();
    return *words;
}

} // namespace

int64_t* OverrideWord(const FunctionDef* method) {
    TOverrideWords& all = Words();
    int64_t*& word = all.byMethod[method];
    if (word == nullptr) word = &all.words.emplace_back(0);
    return word;
}

bool IsOverridden(const FunctionDef* method) {
    const auto found = Words().byMethod.find(method);
    return found != Words().byMethod.end() && *found->second != 0;
}

void NoteOverrides(const ClassDef& owner) {
    const std::vector<FunctionDef*>& own = owner.vtableFunctions;
    for (const ClassDef* base = owner.baseClass; base != nullptr; base = base->baseClass) {
        const std::vector<FunctionDef*>& inherited = base->vtableFunctions;
        for (size_t slot = kFirstMethodSlot; slot < inherited.size() && slot < own.size(); ++slot)
            if (inherited[slot] != nullptr && inherited[slot] != own[slot]) *OverrideWord(inherited[slot]) = 1;
    }
}
