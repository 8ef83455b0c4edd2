/*
 * Stores simulated values for conditions and numbers in one process-wide table and evaluates
 * conditions against them, falling back to the stored game data where an object has no record.
 * EvaluateCondition walks a condition's parts recursively: nested conditions call it again, value
 * parts go through ParseComparison and CompareValueOrTrue, and Combine joins the results. The
 * caller's path vector carries the open conditions through the recursion, which is how a cycle is
 * found and logged.
 */
#include "canvas/GraphicsPreview.h"

#include <algorithm>
#include <string>
#include <vector>

#include "canvas/FixedBucketTable.h"
#include "canvas/GraphicsLayerState.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "platform/Log.h"

namespace graphicspreview {
namespace {

FixedBucketTable<PreviewValue, kBuckets>& Table() {
    // Built on first use, so code that runs during static initialisation of other units can
    // already call in.
    static FixedBucketTable<PreviewValue, kBuckets> table;
    return table;
}

FixedBucketTable<PreviewValue, kBuckets>::Chain& ChainOf(const TObjectId& id) {
    // Unsigned addition wraps, so even negative ids pick a bucket without overflow. Object 30 of
    // table 10 gives 40, and 40 modulo 32 is chain 8; different objects may share a chain, so
    // lookups still compare the full id.
    return Table().ChainOf(static_cast<uint32_t>(id.objectId) + static_cast<uint32_t>(id.tableIndex));
}

} // namespace

PreviewValue* FindPreviewValue(const TObjectId& id) {
    for (const std::unique_ptr<PreviewValue>& record : ChainOf(id))
        if (record->object.GetRef() == id) return record.get();
    return nullptr;
}

// No check for duplicates: a second record of the same object would stay hidden behind the first,
// as the search stops at the first match. The object must be set beforehand, because it picks the
// chain. The returned pointer survives later inserts, since the chain moves only the owning
// pointers.
PreviewValue* Insert(std::unique_ptr<PreviewValue> record) {
    auto& chain = ChainOf(record->object.GetRef());
    chain.push_back(std::move(record));
    return chain.back().get();
}

bool Remove(const TObjectId& id) {
    auto& chain = ChainOf(id);
    const auto at = std::find_if(chain.begin(), chain.end(), [&](const auto& r) { return r->object.GetRef() == id; });
    if (at == chain.end()) return false;
    chain.erase(at);
    return true;
}

size_t Count() {
    return Table().Count();
}

void Clear() {
    Table().Clear();
}

void ForEachRecord(const std::function<void(PreviewValue&)>& f) {
    Table().ForEach(f);
}

} // namespace graphicspreview

bool CompareNumber(int32_t v, int32_t operatorCode, int32_t operand) {
    switch (operatorCode) {
    case 0:
        return v == operand;
    case 1:
        return v != operand;
    case 2:
        return v <= operand;
    case 3:
        return v < operand;
    case 4:
        return v >= operand;
    case 5:
        return v > operand;
    default:
        return true;
    }
}

bool CompareValue(const TTesObjRef& value, int32_t operatorCode, int32_t operand) {
    const PreviewValue* record = graphicspreview::FindPreviewValue(value.GetRef());
    const int32_t v = record != nullptr ? record->simulatedNumber : value.GetInt(xn::ValueInt);
    return CompareNumber(v, operatorCode, operand);
}

bool CompareValueOrTrue(const TTesObjRef& value, int32_t operatorCode, int32_t operand) {
    return value.IsEmpty() || CompareValue(value, operatorCode, operand);
}

// The operand is read as the player reads it, in wrapping arithmetic, so a
// text too long for an int gives the player's number and no overflow.
void ParseComparison(const TUtf8String& text, int32_t& operatorCode, int32_t& operand) {
    operatorCode = 0;
    operand = 0;
    const char* bytes = text.HasText() ? text.c_str() : "";
    if (std::char_traits<char>::length(bytes) < 2) return;
    // For "4 25" the operator is 4 and the operand is read from "25", giving v >= 25. A text of
    // one character keeps the defaults, which compare with = 0. A first character that is no digit
    // from 0 to 5 yields a code CompareNumber treats as true.
    operatorCode = bytes[0] - '0';
    operand = ParseDecimal(bytes + 2);
}

