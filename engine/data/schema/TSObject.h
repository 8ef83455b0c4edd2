// Data wrappers of scene objects and items (eObjects), scenes (eScenes) and
// way points (ePoints): the texts shown for them.
#pragma once

#include <vector>

#include "data/store/TTesObjRef.h"

class TTessarline;
class wxString;

class TSObject : public TTesObjRef {
public:
    TSObject() = default;
    explicit TSObject(const TTesObjRef& object) : TTesObjRef(object) {}

    // The ObjectName text in the current language, else the object's name.
    wxString GetActionText() const;
};

class TSScene : public TTesObjRef {
public:
    TSScene() = default;
    explicit TSScene(const TTesObjRef& object) : TTesObjRef(object) {}

    // The SceneName text in the current language.
    wxString GetName() const;

    // Console listing of all scenes, menus included.
    static void DumpAll(std::vector<wxString>& lines, const TTessarline& root);
};

class TSPoint : public TTesObjRef {
public:
    explicit TSPoint(const TTesObjRef& object) : TTesObjRef(object) {}
};
