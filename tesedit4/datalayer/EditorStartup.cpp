/*
 * Starts the editor's data side, releases it again, and holds the setting and path checks that
 * need its hooks. A start runs in two halves: ReadEditorDataAt sets the paths, then makes the
 * settings, the data root and the definitions, and CompleteEditorStart adds cursors, the template
 * script and sound. The objects made belong to one static state, and the rest of the program sees
 * them through plain pointers set with SetEditorSettings and SetTessarline. ShutdownEditorData
 * withdraws those pointers before it destroys what they point to. Hooks have to be registered
 * before the start, since each is looked up at the moment it is needed.
 */
#include "datalayer/EditorStartup.h"

#include <memory>
#include <utility>

#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/XmlNames.h"
#include "datalayer/ActionDefinitions.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorCursors.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDefinitionNode.h"
#include "datalayer/ValidLinks.h"
#include "lua/LuaRunners.h"
#include "platform/Log.h"
#include "platform/LogFile.h"
#include "platform/TConfigFile.h"
#include "platform/TStandardPaths.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"
#include "sound/TSoundFFMPEG.h"

namespace {

constexpr const wchar_t* kDefaultLanguageFile = L"language.2.english.xml";

// Sole owner of the settings store, the data root and the sound object. Pointers to them given out
// elsewhere are borrowed and end with the reset calls in ShutdownEditorData.
struct TEditorStartState {
    TEditorStartHooks hooks;
    std::unique_ptr<TConfigFile> settings;
    std::unique_ptr<TTessarline> root;
    std::unique_ptr<TSoundFFMPEG> sound;
};

TEditorStartState& StartState() {
    static TEditorStartState state;
    return state;
}

struct TLanguageName {
    const wchar_t* name;
    const wchar_t* file;
};

constexpr TLanguageName kLanguages[] = {
    {L"deutsch", L"language.1.german.xml"},     {L"english", L"language.2.english.xml"},
    {L"español", L"language.3.spanish.xml"},    {L"français", L"language.4.french.xml"},
    {L"nederlands", L"language.5.dutch.xml"},   {L"italiano", L"language.6.italian.xml"},
};

// The comparison is made in lower case, so "Deutsch" finds language.1.german.xml. A name that is
// not in the table falls back to the English file.
wxString LanguageFileOf(const wxString& language) {
    wxString lower = language;
    lower.MakeLower();
    for (const TLanguageName& entry : kLanguages)
        if (lower == wxString(entry.name)) return entry.file;
    return kDefaultLanguageFile;
}

void StartError(const wchar_t* text) {
    if (GetLogLevel() >= 0) Log(0, L"%s", text);
}

void StartInfo(const wchar_t* text) {
    if (GetLogLevel() > 1) Log(2, L"%s", text);
}

std::string DataFileUtf8(const wchar_t* relative) {
    wxString path = EditorFilePath(relative);
    NormalizePath(path);
    return path.ToUtf8();
}

// Both ends of the range are included. Ids are entered in rising order and RegisterNameId
// overwrites, so a name shared by two ids ends up with the higher one.
void EnterNameIndex() {
    RegisterXmlNames();
    for (int32_t id = 101; id <= 960; ++id) RegisterNameId(GetXmlNameString(id), id);
}

// A missing hook and a failed load end in the same log line. Neither stops the start, as nothing
// is returned to the caller.
void LoadLanguage(TConfigFile& settings) {
    const wxString file = ChooseLanguageFile(settings);
    const auto& load = StartState().hooks.loadLanguageFile;
    const std::string path = (EditorFilePath(L"xml/") + file).ToUtf8();
    if (load && load(path)) return;
    if (GetLogLevel() >= 0) Log(0, L"Failed to load 'xml/%s'", file.wc_str());
}

// The lists are reached through accessor functions, so one loop can clear them all and a second
// can fill them.
struct TDefinitionTable {
    const wchar_t* file;
    TDefinitionList& (*nodes)();
    TDefinitionList& (*structures)();
    const wchar_t* error;
};

bool LoadDefinitionTables() {
    const TDefinitionTable tables[] = {
        {L"xml/structures.xml", StructureNodes, StructureTemplates, L"Failed to load 'xml/structures.xml'"},
        {L"xml/actions.xml", ActionNodes, ActionTemplates, L"Failed to load 'xml/actions.xml'"},
        {L"xml/actionParts.xml", ActionPartNodes, ActionPartTemplates, L"Failed to load 'xml/actionParts.xml'"},
    };
    // A table that fails ends the loading: the ones after it must then be
    // empty, not what an earlier start left in them.
    for (const TDefinitionTable& table : tables) {
        table.nodes().clear();
        table.structures().clear();
    }
    // The links are loaded only after all tables have succeeded. Without this, a failing table
    // would leave the links of an earlier start in place.
    ClearValidLinks();
    for (const TDefinitionTable& table : tables) {
        // The temporary path string lives until the end of this full expression, so its c_str()
        // stays valid during the call.
        if (LoadDefinitionFile(table.nodes(), table.structures(), DataFileUtf8(table.file).c_str())) continue;
        StartError(table.error);
        return false;
    }
    return true;
}

// Writes the form that ReadUsedActionParts in EditorOptions.cpp reads back: {12, 3} and {40, 1}
// become "12/3,40/1". An empty list gives an empty text. The count is narrowed to int to match %d.
wxString UsedActionPartsText() {
    wxString text;
    bool first = true;
    for (const auto& [id, count] : EditorSettings().UsedActionParts) {
        text += wxString::Format(L"%s%d/%d", first ? L"" : L",", id, static_cast<int>(count));
        first = false;
    }
    return text;
}

void ShowStartMessage(const std::string& text, const std::string& title) {
    const auto& show = StartState().hooks.showMessage;
    if (show) {
        show(text, title);
        return;
    }
    if (GetLogLevel() > 0)
        Log(1, L"%s: %s", wxString::FromStdString(title).wc_str(), wxString::FromStdString(text).wc_str());
}

// The result is false in every case, so a check can report its reason and refuse in one return
// statement.
bool RefusePath(const char* key) {
    ShowStartMessage(tr(key), tr("#TitleSetPathFailed"));
    return false;
}

} // namespace