void LogConditionCycle(const TTesObjRef& condition, const TObjectVector& path) {
    if (GetLogLevel() < 1 || path.empty()) return;
    wxString chain;
    for (const TTesObjRef& step : path)
        chain += wxString::Format(L"'%s' (id: %d) - ", step.GetName().ToWx().wc_str(), step.GetRef().objectId);
    chain += wxString::Format(L"'%s' (id: %d)", condition.GetName().ToWx().wc_str(), condition.GetRef().objectId);
    Log(1, L"Condition '%s' (id: %d) has a cyclic reference: %s", path.front().GetName().ToWx().wc_str(),
        path.front().GetRef().objectId, chain.wc_str());
}

namespace {

bool OnPath(const TObjectVector& path, const TTesObjRef& condition) {
    return std::find(path.begin(), path.end(), condition) != path.end();
}

bool Combine(const std::vector<bool>& parts, int32_t operatorCode) {
    // A single part decides alone, whatever the operator. An unknown operator matters only from
    // two parts on, where it gives false.
    if (parts.empty()) return false;
    if (parts.size() == 1) return parts.front();
    if (operatorCode == 0) return std::all_of(parts.begin(), parts.end(), [](bool b) { return b; });
    if (operatorCode == 1) return std::any_of(parts.begin(), parts.end(), [](bool b) { return b; });
    return false;
}

} // namespace

bool EvaluateCondition(const TTesObjRef& condition, TObjectVector& path, const TTesObjRef& excluded) {
    if (condition.IsEmpty()) return true;
    if (condition.GetBool(xn::ConditionIsVariable)) {
        const PreviewValue* record = graphicspreview::FindPreviewValue(condition.GetRef());
        return record != nullptr ? record->simulatedTruth : condition.GetBool(xn::ConditionValue);
    }
    // The path holds only the conditions still open above this one, so a condition used in two
    // separate branches is evaluated twice and is no cycle. The false returned here can still
    // become true through the caller's negation.
    if (OnPath(path, condition)) {
        LogConditionCycle(condition, path);
        return false;
    }
    path.push_back(condition);
    TObjectVector parts;
    condition.GetLinkedObjects(xn::ConditionConditions, parts);
    TBoolList negations;
    condition.GetBools(xn::ConditionConditionsNegate, negations);
    TStringList settings;
    condition.GetStrings(xn::ConditionSettings, settings);
    std::vector<bool> contributions;
    for (size_t i = 0; i < parts.size(); ++i) {
        const TTesObjRef& part = parts[i];
        // Skipped parts add no contribution, yet i still advances, because negations and settings
        // are matched to parts by position.
        if (part.IsEmpty() || (!excluded.IsEmpty() && part == excluded)) continue;
        const int32_t table = part.GetRef().tableIndex;
        if (table == eConditions) {
            const bool negate = i < negations.size() && negations[i];
            contributions.push_back(EvaluateCondition(part, path, excluded) != negate);
        } else if (table == eValues) {
            int32_t op = 0, operand = 0;
            if (i < settings.size()) ParseComparison(settings[i], op, operand);
            contributions.push_back(CompareValueOrTrue(part, op, operand));
        }
    }
    path.pop_back();
    const bool result = Combine(contributions, condition.GetInt(xn::ConditionOperator));
    // The negation comes last and also covers the case without contributions: Combine gives false
    // there, so a negated condition with no usable parts is true.
    return condition.GetBool(xn::ConditionReturnNegate) ? !result : result;
}

void ClearGraphicsToolMaps() {
    graphicspreview::Clear();
    graphicslayers::Clear();
}
