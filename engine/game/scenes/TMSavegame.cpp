/*
 * Manages numbered savegame and bookmark files: finds them in one shared folder, reads their title
 * and game file, shows them in a menu and writes new ones. The folder must be set before a slot is
 * used, because file names are built from it at each call. An active slot has its title read at
 * once, while the thumbnail waits for the first DrawThumbnail. Save builds the container from the
 * data and a temporary picture, writes it, drops the cached texture and activates a savegame slot
 * again, so that the menu shows the new state.
 */
#include "game/scenes/TMSavegame.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TSObject.h"
#include "data/schema/TTessarlineGame.h"
#include "files/ComposedFileFormat.h"
#include "files/ComposedFileRegistry.h"
#include "files/ComposedFileWriter.h"
#include "files/ContainerPasswords.h"
#include "files/GameDataLoading.h"
#include "files/TComposedFile.h"
#include "files/TXMLWriter.h"
#include "game/scenes/SavegameThumbnail.h"
#include "game/scenes/THScene.h"
#include "game/services/TGameClientSDK.h"
#include "game/services/TGameState.h"
#include "platform/Clock.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/TDir.h"
#include "platform/TFileStream.h"
#include "platform/TStandardPaths.h"
#include "platform/wxFileName.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "text/TFontManager.h"

#include <algorithm>
#include <cwchar>

namespace {

wxString& SavegameFolder() {
    static wxString folder;
    return folder;
}

// The format must hold exactly one %lld, which the cast matches on platforms where int64_t is a
// different type; the result must fit in 64 characters.
wxString SlotNumberText(const wchar_t* format, int64_t number) {
    wchar_t text[64];
    std::swprintf(text, 64, format, static_cast<long long>(number));
    return wxString(text);
}

// The numbers of the folder's entries whose names begin with the prefix
// (8 letters); the text up to the first "." must be a whole decimal number.
bool ListSlotNumbers(const wchar_t* prefix, std::vector<int32_t>& numbers) {
    numbers.clear();
    const wxString& folder = SavegameFolder();
    TDir dir;
    if (!TDir::DirExists(folder) || !dir.Open(folder)) return false;
    wxString name;
    for (bool more = dir.GetFirst(name, wxString(prefix) + L"*.*", 0); more; more = dir.GetNext(name)) {
        // The search pattern assures the 8 letters of the prefix, without which substr could
        // throw. "savegame07.dat" leaves "07.dat", then "07", and gives 7; "savegame.dat" leaves
        // nothing and is skipped.
        const std::wstring text = std::wstring(name.wc_str()).substr(8);
        const std::wstring middle = text.substr(0, text.find(L'.'));
        if (middle.empty()) continue;
        wchar_t* end = nullptr;
        // wcstol sets errno on overflow but does not clear it, so an old error would reject a good
        // number. Text such as "7a" is caught by the end pointer, which stops at the "a".
        errno = 0;
        const long value = std::wcstol(middle.c_str(), &end, 10);
        if (*end != L'\0' || errno != 0) continue;
        numbers.push_back(static_cast<int32_t>(value));
    }
    // A directory lists its entries in no fixed order.
    std::sort(numbers.begin(), numbers.end());
    return !numbers.empty();
}

} // namespace

void SetSavegameDirectory() {
    SavegameFolder() = TStandardPaths().GetSavegameDir();
}

void SetSavegameDirectory(const wxString& folder) {
    SavegameFolder() = folder;
}

const wxString& GetSavegameDirectory() {
    return SavegameFolder();
}

// Looks at the name's beginning alone: "savegamex.dat" counts here, though ListSavegameFiles would
// skip it. Bookmarks do not count.
bool HasSavegameFiles() {
    std::vector<int32_t> numbers;
    TDir dir;
    wxString name;
    return TDir::DirExists(SavegameFolder()) && dir.Open(SavegameFolder()) &&
           dir.GetFirst(name, wxString(L"savegame*.*"), 0);
}

