// Small game roots for the tests of conditions, wrappers, listings and the
// data upgrade: objects made in a few calls, at the data version a test asks
// for.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "data/schema/DataUpgrade.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/FieldValue.h"
#include "data/store/TTessarline.h"

namespace testdata {

// A root laid out as the loader leaves it for a file of version: the fields
// of that version and of the current one both exist.
inline void LayOutForVersion(TTessarlineGame& root, int32_t version) {
    root.DeclareSchema(version);
    root.AllocOutOfLineData();
}

inline TTesObjRef Make(TTessarline& root, int32_t table, const char* name = "",
                       const TTesObjRef& parent = TTesObjRef(), int32_t field = -1) {
    TTesObjRef object = root.CreateObject(table, parent, field, false);
    object.SetName(TUtf8String::FromCStr(name));
    return object;
}

inline void Link(TTesObjRef owner, int32_t field, std::initializer_list<TTesObjRef> targets) {
    TObjectVector objects;
    for (const TTesObjRef& target : targets)
        objects.push_back(target);
    owner.SetLinks(field, objects, false);
}

inline void SetStrings(TTesObjRef owner, int32_t field, std::initializer_list<const char*> texts) {
    TStringList list;
    for (const char* text : texts)
        list.push_back(TUtf8String::FromCStr(text));
    owner.SetStrings(field, list, kSetAlways);
}

inline std::vector<std::string> Names(const TObjectVector& objects) {
    std::vector<std::string> names;
    for (const TTesObjRef& object : objects)
        names.push_back(object.GetName().c_str());
    return names;
}

inline std::vector<std::string> LinkedNames(const TTesObjRef& owner, int32_t field) {
    TObjectVector objects;
    owner.GetLinkObjects(field, 0, objects);
    return Names(objects);
}

inline std::vector<std::string> Strings(const TTesObjRef& owner, int32_t field) {
    TStringList list;
    owner.GetStrings(field, list);
    std::vector<std::string> out;
    for (const TUtf8String& s : list)
        out.push_back(s.c_str());
    return out;
}

// A text object whose one language entry holds text.
inline TTesObjRef MakeText(TTessarline& root, const char* name, const char* text) {
    TTesObjRef object = Make(root, 14 /* eTexts */, name);
    TRecordList records(1);
    records[0].text = TUtf8String::FromCStr(text);
    object.SetRecordList(xn::TextTextLanguages, records, kSetAlways);
    return object;
}

} // namespace testdata

namespace testdata {

// A game root as the loader leaves it for data of the given version.
struct TVersionedRoot {
    explicit TVersionedRoot(int32_t version) { LayOutForVersion(root, version); }
    TTessarlineGame root;
};

inline TTesObjRef Part(TTessarline& root, int32_t command, int32_t value = 0, int32_t alt = 0,
                       int32_t alt2 = 0) {
    TTesObjRef part = Make(root, 8 /* eActionParts */, "part");
    part.SetInt(xn::ActionPartCommand, command, kSetAlways);
    part.SetInt(xn::ActionPartInt, value, kSetAlways);
    part.SetInt(xn::ActionPartAltInt, alt, kSetAlways);
    part.SetInt(xn::ActionPartAltInt2, alt2, kSetAlways);
    return part;
}

// The version step of one threshold, as the player's load runs it.
inline void RunStep(TTessarline& root, int32_t threshold) {
    RunDataUpgradeStep(&root, threshold, false);
}

inline std::vector<int32_t> Params(const TTesObjRef& part) {
    return {part.GetInt(xn::ActionPartCommand), part.GetInt(xn::ActionPartInt),
            part.GetInt(xn::ActionPartAltInt), part.GetInt(xn::ActionPartAltInt2)};
}

} // namespace testdata
