#pragma once

// A game root filled with a value in every field that projects store, and a
// field-by-field comparison of two roots, for the round trips of the project
// formats.

#include "data/schema/TTessarlineGame.h"
#include "data/store/FieldValue.h"
#include "data/store/TTable.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarlineObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formattest {

// Every table that projects store gets `perTable` new objects (their
// defaults handlers may add more), and every project field of every object a
// value derived from its field id and the object. Text values carry the
// characters the XML form escapes; floats have few enough decimals to survive
// the "%f" form.
void FillRoot(TTessarline& root, int perTable, bool savegame = false);

// Runs the completed handlers on every object, as a load does.
void CompleteAll(TTessarline& root);

// Compares names, ids, orders, stamps (when asked) and every written field of
// every object of `expected` with the object of the same id in `actual`.
// Returns the first difference, or "" when there is none.
std::string DiffRoots(TTessarline& expected, TTessarline& actual, bool savegame = false, bool stamps = true);

// Whether files of the kind hold the table at the current version.
bool IsTableStored(const TTypeGroup* group, bool savegame);

std::string TempPath(const std::string& name);

// Every table's object count, in table order.
std::vector<int32_t> ObjectCounts(TTessarline& root);

// What a root holds, to check that a failed load left it exactly as it was:
// its layout, header numbers, names and modified flag, the objects themselves
// (by address) with their names, orders, stamps and parents, the
// back-reference index, and every value that projects and savegames store
// (the XML project text and the binary savegame form). Taking the image and
// comparing leave the root as it is, with or without the format hooks.
class RootImage {
public:
    explicit RootImage(TTessarline& root);
    // "" while the root holds the same, otherwise the first difference.
    std::string Diff(TTessarline& root) const;

private:
    struct Header {
        int32_t declaredVersion, projectType, revision;
        std::string fileName, projectPath;
        bool modified;
        std::vector<const void*> objects; // the game object, then every table's in order
        std::vector<std::string> links;   // the back-reference index
        std::vector<std::string> heads;   // name, order, stamp and parent, in the order of objects
        bool operator==(const Header&) const = default;
    };
    static std::string Head(const TTessarlineObject* object);
    static Header TakeHeader(TTessarline& root);
    static std::string Values(TTessarline& root, bool savegame);

    Header m_header;
    std::string m_project, m_savegame;
};

} // namespace formattest
