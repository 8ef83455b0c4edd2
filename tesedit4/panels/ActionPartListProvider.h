#pragma once

// The action editor's part list as the main frame's context menu sees it:
// on an action part, the editor's copy, paste, disable, enable and
// duplicate of its selection; on the list's empty place, its paste. The
// entries do nothing once the editor is gone (a menu may outlive it).

#include "objectlists/TActionDataProvider.h"
#include "window/ObjectMenuSource.h"

#include <memory>

class EditorActionProperties;

class ActionPartListProvider : public TActionDataProvider, public ObjectMenuSource {
public:
    explicit ActionPartListProvider(EditorActionProperties& editor) : editor(editor) {}

    void AddObjectMenuEntries(Menu& menu, TTesObjRef& object) override;
    void AddEmptyPlaceMenuEntries(Menu& menu) override;

private:
    EditorActionProperties& editor;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
