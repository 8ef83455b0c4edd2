// What several benchmarks share: a project of many objects filled like a
// real game's. Comparisons themselves run through PairedBench.h.
#pragma once

#include "data/schema/TTessarlineGame.h"
#include "data/store/FieldValue.h"
#include "data/store/TTable.h"
#include "data/store/TTessarlineObject.h"

#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

namespace benchsupport {

// A path in the temporary folder that carries the process id, so that two
// benchmark runs at once (several developers share a machine) never read or
// remove each other's files.
inline std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("tes_bench_" + std::to_string(getpid()) + "_" + name))
        .string();
}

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

} // namespace benchsupport
