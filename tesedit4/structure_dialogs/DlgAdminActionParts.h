#pragma once

// The editor's administration of its action-part definitions: a tree of the
// groups and their parts, and the editor of the current part's record (its
// id, group and name, two links, the integers, a path and a text). Records
// change in place through the apply-part button and the tree commands; only
// OK and Apply write "xml/actionParts.xml", and Cancel reads it back.

#include "ui/toolkit/Dialog.h"
#include "window/ComboBox.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class Button;
class CheckBox;
class Component;
class RadioButton;
class Spinner;
class StaticBox;
class TDefinitionNode;
class TextBox;
class Toolbar;
class TreeItem;
class TreeView;

// A box that also shows a value that is none of its items: nothing is
// selected then, and reading the box gives that value back.
class TValueComboBox : public ComboBox {
public:
    void ShowValue(const std::string& value);
    std::string StoredValue() const;
    const std::string& ShownText() const override;

private:
    std::string unlisted;
};

// Every key of the editor's language table, in the table's order.
class wxLangComboBox : public TValueComboBox {
public:
    wxLangComboBox();
};

class BaseContainer;

// Shows the administration over the root; the opener wants no result.
void OpenActionPartAdministration(BaseContainer& root);
// Whether the File drop-down offers it: with "General/Debug" on.
bool ActionPartAdministrationOffered();

class DlgAdminActionParts : public Dialog {
public:
    struct TLinkControls {
        CheckBox* use = nullptr;
        wxLangComboBox* label = nullptr;
        RadioButton* control[3] = {};
        Button* validLinks = nullptr;
    };
    struct TIntegerControls {
        StaticBox* frame = nullptr;
        wxLangComboBox* label = nullptr;
        RadioButton* control[6] = {};
        Spinner* min = nullptr;
        Spinner* max = nullptr;
        TextBox* list = nullptr;
    };
    struct TSlotControls {
        CheckBox* use = nullptr;
        wxLangComboBox* label = nullptr;
        RadioButton* kind[3] = {};
    };

    DlgAdminActionParts();

    void ShowActionPart();
    void StoreActionPart();
    void FillLists(bool keepCurrent);
    void SelectActionPart(const std::string& group, int32_t id);
    void OnTreeSelectionChanged();
    void OnCreateClick();
    void OnRemoveClick();
    void OnMoveUpClick();
    void OnMoveDownClick();
    void OnOkClick();
    void OnApplyClick();
    void OnCancelClick();
    void EditValidLinks(int32_t field);

    // Runs every enabled rule (drawing does so too).
    void UpdateEnabledStates();
    // Shown over the root: the dialog keeps inside it, below the host's
    // band, its columns scroll.
    void FitIn(BaseContainer& root);
    void Draw() override;

    TDefinitionNode* groups = nullptr;
    TDefinitionNode* actionParts = nullptr;
    TDefinitionNode* current = nullptr;
    bool refilling = false;
    // The project's unsaved state when the dialog opened: editing the
    // definitions changes no project data, so Cancel gives it back.
    bool projectWasModified = false;

    TreeView* tree = nullptr;
    Button* addButton = nullptr;
    Toolbar* partTools = nullptr;
    int32_t removeTool = -1;
    int32_t upTool = -1;
    int32_t downTool = -1;
    Spinner* idSpinner = nullptr;
    TValueComboBox* groupBox = nullptr;
    wxLangComboBox* nameBox = nullptr;
    Toolbar* applyTools = nullptr;
    int32_t applyTool = -1;
    TLinkControls links[2];
    RadioButton* integersUse[4] = {};
    wxLangComboBox* pointLabel = nullptr;
    ComboBox* dialogBox = nullptr;
    CheckBox* useInt3 = nullptr;
    StaticBox* integersFrame = nullptr;
    TIntegerControls integers[3];
    TSlotControls path;
    TSlotControls text;
    Button* okButton = nullptr;
    Button* cancelButton = nullptr;
    Button* applyButton = nullptr;

private:
    void CreateControls();
    Component* PartFrame();
    Component* LinksFrame();
    Component* IntegersFrame();
    Component* IntegerFrame(int32_t n);
    Component* SlotFrame(const char* caption, TSlotControls& slot, const char* const (&kinds)[3]);
    void Rule(Component* control, std::function<bool()> rule);
    void FollowUseInt3();
    bool Save();
    BaseContainer* Over();
    void ShowNotice(const std::string& text, const std::string& title);
    bool MovePart(bool up);
    std::vector<std::string> GroupNames(std::vector<size_t>& partGroups) const;

    std::vector<std::pair<Component*, std::function<bool()>>> enableRules;
};