bool ListSavegameFiles(std::vector<int32_t>& numbers) {
    return ListSlotNumbers(L"savegame", numbers);
}

bool ListBookmarkFiles(std::vector<int32_t>& numbers) {
    return ListSlotNumbers(L"bookmark", numbers);
}

wxString FormatSavegameTitle(const wxString& sceneName, const std::tm& time) {
    wchar_t text[96];
    // std::tm counts months from 0 and years from 1900. Month 2, day 5, year 124 at 9:05 gives "
    // 5.3.2024, 9:05h"; the extra "0" for minutes up to 9 keeps it from reading "9:5". The scene
    // name is joined outside the buffer, so its length does not matter.
    std::swprintf(text, 96, L" %d.%d.%d, %d%ls%d", time.tm_mday, time.tm_mon + 1, time.tm_year + 1900,
                  time.tm_hour, time.tm_min > 9 ? L":" : L":0", time.tm_min);
    return sceneName + wxString(text) + L"h";
}

wxString BuildSavegameName(const TTesObjRef& scene) {
    return FormatSavegameTitle(TSScene(scene).GetName(), GetLocalTimeNow());
}

wxString SafeGameFileName(const wxString& stored) {
    const std::wstring text = std::wstring(stored.wc_str());
    // Both separators count on every platform, since a savegame may name its file in the style of
    // another one. "games\demo.dat" gives "demo.dat", and a text ending in a separator gives an
    // empty name.
    const size_t separator = text.find_last_of(L"/\\");
    const std::wstring name = separator == std::wstring::npos ? text : text.substr(separator + 1);
    if (name.empty() || name == L"." || name == L"..") return wxString();
    return wxString(name.c_str());
}

// Touches no file; title and thumbnail come with Load, SetActive or the first draw. The game is
// not owned, may be null, and must otherwise outlive the slot.
TMSavegame::TMSavegame(bool bookmark, int32_t number, int32_t thumbnailWidth, int32_t thumbnailHeight,
                       TTessarline* game)
    : m_thumbnail(std::make_unique<TPictureIO>()), m_number(number), m_thumbnailWidth(thumbnailWidth),
      m_thumbnailHeight(thumbnailHeight), m_game(game), m_bookmark(bookmark) {
    m_thumbnail->SetPath(TUtf8String::FromWx(ThumbnailEntryName()));
}

TMSavegame::~TMSavegame() {
    // Must run while m_thumbnail still exists, because the texture is looked up by that picture's
    // name.
    ForgetCachedTexture();
}

wxString TMSavegame::ThumbnailEntryName() const {
    // Save names its temporary picture with the same stem and number; change the two together.
    return SlotNumberText(L"ktp_savepic%lld.webp#g#-01#00001#", m_number);
}

wxString TMSavegame::GetFileName() const {
    wxString name = SavegameFolder() + (m_bookmark ? L"/bookmark" : L"/savegame");
    // Number 7 gives "savegame07.dat" and 12 gives "savegame12.dat". ListSlotNumbers reads in base
    // 10, so the leading zero does no harm.
    if (m_number <= 9) name += L"0";
    return name + SlotNumberText(L"%lld", m_number) + L".dat";
}

bool TMSavegame::Exists() const {
    return FileExists(GetFileName());
}

// The cloud copy goes first and whatever its outcome: a file deleted here
// would otherwise come back from the cloud at the next start.
bool TMSavegame::Delete() {
    const wxString name = GetFileName();
    const TGameState* state = GetGameState();
    TGameClientSDK* clients = state != nullptr ? state->GetGameClientSDK() : nullptr;
    if (clients != nullptr && clients->steam.IsInitialized()) clients->steam.DeleteCloudFile(name);
    // The result tells about the local file alone; a failed cloud deletion is not reported.
    return RemoveFile(name);
}

