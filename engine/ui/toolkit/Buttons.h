#pragma once

// The clickable controls: Button (a push button with a centred label),
// CheckBox (a label with a check state the skin draws), RadioButton (one
// option of a choice) and RadioButtonCollector (a captioned grid of radio
// buttons built from item texts, keeping one selected). The look is the
// skin's; user actions reach the owner through lists of callables, which
// the programmatic setters never run.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/TextLines.h"
#include "ui/toolkit/Tooltip.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GLCharBuffer;
class GridSizer;
class Label;
class wxArrayString;

class Button : public Component, public CssSkinnedObject, public TooltipHolder {
public:
    explicit Button(const std::string& label);
    ~Button() override;

    void Draw() override;
    bool HandleEvent(Event* event) override;
    void Layout() override;

    // A label of more than two bytes loses a leading "&".
    void SetLabel(const std::string& text);
    const std::string& GetLabel() const { return label; }

    std::vector<std::function<void()>> clickHandlers;
    std::function<bool()> enableCondition;
    bool hasEnableCondition = false;

private:
    std::string label;
    std::unique_ptr<GLCharBuffer> glyphs;
};

class CheckBox : public Component, public CssSkinnedObject, public TooltipHolder {
public:
    explicit CheckBox(std::string label);
    CheckBox();

    void Draw() override;
    bool HandleEvent(Event* event) override;
    void Layout() override;

    void UpdateSize() override;

    void SetLabel(const std::string& text) { label = text; }
    const std::string& GetLabel() const { return label; }
    bool IsPressed() const { return pressed; }
    // The label breaks at blanks to keep the box within pixels (with its
    // padding), which also bounds the box's least width; -1: one line.
    void SetWrapWidth(float pixels);
    size_t GetLineCount() const { return lines.empty() ? 1 : lines.size(); }

    std::vector<std::function<void(bool)>> changeHandlers;
    bool checked = false;

private:
    int32_t lastPointerX = 0;
    bool pressed = false;
    float wrapWidth = -1;
    std::string label;
    // The wrapped lines; empty while the label fits on one.
    std::vector<LabelLine> lines;

    void WrapLabel();

    // The check mark and the text, where clicks toggle.
    bool InTextZone(int32_t px);
    void Toggle();
};

class RadioButton : public Component, public CssSkinnedObject, public TooltipHolder {
public:
    explicit RadioButton(const std::string& label);
    ~RadioButton() override;

    void Draw() override;
    bool HandleEvent(Event* event) override;
    void Layout() override;

    void SetLabel(const std::string& text);
    const std::string& GetLabel() const { return label; }
    bool IsSelected() const { return selected; }
    void SetSelected(bool on) { selected = on; }

    std::vector<std::function<void(bool)>> selectHandlers;
    std::function<bool()> enableCondition;
    bool hasEnableCondition = false;

private:
    bool selected = false;
    std::string label;
    std::unique_ptr<GLCharBuffer> glyphs;
};

class RadioButtonCollector : public Container, public CssSkinnedObject {
public:
    // columns below 1 count as 1.
    explicit RadioButtonCollector(int32_t columns);
    // The caption is a child from the first Set on; before, it is only ours.
    ~RadioButtonCollector() override;

    // Rebuilds the group: the caption in row 0, item i at row i / columns + 1,
    // column i mod columns. The third argument changes nothing built.
    void Set(const std::string& caption, const wxArrayString& items, int32_t unused = 0);
    void SetSelection(int32_t index);
    // As SetSelection, then the selection handlers run with index.
    void Select(int32_t index);
    int32_t GetSelection() const { return selection; }
    int32_t GetCount() const { return int32_t(buttons.size()); }
    RadioButton* GetButton(int32_t index) const { return buttons[size_t(index)]; }
    Label* GetCaption() const { return caption; }
    GridSizer* GetGrid() const { return grid; }

    std::vector<std::function<void(int32_t)>> selectionHandlers;

private:
    int32_t columns;
    int32_t selection = -1;
    Label* caption; // a child
    std::vector<RadioButton*> buttons;
    GridSizer* grid; // the container's sizer
};
