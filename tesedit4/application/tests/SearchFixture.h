/*
 * Gives search tests a project root, a Lua symbol index, a global index and short ways to fill
 * them. Objects go into the root through the Make helpers, and Sources hands the root and both
 * indexes to a search by address. Scripts and parts made here are not put into the Lua index by
 * these helpers; a test that queries it runs the indexing itself, after the objects exist.
 */
#pragma once

// A small project for the search and the Lua index: a root of the game
// schema, objects made by name under owners, and the sources a search reads.

#include "application/LuaIndexThread.h"
#include "application/LuaSymbolIndex.h"
#include "application/ProjectSearch.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTypeGroup.h"
#include "data/store/XmlNames.h"
#include "orlin/services/LuaGlobalIndex.h"
#include "platform/TUtf8String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class SearchFixture : public ::testing::Test {
protected:
    TTessarlineGame root;
    LuaSymbolIndex lua;
    LuaGlobalIndex globals;

    void SetUp() override { RegisterXmlNames(); }

    // The result points at the fixture's own members, so a search run with it sees objects made
    // later too, and it must not outlive the test.
    SearchSources Sources(const std::atomic<bool>* cancelled = nullptr) {
        return {&root, &lua, &globals, cancelled};
    }
    // An empty owner with field -1 makes an object without an owner.
    TTesObjRef Make(int32_t table, const char* name, const TTesObjRef& owner = TTesObjRef(), int32_t field = -1) {
        TTesObjRef object = root.CreateObject(table, owner, field, true);
        object.SetName(TUtf8String::FromCStr(name));
        return object;
    }
    TTesObjRef Script(const char* name, const char* text) {
        TTesObjRef script = Make(eScripts, name);
        script.SetStringUtf8(xn::ScriptScript, TUtf8String::FromCStr(text), kSetAlways);
        return script;
    }
    TTesObjRef LuaPart(const TTesObjRef& action, const char* text, int32_t command = 138) {
        TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
        part.SetInt(xn::ActionPartCommand, command, kSetAlways);
        part.SetStringUtf8(xn::ActionPartString, TUtf8String::FromCStr(text), kSetAlways);
        return part;
    }
    // A field of the table of that type, or -1.
    int32_t FieldOfType(int32_t table, int32_t type) const {
        // The first match in schema order wins when several fields share the type.
        for (const TFieldDef& def : root.GetTableSchema(table)->GetFields())
            if (def.type == type) return def.fieldId;
        return -1;
    }
    // "name/field/index" per hit, in the order found.
    static std::vector<std::string> Describe(const SearchResults& hits) {
        std::vector<std::string> out;
        for (const auto& hit : hits)
            out.push_back((hit->object.IsEmpty() ? hit->text : std::string(hit->object.GetName().c_str())) + "/" +
                          std::to_string(hit->field) + "/" + std::to_string(hit->index));
        return out;
    }
};