bool TMSavegame::Register() const {
    return RegisterComposedFile(NormalizePathCopy(GetFileName()), GetSavegamePassword());
}

void TMSavegame::TakeInfo(const TTesObjRef& game) {
    m_title = game.GetStringWx(xn::GameSaveGameName);
    m_savedGameFile = SafeGameFileName(game.GetPathWx(xn::GameComposedFile));
}

void TMSavegame::ReadInfo() {
    TTessarlineGame saved;
    if (!LoadSavegame(&saved, GetFileName(), GetSavegamePassword())) {
        // When the file cannot be loaded, the values of a newly made game replace the old ones, so
        // the slot does not go on showing an earlier title.
        TTessarlineGame fresh;
        TakeInfo(fresh.GetGameObject());
        return;
    }
    TakeInfo(saved.GetGameObject());
}

void TMSavegame::Load() {
    if (!Register()) return;
    ReadInfo();
}

void TMSavegame::ForgetCachedTexture() {
    if (TRenderer* renderer = GetRenderer()) renderer->Remove(m_thumbnail->GetName().ToUtf8());
}

void TMSavegame::SetActive(bool active) {
    // Asking for the state the slot already has does nothing, so the file is not read again on
    // repeated calls.
    if (m_bookmark || active == m_active) return;
    m_active = active;
    if (!active) {
        m_thumbnail->ReleaseSprite();
        // Comes before the path is emptied, since the texture is found by the picture's name.
        ForgetCachedTexture();
        m_thumbnail->SetPath(TUtf8String());
        // Makes the next DrawThumbnail after a new activation load the picture again.
        m_thumbnailLoaded = false;
        return;
    }
    Activate(nullptr);
}

void TMSavegame::Activate(const TTessarline* written) {
    // Set before the file is registered, so a slot whose file cannot be registered still counts as
    // active and is not tried again until it has been deactivated.
    m_active = true;
    if (!Register()) return;
    if (written != nullptr)
        TakeInfo(written->GetGameObject());
    else
        ReadInfo();
    m_thumbnail->SetPath(TUtf8String::FromWx(NormalizePathCopy(ThumbnailEntryName())));
}

void TMSavegame::SetArea(const TRect& area) {
    m_thumbnail->SetPosition(wxPoint(area.x, area.y));
    const int32_t offset = m_game ? m_game->GetGameObject().GetInt(xn::GameSaveNameOffsetY) : 0;
    // The title hangs on the area's last row plus the running game's offset: y = 100, height 90
    // and offset 4 give 193. Without a game the offset is 0.
    m_textPosition = wxPoint(area.x, area.y + area.height - 1 + offset);
}

void TMSavegame::DrawThumbnail(const float* transform) {
    // Loaded once; a file that cannot be opened is not tried again.
    if (!m_thumbnailFailed && !m_thumbnailLoaded) {
        const wxString entry = NormalizePathCopy(ThumbnailEntryName());
        // Set again here because SetActive(false) empties the path and a slot may be drawn without
        // having been activated.
        m_thumbnail->SetPath(TUtf8String::FromWx(entry));
        if (Register() || RegisterComposedFile(NormalizePathCopy(GetFileName()), wxString()))
            m_thumbnailLoaded = m_thumbnail->LoadFile(entry, 0);
        m_thumbnailFailed = !m_thumbnailLoaded;
    }
    if (m_thumbnailFailed) return;
    m_thumbnail->Draw(transform, -1, nullptr, 1.0f, 1.0f);
}

