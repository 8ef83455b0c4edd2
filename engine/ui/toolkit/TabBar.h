#pragma once

// Tabs: TabBar is a row or column of TabButtons that records which one was
// clicked last and leaves switching to its owner; TabButton is a caption
// with optional pin and close icons, acting on the press; Notebook stacks
// page containers under a 25-pixel horizontal tab strip and shows the page
// of the last clicked tab.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GLCharBuffer;
struct TextBoxes;

class TabButton : public Component, public CssSkinnedObject {
public:
    // From the right edge, unscaled: the close icon's zone starts 13 pixels
    // in, the pin's 24; both icons sit 5 pixels below the top.
    static constexpr int32_t kCloseOffset = 13;
    static constexpr int32_t kPinOffset = 24;
    static constexpr int32_t kIconTop = 5;

    TabButton(const std::string& text, const char* skinName, std::function<void()> onClick, int32_t indent);
    ~TabButton() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void Layout() override;

    const std::string& GetText() const { return text; }
    bool IsPinHovered() const { return pinHovered; }
    bool IsCloseHovered() const { return closeHovered; }
    // Where the button and its caption draw at the draw offset.
    TextBoxes BoxesAtDrawOffset() const;

    std::vector<std::function<void()>> clickHandlers;
    std::vector<std::function<void()>> pinHandlers;
    std::vector<std::function<void()>> closeHandlers;
    bool selected = false;
    bool showPin = false;
    bool showClose = false;

private:
    std::string text;
    std::unique_ptr<GLCharBuffer> glyphs;
    int32_t indent;
    bool pinHovered = false;
    bool closeHovered = false;
    bool indentApplied = false;
};

class TabBar : public Container, public CssSkinnedObject {
public:
    static constexpr float kThickness = 23;

    TabBar(int32_t vertical, const char* skinName, const char* buttonSkin);

    void Draw() override;
    void Layout() override;

    void AddButton(TabButton* button);
    int32_t GetSelection() const { return selection; }
    const char* GetButtonSkin() const { return buttonSkin; }

    // Draws the bar's skin at the draw offset with a size, taking the
    // parent's text colour once when the bar's own is unset.
    void DrawStrip(float stripWidth, float stripHeight);
    // Whether each visible button is a plain one whose caption's glyphs stay
    // inside its own box, clear of where any other button draws: then the
    // captions wait and reach the device together after the backgrounds.
    bool CaptionsApart();

private:
    const char* buttonSkin;
    int32_t selection = 0;

};

class Notebook : public Container {
public:
    static constexpr int32_t kStripHeight = 25;

    Notebook();
    ~Notebook() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;
    // A page deleted by its owner leaves the page list.
    void RemoveChild(Component* child) override;

    // The notebook does not own its pages; it is their parent while it has
    // them, so their skins resolve below it.
    void AddTab(const std::string& title, Container* page);
    void SetPage(int32_t index) { currentPage = index; }
    int32_t GetPage() const { return currentPage; }
    TabBar& GetTabBar() { return tabBar; }
    const std::vector<Container*>& GetPages() const { return pages; }

private:
    TabBar tabBar;
    std::vector<Container*> pages;
    int32_t currentPage = 0;

    Container* CurrentPage() const;
    void PlacePage(Container& page) const;
};
