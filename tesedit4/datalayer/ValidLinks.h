// Which objects a link field may hold: per table and field, rules whose owner
// filter picks the owners they apply to and whose target filters describe
// the objects allowed. Read at start-up from "xml/validlinks.xml"; edited in
// memory afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "datalayer/TTesObjFilter.h"
#include "files/XmlDocument.h"

class TTesObjRef;
class wxString;

struct ValidLink {
    // True: the field holds objects that belong to the owner.
    bool parentLink = false;
    TTesObjFilter ownerFilter;
    std::vector<TTesObjFilter> targetFilters;
};

using TTesObjFilterPairArray = std::vector<ValidLink>;

// The rules of (table -1..43, field id); an undefined pair gets an empty list
// that stays. Another table index gets a list that belongs to no table.
TTesObjFilterPairArray& GetValidLinks(int32_t tableIndex, int32_t fieldId);
// The first rule for the object's table whose owner filter matches it.
const ValidLink* GetValidLinkRule(const TTesObjRef& object, int32_t fieldId);
// The target tables of every matching rule, each once.
std::unordered_set<int32_t> GetValidTargetTables(const TTesObjRef& object, int32_t fieldId);
// The targets of the rule with the same owner path in the field's first
// declaring table; a rule is appended when there is none.
std::vector<TTesObjFilter>& GetValidLinkTargets(const TTesObjFilter& ownerFilter, int32_t fieldId);
void ValidLinkVectorPushBack(TTesObjFilterPairArray& list, const ValidLink& rule);

// True when the whole file was read; rules read before a failure stay.
bool LoadValidLinks(const char* path);
// The same over text in memory, parsed in place.
bool LoadValidLinksText(char* text);
bool ReadValidLinkPairs(TXmlNode* fieldElement, TTesObjFilterPairArray& list);
bool ReadFilterArray(TXmlNode* arrayElement, std::vector<TTesObjFilter>& list);
// The whole table in the layout LoadValidLinks reads: fields in the order
// they were first read or asked for, rules and paths in stored order; fields
// without rules are left out.
std::string ValidLinksText();
// Replaces the file at path with that text; the old file stays whole when
// anything fails (logged).
bool SaveValidLinks(const wxString& path);
// Empties the store (the teardown, and tests).
void ClearValidLinks();
