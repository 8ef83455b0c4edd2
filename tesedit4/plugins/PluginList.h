#pragma once

// The plug-ins page's list and panels: PluginInfo is the panel of one
// plug-in (its texts, link, buttons and settings), PluginProvider the list
// box's items, one per panel, filtered and highlighted by a search text and
// showing only the selected plug-in's panel, which outlives a rebuild of
// the page by its folder name.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/store/TTesObjRef.h"
#include "platform/wxString.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/DataProvider.h"

class Bitmap;
class Button;
class TesComponent;
class ItemStyle;
class Label;
class ListBox;

// Row words of the states: 0 available, 1 locally available, 2 installed,
// 3 deactivated, 4 error, 5 update available; empty for any other.
const char* PluginStateWord(int32_t state);
// The second skin name of a state's badge: "badge-available" for 0 and any
// unknown state, "badge-installed" for 2 and 5.
const char* PluginBadgeStyle(int32_t state);

// A page lists hundreds of plug-ins and shows one panel at a time, so a
// panel makes its labels and buttons when it is first shown. Until then
// these keep what the page gives them, and pass it on once the widget is
// there.
struct PanelLabel {
    std::string text, tooltip;
    Label* label = nullptr;

    const std::string& GetText() const { return text; }
    const std::string& GetTooltipText() const { return tooltip; }
    void SetText(const std::string& value);
    void SetTooltip(const std::string& value);
};

struct PanelButton {
    bool visible = true;
    std::vector<std::function<void()>> clickHandlers;
    Button* button = nullptr;

    bool IsVisible() const { return visible; }
    void SetVisible(bool show);
    void Hide() { SetVisible(false); }
};

class PluginInfo : public Container, public CssSkinnedObject {
public:
    explicit PluginInfo(const TTesObjRef& component);
    ~PluginInfo() override;

    // Makes the widgets when they are not there yet, and shows the panel.
    void ShowPanel();
    bool IsBuilt() const { return built; }
    // A panel laid out while it shows makes its widgets first: with nothing
    // selected every panel shows.
    void UpdateSize() override;

    TTesObjRef component;
    PanelButton removeButton, installButton, deactivateButton, activateButton, updateButton;
    PanelLabel titleLabel, infoLabel, descriptionLabel, warningLabel, linkLabel;
    // The row's icon too, so it is there before the panel is built.
    Bitmap* picture;
    // The plug-in's settings, edited in place; null for a plug-in the
    // project does not use, and until the panel is built.
    TesComponent* settings = nullptr;
    std::string folder;
    int32_t state = 0;
    int32_t pluginVersion = 0;
    wxString name, description, date, version, author, link;

private:
    bool built = false;

    void Build();
};

// Whether the component hangs below a window's root: a page still being
// built is laid out once it is shown, not before.
bool IsInWindow(Component* component);

// Hands a non-empty link to the desktop's opener (xdg-open on PATH).
void OpenLinkLabelClick(const std::string& link);

// Draws its rows itself: the icon, the title with the search's matches
// marked, the info line and the state's badge, one line of text plus 70
// units high.
class PluginProvider : public DataProvider {
public:
    PluginProvider();
    ~PluginProvider() override;

    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>& selection) override;
    bool IsItemVisible(int64_t index) override;
    void StyleItems(ItemStyle& style) override;
    void DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected,
                  int32_t textX, int32_t textY, GLCharBuffer& textCache) override;
    bool HasCustomDraw() override { return true; }
    // Not while a search marks its matches: their marks go over the titles.
    bool RowTextsApart(const ItemStyle& style) override;

    // Not owned: the page's container holds them.
    std::vector<PluginInfo*> panels;
    std::string searchText;
    // Per panel, the (start, end) byte ranges of the exact matches in its Name.
    std::vector<std::vector<std::pair<size_t, size_t>>> matches;
    std::unordered_map<int64_t, bool> visible;
    // The list the items show in; its state is reset by a search.
    ListBox* list = nullptr;

private:
    // A drawn text's laid-out glyphs, kept while the text stays the same:
    // a scrolled list draws the same rows frame after frame.
    struct DrawnText {
        std::string text;
        std::unique_ptr<GLCharBuffer> glyphs;
    };

    std::vector<std::string> texts;
    // Per panel, its title and its info line; per state, its badge word.
    std::vector<DrawnText> titleTexts, infoTexts;
    DrawnText badgeTexts[6];
    // "badge" with each state's own name, in PluginBadgeStyle's order;
    // placed under the list and resolved before the first is drawn.
    std::vector<std::unique_ptr<ItemStyle>> badges;
    bool badgesPlaced = false;

    ItemStyle& Badge(int32_t state);
    void DrawTitle(size_t index, ItemStyle& style, float x, float y);
    void DrawBadge(int32_t state, float x, float y);
    static GLCharBuffer& Glyphs(DrawnText& drawn, const std::string& text);
    DrawnText& RowText(std::vector<DrawnText>& list, size_t index);
};

// The search box's change handler, with the box's whole text.
void FilterPluginList(PluginProvider& provider, const std::string& text);
// The folder of the panel selected last, for the page built next.
std::string& LastSelectedPlugin();
bool IsSelectedPluginFolder(const std::string& folder);
