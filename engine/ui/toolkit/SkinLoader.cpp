/*
 * Loads a skin folder and makes it the current one. LoadSkin parses skin.css into a fresh sheet,
 * prepares its declarations, runs the brightness program over its colours and then publishes the
 * sheet, after which the named colour tables and the UI font are filled from it. The current
 * sheet, directory, skin and fonts live in function-local statics that the accessors below hand
 * out. The sheet is finished before it is published, so code asking for the current sheet gets
 * either the old one or a fully prepared new one.
 */
#include "ui/toolkit/Skin.h"

#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"
#include "text/TFreetypeFont.h"
#include "text/TextHooks.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/CssStyle.h"
#include "ui/toolkit/SkinColorFormula.h"
#include "ui/toolkit/TrackedSlots.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace {

// Every UI font a load made: widgets resolved earlier keep pointing at
// theirs, so none is deleted. Each load makes a new one rather than
// reloading in place, since an old font's glyph atlas may belong to a
// renderer that is gone.
std::vector<std::unique_ptr<TFreetypeFont>>& UiFonts() {
    // The vector is allocated and never deleted, so the fonts also outlast the destruction of
    // statics at exit.
    static auto* fonts = new std::vector<std::unique_ptr<TFreetypeFont>>;
    return *fonts;
}

std::shared_ptr<CssStyleSheet>& SheetSlot() {
    // Starts as an empty sheet, so CurrentStyleSheet can be dereferenced before any skin is
    // loaded.
    static std::shared_ptr<CssStyleSheet> sheet = std::make_shared<CssStyleSheet>();
    return sheet;
}

std::string Normalised(const std::string& path) {
    return PathCollapseDots(wxString::FromStdString(path)).ToUtf8();
}

// The first test covers a whole run of property ids, so it depends on their order: an id inserted
// between kCssRight and kCssHeight would be scaled too.
bool IsScaledSize(int32_t id) {
    return (id >= kCssRight && id <= kCssHeight) || id == kCssFontSize || id == kCssMinHeight;
}

// Each url is taken as relative to the skin folder. The joined path is a temporary string, so the
// sheet is given the text to keep and the value refers to what KeepText returns.
void ResolvePicturePaths(CssStyleSheet& sheet, CssDeclaration& declaration, const std::string& directory) {
    for (CssValue& value : sheet.Values(declaration))
        if (value.type == CssValueType::Url)
            value.text = sheet.KeepText(Normalised(directory + "/" + std::string(value.text)));
}

// Declarations that a face could not apply are named once here, at load;
// picture names become paths in the skin folder and sizes are scaled. Each
// declaration is handled on its own, so one walk over them does for all
// three (a scale of 1 leaves every size as it is).
void PrepareDeclarations(CssStyleSheet& sheet, const std::string& file, const std::string& directory,
                         float scale) {
    const bool warn = GetLogLevel() >= 1;
    for (size_t r = 0; r < sheet.rules.size(); ++r)
        for (CssDeclaration& declaration : sheet.rules[r].declarations) {
            if (warn && CssDeclarationTooShort(sheet, declaration))
                Log(1, L"%s: rule %d: \"%s\" has too few values and is skipped",
                    wxString::FromStdString(file).wc_str(), int(r),
                    wxString::FromStdString(CssPropertyName(declaration.property)).wc_str());
            // A background image takes the first branch and is never scaled. For a size, the first
            // value alone is multiplied: 12 at a scale of 1.5 becomes 18.
            if (declaration.property == kCssBackgroundImage)
                ResolvePicturePaths(sheet, declaration, directory);
            else if (scale != 1.0f && IsScaledSize(declaration.property) && declaration.values.count > 0)
                sheet.Values(declaration)[0].number *= scale;
        }
}

// Looks at the first selector alone, which must consist of a single part: with the root "skin0", a
// rule for "skin0 button" is not a root rule.
bool IsRootRule(const CssRule& rule, const std::string& root) {
    return !rule.selectors.empty() && rule.selectors[0].size() == 1 && rule.selectors[0][0].typeName == root;
}

