#pragma once

// The toolkit's text widgets. Label: lines of UTF-8 text in its skin's
// font, optionally word-wrapped to its width, optionally clickable, with a
// tooltip. LabelWithRightText: one line with a second text flush right in
// the skin's plain colour, for key/value rows. Both are leaves sized by
// their parent's sizer from the minimum size they compute; a Label that
// clipsText and is given less width than its text shows what fits.

#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/TextLines.h"
#include "ui/toolkit/Tooltip.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GLCharBuffer;
class TFreetypeFont;
struct TextBoxes;

// Sets the font's colour to the skin's current text colour, keeping the
// old one as its saved colour; an unset colour leaves the font's.
void UseSkinTextColor(const CssSkinnedObject& skin, TFreetypeFont& font);

class Label : public Component, public CssSkinnedObject, public TooltipHolder {
public:
    static constexpr int64_t kMaxDrawnBytes = 500;

    explicit Label(std::string text);
    Label(std::string text, const std::string& tooltip, const char* skinName);
    ~Label() override;

    void Draw() override;
    void Layout() override;
    void UpdateSize() override { WrapLines(); }
    bool HandleEvent(Event* event) override;

    void SetText(const std::string& newText);
    const std::string& GetText() const { return text; }
    void SetWordWrap() { wordWrap = true; }
    void SetTextWidth(int32_t pixels);
    void WrapLines();
    const std::vector<LabelLine>& GetLines() const { return lines; }
    // Where the label and its lines draw at the draw offset.
    TextBoxes BoxesAtDrawOffset() const;

    std::vector<std::function<void()>> clickHandlers;
    std::function<bool()> enableCondition;
    bool hasEnableCondition = false;
    // For a field row's label that a narrowing grid may squeeze: drawn
    // clipped to its rectangle instead of running under the next cell.
    // Others draw their whole text, as a caption whose sizer gives it a
    // narrow rectangle does.
    bool clipsText = false;

private:
    // The text's width in the font it was measured with, kept until the
    // text, the font or the font's letter spacing changes: a page measures
    // each label at every level it is laid out at.
    struct MeasuredWidth {
        const TFreetypeFont* font = nullptr;
        uint64_t revision = 0;
        int32_t letterSpacing = 0;
        int32_t width = -1;
    };
    int32_t TextWidth();

    MeasuredWidth measured;
    std::vector<LabelLine> lines;
    std::vector<std::unique_ptr<GLCharBuffer>> glyphBuffers;
    std::string text;
    int32_t textWidth = -1;
    bool wordWrap = false;
};

class LabelWithRightText : public Component, public CssSkinnedObject, public TooltipHolder {
public:
    LabelWithRightText(const std::string& left, const std::string& right);
    ~LabelWithRightText() override;

    void Draw() override;
    void Layout() override;
    bool HandleEvent(Event* event) override;

    std::vector<std::function<void()>> clickHandlers;
    std::function<bool()> enableCondition;
    bool hasEnableCondition = false;
    std::string leftText;
    std::string rightText;

private:
    std::unique_ptr<GLCharBuffer> leftBuffer;
    std::unique_ptr<GLCharBuffer> rightBuffer;
};
