// What several benchmarks share: a project of many objects filled like a
// real game's, and the summary of a comparison run as interleaved
// repetitions (the median of the per-repetition ratios and their spread).
#pragma once

#include "data/schema/TTessarlineGame.h"
#include "data/store/FieldValue.h"
#include "data/store/TTable.h"
#include "data/store/TTessarlineObject.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace benchsupport {

// Tables that hold most objects of a real game.
constexpr int kProjectTables[] = {20, 6, 7, 8, 10, 14, 28};

// objects objects spread over those tables, with a name and a value in every
// number, flag and text field they store in projects.
inline void FillProject(TTessarlineGame& root, int objects) {
    for (int i = 0; i < objects; ++i) {
        int table = kProjectTables[i % std::size(kProjectTables)];
        TTesObjRef ref = root.CreateObject(table, TTesObjRef(), -1, false);
        TTessarlineObject* o = ref.Get();
        o->SetName(TUtf8String::FromCStr(("object " + std::to_string(i)).c_str()));
        TTypeGroup* group = o->GetSchemaField();
        group->CollectFields(false, false, true);
        for (const TFieldDef* def : group->GetFieldListAddr()) {
            void* slot = o->GetFieldAddress(def);
            switch (def->GetType()) {
            case kTypeInt:
                *AsIntValue(slot) = i;
                break;
            case kTypeBool:
                *AsBoolValue(slot) = i & 1;
                break;
            case kTypeFloat:
                *AsFloatValue(slot) = float(i) * 0.5f;
                break;
            case kTypeString:
                AsStringValue(slot)->AssignCStr("some text of the object");
                break;
            default:
                break;
            }
        }
    }
}

struct RatioSummary {
    double median = 0;
    double low = 0;
    double high = 0;
};

inline RatioSummary SummariseRatios(std::vector<double> ratios) {
    RatioSummary summary;
    if (ratios.empty()) return summary;
    std::sort(ratios.begin(), ratios.end());
    size_t n = ratios.size();
    summary.median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    summary.low = ratios.front();
    summary.high = ratios.back();
    return summary;
}

} // namespace benchsupport