// Works in two passes, because the program has to be complete before any colour is changed and the
// root rule may stand anywhere in the sheet. Formulas from several root rules are appended to one
// program in sheet order. Without a program the colours stay as they were parsed.
void ApplyFormula(CssStyleSheet& sheet, const std::string& root) {
    ColorFormula program;
    for (const CssRule& rule : sheet.rules) {
        if (!IsRootRule(rule, root)) continue;
        for (const CssDeclaration& declaration : rule.declarations)
            if (declaration.property == kCssColorFormula && declaration.values.count > 0)
                ParseColorFormula(std::string(sheet.Values(declaration)[0].text), program);
    }
    if (program.empty()) return;
    for (CssRule& rule : sheet.rules) {
        if (rule.selectors.empty() || rule.selectors[0].empty()) continue;
        const std::string& first = rule.selectors[0][0].typeName;
        // The root's own colours and those of every part whose name starts with "skinButton" are
        // left alone; the comparison covers just the ten letters of that prefix, so longer names
        // match as well.
        if (first == root || first.compare(0, 10, "skinButton") == 0) continue;
        for (CssDeclaration& declaration : rule.declarations)
            for (CssValue& value : sheet.Values(declaration)) {
                if (value.type == CssValueType::Color) value.color = ApplyColorFormula(value.color, program);
                if (value.type != CssValueType::LinearGradient) continue;
                const std::span<CssValue> stops = sheet.Items(value);
                // At most the first two stops of a gradient are recoloured.
                for (size_t i = 0; i < stops.size() && i < 2; ++i)
                    stops[i].color = ApplyColorFormula(stops[i].color, program);
            }
    }
}

// A custom declaration holds a name and a colour, which become key and entry; one with fewer than
// two values is passed over. When a name occurs twice, the later declaration in the query's result
// wins.
void FillNamedColors(CssStyleSheet& sheet, const char* part, std::unordered_map<std::string, uint32_t>& table,
                     bool withBackground) {
    for (const CssDeclaration& declaration : sheet.Query(CssPathOfNames({part}))) {
        const std::span<const CssValue> values = sheet.Values(declaration);
        if (declaration.property == kCssCustom && values.size() >= 2)
            table[std::string(values[0].text)] = values[1].color;
        else if (withBackground && declaration.property == kCssBackgroundColor && !values.empty())
            table["background"] = values[0].color;
    }
}

bool LoadSkinFont(TFreetypeFont& font, const std::string& file, float size) {
    return font.Load(wxString::FromStdString(file), 0xffffff, false, 0xff0000, false, size, 10.0f,
                     wxPoint(1, 1), 0);
}

// Takes family and size from the "global" part, with 12 as the size when none is given. A font
// that fails to load is logged and still becomes the current UI font, so UIFont has an object to
// return.
void LoadUiFont(CssStyleSheet& sheet, const std::string& directory) {
    std::string family;
    double size = 12.0;
    for (const CssDeclaration& declaration : sheet.Query(CssPathOfNames({"global"}))) {
        const std::span<const CssValue> values = sheet.Values(declaration);
        if (values.empty()) continue;
        if (declaration.property == kCssFontFamily) family = values[0].text;
        if (declaration.property == kCssFontSize) size = values[0].number;
    }
    const std::string file = SkinFontPath(directory, family);
    // Pushed before UIFont is called, since that returns the last entry. The reference below stays
    // valid when later loads grow the vector, because the vector holds pointers.
    UiFonts().push_back(std::make_unique<TFreetypeFont>());
    TFreetypeFont& font = *UIFont();
    if (!LoadSkinFont(font, file, float(size)) && GetLogLevel() >= 1)
        Log(1, L"The skin font %s could not be loaded", wxString::FromStdString(file).wc_str());
    if (file.find("DINPro") != std::string::npos) {
        wxString medium = wxString::FromStdString(file);
        medium.Replace(L"DINPro-Light", L"DINPro-Medium", true);
        auto alternative = std::make_unique<TFreetypeFont>();
        LoadSkinFont(*alternative, medium.ToUtf8(), float(size));
        font.GetSubfonts().push_back(std::move(alternative));
    }
    // Comes after the subfont is attached, because the warm-up and the locking of the metrics are
    // meant for the font as it will be used.
    PrepareSkinFont(font);
}

} // namespace

