/*
 * Shows a column of wrapped texts with optional pictures in a clipped area, with a scroll bar that
 * answers to the mouse. Each entry is broken into lines once, by Layout, which runs before any
 * height or scroll limit is worked out. Bar turns the scroll position into pixels on the bar, and
 * mouse handling and drawing both start from its result, so they agree on where the thumb is. Show
 * enters the pane in the game's list and ties it to its button's entities; Remove undoes both and
 * also runs on destruction.
 */
#include "game/control/LuaTextScrollPane.h"

#include "data/schema/GameXmlIds.h"
#include "text/TextLanguages.h"
#include "game/control/MouseCodes.h"
#include "game/control/TGameControl.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/scenes/THInterface.h"
#include "lua/NinePartRect.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/renderer/TRenderer.h"
#include "text/TCFont.h"
#include "text/TFontManager.h"

#include <algorithm>

namespace {

constexpr int32_t kWhite = -1;

// Every "\" a "/", and no "//".
std::string NormalisePath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '\\') c = '/';
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    return out;
}

wxString WithLineBreaks(wxString text) {
    text.Replace(L"<br/>", L"\n");
    return text;
}

// The right and bottom edges lie outside: x 10 with width 5 covers 10 to 14. A rectangle without
// size contains no point.
bool Inside(const TRect& rect, const wxPoint& p) {
    return p.x >= rect.x && p.y >= rect.y && p.x < rect.x + rect.width && p.y < rect.y + rect.height;
}

// Truncated like the float arithmetic of the bar; no content or no track
// gives 0 instead of a division by zero.
int32_t Scaled(double value, double numerator, double denominator) {
    if (denominator <= 0) return 0;
    // Scaled(600, 240, 1200) gives 120. Working in double keeps the product from overflowing 32
    // bits.
    return static_cast<int32_t>(value * numerator / denominator);
}

bool Drawable(TPictureIO& picture) {
    // A picture without a path is turned down before any attempt to load it.
    return picture.PathRef().HasText() && picture.EnsureLoaded(false);
}

void SetSpriteDrawable(TPictureIO& picture, const std::string& path) {
    picture.Assign(TSprite(wxString::FromCStr(NormalisePath(path).c_str())));
}

void FlushDrawing() {
    if (TRenderer* renderer = GetRenderer()) renderer->FlushBatch();
}

} // namespace

LuaTextScrollPane::LuaTextScrollPane() {
    // The frame pictures keep their transparent margins: the nine-part
    // borders are measured on the whole picture.
    for (Picture keep : {kThumb, kBackground, kThumbHover})
        m_pictures[keep].SetNoTrim(true);
}

LuaTextScrollPane::~LuaTextScrollPane() {
    // The game's list and the entity registry hold bare pointers to the pane, which would dangle
    // if it went without this.
    Remove();
}

void LuaTextScrollPane::AddText(const TTesObjRef& text, const TTesObjRef& font, int32_t colour, int32_t indent,
                                int32_t spacing, const std::string& picturePath, const wxPoint& pictureOffset,
                                int32_t alignment) {
    Entry entry;
    entry.text = text;
    entry.font = font;
    entry.colour = colour;
    entry.indent = indent;
    entry.spacing = spacing;
    entry.pictureOffset = pictureOffset;
    entry.alignment = alignment;
    // Made even when there is no path, because DrawEntries uses the pointer without a test.
    entry.picture = std::make_unique<TPictureIO>();
    if (!picturePath.empty()) SetSpriteDrawable(*entry.picture, picturePath);
    m_entries.push_back(std::move(entry));
}

void LuaTextScrollPane::SetPicture(Picture which, const std::string& path) {
    SetSpriteDrawable(m_pictures[which], path);
}

TCFont* LuaTextScrollPane::FontOf(const Entry& entry) const {
    TGameControl* control = GetGameControl();
    // An entry without a font is left out of layout, height and drawing alike, so the three stay
    // in step.
    if (!control || !control->GetFontManager() || entry.font.IsEmpty()) return nullptr;
    return control->GetFontManager()->FindFont(entry.font);
}

int32_t LuaTextScrollPane::LineStep(const Entry& entry) const {
    TCFont* font = FontOf(entry);
    return font ? font->GetLineHeight() + entry.font.GetInt(xn::VerticalLetterSpacing) : 0;
}

