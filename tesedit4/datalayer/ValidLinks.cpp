/*
 * Keeps the rules for which targets an object's link fields may point at: loads them from XML,
 * answers queries and writes them back. The rules sit in one static store, filed by table and
 * field id, beside a static list of the order in which pairs first appeared. Loading, queries and
 * edits all go through GetValidLinks, which creates a missing entry within its table range.
 * Loading adds to what the store holds, so ClearValidLinks must come first when the rules are to
 * be replaced.
 */
#include "datalayer/ValidLinks.h"

#include <array>
#include <cstring>
#include <memory>

#include "data/store/TTesObjRef.h"
#include "data/store/XmlNames.h"
#include "datalayer/DefinitionDocuments.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/SchemaQueries.h"
#include "platform/FileReplacement.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

// Table -1 has a slot of its own, so the store holds 45 maps and the index is the table plus one:
// -1 goes to 0, 43 to 44.
constexpr int32_t kFirstRuleTable = -1;
constexpr int32_t kLastRuleTable = 43;
constexpr size_t kBuckets = 128;

struct TRuleEntry {
    int32_t fieldId = 0;
    TTesObjFilterPairArray rules;
};

// One table's rules: chains in fixed buckets of the field id. Entries live
// on the heap so a handed-out list survives later insertions.
// The order in which (table, field) pairs were first asked for: the file is
// written back in the order it was read, so an unchanged table keeps its bytes.
struct TRulePair {
    int32_t table = 0;
    // Points into the store without owning the entry; valid until ClearValidLinks frees it.
    const TRuleEntry* entry = nullptr;
};

std::vector<TRulePair>& PairOrder() {
    static std::vector<TRulePair> order;
    return order;
}

struct TRuleMap {
    std::array<std::vector<std::unique_ptr<TRuleEntry>>, kBuckets> buckets;
    size_t count = 0;

    TTesObjFilterPairArray& Get(int32_t table, int32_t fieldId) {
        // The cast keeps the index from going negative: field 300 lands in bucket 44 and -1 in
        // bucket 127.
        auto& chain = buckets[static_cast<uint32_t>(fieldId) % kBuckets];
        for (auto& entry : chain)
            if (entry->fieldId == fieldId) return entry->rules;
        chain.push_back(std::make_unique<TRuleEntry>());
        chain.back()->fieldId = fieldId;
        // Recorded on the first request, even one from a query, so the order list can hold pairs
        // without rules; ValidLinksText skips those.
        PairOrder().push_back({table, chain.back().get()});
        ++count;
        return chain.back()->rules;
    }
};

std::array<TRuleMap, kLastRuleTable - kFirstRuleTable + 1>& Store() {
    static std::array<TRuleMap, kLastRuleTable - kFirstRuleTable + 1> store;
    return store;
}

