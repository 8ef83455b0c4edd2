#pragma once

// The command chooser of a new action part: a search box over the list of
// action-part commands, narrowed by the typed words as the inline entry
// narrows them. Return, or a double click on a line, confirms the dialog
// that holds the chooser.

#include "ui/toolkit/Container.h"

#include <cstdint>
#include <vector>

class ListBox;
class StringVecDataProvider;
class TextBox;

class ActionCommandChooser : public Container {
public:
    ActionCommandChooser();

    bool HandleEvent(Event* event) override;

    // The command of the selected line, else of the first one; 0 for none.
    int32_t ChosenCommand() const;
    void Search(const std::string& text);
    TextBox* GetSearchBox() const { return searchBox; }
    ListBox* GetList() const { return list; }

private:
    void Confirm();

    TextBox* searchBox = nullptr;
    ListBox* list = nullptr;
    StringVecDataProvider* items = nullptr; // owned by the list
    std::vector<int32_t> ids;
};