int32_t LuaTextScrollPane::GetLineHeight(size_t entry) const {
    // An index past the end gives 0, so the wheel and the arrows do not move an empty pane.
    return entry < m_entries.size() ? LineStep(m_entries[entry]) : 0;
}

int32_t LuaTextScrollPane::ThumbWidth() {
    return Drawable(m_pictures[kThumb]) ? m_pictures[kThumb].GetWidth() : 0;
}

TRect LuaTextScrollPane::InnerArea() const {
    return TRect(rect.x + padding, rect.y + padding, rect.width - 2 * padding, rect.height - 2 * padding);
}

int32_t LuaTextScrollPane::ContentHeight() const {
    int32_t height = 0;
    // Spacing 10 and three lines with a step of 24 add 10 + 72 = 82.
    for (const Entry& entry : m_entries)
        if (FontOf(entry)) height += entry.spacing + LineStep(entry) * static_cast<int32_t>(entry.lines.size());
    return height;
}

void LuaTextScrollPane::LayOutEntry(Entry& entry, TCFont& font) {
    const wxString text = WithLineBreaks(TextInCurrentLanguage(entry.text));
    // With a width of 400, a thumb of 20, padding 10 and indent 30, lines may be 330 wide. The
    // thumb's width is set aside even while the bar is hidden, so wrapping never depends on
    // whether the bar shows.
    const int32_t width = rect.width - ThumbWidth() - 2 * padding - entry.indent;
    font.WrapText(text, entry.lines, width, false);
    for (const wxString& line : entry.lines) {
        wxSize size;
        font.GetTextWidth(line, size);
        // Runs parallel to the lines, one width for each, for the alignment in DrawEntries.
        // Appending is right only because Layout passes entries that have no lines yet.
        entry.widths.push_back(size.width);
    }
}

void LuaTextScrollPane::Layout() {
    for (Entry& entry : m_entries) {
        // Entries that have lines are not wrapped again, so size, padding and thumb picture must
        // be set before the first layout. An entry whose font was not found is tried again next
        // time.
        if (!entry.lines.empty() || entry.text.IsEmpty()) continue;
        if (TCFont* font = FontOf(entry)) LayOutEntry(entry, *font);
    }
}

void LuaTextScrollPane::ClampScroll() {
    Layout();
    // Content 1200, padding 10 and height 300 allow at most 920. Content shorter than the pane
    // makes the limit negative, which is why the cut at 0 comes second.
    scrollPosition = std::min(scrollPosition, ContentHeight() + 2 * padding - rect.height);
    scrollPosition = std::max(scrollPosition, 0);
}

void LuaTextScrollPane::ScrollBy(int32_t pixels) {
    scrollPosition += pixels;
    ClampScroll();
}

LuaTextScrollPane::BarGeometry LuaTextScrollPane::Bar() {
    Layout();
    BarGeometry bar;
    bar.inner = InnerArea();
    bar.content = ContentHeight();
    bar.upHeight = Drawable(m_pictures[kUp]) ? m_pictures[kUp].GetHeight() : 0;
    bar.downHeight = Drawable(m_pictures[kDown]) ? m_pictures[kDown].GetHeight() : 0;
    bar.track = std::max(bar.inner.height - bar.upHeight - bar.downHeight, 0);
    // The thumb is to the track what the visible part is to the content: inner height 280, track
    // 240 and content 1200 give 56. At the largest scroll position, 920, the offset is 184, and
    // 184 + 56 fills the track exactly.
    bar.thumbLength = std::min(bar.track, Scaled(bar.inner.height, bar.track, bar.content));
    const int32_t offset = Scaled(scrollPosition, bar.track, bar.content);
    bar.thumbOffset = std::min(offset, bar.track - bar.thumbLength);
    return bar;
}

void LuaTextScrollPane::ClearHover() {
    m_thumbHovered = m_upHovered = m_downHovered = false;
}

void LuaTextScrollPane::UpdateHover(const wxPoint& p, const BarGeometry& bar) {
    ClearHover();
    const TRect& inner = bar.inner;
    const int32_t right = inner.x + inner.width;
    if (!Inside(inner, p) || p.x < right - ThumbWidth()) return;
    const int32_t thumbTop = inner.y + bar.upHeight + bar.thumbOffset;
    // The order settles shared edges: the down arrow wins over the thumb, and the thumb over the
    // up arrow. On the bare track no flag is set, which PressOnBar takes as a request to page.
    if (p.y >= inner.y + inner.height - bar.downHeight)
        m_downHovered = true;
    else if (p.y >= thumbTop && p.y <= thumbTop + bar.thumbLength)
        m_thumbHovered = true;
    else if (p.y <= inner.y + bar.upHeight)
        m_upHovered = true;
}

