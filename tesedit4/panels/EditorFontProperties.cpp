/*
 * Builds its controls from a table of rows, remembers each under its field id, then registers them
 * in the order of a second table. UpdateControls finds the controls again by field id and enables
 * or disables them from the font's flags and its link to another font. Writing the sprite path
 * triggers OnSpriteChanged, which detects the letters of the picture and stores them in the font.
 */
#include "panels/EditorFontProperties.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/TSprite.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/TesColorCtrl.h"
#include "fieldcontrols/TesObjLinksCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "fieldcontrols/TesPointCtrl.h"
#include "panels/FontLetterDetection.h"
#include "platform/wxString.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextBox.h"
#include "window/TesCheckBox.h"
#include "window/TesLinkComboBox.h"
#include "window/TesSpinCtrl.h"
#include "window/TesTextCtrl.h"

namespace {

constexpr int32_t kFontCellFlag = 2;
constexpr int32_t kFontPathWidth = 180;
constexpr float kFontLinkWidth = 236;

enum FontRowKind { kFontCheck, kFontPath, kFontLinkCombo, kFontSpin, kFontColour, kFontPoint, kFontLinks, kFontText };

// One row of the form. The limits and the initial value count only for spin controls, and
// checkColumn only for check boxes. A check box needs a label and a point a tip, as these are used
// without a test for null.
struct FontRow {
    char grid;        // 'A' to 'E'
    int32_t row;
    const char* label; // null: none
    const char* tip;   // null: none
    int32_t field;
    FontRowKind kind;
    int32_t low = 0;
    int32_t high = 0;
    int32_t initial = 0;
    int32_t checkColumn = 0; // where a check box's own caption stands
};

// The controls are made in this order. Grid 'E' has its caption in row 0, added by the
// constructor, so its list starts at row 1.
constexpr FontRow kFontRows[] = {
    {'A', 0, "FontTrueTypeFont", nullptr, xn::FontTrueTypeFont, kFontCheck},
    {'A', 2, "FontSprite", nullptr, xn::FontSprite, kFontPath},
    {'A', 3, "FontTrueTypeFontPath", nullptr, xn::FontTrueTypeFontPath, kFontPath},
    {'A', 4, "FontFont", "FontFontTip", xn::FontFont, kFontLinkCombo},
    {'A', 5, "FontSize", nullptr, xn::FontSize, kFontSpin, 1, 1000, 1},
    {'B', 0, "FontAutoLineBreak", "FontAutoLineBreakTip", xn::FontAutoLineBreak, kFontCheck},
    {'B', 1, "FontLineWidth", "FontLineWidthTip", xn::FontLineWidth, kFontSpin, 0, 5000, 0},
    {'B', 2, "FontLetterSpacing", "FontLetterSpacingTip", xn::FontLetterSpacing, kFontSpin, -1000, 1000, 0},
    {'B', 3, "FontLineSpacing", "FontLineSpacingTip", xn::VerticalLetterSpacing, kFontSpin, -1000, 1000, 0},
    {'B', 4, "FontSpaceWidth", "FontSpaceWidthTip", xn::FontSpaceWidth, kFontSpin, 0, 100, 0},
    {'C', 3, "FontColor", nullptr, xn::FontColor, kFontColour},
    {'C', 4, "FontBorder", nullptr, xn::FontBorder, kFontCheck, 0, 0, 0, 1},
    {'C', 5, "FontBorderColor", nullptr, xn::FontBorderColor, kFontColour},
    {'C', 6, "FontBorderSize", nullptr, xn::FontBorderSize, kFontSpin, 0, 10000, 10},
    {'C', 7, "FontShadow", nullptr, xn::FontShadow, kFontCheck, 0, 0, 0, 1},
    {'C', 8, "FontShadowOffset", "ShadowOffsetTip", xn::FontShadowOffset, kFontPoint},
    {'C', 9, "FontShadowColor", nullptr, xn::FontShadowColor, kFontColour},
    {'E', 1, nullptr, nullptr, xn::FontSubtypes, kFontLinks},
    {'D', 0, "FontKerning", "FontKerningTip", xn::FontKerning, kFontText},
    {'D', 1, "FontAlphabet", nullptr, xn::FontAlphabet, kFontText},
};

// Holds the same twenty fields as the row table. A field listed here but missing there would be
// registered with a null control, and one missing here would be shown but not bound.
constexpr int32_t kFontRegistrationOrder[] = {
    xn::FontSubtypes,     xn::FontAutoLineBreak,  xn::FontLineWidth,    xn::FontTrueTypeFont,
    xn::FontFont,         xn::FontTrueTypeFontPath, xn::FontSize,       xn::FontColor,
    xn::FontBorder,       xn::FontBorderColor,    xn::FontBorderSize,   xn::FontShadow,
    xn::FontShadowOffset, xn::FontShadowColor,    xn::FontSprite,       xn::FontLetterSpacing,
    xn::VerticalLetterSpacing, xn::FontSpaceWidth, xn::FontKerning,     xn::FontAlphabet,
};

// A check box carries its own caption and tip, so it takes a single cell and gets no separate
// label.
TesControl* MakeFontCheck(const FontRow& spec, GridSizer& grid) {
    auto* box = new TesCheckBox(tr(spec.label));
    if (spec.tip != nullptr) box->SetTooltip(tr(spec.tip));
    grid.AddAt(box, spec.row, spec.checkColumn, kFontCellFlag);
    return box;
}

// The limits of the border size are in tenths as well: its highest value of 10000 means 1000
// pixels.
TesControl* MakeFontSpin(const FontRow& spec) {
    auto* spin = new TesSpinCtrl(spec.low, spec.high, spec.initial);
    // Tenths in the field, whole pixels on screen.
    if (spec.field == xn::FontBorderSize) spin->SetDecimals(1);
    return spin;
}

TesControl* MakeFontPath(const FontRow& spec) {
    auto* path = new TesPathCtrl();
    // Just the sprite path gets the hook that detects letters after a write; the TrueType path
    // goes without one.
    if (spec.field == xn::FontSprite) {
        path->SetKind(0);
        path->SetAfterWrite([](TTesObjRef font) { EditorFontProperties::OnSpriteChanged(font); });
    }
    path->GetTextBox()->SetPreferredWidth(kFontPathWidth);
    return path;
}

TesControl* MakeFontLinks() {
    auto* links = new TesObjLinksCtrl();
    TTessarline* data = GetTessarline();
    TTesObjFilter filter;
    if (data != nullptr && filter.Parse(data, "\\eGame\\VGameFontLinks\\eFonts"))
        links->SetObjFilter(&filter, data->GetGameObject());
    links->SetMinSize(220, 130);
    return links;
}

TesControl* MakeFontLinkCombo() {
    auto* combo = new TesLinkComboBox();
    combo->SetMinSize(kFontLinkWidth, kUnsetSize);
    // Keeps the font itself out of the box, so that it cannot be picked there as its own link.
    combo->SetExcludeSelf(true);
    return combo;
}

TesControl* MakeFontControl(const FontRow& spec, GridSizer& grid) {
    if (spec.kind == kFontCheck) return MakeFontCheck(spec, grid);
    Label* label = nullptr;
    if (spec.label != nullptr) {
        label = new Label(tr(spec.label));
        // The fields themselves hold no tip: their row's label shows it.
        if (spec.tip != nullptr) label->SetTooltip(tr(spec.tip));
        // Reads the grid's setting at this moment, so narrowsToFit must be set before the rows are
        // made.
        label->clipsText = grid.narrowsToFit;
        grid.AddAt(label, spec.row, 0, kFontCellFlag);
    }
    TesControl* control = nullptr;
    switch (spec.kind) {
    case kFontPath: control = MakeFontPath(spec); break;
    case kFontLinkCombo: control = MakeFontLinkCombo(); break;
    case kFontSpin: control = MakeFontSpin(spec); break;
    case kFontColour: {
        auto* colour = new TesColorCtrl();
        if (spec.field == xn::FontShadowColor) colour->EnableAlpha();
        control = colour;
        break;
    }
    case kFontPoint: {
        auto* point = new TesPointCtrl();
        point->SetTooltip(tr(spec.tip));
        control = point;
        break;
    }
    case kFontLinks: control = MakeFontLinks(); break;
    default: control = new TesTextCtrl(); break;
    }
    // The link list has no label beside it, so it starts in column 0; the other controls leave
    // that column to their caption.
    grid.AddAt(control->widget, spec.row, spec.kind == kFontLinks ? 0 : 1, kFontCellFlag);
    if (label != nullptr) control->SetFieldLabel(wxString::FromStdString(label->GetText()));
    return control;
}

} // namespace

