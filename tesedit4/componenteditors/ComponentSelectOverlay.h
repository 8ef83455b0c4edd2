#pragma once

// The "Add Component" dialog a component control opens over the window: a
// searchable tree of what the owner may get (the built-in kinds, the game's
// shaders and particle containers, the script classes that serve as its
// behaviours). Choosing an item calls the handlers the control registered
// for that sort of item and closes the dialog; Cancel or a click elsewhere
// closes it with nothing added. It changes no data itself. UI thread only.

#include "ui/toolkit/Dialog.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class ClassDef;
class TTessarlineObject;
class TextBox;
class TreeItem;
class TreeView;
class Button;
struct SComponent;

class ComponentSelectOverlay : public Dialog {
public:
    // The picture numbers of the tree's items, which say what an item holds.
    enum : int32_t { kHeading = 0, kObjectItem = 2, kKindItem = 3, kClassItem = 4 };

    ComponentSelectOverlay(std::set<int32_t> existingKinds, int32_t ownerField, bool behavioursOnly,
                           std::string baseClass);

    bool HandleEvent(Event* event) override;

    void FillList();
    // Runs the handlers of the selected item and closes; nothing without a
    // selected item that holds something.
    void ChooseSelected();

    TreeView* GetTree() const { return tree; }
    TextBox* GetSearchBox() const { return search; }
    Button* GetOkButton() const { return ok; }

    std::vector<std::function<void(const SComponent*)>> kindHandlers;
    std::vector<std::function<void(TTessarlineObject*)>> objectHandlers;
    std::vector<std::function<void(ClassDef*)>> classHandlers;

private:
    void Init();
    bool Matches(const std::string& text) const;
    // Whether the focus went somewhere outside the overlay.
    bool FocusLeft();
    TreeItem* Group(const char* title, bool expanded);
    void AddObjects(TreeItem* group, int32_t gameField);
    void AddClasses(TreeItem* group);

    std::set<int32_t> existingKinds;
    int32_t ownerField;
    bool behavioursOnly;
    std::string baseClass;
    TreeView* tree = nullptr;
    TextBox* search = nullptr;
    Button* ok = nullptr;
    std::string searchText;
};
