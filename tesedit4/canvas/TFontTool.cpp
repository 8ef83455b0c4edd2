/*
 * Loads what is needed to preview a font and draws it without editing. Refresh rebuilds the state
 * from the current object, taking letters and TrueType settings from the base font if there is
 * one, and runs again when the data link reports a change. Draw only reads that state, layering
 * the picture, the base tool's drawing, the letter rectangles and the sample line.
 */
#include "canvas/TFontTool.h"

#include "canvas/TToolBox.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TSprite.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "paintbox/IPaintBox.h"
#include "render/pictures/TPictureIO.h"
#include "text/TFreetypeFont.h"

const char* const kFontSampleText = "The quick brown fox jumps over the lazy dog. 0123456789";

namespace {

constexpr float kSampleInset = 5.0f;

} // namespace

TFontTool::TFontTool(IPaintBox* paintBox)
    : TTool(paintBox), link(new TDataLink()), picture(std::make_unique<TPictureIO>()) {
    link->SetHandler(this);
    link->SetWatching(true);
}

TFontTool::~TFontTool() {
    TDataLink::Delete(link);
}

bool TFontTool::HandleEvent(Event* event) {
    // Other event types are left alone but still answered with true.
    if (event->type != kEventTesLink) return true;
    Refresh();
    return true;
}

void TFontTool::Refresh() {
    letters.clear();
    // The link is detached while the state is rebuilt and attached again below only if there is a
    // font to show.
    link->SetObject(TTesObjRef(), -1);
    colour = 0xffffff;
    picture->ReleaseTexture();
    picture = std::make_unique<TPictureIO>();
    // The letter rectangles are read from the second field, so without a valid id there is nothing
    // to load.
    if (GetObject().IsEmpty() || SecondFieldId() <= 0) return;
    const TTesObjRef base = GetObject().GetLink(xn::FontFont);
    // A font on a base font shows the base's letters, tinted in its own colour.
    const TTesObjRef& lettersFrom = base.IsEmpty() ? GetObject() : base;
    lettersFrom.GetRects(SecondFieldId(), letters);
    alphabet = lettersFrom.GetStringWx(xn::FontAlphabet);
    if (!base.IsEmpty()) {
        picture->LoadFile(base.GetSprite(xn::FontSprite).GetPath(), 0);
        colour = uint32_t(GetObject().GetInt(xn::FontColor));
    }
    link->SetObject(GetObject(), -1);
    if (!GetObject().GetBool(xn::FontTrueTypeFont)) {
        // Draw takes a missing trueType as the sign to leave out the sample line.
        trueType.reset();
        return;
    }
    LoadTrueType(lettersFrom);
}

void TFontTool::LoadTrueType(const TTesObjRef& settings) {
    trueType = std::make_unique<TFreetypeFont>();
    trueType->Load(settings.GetPathWx(xn::FontTrueTypeFontPath), uint32_t(settings.GetInt(xn::FontColor)),
                   settings.GetBool(xn::FontBorder), uint32_t(settings.GetInt(xn::FontBorderColor)),
                   settings.GetBool(xn::FontShadow), settings.GetFloat(xn::FontSize),
                   settings.GetFloat(xn::FontBorderSize), settings.GetPoint(xn::FontShadowOffset),
                   uint32_t(settings.GetInt(xn::FontShadowColor)));
    // Settings borrowed from a base font bring the base's colour, so the font's own replaces it.
    if (settings.GetRef() != GetObject().GetRef())
        trueType->colour = uint32_t(GetObject().GetInt(xn::FontColor));
    trueType->letterSpacing = settings.GetInt(xn::FontLetterSpacing);
    // Measuring once builds the sample's glyphs before the first drawing.
    trueType->TextWidth(kFontSampleText);
}

void TFontTool::Draw(IPaintBox* box) {
    // LocalToScreen belongs to TToolBox, so on another kind of paint box nothing is drawn.
    auto* toolBox = dynamic_cast<TToolBox*>(box);
    if (toolBox == nullptr) return;
    const float origin[2] = {0.0f, 0.0f};
    box->DrawPicture(box->GetTransform(), picture.get(), origin, int32_t(colour), nullptr, 1.0f);
    int32_t left = 0;
    int32_t top = 0;
    toolBox->LocalToScreen(left, top, false);
    TTool::Draw(box);
    box->DrawRects(letters, IsActive() ? 0xffffff : 0x808080, 0, 1.0f);
    if (!trueType) return;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    float zoom = 1.0f;
    box->GetView(&offsetX, &offsetY, &zoom);
    // The origin's screen position is made relative to the view before the inset is added: left
    // 120 with offsetX 100 starts the text at 25.
    trueType->RenderString(float(left - offsetX) + kSampleInset, float(top - offsetY) + kSampleInset,
                           kFontSampleText, zoom, nullptr, true, nullptr, nullptr, 0, nullptr);
}