// Serves element text and double-quoted attributes, so an apostrophe can stay as it is. The '&'
// that joins filter conditions comes out as "&amp;".
void AppendEscaped(std::string& out, const std::string& text) {
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

void AppendFilter(std::string& out, const char* indent, const TTesObjFilter& filter) {
    out += indent;
    out += "<ObjFilter>";
    AppendEscaped(out, filter.PathTextUtf8());
    out += "</ObjFilter>\n";
}

void AppendRule(std::string& out, const ValidLink& rule) {
    out += rule.parentLink ? "\t\t<pair parentLink=\"1\">\n" : "\t\t<pair parentLink=\"0\">\n";
    AppendFilter(out, "\t\t\t", rule.ownerFilter);
    // Without targets the array element is left out; ReadValidLinkPair turns a missing array back
    // into an empty list.
    if (!rule.targetFilters.empty()) {
        out += "\t\t\t<ObjFilterArray>\n";
        for (const TTesObjFilter& target : rule.targetFilters) AppendFilter(out, "\t\t\t\t", target);
        out += "\t\t\t</ObjFilterArray>\n";
    }
    out += "\t\t</pair>\n";
}

bool IsElementNode(const TXmlNode* node) { return node->type() == rapidxml::node_element; }

// rapidxml can list text and comments among the children too, so having a first child does not
// prove there is an element.
bool HasChildElement(TXmlNode* node) {
    for (TXmlNode* child = node->first_node(); child; child = child->next_sibling())
        if (IsElementNode(child)) return true;
    return false;
}

bool ElementNamed(const TXmlNode* node, const char* name) {
    const size_t length = std::strlen(name);
    return node->name_size() == length && std::memcmp(node->name(), name, length) == 0;
}

int32_t DeclaringTable(int32_t fieldId) {
    const TTessarline* root = GetTessarline();
    if (!root) {
        if (GetLogLevel() >= 0) Log(0, L"Invalid field-ID.");
        return kNoTable;
    }
    return GetTableOfField(*root, fieldId);
}

// False ends the whole load, true carries on. A missing parentLink or an unreadable filter ends
// it; a pair without an owner filter is only logged and skipped.
bool ReadValidLinkPair(TXmlNode* pair, TTesObjFilterPairArray& list) {
    TXmlAttribute* parent = pair->first_attribute("parentLink", 10, true);
    if (!parent) {
        if (GetLogLevel() >= 0) Log(0, L"Attribute '%s' not found.", L"parentLink");
        return false;
    }
    TXmlNode* owner = FindChildElement(pair, "ObjFilter");
    if (!owner) {
        if (GetLogLevel() > 0) Log(1, L"Found invalid pair: Missing owner-filter element.");
        return true;
    }
    ValidLink rule;
    // Any non-zero number counts as true, so "2" is saved again as "1".
    rule.parentLink = std::strtol(parent->value(), nullptr, 10) != 0;
    if (!rule.ownerFilter.ReadXml(owner)) {
        if (GetLogLevel() >= 0) Log(0, L"Could not read owner-filter.");
        return false;
    }
    // A pair without a target array is a rule that allows nothing yet.
    TXmlNode* targets = FindChildElement(pair, "ObjFilterArray");
    if (targets && !ReadFilterArray(targets, rule.targetFilters)) return false;
    // Appended only once everything has been read, so a failing pair leaves no half-built rule.
    // Rules read before it stay in the store.
    list.push_back(std::move(rule));
    return true;
}

bool ReadValidLinkDocument(TXmlDocument& document) {
    TXmlNode* root = document.first_node();
    if (!root || !ElementNamed(root, "ValidLinks")) {
        if (GetLogLevel() >= 0) Log(0, L"Invalid root-element. Expected <ValidLinks>.");
        return false;
    }
    for (TXmlNode* field = root->first_node(); field; field = field->next_sibling()) {
        // Tested before the name is looked up, so a field without child elements is passed over
        // even if its name is unknown.
        if (!IsElementNode(field) || !HasChildElement(field)) continue;
        TXmlAttribute* name = field->first_attribute();
        const int32_t fieldId = name ? LookupNameIdUtf8(name->value()) : -1;
        const int32_t table = DeclaringTable(fieldId);
        if (table == kNoTable) return false;
        if (!ReadValidLinkPairs(field, GetValidLinks(table, fieldId))) return false;
    }
    return true;
}

} // namespace

// Hands out the live list, which callers may edit; pointers to single rules go stale when it
// grows. Tables outside -1 to 43 share one list that is emptied on each such call, so nothing
// added there lasts.
TTesObjFilterPairArray& GetValidLinks(int32_t tableIndex, int32_t fieldId) {
    if (tableIndex < kFirstRuleTable || tableIndex > kLastRuleTable) {
        static TTesObjFilterPairArray outside;
        outside.clear();
        return outside;
    }
    return Store()[static_cast<size_t>(tableIndex - kFirstRuleTable)].Get(tableIndex, fieldId);
}

// Rule order matters: the first rule whose owner filter matches wins. Null means an empty handle
// or no match.
const ValidLink* GetValidLinkRule(const TTesObjRef& object, int32_t fieldId) {
    if (object.IsEmpty()) return nullptr;
    for (const ValidLink& rule : GetValidLinks(object.GetRef().tableIndex, fieldId))
        if (rule.ownerFilter.Matches(object)) return &rule;
    return nullptr;
}

