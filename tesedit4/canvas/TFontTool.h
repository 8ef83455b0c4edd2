// The fonts page's tool: shows a font's letter rectangles over its picture
// (white while the tool is active), the tinted picture of the base font a
// font borrows its letters from, and a TrueType font's sample line. It
// edits nothing and reloads on every change of the font.
#pragma once

#include <memory>
#include <vector>

#include "canvas/TTool.h"

class TDataLink;
class TFreetypeFont;
class TPictureIO;

extern const char* const kFontSampleText;

class TFontTool : public TTool {
public:
    explicit TFontTool(IPaintBox* paintBox);
    ~TFontTool() override;

    bool HandleEvent(Event* event) override;
    void Refresh() override;
    void Draw(IPaintBox* box) override;

    const std::vector<TRect>& Letters() const { return letters; }
    const wxString& Alphabet() const { return alphabet; }
    TFreetypeFont* TrueTypeFont() const { return trueType.get(); }
    TPictureIO* Picture() const { return picture.get(); }
    uint32_t Colour() const { return colour; }

private:
    std::vector<TRect> letters;
    wxString alphabet;
    TDataLink* link;
    std::unique_ptr<TFreetypeFont> trueType;
    std::unique_ptr<TPictureIO> picture;
    uint32_t colour = 0xffffff;

    void LoadTrueType(const TTesObjRef& settings);
};
