/*
 * Works out which commands may link to an object and turns them into menu entries.
 * BuildLinkCommandSets marks one bit per permitted command, and LinkMenuChoices reads the bits
 * back in ascending order and looks up the names.
 */
#include "panels/ActionLinkChoices.h"

#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDefinitionNode.h"
#include "datalayer/ValidLinks.h"

namespace {

constexpr int32_t kPartsTableIndex = 8;

// A target filter is a chain of steps; only its last step is tested against the object. One
// accepting filter is enough.
bool Accepts(const ValidLink& rule, const TTesObjRef& object) {
    for (const TTesObjFilter& target : rule.targetFilters) {
        const TTesObjFilter* step = &target;
        while (step->Next() != nullptr) step = step->Next();
        if (step->TestStep(object)) return true;
    }
    return false;
}

// Marks the command; a command already valid keeps the field it had.
void Mark(std::vector<bool>& valid, std::vector<bool>& alternative, size_t bit, bool alt) {
    if (bit >= valid.size() || valid[bit]) return;
    valid[bit] = true;
    alternative[bit] = alt;
}

void MarkRules(TLinkCommandSets& sets, const TTesObjRef& object, int32_t field, bool alt) {
    for (const ValidLink& rule : GetValidLinks(kPartsTableIndex, field)) {
        // The check for no conditions comes first because the next line reads the first one.
        if (rule.ownerFilter.conditions.empty() || !Accepts(rule, object)) continue;
        const int32_t command = rule.ownerFilter.conditions.front().intValue;
        if (command < 0) continue;
        // Custom commands count from 0 in their own sets: 1003 is bit 3. If the game has only two
        // custom commands, Mark drops it as out of range.
        if (command < kBuiltInPartCommands)
            Mark(sets.valid, sets.alternative, size_t(command), alt);
        else if (command >= kFirstCustomPartCommand)
            Mark(sets.customValid, sets.customAlternative, size_t(command - kFirstCustomPartCommand), alt);
    }
}

void AddChoices(std::vector<TLinkMenuChoice>& choices, TDefinitionNode& table, int32_t id, int32_t command,
                bool custom, bool alternative) {
    // A definition without an id reads as 0 and is therefore listed under command 0.
    for (TDefinitionNode& definition : table.children)
        if (definition.GetInt("id", 0) == id)
            choices.push_back({tr(definition.name.c_str()), command, custom, alternative});
}

} // namespace

TLinkCommandSets BuildLinkCommandSets(const TTesObjRef& object, size_t customCommands) {
    TLinkCommandSets sets;
    sets.customValid.assign(customCommands, false);
    sets.customAlternative.assign(customCommands, false);
    // The order matters: the first mark wins, so a command valid for both fields fills
    // ActionPartLink.
    MarkRules(sets, object, xn::ActionPartLink, false);
    MarkRules(sets, object, xn::ActionPartAltLink, true);
    return sets;
}

std::vector<TLinkMenuChoice> LinkMenuChoices(const TLinkCommandSets& sets) {
    std::vector<TLinkMenuChoice> choices;
    TDefinitionNode* table = FindDefinitionNode("ActionParts", ActionPartNodes(), false);
    if (table == nullptr) return choices;
    for (int32_t n = 0; n < int32_t(sets.valid.size()); ++n)
        if (sets.valid[size_t(n)]) AddChoices(choices, *table, n, n, false, sets.alternative[size_t(n)]);
    for (int32_t k = 0; k < int32_t(sets.customValid.size()); ++k)
        if (sets.customValid[size_t(k)])
            AddChoices(choices, *table, kFirstCustomPartCommand + k, k, true, sets.customAlternative[size_t(k)]);
    return choices;
}
