/*
 * Decides whether a rule read from an object's fields holds, and keeps a listener subscribed to
 * the data that rule reads. Evaluation ORs a linked condition, optionally negated, with a
 * comparison of a linked value. Subscribing walks the condition tree down to its leaves and
 * records each object listened to in the caller's dependency list, which is what later lets the
 * subscriptions be undone. Parts that have settings text but no object go through one shared
 * listener list instead.
 */
#include "game/entities/ObjectConditions.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TSCondition.h"
#include "platform/Log.h"

#include <algorithm>

namespace {

// The linked value is x and the object's own number is y. An operator outside 0 to 5 returns false
// and leaves result untouched, so the caller can ignore the comparison.
bool Compare(int32_t x, int32_t y, int32_t op, bool& result) {
    switch (op) {
    case 0: result = x == y; return true;
    case 1: result = x != y; return true;
    case 2: result = x <= y; return true;
    case 3: result = x < y; return true;
    case 4: result = x >= y; return true;
    case 5: result = x > y; return true;
    default: return false;
    }
}

bool IsCondition(const TTesObjRef& object) {
    return object.GetRef().tableIndex == eConditions;
}

// Entries are matched by reference, and visiting holds just the path from the root to the current
// node. A condition shared by two branches is therefore no cycle.
bool OnStack(const TObjectVector& visiting, const TTesObjRef& condition) {
    return std::any_of(visiting.begin(), visiting.end(),
                       [&](const TTesObjRef& entry) { return entry.GetRef() == condition.GetRef(); });
}

// Needs a non-empty path, since it names the front entry as the culprit. For A that contains B
// that contains A again, the chain reads A - B - A.
void LogCycle(const TObjectVector& visiting, const TTesObjRef& condition) {
    if (GetLogLevel() < 1) return;
    wxString chain;
    for (const TTesObjRef& entry : visiting)
        chain += wxString::Format(L"'%s' (id: %d) - ", entry.GetName().ToWx().wc_str(), entry.GetRef().objectId);
    chain += wxString::Format(L"'%s' (id: %d)", condition.GetName().ToWx().wc_str(), condition.GetRef().objectId);
    const TTesObjRef& first = visiting.front();
    Log(1, L"Condition '%s' (id: %d) has a cyclic reference: %s", first.GetName().ToWx().wc_str(),
        first.GetRef().objectId, chain.wc_str());
}

void StopListeningTo(TObjectVector& dependencies, TEventHandlerInterface* listener) {
    for (TTesObjRef& object : dependencies)
        object.RemoveListener(listener);
    dependencies.clear();
}

} // namespace

bool EvaluateObjectCondition(const TTesObjRef& object, int32_t conditionField, int32_t negateField,
                             int32_t valueField, int32_t valueIntField, int32_t operatorField) {
    const TTesObjRef condition = object.GetLink(conditionField);
    const TTesObjRef value = object.GetLink(valueField);
    bool result = false;
    // With a value but no condition, this side stays false and the comparison alone decides. With
    // neither link, the empty condition is still evaluated.
    if (!condition.IsEmpty() || value.IsEmpty())
        result = TSCondition(condition).Evaluate() != object.GetBool(negateField);
    if (value.IsEmpty()) return result;
    bool compared = false;
    // Negation does not touch the comparison: with value 5, number 3 and operator 4, 5 >= 3 makes
    // the result true even when the condition side is false.
    if (Compare(value.GetInt(xn::ValueInt), object.GetInt(valueIntField), object.GetInt(operatorField), compared))
        result = result || compared;
    return result;
}

void SubscribeConditionListener(const TTesObjRef& object, TEventHandlerInterface* listener,
                                int32_t conditionField, int32_t valueField, TObjectVector& dependencies) {
    // The list is the record of earlier subscriptions, so they must be dropped before new entries
    // go in.
    StopListeningTo(dependencies, listener);
    // The value is listed too, so that unsubscribing (or subscribing anew)
    // never leaves the listener behind on it.
    TTesObjRef value = object.GetLink(valueField);
    if (!value.IsEmpty()) {
        value.AddListener(listener, false);
        dependencies.push_back(value);
    }
    const TTesObjRef condition = object.GetLink(conditionField);
    TObjectVector visiting;
    if (!condition.IsEmpty()) CollectConditionDependencies(listener, condition, dependencies, visiting);
}

void CollectConditionDependencies(TEventHandlerInterface* listener, const TTesObjRef& condition,
                                  TObjectVector& dependencies, TObjectVector& visiting) {
    // A variable condition is a leaf: its parts are not walked and it never enters the visiting
    // path.
    if (condition.GetBool(xn::ConditionIsVariable)) {
        TTesObjRef(condition).AddListener(listener, false);
        dependencies.push_back(condition);
        return;
    }
    // Cutting the branch here ends the recursion; the remaining parts of the callers are still
    // collected.
    if (OnStack(visiting, condition)) {
        LogCycle(visiting, condition);
        return;
    }
    visiting.push_back(condition);
    TObjectVector parts;
    condition.GetLinks(xn::ConditionConditions, 0, parts);
    TStringList settings;
    condition.GetStrings(xn::ConditionSettings, settings);
    for (size_t i = 0; i < parts.size(); ++i) {
        TTesObjRef& part = parts[i];
        if (part.IsEmpty()) {
            // Parts and settings are paired by index, and settings may be the shorter list. There
            // is no object to listen to here, so the listener joins the shared list.
            if (i < settings.size() && settings[i].HasText()) AddConditionListener(listener);
        } else if (IsCondition(part)) {
            CollectConditionDependencies(listener, part, dependencies, visiting);
        } else {
            part.AddListener(listener, false);
            dependencies.push_back(part);
        }
    }
    // Leaving the path lets a sibling branch reach this condition again without being reported as
    // a cycle.
    visiting.pop_back();
}

void UnsubscribeConditionListener(const TTesObjRef& object, TEventHandlerInterface* listener,
                                  TObjectVector& dependencies, int32_t conditionField) {
    // The linked condition is handled apart from the list, which holds it only when it is a
    // variable.
    object.GetLink(conditionField).RemoveListener(listener);
    StopListeningTo(dependencies, listener);
    RemoveConditionListener(listener);
}

std::vector<TEventHandlerInterface*>& ConditionListeners() {
    static std::vector<TEventHandlerInterface*> listeners;
    return listeners;
}

void AddConditionListener(TEventHandlerInterface* listener) {
    std::vector<TEventHandlerInterface*>& listeners = ConditionListeners();
    // One condition tree can register the same listener for several parts; the search keeps a
    // single entry, so one removal is enough.
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) listeners.push_back(listener);
}

void RemoveConditionListener(TEventHandlerInterface* listener) {
    std::vector<TEventHandlerInterface*>& listeners = ConditionListeners();
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}