// Returns a shared owner, not a reference, so a caller's sheet survives a later LoadSkin.
std::shared_ptr<CssStyleSheet> CurrentStyleSheet() {
    return SheetSlot();
}

static std::string& SkinDirectorySlot() {
    static std::string directory;
    return directory;
}

const std::string& CurrentSkinDirectory() {
    return SkinDirectorySlot();
}

// The reference is writable. LoadSkin reads the name when it applies the formula, so a change has
// no effect on the colours of a sheet already loaded.
std::string& RootPartName() {
    static std::string name = "skin0";
    return name;
}

// Never null: before the first load it makes an empty font. A later load makes another font
// current, while pointers returned earlier stay valid.
TFreetypeFont* UIFont() {
    if (UiFonts().empty()) UiFonts().push_back(std::make_unique<TFreetypeFont>());
    return UiFonts().back().get();
}

int32_t& UiFrameInterval() {
    static int32_t interval = 16;
    return interval;
}

// A family containing ".ttf" names a file of the skin; anything else is looked up among the system
// fonts, with Arial standing in for an empty name.
std::string SkinFontPath(const std::string& directory, const std::string& family) {
    if (family.find(".ttf") != std::string::npos) return directory + family;
    return GetSystemFontPath(family.empty() ? "Arial" : family);
}

// The LCD settings are made first so that the warm-up already runs with them, and the metrics are
// locked once it is done.
void PrepareSkinFont(TFreetypeFont& font) {
    font.lcdBackground = 0xffffff;
    font.lcdMode = true;
    font.WarmUp("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!$%&/()=?*+~#'");
    font.metricsLocked = true;
}

static Skin*& CurrentSkinSlot() {
    static Skin* current = nullptr;
    return current;
}

Skin* CurrentSkin() {
    return CurrentSkinSlot();
}

// Clears the slot only if it still holds this skin, so an older skin going away does not unset a
// newer one.
void ForgetCurrentSkin(const Skin* skin) {
    if (CurrentSkinSlot() == skin) CurrentSkinSlot() = nullptr;
}

// The skin is stored as a plain pointer without ownership, so ForgetCurrentSkin has to be called
// before the object goes away.
void LoadSkin(Skin& skin) {
    CurrentSkinSlot() = &skin;
    // The folder's pictures may have changed with it.
    skin.ForgetSharedPictures();
    // A new sheet: widgets resolved against the old one hold it until they go.
    auto sheet = std::make_shared<CssStyleSheet>();
    const std::string file = Normalised(skin.directory + "/skin.css");
    std::string text = ReadFileToString(file.c_str());
    if (text.empty() && GetLogLevel() >= 1)
        Log(1, L"The skin file %s is missing or empty", wxString::FromStdString(file).wc_str());
    sheet->Parse(std::move(text), file);
    PrepareDeclarations(*sheet, file, skin.directory, skin.GetScale());
    ApplyFormula(*sheet, RootPartName());
    // Published before the tracked slots are invalidated, so that whatever is resolved again
    // afterwards finds the new sheet.
    SheetSlot() = sheet;
    SkinDirectorySlot() = skin.directory;

    InvalidateTrackedSlots();
    // Emptied first, or names that the new skin does not define would keep the previous colours.
    skin.scriptColors.clear();
    skin.actionPartColors.clear();
    skin.namedColors.clear();
    FillNamedColors(*sheet, "script", skin.scriptColors, true);
    FillNamedColors(*sheet, "actionparts", skin.actionPartColors, false);
    FillNamedColors(*sheet, "colors", skin.namedColors, false);
    LoadUiFont(*sheet, skin.directory);
}
