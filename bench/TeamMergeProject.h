#pragma once

// The project the team-merge benchmarks share: scenes of objects, each with
// an action of a few parts (about 100,000 objects in all), a tenth of them
// renamed by the team member, and the counts their checks compare.

#include "PairedBench.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTable.h"
#include "data/store/TTessarlineObject.h"
#include "files/ProjectFiles.h"

#include <cstring>
#include <string>

namespace teambench {

inline const int kScenes = QuickSize(1000, 100);
constexpr int kObjectsPerScene = 16;
constexpr int kPartsPerAction = 3;

inline TTesObjRef Child(TTessarline& root, int32_t table, const TTesObjRef& parent, int32_t field) {
    return root.CreateObject(table, parent, field, false);
}

// Scenes with objects, each object with an action of a few parts (and the
// name texts scenes and objects get).
inline void Fill(TTessarlineGame& root) {
    for (int s = 0; s < kScenes; ++s) {
        TTesObjRef scene = Child(root, eScenes, root.GetGameObject(), xn::GameSceneLinks);
        for (int o = 0; o < kObjectsPerScene; ++o) {
            TTesObjRef object = Child(root, eObjects, scene, xn::SceneObjects);
            object.SetInt(xn::ObjectDirection, o, kSetAlways);
            TTesObjRef action = Child(root, eActions, object, xn::ObjectActions);
            for (int p = 0; p < kPartsPerAction; ++p)
                Child(root, eActionParts, action, xn::ActionActionParts)
                    .SetInt(xn::ActionPartInt, p, kSetAlways);
        }
    }
}

inline int64_t CountObjects(const TTessarline& root) {
    int64_t count = 0;
    for (TTable* table : root.GetTablesInOrder())
        count += table->GetObjectCount();
    return count;
}

// Renames every tenth object of the team file, stamping the change.
inline int64_t ChangeATenth(TTessarline& team) {
    int64_t n = 0, changed = 0;
    for (TTable* table : team.GetTablesInOrder()) {
        TObjectVector objects;
        table->GetObjects(objects, false);
        for (TTesObjRef& object : objects)
            if (n++ % 10 == 0) {
                object.SetName(TUtf8String::FromCStr(("changed " + std::to_string(n)).c_str()));
                object.Touch();
                ++changed;
            }
    }
    return changed;
}

inline int64_t CountChanged(const TTessarline& root) {
    int64_t count = 0;
    for (TTable* table : root.GetTablesInOrder()) {
        TObjectVector objects;
        table->GetObjects(objects, false);
        for (const TTesObjRef& object : objects)
            count += std::strncmp(object.GetName().c_str(), "changed ", 8) == 0;
    }
    return count;
}

inline bool Load(TTessarline& root, const std::string& path) {
    return LoadProject(&root, wxString::FromStdString(path), wxString(), 0, 2, nullptr, nullptr, nullptr);
}

} // namespace teambench
