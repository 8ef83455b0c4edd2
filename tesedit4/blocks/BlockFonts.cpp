// Loading the blocks editor's two fonts and their glyphs for a size.

#include "blocks/BlockFonts.h"

#include "datalayer/EditorData.h"
#include "platform/Log.h"
#include "text/TFreetypeFont.h"

#include <cmath>
#include <string>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// The glyphs put into each atlas before the first block is drawn; they fix
// the line height, which later glyphs leave alone.
const std::string& BlockGlyphs() {
    static const std::string glyphs =
        std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVW!") + char(0xA7) + "$%&/()=?*+~#";
    return glyphs;
}
constexpr const char* kOperatorGlyphs = "-+/";

bool LoadAt(TFreetypeFont& font, const wxString& path, float size, const std::string& glyphs) {
    if (path.IsEmpty() || !font.Load(path, kWhite, false, 0, false, size, 0, wxPoint(0, 0), 0)) {
        Log(1, L"The blocks font %s could not be loaded at %g px", path.wc_str(), double(size));
        return false;
    }
    font.metricsLocked = false;
    font.TextWidth(glyphs);
    font.metricsLocked = true;
    return true;
}

// The size a font is loaded at for the zoom, as the font stores it.
bool AtSize(const TFreetypeFont& font, float size) {
    return font.GetSize() == int32_t(size);
}

} // namespace

// Kept until exit: their atlases go with the graphics context, not before.
TFreetypeFont& BlockFont() {
    static auto* font = new TFreetypeFont();
    return *font;
}

TFreetypeFont& OperatorFont() {
    static auto* font = new TFreetypeFont();
    return *font;
}

wxString OperatorFontPath() {
    return EditorBasePath() + wxString(L"/skins/FiraCode-Regular.ttf");
}

void LoadBlockFontOnce(const TFreetypeFont* skinFont, float zoom) {
    if (BlockFont().IsLoaded() || skinFont == nullptr || !skinFont->IsLoaded()) return;
    const float size = kBlockFontSize * (zoom > 0.0f ? zoom : 1.0f);
    LoadAt(BlockFont(), wxString::FromStdString(skinFont->GetPath()), size, BlockGlyphs());
}

void LoadOperatorFontOnce() {
    if (OperatorFont().IsLoaded()) return;
    LoadAt(OperatorFont(), OperatorFontPath(), kOperatorFontSize, kOperatorGlyphs);
}

void ReloadBlockFonts(float zoom) {
    if (zoom <= 0.0f) return;
    const auto reload = [zoom](TFreetypeFont& font, float size, const std::string& glyphs) {
        if (!font.IsLoaded() || AtSize(font, size * zoom)) return;
        // Load replaces the path the font keeps.
        const wxString path = wxString::FromStdString(font.GetPath());
        LoadAt(font, path, size * zoom, glyphs);
    };
    reload(BlockFont(), kBlockFontSize, BlockGlyphs());
    reload(OperatorFont(), kOperatorFontSize, kOperatorGlyphs);
}
