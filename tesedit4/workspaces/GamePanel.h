#pragma once

// The game panel of the Game page: a property area that edits the object
// chosen in the page's tree, one row per field that the project stores:
// the object's name, then each text, number, flag and link field with the
// field control of its type, bound to that field. Every edit is one undo
// step of the editor's commands. Rows are built again only when the object
// changes, so a notice during typing never takes the control away.
// UI thread only.

#include "window/TesEditor.h"

#include <cstdint>
#include <vector>

class Component;
class Container;
class Label;
class ScrollPane;
class TFieldDef;
class TesControl;

// The rows: a label and a control each, laid out one under the other.
class PropertyRows : public Container {
public:
    PropertyRows();
    void Layout() override;
    void UpdateSize() override;

    struct Row {
        Label* label = nullptr;
        Component* control = nullptr;
        int32_t fieldId = -1;
    };
    const std::vector<Row>& GetRows() const { return rows; }
    void AddRow(Label* label, Component* control, int32_t fieldId);
    // Deletes the rows' components: called when the panel's object changes,
    // which no row's own handler does.
    void ClearRows();
    // The control of the field's row, or null; -1 is the name row.
    Component* FindControl(int32_t fieldId) const;

private:
    std::vector<Row> rows;
};

class GamePanel : public TesEditor {
public:
    GamePanel();
    // Builds the rows for another object, then binds them; the object shown
    // already changes nothing.
    void SetObject(const TTesObjRef& object) override;
    PropertyRows* GetRows() const { return rows; }

private:
    ScrollPane* pane;
    PropertyRows* rows;
    TTesObjRef shown;

    void BuildRows(const TTesObjRef& object);
    void AddControl(Component* control, TesControl* bound, const std::string& caption, int32_t fieldId);
    void AddLinkControl(const TFieldDef& def, const std::string& name, const std::string& caption);
};