EditorFontProperties::EditorFontProperties() {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    auto* top = new AlignSizer(0);
    column->AddSizer(top);
    GridSizer* grids[5] = {};
    // Side by side in a narrow window, the grids' fields narrow to their
    // grid rather than run under the next grid's captions.
    for (int32_t g : {0, 1, 2, 4}) {
        grids[g] = new GridSizer;
        grids[g]->narrowsToFit = true;
        top->AddSizer(grids[g]);
    }
    // Grid D lies below the other four and is not set to narrow its fields.
    grids[3] = new GridSizer;
    column->AddSizer(grids[3]);
    grids[4]->AddAt(new Label(tr("FontSubtypes")), 0, 0, kFontCellFlag);
    // The letter gives the index: 'A' is 0 and 'E' is 4, so a row's letter must lie in that range.
    for (const FontRow& spec : kFontRows)
        fields.emplace_back(spec.field, MakeFontControl(spec, *grids[spec.grid - 'A']));
    for (int32_t field : kFontRegistrationOrder) RegisterControl(ControlOf(field), field);
}

TesControl* EditorFontProperties::ControlOf(int32_t fieldId) const {
    for (const auto& [field, control] : fields)
        if (field == fieldId) return control;
    return nullptr;
}

// A field without a control is passed over.
void EditorFontProperties::Enable(int32_t fieldId, bool on) const {
    if (TesControl* control = ControlOf(fieldId)) control->widget->SetEnabled(on);
}

