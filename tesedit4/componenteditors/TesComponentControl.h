#pragma once

// The editor of one owner's components: the owner's component list field,
// the script class whose subclasses it offers as behaviours, the page's
// canvas (or none), the callback that shows a component's owner and whether
// its list scrolls. It edits the owner it is given through SetObject. For
// now it keeps its arguments and its owner and shows nothing: its toolbar
// and list come with the component editors. UI thread only.

#include "window/TesEditor.h"
#include "workspaces/ComponentControls.h"

#include <cstdint>
#include <string>

class TToolBox;

class TesComponentControl : public TesEditor {
public:
    TesComponentControl(int32_t fieldId, std::string baseClass, TToolBox* toolBox, SelectOwnerFunction selectOwner,
                        bool scrollable);

    int32_t GetFieldId() const { return fieldId; }
    const std::string& GetBaseClass() const { return baseClass; }
    TToolBox* GetToolBox() const { return toolBox; }
    bool IsScrollable() const { return scrollable; }

private:
    int32_t fieldId;
    std::string baseClass;
    TToolBox* toolBox; // the page's canvas, not owned
    SelectOwnerFunction selectOwner;
    bool scrollable;
};

// Makes TesComponentControl the component control of the pages.
void RegisterComponentEditors();
