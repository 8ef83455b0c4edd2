#pragma once

// What a tree of widgets puts on the screen as text: every string a
// TrueType font is asked to draw while a recorder lives, whoever draws it (a
// label, a list's or a tree's rows, a canvas), with the box its glyphs cover
// and the clip in force. From them the faults an author reads off a page: a
// string the clip cuts across its letters or that leaves its widget, one
// that runs out of the window, one under a button's face, and two strings
// whose glyphs meet or run together.

#include "ComponentOverlaps.h"

#include "text/TFreetypeFont.h"
#include "text/TextHooks.h"
#include "text/TextRun.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/ScrollPane.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

struct DrawnString {
    std::string text;
    UiRect box;  // where its glyphs land, in the root's coordinates
    UiRect clip; // the clip in force then (the whole root without one)
};

inline UiRect Intersection(const UiRect& a, const UiRect& b) {
    const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

inline std::string ClassName(const Component& c) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? name.get() : typeid(c).name();
}

inline UiRect ScreenRect(Component& c) {
    int32_t sx = 0, sy = 0;
    c.LocalToScreen(sx, sy, false);
    return {float(sx), float(sy), c.width, c.height};
}

class DrawnTextRecorder {
public:
    explicit DrawnTextRecorder(BaseContainer& root) : m_root(root) {
        TextHooks().textDrawn = [this](TFreetypeFont& font, float x, float y, const char* begin, const char* end) {
            Record(font, x, y, std::string(begin, end));
        };
    }
    ~DrawnTextRecorder() { TextHooks().textDrawn = nullptr; }
    DrawnTextRecorder(const DrawnTextRecorder&) = delete;
    DrawnTextRecorder& operator=(const DrawnTextRecorder&) = delete;

    const std::vector<DrawnString>& Texts() const { return m_texts; }
    void Clear() { m_texts.clear(); }

    // One line per fault, "" when the strings read well:
    // - a string cut at its left or right by the clip that holds it (a
    //   text box the author types into and a code editor scroll a long
    //   line in their frame);
    // - one whose glyphs show out of the widget the hit test finds where
    //   they start, over whatever lies beside it (a text box's too);
    // - one that leaves the window, or the area given, where no clip holds
    //   it (a pane scrolls what it cuts at its top and bottom);
    // - two shown strings whose glyphs meet by more than a pixel each way,
    //   or that stand on one line with less than a letter's gap between
    //   them, so that they read as one;
    // - a string that meets the face of a button other than its own, or a
    //   shown picture.
    std::string Faults() const { return Faults({0, 0, m_root.width, m_root.height}); }
    std::string Faults(const UiRect& area) const {
        std::string found;
        std::vector<DrawnString> shown;
        for (const DrawnString& t : m_texts) {
            const UiRect seen = Intersection(t.box, t.clip);
            if (seen.width <= 0 || seen.height <= 0) continue;
            if (std::any_of(shown.begin(), shown.end(), [&](const DrawnString& s) { return Same(s, t); })) continue;
            shown.push_back(t);
            Component* drawer = DrawerOf(t);
            // A box the author cannot type into shows its text as it stands.
            const bool scrolls =
                (dynamic_cast<TextBox*>(drawer) != nullptr && drawer->IsEnabledInTree()) || ScrolledSideways(drawer);
            if (!scrolls && (t.box.x < t.clip.x - kSlack || Right(t.box) > Right(t.clip) + kSlack))
                found += Quote(t) + " is cut at its side by its clip " + DescribeRect(t.clip) + Named(drawer) + "\n";
            const UiRect own = drawer != nullptr ? ScreenRect(*drawer) : UiRect{};
            if (drawer != nullptr && !ScrolledSideways(drawer) &&
                (seen.x < own.x - kOverhang || Right(seen) > Right(own) + kOverhang))
                found += Quote(t) + " reaches out of its widget " + DescribeRect(own) + Named(drawer) + "\n";
            if (seen.x < area.x - kSlack || Right(seen) > Right(area) + kSlack || seen.y < area.y - kSlack ||
                Bottom(seen) > Bottom(area) + kSlack)
                found += Quote(t) + " runs out of its area " + DescribeRect(area) + Named(drawer) + "\n";
        }
        // A button that drew its caption lays its face over whatever text
        // meets it, and a shown picture its pixels.
        std::vector<Component*> buttons;
        for (const DrawnString& t : shown)
            if (Component* drawer = DrawerOf(t); dynamic_cast<Button*>(drawer) != nullptr) buttons.push_back(drawer);
        CollectShownPictures(m_root, buttons);
        for (const DrawnString& t : shown) {
            const Component* drawer = DrawerOf(t);
            for (Component* button : buttons) {
                const UiRect meet = Intersection(Intersection(t.box, t.clip), ScreenRect(*button));
                if (button != drawer && meet.width > kSlack && meet.height > kSlack) {
                    found += Quote(t) + Named(drawer) + " meets " + DescribeRect(ScreenRect(*button)) +
                             Named(button) + "\n";
                    break;
                }
            }
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const UiRect a = Intersection(shown[i].box, shown[i].clip);
                const UiRect b = Intersection(shown[j].box, shown[j].clip);
                const UiRect meet = Intersection(a, b);
                if (meet.width > kSlack && meet.height > kSlack)
                    found += Quote(shown[i]) + Named(DrawerOf(shown[i])) + " covers " + Quote(shown[j]) +
                             Named(DrawerOf(shown[j])) + "\n";
                else if (RunTogether(a, b))
                    found += Quote(shown[i]) + Named(DrawerOf(shown[i])) + " runs into " + Quote(shown[j]) +
                             Named(DrawerOf(shown[j])) + "\n";
            }
        return found;
    }

private:
    // Glyph quads reach a pixel past the ink for the filter's edge.
    static constexpr float kSlack = 1.0f;
    // A widget measures its caption by the letters' advances, which the
    // last letter's quad outreaches by up to two pixels.
    static constexpr float kOverhang = 3.0f;
    // Less than this between two strings on one line and they read as one
    // (a blank in the skin's font is four pixels).
    static constexpr float kLeastGap = 3.0f;

