// Helpers the data upgrade steps share; private to the schema.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"

namespace dataupgrade {

// The steps write without telling listeners: nothing shows loading data.

// Every object of a table in stored order.
template <typename F> void ForEach(TTessarline* root, int32_t table, F f) {
    TObjectVector objects;
    root->GetObjects(table, objects, false);
    for (TTesObjRef& object : objects)
        f(object);
}

inline TObjectVector Linked(const TTesObjRef& owner, int32_t field, bool byOrderingNumber) {
    TObjectVector objects;
    owner.GetLinkObjects(field, byOrderingNumber ? 1 : 0, objects);
    TObjectVector resolved;
    for (const TTesObjRef& object : objects)
        if (object.Get()) resolved.push_back(object);
    return resolved;
}

// The command and the three integer parameters of an action part as they
// were before a step changed them.
struct TPartParams {
    int32_t command, value, alt, alt2;

    static TPartParams Read(const TTesObjRef& part) {
        return {part.GetInt(xn::ActionPartCommand), part.GetInt(xn::ActionPartInt),
                part.GetInt(xn::ActionPartAltInt), part.GetInt(xn::ActionPartAltInt2)};
    }
};

// Every action part of one command, with its parameters as they were before
// the change.
template <typename F> void ForEachPartOf(TTessarline* root, int32_t command, F change) {
    ForEach(root, eActionParts, [&](TTesObjRef& part) {
        TPartParams p = TPartParams::Read(part);
        if (p.command == command) change(part, p);
    });
}

inline void SetCommand(TTesObjRef& part, int32_t command) {
    part.SetInt(xn::ActionPartCommand, command, kSetQuiet);
}
inline void SetValue(TTesObjRef& part, int32_t value) {
    part.SetInt(xn::ActionPartInt, value, kSetQuiet);
}
inline void SetAlt(TTesObjRef& part, int32_t value) {
    part.SetInt(xn::ActionPartAltInt, value, kSetQuiet);
}
inline void SetAlt2(TTesObjRef& part, int32_t value) {
    part.SetInt(xn::ActionPartAltInt2, value, kSetQuiet);
}

// One integer setting of the game object.
inline void SetGameInt(TTessarline* root, int32_t field, int32_t value) {
    root->GetGameObject().SetInt(field, value, kSetQuiet);
}

// Removes an object with the links to it and the objects it owns.
inline void Delete(const TTesObjRef& object) {
    TTesObjRef doomed = object;
    doomed.DeleteObject();
}

inline bool IsIn(int32_t value, std::initializer_list<int32_t> set) {
    for (int32_t v : set)
        if (v == value) return true;
    return false;
}

inline int32_t ParentTable(const TTesObjRef& object) {
    TTesObjRef parent = object.GetParent();
    return parent.IsEmpty() ? -2 : parent.GetRef().tableIndex;
}

// The steps of each threshold range (one file each).
bool RunSteps100To113(TTessarline* root, int32_t threshold);
bool RunSteps114To173(TTessarline* root, int32_t threshold, int32_t loadedVersion);
bool RunSteps180To209(TTessarline* root, int32_t threshold);

} // namespace dataupgrade

namespace dataupgrade {

// Exchanges the values of two link fields of one object; an owned target
// stays owned (and alive) under its new field.
void SwapLinks(const TTesObjRef& object, int32_t first, int32_t second);
// Moves the link of field from into field to (whose old link is dropped)
// and leaves from empty; an owned target stays owned.
void MoveLink(const TTesObjRef& object, int32_t from, int32_t to);

} // namespace dataupgrade