// A TrueType font linked to another has its path, size and border disabled, while its shadow box
// stays enabled. One with no link and its border off has the border box enabled but the border's
// colour and size disabled. A sprite font has all of these disabled and its sprite, space width
// and kerning enabled. Rows not named here, such as the link itself and the font's colour, are
// left as they are.
void EditorFontProperties::UpdateControls() {
    const TTesObjRef font = GetObject();
    const bool trueType = font.GetBool(xn::FontTrueTypeFont);
    const bool own = font.GetLink(xn::FontFont).IsEmpty();
    const bool border = font.GetBool(xn::FontBorder);
    const bool shadow = font.GetBool(xn::FontShadow);
    Enable(xn::FontLineWidth, font.GetBool(xn::FontAutoLineBreak));
    for (int32_t field : {xn::FontTrueTypeFontPath, xn::FontSize, xn::FontBorder}) Enable(field, trueType && own);
    for (int32_t field : {xn::FontBorderColor, xn::FontBorderSize}) Enable(field, trueType && own && border);
    Enable(xn::FontShadow, trueType);
    for (int32_t field : {xn::FontShadowOffset, xn::FontShadowColor}) Enable(field, trueType && shadow);
    for (int32_t field : {xn::FontSprite, xn::FontSpaceWidth, xn::FontKerning}) Enable(field, !trueType);
}

// Runs as the path control's hook and is handed only the font, so it needs no panel. The path is
// read back from the font, which means it must be stored before this is called. The detected
// letters are set as the whole list, not added to it.
void EditorFontProperties::OnSpriteChanged(const TTesObjRef& font) {
    if (font.IsEmpty()) return;
    const TRectList letters = DetectFontLettersInFile(font.GetSprite(xn::FontSprite).GetPath());
    // Inside the path's write the letters join its step; without one (the
    // path was unchanged, or written alone) they stand as a step of their own.
    TEditCommand::SetValue(font, xn::FontLetters, TCommandValue::ListOf(letters, TCommandValue::Rect)).Run();
}