// Unlike GetValidLinkRule, this gathers the targets of all matching rules. A target path counts by
// the table of its last step, and repeats collapse in the set.
std::unordered_set<int32_t> GetValidTargetTables(const TTesObjRef& object, int32_t fieldId) {
    // 64 is the least number of buckets, not of elements; the set starts empty.
    std::unordered_set<int32_t> tables(64);
    if (object.IsEmpty()) return tables;
    for (const ValidLink& rule : GetValidLinks(object.GetRef().tableIndex, fieldId)) {
        if (!rule.ownerFilter.Matches(object)) continue;
        for (const TTesObjFilter& target : rule.targetFilters) tables.insert(target.TargetTable());
    }
    return tables;
}

// Finds the rule by path text, not by Matches, and adds one when there is none. The returned
// reference holds until another rule is added to the same list or the store is cleared.
std::vector<TTesObjFilter>& GetValidLinkTargets(const TTesObjFilter& ownerFilter, int32_t fieldId) {
    TTesObjFilterPairArray& rules = GetValidLinks(DeclaringTable(fieldId), fieldId);
    for (ValidLink& rule : rules)
        if (TTesObjFilter::SamePath(rule.ownerFilter, ownerFilter)) return rule.targetFilters;
    ValidLink rule;
    rule.ownerFilter = ownerFilter;
    rules.push_back(std::move(rule));
    return rules.back().targetFilters;
}

void ValidLinkVectorPushBack(TTesObjFilterPairArray& list, const ValidLink& rule) {
    list.push_back(rule);
}

bool LoadValidLinks(const char* path) {
    const std::unique_ptr<TXmlFileDocument> document = LoadEditorXml(path, L"Failed to parse document.");
    return document && ReadValidLinkDocument(*document);
}

// The text must be writable, since rapidxml parses in place, and must stay alive while the nodes
// pointing into it are read.
bool LoadValidLinksText(char* text) {
    TXmlDocument document;
    return ParseEditorXml(document, text, L"Failed to parse document.") && ReadValidLinkDocument(document);
}

bool ReadValidLinkPairs(TXmlNode* fieldElement, TTesObjFilterPairArray& list) {
    for (TXmlNode* pair = fieldElement->first_node(); pair; pair = pair->next_sibling()) {
        if (!IsElementNode(pair) || !HasChildElement(pair)) continue;
        if (!ReadValidLinkPair(pair, list)) return false;
    }
    return true;
}

bool ReadFilterArray(TXmlNode* arrayElement, std::vector<TTesObjFilter>& list) {
    std::vector<TXmlNode*> elements;
    CollectXmlChildren(arrayElement, "ObjFilter", elements);
    for (TXmlNode* element : elements) {
        TTesObjFilter filter;
        if (!filter.ReadXml(element)) {
            if (GetLogLevel() >= 0) Log(0, L"Failed to read filter from array.");
            return false;
        }
        // With no move constructor in the class this stores a deep copy; the local chain is freed
        // at the end of each pass.
        list.push_back(std::move(filter));
    }
    return true;
}

// The table is not written, because loading derives it from the field through DeclaringTable.
std::string ValidLinksText() {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<ValidLinks version=\"1\">\n";
    for (const TRulePair& pair : PairOrder()) {
        if (pair.entry->rules.empty()) continue;
        out += "\t<field name=\"";
        AppendEscaped(out, GetXmlName(pair.entry->fieldId));
        out += "\">\n";
        for (const ValidLink& rule : pair.entry->rules) AppendRule(out, rule);
        out += "\t</field>\n";
    }
    out += "</ValidLinks>\n";
    return out;
}

// The whole text is built before the file is begun, and Commit is reached only when every byte was
// written.
bool SaveValidLinks(const wxString& path) {
    const std::string text = ValidLinksText();
    TFileReplacement file;
    if (!file.Begin(path, kNoBackup)) return false;
    if (file.Write(text.data(), text.size()) != text.size()) return false;
    return file.Commit();
}

void ClearValidLinks() {
    // Cleared together with the store because it points at the entries freed below. Lists handed
    // out earlier by GetValidLinks are gone after this too.
    PairOrder().clear();
    for (TRuleMap& map : Store()) {
        for (auto& chain : map.buckets) chain.clear();
        map.count = 0;
    }
}