void LuaTextScrollPane::PressOnBar(const wxPoint& p, const BarGeometry& bar) {
    const int32_t step = 3 * GetLineHeight(0);
    if (m_downHovered) {
        ScrollBy(step);
        return;
    }
    if (m_upHovered) {
        ScrollBy(-step);
        return;
    }
    // Hover is not updated during a drag, so the flag is still set when the button is let go and
    // the end of a drag does not page.
    if (m_thumbHovered) return;
    const TRect& inner = bar.inner;
    if (!Inside(inner, p) || p.x < inner.x + inner.width - ThumbWidth()) return;
    // One page is the visible height brought back from bar pixels: 1200 * 56 / 240 = 280.
    const int32_t page = Scaled(bar.content, bar.thumbLength, bar.track);
    ScrollBy(p.y < inner.y + bar.upHeight + bar.thumbOffset ? -page : page);
}

bool LuaTextScrollPane::HandleMouse(int32_t code, const wxPoint& p) {
    // A drag goes on outside the pane until the button is released; any other event out there is
    // left to others.
    if (!Inside(rect, p) && !m_dragging) {
        ClearHover();
        return false;
    }
    const BarGeometry bar = Bar();
    const int32_t step = 3 * GetLineHeight(0);
    switch (code) {
    case kMouseMove:
        if (m_dragging) {
            // The reverse of the offset in Bar: 60 pixels down a track of 240 with content 1200
            // scroll to 300.
            scrollPosition = Scaled(bar.content, p.y - m_dragAnchor.y, bar.track);
            ClampScroll();
        } else {
            UpdateHover(p, bar);
        }
        return true;
    case kMouseDoubleClick:
        if (m_downHovered) ScrollBy(step);
        if (m_upHovered) ScrollBy(-step);
        return true;
    case kMouseLeftDown:
        if (m_thumbHovered) {
            m_dragging = true;
            // Anchored where the pointer would be at offset 0. Pressed at y 150 with offset 40 the
            // anchor is 110, so a move to 160 asks for offset 50 and the thumb does not jump.
            m_dragAnchor = wxPoint(p.x, p.y - bar.thumbOffset);
        }
        return true;
    case kMouseClick:
    case kMouseHoldRelease:
        m_dragging = false;
        PressOnBar(p, bar);
        return true;
    case kMouseWheelUp:
        ScrollBy(-step);
        return true;
    case kMouseWheelDown:
        ScrollBy(step);
        return true;
    default:
        return false;
    }
}

bool LuaTextScrollPane::TakeMouse(const wxPoint& point) {
    return HandleMouse(kMouseMove, point);
}

void LuaTextScrollPane::DrawEntries(const TRect& inner) {
    const int32_t thumbWidth = ThumbWidth();
    int32_t y = inner.y - scrollPosition;
    for (Entry& entry : m_entries) {
        TCFont* font = FontOf(entry);
        if (!font) continue;
        const int32_t step = LineStep(entry);
        y += entry.spacing;
        if (Drawable(*entry.picture)) {
            TPictureIO& picture = *entry.picture;
            // The picture's right edge meets the text's indent, moved by the entry's own offset,
            // so it stands left of the lines.
            picture.DrawPart(TRect(inner.x + entry.indent - picture.GetWidth() + entry.pictureOffset.x,
                                   y + entry.pictureOffset.y, picture.GetWidth(), picture.GetHeight()),
                             kWhite, 1.0f);
        }
        const int32_t room = inner.width - entry.indent - thumbWidth;
        for (size_t i = 0; i < entry.lines.size(); ++i, y += step) {
            // Lines above the area are skipped, but the loop still adds their step to y.
            if (y + step < inner.y) continue;
            if (y > inner.y + inner.height + step) {
                y += step * static_cast<int32_t>(entry.lines.size() - i);
                break;
            }
            int32_t x = inner.x + entry.indent;
            if (entry.alignment == 1) x += room / 2 - entry.widths[i] / 2;
            if (entry.alignment == 2) x += room - entry.widths[i];
            font->DrawText(nullptr, entry.lines[i], 0, wxPoint(x, y), entry.colour, 1.0f, false);
        }
    }
}

