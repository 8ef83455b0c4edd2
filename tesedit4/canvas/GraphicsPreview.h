// The condition preview every graphics tool shares: simulated truths of
// the game's conditions and simulated numbers of its values, and the rules
// that turn them into an object's visibility. One process-wide map, 32
// buckets that never grow, keyed by object id. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "data/store/TObjectId.h"
#include "data/store/TTesObjRef.h"

struct PreviewValue {
    TTesObjRef object; // a condition (table 10) or a value (table 20)
    TObjectVector affected;
    bool simulatedTruth = false;
    int32_t simulatedNumber = 0;
};

namespace graphicspreview {

constexpr int32_t kBuckets = 32;

// The record of the object, or null.
PreviewValue* FindPreviewValue(const TObjectId& id);
// Takes the record; it goes to the end of its bucket's chain.
PreviewValue* Insert(std::unique_ptr<PreviewValue> record);
// Frees the record of the id; false when there is none.
bool Remove(const TObjectId& id);
size_t Count();
// Calls f for every record, bucket by bucket.
void ForEachRecord(const std::function<void(PreviewValue&)>& f);
void Clear();

} // namespace graphicspreview

// The comparison of a value's number v with an operand n: 0 =, 1 !=, 2 <=,
// 3 <, 4 >=, 5 >; any other operator holds.
bool CompareNumber(int32_t v, int32_t operatorCode, int32_t operand);
// The value's simulated number when it has a record, else its ValueInt.
bool CompareValue(const TTesObjRef& value, int32_t operatorCode, int32_t operand);
bool CompareValueOrTrue(const TTesObjRef& value, int32_t operatorCode, int32_t operand);
// A value part's comparison text: operator digit, a separator, the operand.
void ParseComparison(const TUtf8String& text, int32_t& operatorCode, int32_t& operand);
// The preview truth of a condition; path holds the combined conditions
// being evaluated above it and is as before on return.
bool EvaluateCondition(const TTesObjRef& condition, TObjectVector& path, const TTesObjRef& excluded);
// Logs the cyclic-reference warning for the condition met again on path.
void LogConditionCycle(const TTesObjRef& condition, const TObjectVector& path);
// Both process-wide maps of the graphics tools (preview and layer states).
void ClearGraphicsToolMaps();
