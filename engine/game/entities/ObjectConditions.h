#pragma once

// Whether a scene object or button is active: its condition (negated when
// asked) or'ed with a comparison of a game value, and the bookkeeping that
// keeps the object informed: it listens to every data object its rule
// depends on (the value and the leaves of the condition tree), so that a
// change of any of them reaches its field-change handler.

#include "data/store/TTesObjRef.h"

#include <cstdint>
#include <vector>

class TEventHandlerInterface;

bool EvaluateObjectCondition(const TTesObjRef& object, int32_t conditionField, int32_t negateField,
                             int32_t valueField, int32_t valueIntField, int32_t operatorField);
// Replaces the listener's subscriptions; dependencies collects what it
// listens to.
void SubscribeConditionListener(const TTesObjRef& object, TEventHandlerInterface* listener,
                                int32_t conditionField, int32_t valueField, TObjectVector& dependencies);
void CollectConditionDependencies(TEventHandlerInterface* listener, const TTesObjRef& condition,
                                  TObjectVector& dependencies, TObjectVector& visiting);
void UnsubscribeConditionListener(const TTesObjRef& object, TEventHandlerInterface* listener,
                                  TObjectVector& dependencies, int32_t conditionField);

// The listeners of conditions whose parts the game controller computes from
// settings; each listener at most once. The controller tells them of changes.
std::vector<TEventHandlerInterface*>& ConditionListeners();
void AddConditionListener(TEventHandlerInterface* listener);
void RemoveConditionListener(TEventHandlerInterface* listener);