// Needs SetArea first, which sets the position the title is drawn from. A scene without a savegame
// font shows no titles.
void TMSavegame::DrawTitle(const float* transform) {
    TGameState* state = GetGameState();
    if (state == nullptr || state->GetFontManager() == nullptr || state->GetActiveScene() == nullptr) return;
    const TTesObjRef scene = state->GetActiveScene()->GetDataObject();
    const TTesObjRef font = scene.GetLink(xn::SceneSavegameFont);
    if (font.IsEmpty()) return;
    TFontManager& fonts = *state->GetFontManager();
    fonts.SelectFont(font, false);
    int32_t alignment = 2;
    // The anchor moves with the alignment: for a thumbnail 160 wide it lies 80 from the left edge
    // by default, 0 in case 0 and 160 in case 1. With the area at x = 40 and a scene offset of 5,
    // the default anchor is 40 + 80 + 5 = 125.
    m_textShift = m_thumbnailWidth >> 1;
    switch (scene.GetInt(xn::SceneSaveTextAlignment)) {
    case 0:
        alignment = 0;
        m_textShift = 0;
        break;
    case 1:
        alignment = 1;
        m_textShift = m_thumbnailWidth;
        break;
    default:
        break;
    }
    const wxPoint offset = scene.GetPoint(xn::SceneSaveTextOffset);
    const wxPoint anchor(m_textPosition.x + m_textShift + offset.x, m_textPosition.y + offset.y);
    fonts.DrawText(transform, m_title, alignment, anchor, false, 1.0f);
}

bool TMSavegame::TakeSnapshot(const wxString& path) {
    TRenderer* renderer = GetRenderer();
    return renderer != nullptr &&
           WriteSavegameThumbnail(renderer->ScreenPicture(), m_thumbnailWidth, m_thumbnailHeight, path);
}

// Passes the same screen picture and size as TakeSnapshot, so that the prepared thumbnail is the
// one asked for later.
void TMSavegame::PrepareSnapshot() const {
    TRenderer* renderer = GetRenderer();
    if (!m_bookmark && renderer != nullptr)
        PrepareSavegameThumbnail(renderer->ScreenPicture(), m_thumbnailWidth, m_thumbnailHeight);
}

bool TMSavegame::Save(TBufferedProjectFileWriter& data) {
    wxString thumbnail;
    if (!m_bookmark) {
        thumbnail = MakeTempFilePath(SlotNumberText(L"ktp_savepic%lld", m_number), L".webp");
        // Taken before the container is begun, so a savegame without a picture ends here and the
        // existing file is not touched.
        if (thumbnail.IsEmpty() || !TakeSnapshot(thumbnail)) {
            if (GetLogLevel() >= 1) Log(1, L"SaveGame: Saving snapshot failed");
            return false;
        }
    }
    TComposedFile container;
    container.ResetIndex(-1, kComposedSavegame, true);
    wxString entryName;
    // The data goes in first and the picture second; this order gives them the entry numbers 0 and
    // 1.
    bool built = container.AddBuffer(data.GetBuffer(), *data.GetPath(), entryName, 0);
    if (built && !m_bookmark) {
        FileEntryMap paths;
        built = container.AddFile(thumbnail, entryName, paths, 0);
    }
    const wxString folder = SavegameFolder();
    // The result is not looked at here: if the folder cannot be made, the write below fails and is
    // reported.
    if (built && !TDir::DirExists(folder)) MakeDirectories(folder);
    built = built && container.Write(true, NormalizePathCopy(GetFileName()), GetSavegamePassword(), nullptr,
                                     nullptr, nullptr);
    // Runs after the write whether it succeeded or not, so the temporary picture does not stay
    // behind.
    DeleteTempFiles();
    if (!built) {
        if (GetLogLevel() >= 1) Log(1, L"SaveGame: Write to disk failed");
        return false;
    }
    // The new picture has the same entry name as the old one, so a texture kept under that name
    // would go on showing the previous save.
    ForgetCachedTexture();
    if (m_bookmark) return true;
    // Shown again with the new title and thumbnail. The title and game file
    // are those of the root the game control just wrote (the slot's own):
    // reading them back would decode the whole data entry once more.
    SetActive(false);
    // Called directly because SetActive(true) would read the file. With a null game, Activate
    // falls back to reading it. A slot that was inactive before the save is active afterwards.
    Activate(m_game);
    return true;
}
