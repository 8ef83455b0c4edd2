#pragma once

// The game panel of the Game page: an editor of the game object with the
// game's name in a text box and, below it, the same field shown by a second
// bound control. The text box is a stand-in of the editor's text control:
// it writes the name when Enter is pressed. UI thread only.

#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextBox.h"
#include "window/TesControl.h"
#include "window/TesEditor.h"

class GameNameBox : public TextBox, public TesControl {
public:
    GameNameBox();
    bool HandleEvent(Event* event) override;
    void Draw() override;
    void SetEnabled(bool on) override { ApplyEnabled(on); }
    bool ApplyToData() override;
    bool UpdateFromData() override;
};

// Shows a string field; never writes.
class FieldLabel : public Label, public TesControl {
public:
    FieldLabel();
    bool HandleEvent(Event* event) override;
    void Draw() override;
    void SetEnabled(bool on) override { ApplyEnabled(on); }
    bool UpdateFromData() override;
};

class GamePanel : public TesEditor {
public:
    GamePanel();
    GameNameBox* GetNameBox() const { return nameBox; }
    FieldLabel* GetNameLabel() const { return nameLabel; }

private:
    GameNameBox* nameBox;
    FieldLabel* nameLabel;
};