void SetEditorStartHooks(TEditorStartHooks hooks) { StartState().hooks = std::move(hooks); }

void OpenEditorLog() {
    SetPortableFlag(true);
    SetLogLevel(2);
    OpenLogFile(L"teseditor.log");
}

namespace {

wxString ProgramDirectory() {
    wxString directory = TStandardPaths().GetExecutableDir();
    NormalizePath(directory);
    directory = GetPathDirectory(directory);
    NormalizePath(directory);
    return directory;
}

// The order matters: both directories are set before the first EditorFilePath call, the settings
// exist before the language is chosen from them, and the root exists before the command hook
// receives it. Only the definition tables and the valid links decide the result; a failed image
// list or language file is logged and the start goes on.
bool ReadEditorDataAt(const wxString& programDirectory) {
    SetPortableFlag(true);
    ChangeToPathDirectory(programDirectory);
    const TStandardPaths paths;
    SetEditorBasePath(paths.GetDataDir(false) + L"/");
    SetEditorDataRoot(paths.GetDataDir(false) + L"/");

    wxString settingsPath = paths.GetUserDataDir() + L"teseditor.ini";
    NormalizePath(settingsPath);
    StartState().settings = std::make_unique<TConfigFile>(settingsPath, false);
    // It holds the translation service's key.
    StartState().settings->SetOwnerOnly(true);
    SetEditorSettings(StartState().settings.get());
    LoadEditorSettings();
    EnterNameIndex();

    StartState().root = std::make_unique<TTessarlineGame>();
    // A project just made has nothing to save, so it starts out unmodified.
    StartState().root->SetModified(false);
    SetTessarline(StartState().root.get());

    const auto& loadImages = StartState().hooks.loadImageList;
    if (loadImages && !loadImages(EditorFilePath(L"xml/images.xml"))) StartError(L"Failed to load 'xml/images.xml'");
    if (StartState().hooks.initCommands) StartState().hooks.initCommands(StartState().root.get());
    LoadLanguage(*StartState().settings);

    // Leaving here skips the sorting and the valid links, but the settings, root and commands made
    // above stay in use.
    if (!LoadDefinitionTables()) return false;
    SortActionPartsByGroup(ActionPartNodes());
    StartInfo(L"Finished sorting action parts.");
    StartInfo(L"Loading valid links...");
    if (!LoadValidLinks(DataFileUtf8(L"xml/validlinks.xml").c_str())) {
        StartError(L"Could not load 'xml/validlinks.xml'.");
        return false;
    }
    StartInfo(L"Successfully loaded 'xml/validlinks.xml'.");
    return true;
}

} // namespace

bool InitEditorData() {
    SetPortableFlag(true);
    return InitEditorDataAt(ProgramDirectory());
}

