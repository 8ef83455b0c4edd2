#pragma once

// The scrollable text box scripts build (createTextScrollPane): a background
// picture drawn as a nine-part frame, text paragraphs each in its own font,
// colour, indent, spacing and alignment with an optional picture in front,
// and a scroll bar of an up button, a down button and a thumb, each with a
// hover picture. Texts are laid out once, on the first draw or clamp after
// they were added; the mouse scrolls by three lines, by pages on the track,
// or by dragging the thumb. Main thread only.

#include "lua/TextScrollPane.h"
#include "render/pictures/TPictureIO.h"

#include <cstdint>
#include <memory>
#include <vector>

class TCFont;

class LuaTextScrollPane final : public TextScrollPane {
public:
    // The pictures of the pane, by the names scripts set them with.
    enum Picture : int32_t {
        kThumb,
        kBackground,
        kDown,
        kUp,
        kThumbHover,
        kDownHover,
        kUpHover,
        kPictureCount,
    };

    LuaTextScrollPane();
    ~LuaTextScrollPane() override;
    LuaTextScrollPane(const LuaTextScrollPane&) = delete;
    LuaTextScrollPane& operator=(const LuaTextScrollPane&) = delete;

    void AddText(const TTesObjRef& text, const TTesObjRef& font, int32_t colour, int32_t indent, int32_t spacing,
                 const std::string& picturePath, const wxPoint& pictureOffset, int32_t alignment);
    // The line step of the entry; 0 out of range or without its font.
    int32_t GetLineHeight(size_t entry) const;
    void Layout();
    // Keeps the scroll position between 0 and the content's end.
    void ClampScroll();
    bool HandleMouse(int32_t code, const wxPoint& point) override;
    bool TakeMouse(const wxPoint& point) override;
    void Draw() override;
    // Joins the game control's shown panes (once) and the button's entities.
    void Show();
    void Remove();

    void SetPicture(Picture which, const std::string& path);
    // The sum of every entry's spacing and lines.
    int32_t ContentHeight() const;
    TRect InnerArea() const;

    bool alwaysShowScrollbar = false;
    int32_t scrollPosition = 0;
    int32_t padding = 0;
    TRect rect;
    TTesObjRef button;
    TRect thumbBorders;      // left, top, right, bottom in x, y, width, height
    TRect backgroundBorders; // the same

private:
    struct Entry {
        int32_t indent = 0;
        int32_t spacing = 0;
        int32_t colour = 0;
        wxPoint pictureOffset;
        std::vector<wxString> lines;
        std::vector<int32_t> widths;
        int32_t alignment = 0;
        TTesObjRef font;
        TTesObjRef text;
        std::unique_ptr<TPictureIO> picture;
    };
    // The bar's measures for the current content, in pixels.
    struct BarGeometry {
        TRect inner;
        int32_t content = 0;
        int32_t track = 0;
        int32_t thumbLength = 0;
        int32_t thumbOffset = 0; // min(offset, highest offset)
        int32_t upHeight = 0;
        int32_t downHeight = 0;
    };

    bool m_dragging = false;
    bool m_thumbHovered = false;
    bool m_upHovered = false;
    bool m_downHovered = false;
    wxPoint m_dragAnchor;
    TPictureIO m_pictures[kPictureCount];
    std::vector<Entry> m_entries;

    TCFont* FontOf(const Entry& entry) const;
    int32_t LineStep(const Entry& entry) const;
    int32_t ThumbWidth();
    void LayOutEntry(Entry& entry, TCFont& font);
    BarGeometry Bar();
    void ScrollBy(int32_t pixels);
    void ClearHover();
    void UpdateHover(const wxPoint& point, const BarGeometry& bar);
    void PressOnBar(const wxPoint& point, const BarGeometry& bar);
    void DrawEntries(const TRect& inner);
    void DrawScrollBar(const BarGeometry& bar);
    void DrawButton(Picture normal, Picture hover, bool hovered, int32_t x, int32_t y, bool alignBottom);
};
