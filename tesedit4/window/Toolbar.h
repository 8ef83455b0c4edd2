#pragma once

// The editor's strip of picture tools: plain buttons, toggles and radio
// groups (a run of radio tools with nothing else between them, the first
// one checked), each with click handlers. Other components may sit in the
// bar too; they do not end a radio run. Ids are the order of adding and
// never change. UI thread only.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class AlignSizer;
class Bitmap;

enum ToolbarType : int32_t { kToolRadio = 0, kToolButton = 1, kToolToggle = 2, kToolNone = 3 };

struct ToolEntry {
    int32_t id = 0;
    int32_t group = -1; // -1 for tools that are not radio tools
    int32_t kind = kToolButton;
    Bitmap* tool = nullptr; // a child of the bar
    std::string image;      // the path of the tool's picture
    bool checked = false;
    std::vector<std::function<void()>> handlers;
};

class Toolbar : public Container, public CssSkinnedObject {
public:
    Toolbar(bool vertical, const char* skinClass);

    void Draw() override;
    // Nothing until EnableLayout: the bar keeps its arrangement while its
    // owner is still adding tools.
    void Layout() override;

    // align is the tool's priority in the bar's sizer; the flag selects
    // nothing yet (every owner passes false).
    int32_t AddTool(ToolbarType kind, const std::string& image, const std::string& disabledImage,
                    const std::string& tooltip, int32_t align, bool flag);
    void AddSeparator();
    void AddControl(Component* control, int32_t flags, int32_t position);
    // An id that no tool has gets one shared empty list or condition.
    std::vector<std::function<void()>>& Handlers(int32_t id);
    std::function<bool()>& EnableCheck(int32_t id);
    void EnableTool(int32_t id, bool enable);
    void ShowTool(int32_t id, bool show);
    bool IsToolChecked(int32_t id) const;
    // Sets one tool's state without running handlers or touching its group.
    void CheckTool(int32_t id, bool check);
    Bitmap* GetTool(int32_t id) const;
    // A toggle whose picture stays the same either way (play, mute) takes
    // the skin's "toggletool" look, which marks it while it is pressed.
    void ShowPressedLook(int32_t id);
    int32_t FindToolId(const Component* component) const;
    void DropTool(int32_t) {}
    void EnableLayout() { layoutEnabled = true; }

    const std::vector<ToolEntry>& GetTools() const { return tools; }
    void OnToolClicked(const Bitmap* widget);

private:
    bool layoutEnabled = false;
    std::vector<ToolEntry> tools;
    int32_t lastKind = kToolNone;
    int32_t currentGroup = 0;
    AlignSizer* bar = nullptr; // owned by the container

    const ToolEntry* Find(int32_t id) const;
    ToolEntry* Find(int32_t id);
    void SetChecked(ToolEntry& entry, bool check);
};
