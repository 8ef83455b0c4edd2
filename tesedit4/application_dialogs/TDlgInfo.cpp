/*
 * Builds the about box as one column: the picture, the disabled text box and a row with the OK
 * button. The constructor reads the UI scale once and multiplies its sizes by it, so an open box
 * does not follow a later change. AboutText needs no dialog and can be called on its own.
 */
#include "application_dialogs/TDlgInfo.h"

#include "application/EditorUiScale.h"
#include "platform/Version.h"
#include "platform/wxString.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"

namespace {

constexpr int kBuild = 1251;
constexpr const wchar_t* kScripting = L"Lua 5.4.0";
constexpr const char* kCredits =
    "Made with SDL, OpenGL, FreeType, HarfBuzz, Lua, FFmpeg, Ogg Vorbis, Opus, libpng, libwebp, zlib, "
    "libzip, libcurl, Box2D, ANTLR, RapidXML, RapidJSON, Assimp, Clipper and GTK.";
// Sizes before scaling: at a scale of 1.5 the box is 990 wide and high and the picture at least
// 825 high.
constexpr float kAboutSide = 660;
constexpr float kPictureHeight = 550;
constexpr float kTextHeight = 100;

} // namespace

std::string AboutText() {
    // The wide strings made from narrow text are temporaries; they live until the whole Format
    // call ends, so their pointers stay valid while it reads them.
    const wxString text = wxString::Format(L"Tessarline %ls (Build %d) Powered by %ls\n\n%ls",
                                           wxString::FromCStr(ProgramVersion()).wc_str(), kBuild, kScripting,
                                           wxString::FromStdString(kCredits).wc_str());
    return text.ToUtf8();
}

TDlgInfo::TDlgInfo() : Dialog("") {
    SetTitle("About TesEdit");
    const float scale = UiScale();
    width = kAboutSide * scale;
    height = kAboutSide * scale;
    auto* column = new AlignSizer(1);
    SetSizer(column);
    picture = new Bitmap(SkinImagePath() + "splash.png", "");
    picture->SetSkinName("home-logo");
    picture->SetMinSize(kUnsetSize, kPictureHeight * scale);
    column->Add(picture, -1, 0);
    text = new TextBox;
    text->SetEnabled(false);
    // A disabled box does not scroll: the credits wrap to its width or are
    // cut off unread.
    text->SetMultiLine(true);
    text->SetMinSize(kUnsetSize, kTextHeight * scale);
    text->SetText(AboutText());
    column->Add(text);
    auto* row = new AlignSizer(0);
    column->AddSizer(row, -1, 0);
    auto* ok = new Button("&OK");
    // The handler keeps a pointer to this dialog and must not be called after it is gone.
    ok->clickHandlers.push_back([this] { Close(0); });
    row->Add(ok, -1, 0);
}

TDlgInfo::~TDlgInfo() = default;