// The second half runs even when the first one failed, so cursors, script and sound are there in
// both cases; the result speaks for the first half only.
bool InitEditorDataAt(const wxString& programDirectory) {
    const bool read = ReadEditorDataAt(programDirectory);
    CompleteEditorStart();
    return read;
}

bool ReadEditorData() {
    SetPortableFlag(true);
    return ReadEditorDataAt(ProgramDirectory());
}

void CompleteEditorStart() {
    LoadEditorCursors();
    // The author's own start-up script may reach anything the editor has
    // made, the window and the renderer too: it runs here, not on a worker.
    RunLuaFile(NormalizePathCopy(EditorFilePath(L"lua/createTemplate.lua")));
    StartState().sound = std::make_unique<TSoundFFMPEG>();
}

// Settings are written first, while their store and the data root still exist. The guard lets this
// run when no start has made a store.
void ShutdownEditorData() {
    TEditorStartState& state = StartState();
    if (state.settings) {
        wxString language;
        if (state.hooks.textLanguageName && state.hooks.textLanguageName(language))
            StoreEditorSetting(*state.settings, L"General/TextLanguage", language);
        StoreEditorSetting(*state.settings, L"General/UsedActionParts", UsedActionPartsText());
    }
    // The shared pointer is cleared before the object goes, so GetEditorSettings does not hand out
    // a destroyed store. The root is treated the same way further down.
    SetEditorSettings(nullptr);
    state.settings.reset();
    // Has to come before the root is destroyed below, so that whatever handles these events still
    // finds its objects.
    DispatchLinkEvents();
    FreeEditorCursors();
    state.sound.reset();
    ClearStructureNodes();
    if (state.hooks.freeImageList) state.hooks.freeImageList();
    // The commands were given the root pointer at the start, so they are shut down before it is
    // destroyed.
    if (state.hooks.shutdownCommands) state.hooks.shutdownCommands();
    SetTessarline(nullptr);
    state.root.reset();
    ClearValidLinks();
    ClearNameIndex();
}

TTextSoundSystem* EditorSoundInterface() {
    // The pointer is borrowed: ShutdownEditorData destroys the object behind it, so callers should
    // ask again instead of keeping it.
    return StartState().sound.get();
}

// The key "General/LanguageFile" wins. Without it, a name under "General/Language" is converted
// and stored, so "Deutsch" leaves language.1.german.xml for the next start to find directly. With
// neither key the English file is returned and nothing is stored.
wxString ChooseLanguageFile(TConfigFile& settings) {
    wxString file;
    if (settings.GetString(L"General/LanguageFile", file, kDefaultLanguageFile)) return file;
    wxString language;
    if (!settings.GetString(L"General/Language", language)) return kDefaultLanguageFile;
    file = LanguageFileOf(language);
    StoreEditorSetting(settings, L"General/LanguageFile", file);
    return file;
}

// An empty text passes. Callers test keys as well as values with it.
bool IsStorableSettingText(const wxString& text) {
    for (size_t i = 0; i < text.Len(); ++i) {
        const wchar_t c = text.wc_str()[i];
        if (c == L'\r' || c == L'\n') return false;
    }
    return true;
}

// The message names the key only up to its first line break, so that the log entry stays on one
// line: a key "a\nb" is reported as "a". The value is left out of the message.
bool StoreEditorSetting(TConfigFile& settings, const wxString& key, const wxString& value) {
    if (!IsStorableSettingText(key) || !IsStorableSettingText(value)) {
        if (GetLogLevel() >= 0)
            Log(0, L"Setting '%s' not stored: a key or value of the settings file may not hold a line break.",
                wxString::FromStdString(key.ToUtf8().substr(0, key.ToUtf8().find_first_of("\r\n"))).wc_str());
        return false;
    }
    settings.SetString(key, value);
    return true;
}

void ShowEditorMessage(const std::string& text, const std::string& title) { ShowStartMessage(text, title); }

bool CheckProjectRelativePath(const wxString& path) {
    const auto& project = StartState().hooks.projectFilePath;
    // Tested first because a project without a file has no folder that a path could be relative
    // to.
    if (!project || project().IsEmpty()) return RefusePath("#MsgPathNotSaved");
    if (PathIsAbsolute(path)) return RefusePath("#MsgPathIsAbsolute");
    wxString copy = path;
    const wxArrayString directories = SplitPathDirectories(copy);
    // A path that starts by leaving the folder, such as "../a.png", is refused with the same
    // message as an absolute one.
    if (!directories.IsEmpty() && directories[0] == wxString(L"..")) return RefusePath("#MsgPathIsAbsolute");
    return true;
}