void LuaTextScrollPane::DrawButton(Picture normal, Picture hover, bool hovered, int32_t x, int32_t y,
                                   bool alignBottom) {
    // Without a drawable hover picture the normal one stays in use.
    TPictureIO& picture = hovered && Drawable(m_pictures[hover]) ? m_pictures[hover] : m_pictures[normal];
    if (!Drawable(picture)) return;
    const int32_t top = alignBottom ? y - picture.GetHeight() : y;
    picture.DrawPart(TRect(x - picture.GetWidth(), top, picture.GetWidth(), picture.GetHeight()), kWhite, 1.0f);
}

void LuaTextScrollPane::DrawScrollBar(const BarGeometry& bar) {
    const TRect& inner = bar.inner;
    const int32_t right = inner.x + inner.width;
    DrawButton(kUp, kUpHover, m_upHovered, right, inner.y, false);
    DrawButton(kDown, kDownHover, m_downHovered, right, inner.y + inner.height, true);
    TPictureIO& thumb = m_thumbHovered && Drawable(m_pictures[kThumbHover]) ? m_pictures[kThumbHover]
                                                                              : m_pictures[kThumb];
    const int32_t width = ThumbWidth();
    DrawNinePart(thumb, thumbBorders,
                 TRect(right - width, inner.y + bar.upHeight + bar.thumbOffset, width, bar.thumbLength));
}

void LuaTextScrollPane::Draw() {
    DrawNinePart(m_pictures[kBackground], backgroundBorders, rect);
    // Also lays out new entries, so DrawEntries finds their lines and widths ready.
    const BarGeometry bar = Bar();
    const TRect& inner = bar.inner;
    TRenderer* renderer = GetRenderer();
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    // Drawing is batched, so the background must go out before the scissor is set, and the texts
    // before it is lifted; otherwise the wrong pictures would be clipped.
    FlushDrawing();
    // The scissor counts from the bottom edge: in a height of 720, an area at y 100 with height
    // 300 starts at 320.
    if (renderer && graphics)
        graphics->SetScissor(inner.x, renderer->RenderHeight() - inner.y - inner.height, std::max(inner.width, 0),
                             std::max(inner.height, 0));
    DrawEntries(inner);
    FlushDrawing();
    if (graphics) graphics->DisableScissor();
    if (bar.content > inner.height || alwaysShowScrollbar) DrawScrollBar(bar);
}

void LuaTextScrollPane::Show() {
    TGameControl* control = GetGameControl();
    if (!control) return;
    std::vector<TextScrollPane*>& shown = control->GetTextScrollPanes();
    // Showing a pane that is already shown changes nothing, so it is listed only once.
    if (std::find(shown.begin(), shown.end(), this) != shown.end()) return;
    shown.push_back(this);
    // Remembered apart from `button`, so Remove finds the same entities even if `button` has been
    // changed since.
    owner = button;
    if (button.IsEmpty()) return;
    TEntityRegistry& registry = TEntityRegistry::Get();
    for (const std::unique_ptr<THInterface>& interface : control->GetInterfaces()) {
        const int32_t entity = interface->FindEntityOfObject(button);
        if (entity < 0) continue;
        const auto id = static_cast<uint32_t>(entity);
        // An entity carries one pane; the one shown last takes the place of an earlier one.
        if (TextScrollPane** pane = registry.Find<TextScrollPane*>(id))
            *pane = this;
        else
            registry.Emplace<TextScrollPane*>(id, this);
        if (!registry.Find<ERenderable>(id)) registry.Emplace<ERenderable>(id, ERenderable{});
    }
}

void LuaTextScrollPane::Remove() {
    TGameControl* control = GetGameControl();
    if (!control) return;
    std::erase(control->GetTextScrollPanes(), static_cast<TextScrollPane*>(this));
    if (owner.IsEmpty()) return;
    TEntityRegistry& registry = TEntityRegistry::Get();
    for (const std::unique_ptr<THInterface>& interface : control->GetInterfaces()) {
        const int32_t entity = interface->FindEntityOfObject(owner);
        if (entity < 0) continue;
        TextScrollPane** pane = registry.Find<TextScrollPane*>(static_cast<uint32_t>(entity));
        // Another pane may have taken over the entity in the meantime, and its entry must stay.
        if (pane && *pane == this) registry.Remove<TextScrollPane*>(static_cast<uint32_t>(entity));
    }
    owner = TTesObjRef();
}