    BaseContainer& m_root;
    std::vector<DrawnString> m_texts;

    void Record(TFreetypeFont& font, float x, float y, const std::string& text) {
        float quads[4];
        if (!TextQuadBox(font, x, y, text, quads)) return;
        DrawnString drawn{text, {quads[0], quads[1], quads[2] - quads[0], quads[3] - quads[1]}, {}};
        int32_t sx = 0, sy = 0, sw = 0, sh = 0;
        m_root.GetScissorRect(sx, sy, sw, sh);
        // The scissor counts from the bottom of the window.
        drawn.clip = {float(sx), m_root.height - float(sy) - float(sh), float(sw), float(sh)};
        m_texts.push_back(std::move(drawn));
    }

    static float Right(const UiRect& r) { return r.x + r.width; }
    static float Bottom(const UiRect& r) { return r.y + r.height; }

    // Side by side on one line, most of the shorter one's height shared.
    static bool RunTogether(const UiRect& a, const UiRect& b) {
        const float shared = std::min(Bottom(a), Bottom(b)) - std::max(a.y, b.y);
        if (shared <= std::min(a.height, b.height) / 2) return false;
        const float gap = a.x < b.x ? b.x - Right(a) : a.x - Right(b);
        return gap < kLeastGap - kSlack * 2;
    }

    static void CollectShownPictures(Component& c, std::vector<Component*>& out) {
        if (!DrawnComponent(&c)) return;
        if (auto* picture = dynamic_cast<Bitmap*>(&c); picture != nullptr && picture->GetImageWidth() > 0)
            out.push_back(picture);
        if (auto* container = dynamic_cast<Container*>(&c))
            for (Component* child : container->GetChildren()) CollectShownPictures(*child, out);
    }

    // Inside a pane whose horizontal bar shows: what it cuts at its sides
    // the bar brings into view.
    static bool ScrolledSideways(const Component* c) {
        for (const Component* at = c; at != nullptr; at = at->GetParent())
            if (auto* pane = dynamic_cast<const ScrollPane*>(at); pane != nullptr && pane->IsHorizontalShown())
                return true;
        return false;
    }

    // The widget where the glyphs start, which drew them.
    Component* DrawerOf(const DrawnString& t) const {
        const UiRect seen = Intersection(t.box, t.clip);
        return m_root.FindComponentAt(seen.x + kSlack + 1, seen.y + seen.height / 2);
    }
    static std::string Named(const Component* c) { return " [" + (c != nullptr ? ClassName(*c) : "nothing") + "]"; }

    // Drawn twice in one frame at one place (a row and its highlight).
    static bool Same(const DrawnString& a, const DrawnString& b) {
        return a.text == b.text && a.box.x == b.box.x && a.box.y == b.box.y;
    }
    static std::string Quote(const DrawnString& t) { return "\"" + t.text + "\" " + DescribeRect(t.box); }
};
