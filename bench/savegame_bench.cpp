// Savegames against the plainest form of the same work:
// - saving and restoring 10,000 Lua globals, each a table three levels deep,
//   through ScriptVariables objects, against a plain lua_next walk copying
//   the same keys and values to strings (goal: at most 5 times slower);
// - a whole savegame of the demo (data root, WebP thumbnail, container,
//   written to disk) against writing its data root alone (goal: at most 1.5
//   times slower). A savegame is a file: like for like, the data root alone
//   goes to a file too, the same crash-safe way (synced, renamed into place,
//   folder synced), so the ratio shows what the thumbnail and the container
//   add. A save takes the thumbnail the last save made when the screenshot
//   and size are the same (the next save from a menu); the same pair with a
//   new screenshot before every save follows, the thumbnail made each time.
//   The same savegame against the data root written into memory only
//   follows for comparison: it adds the disk's syncs to the difference.

#include <benchmark/benchmark.h>

#include "PairedBench.h"
#include "RecordingGraphics.h"
#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "files/ProjectFiles.h"
#include "files/TMemoryBuffer.h"
#include "files/TXMLWriter.h"
#include "game/control/TGameControl.h"
#include "game/scenes/TMSavegame.h"
#include "lua/BuiltinGlobals.h"
#include "lua/LuaApi.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaState.h"
#include "lua/SavegameLuaTables.h"
#include "platform/FileReplacement.h"
#include "platform/Log.h"
#include "platform/TStandardPaths.h"
#include "render/renderer/TRenderer.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kGlobals = 10000;
// How long a disk takes to sync varies from one write to the next.
constexpr int kDiskRounds = 15;

const char* const kMakeGlobals = R"(
for i = 1, ... do
    _G['g' .. i] = {n = i, s = 'item' .. i, inner = {flag = true, x = i / 2, deep = {k = 'v', m = i}}}
end
)";

// Copies every key and value below the table at index to strings; in the
// globals table (depth 0) only the game's own globals, as a savegame does.
void CopyTable(lua_State* L, int table, std::vector<std::string>& out, int depth) {
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        if (depth == 0 && (lua_type(L, -2) != LUA_TSTRING || IsBuiltinGlobal(wxString::FromCStr(lua_tostring(L, -2))))) {
            lua_pop(L, 1);
            continue;
        }
        lua_pushvalue(L, -2);
        out.emplace_back(lua_tostring(L, -1));
        lua_pop(L, 1);
        if (lua_istable(L, -1) && depth < 10) {
            CopyTable(L, lua_gettop(L), out, depth + 1);
        } else if (lua_isboolean(L, -1)) {
            out.emplace_back(lua_toboolean(L, -1) ? "true" : "false");
        } else if (!lua_isfunction(L, -1) && !lua_isuserdata(L, -1) && !lua_istable(L, -1)) {
            lua_pushvalue(L, -1);
            const char* text = lua_tostring(L, -1);
            out.emplace_back(text ? text : "");
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
}

void BM_SavegameLuaGlobalsAgainstPlainWalk(benchmark::State& state) {
    SetLogLevel(0);
    TTessarlineGame root;
    SetupLuaEnvironment(&root, L"", L"");
    lua_State* L = EngineLuaState();
    luaL_loadstring(L, kMakeGlobals);
    lua_pushinteger(L, kGlobals);
    lua_call(L, 1, 0);
    std::vector<std::string> copies;
    for (auto _ : state) {
        ComparePaired(
            state, "save + restore Lua globals / lua_next copy",
            {"savegame tables",
             [&] {
                 SaveLuaGlobals(root);
                 RestoreLuaGlobals(root);
                 return root.GetObjectCount(eScriptVariables) > kGlobals;
             },
             [&] { root.ClearTable(eScriptVariables); }},
            {"lua_next copy",
             [&] {
                 lua_settop(L, 0);
                 lua_pushglobaltable(L);
                 CopyTable(L, 1, copies, 0);
                 lua_settop(L, 0);
                 return copies.size() > size_t(kGlobals);
             },
             [&] { copies.clear(); }});
    }
    CloseLuaState();
    SetLogLevel(3);
}

BENCHMARK(BM_SavegameLuaGlobalsAgainstPlainWalk)->Iterations(1)->Unit(benchmark::kMillisecond);

// The buffer the writer holds, put in place of the file at path as every
// save is: a temporary file, synced, renamed over it, the folder synced.
bool WriteFileSafely(const wxString& path, TXMLStringWriter& writer) {
    const TMemoryBuffer& buffer = *writer.GetBuffer();
    TFileReplacement file;
    return buffer.GetSize() > 0 && file.Begin(path, kNoBackup) &&
           file.Write(buffer.GetData(), buffer.GetSize()) == buffer.GetSize() && file.Commit();
}

void BM_DemoSavegameAgainstDataRoot(benchmark::State& state) {
    SetLogLevel(0);
    InstallProjectFormatHooks();
    const std::filesystem::path cwd = std::filesystem::current_path();
    SetGraphicsSubSystem(new TGraphicsSubSystemRecording());
    auto* renderer = new TRenderer(false, 0, false, false, false, wxSize(640, 360));
    TRect viewport;
    renderer->InitSurface(wxSize(640, 360), wxSize(640, 360), viewport);
    // The picture owns the frame's pixels.
    auto* frame = new uint8_t[640 * 360 * 3];
    std::fill(frame, frame + 640 * 360 * 3, uint8_t(0x60));
    renderer->ScreenPicture().SetPixels(frame, 640, 360, false, true, true);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tes_savegame_bench";
    SetSavegameDirectory(wxString::FromStdString(folder.string()));
    std::filesystem::create_directories(folder);
    const wxString dataRootFile = wxString::FromStdString((folder / "dataroot.dat").string());
    {
        TGameControl control;
        wxString name = wxString::FromStdString(std::string(TES_SOURCE_DIR) + "/data/demo/game.ked"), password;
        const bool loaded = control.OpenGameFile(name, password, false) &&
                            control.LoadGameData(name, password, wxString(), wxString(), false, [] { return true; });
        TTessarline* root = control.GetGame();
        TMSavegame slot(false, 3, 160, 90, root);
        auto savegame = [&] {
            TXMLStringWriter writer;
            return WriteSavegameData(root, writer) && slot.Save(writer);
        };
        auto dataRootAlone = [&] {
            TXMLStringWriter writer;
            return WriteSavegameData(root, writer) && WriteFileSafely(dataRootFile, writer);
        };
        for (auto _ : state) {
            if (!loaded) {
                state.SkipWithError("the demo game did not load");
                break;
            }
            ComparePaired(state, "demo savegame / data root alone, both written to disk", {"savegame", savegame},
                          {"data root file", dataRootAlone}, kDiskRounds);
            // A save from a screenshot no save has used yet: the thumbnail is
            // scaled and encoded again, where a save from the screenshot of
            // the last save takes the thumbnail that save made.
            ComparePaired(state, "demo savegame from a new screenshot / data root alone, both written to disk",
                          {"savegame", savegame, [&] { ++frame[0]; }}, {"data root file", dataRootAlone},
                          kDiskRounds);
            ComparePaired(state, "demo savegame / data root into memory", {"savegame", savegame},
                          {"data root in memory",
                           [&] {
                               TXMLStringWriter writer;
                               return WriteSavegameData(root, writer) && writer.GetBuffer()->GetSize() > 0;
                           }});
        }
    }
    renderer->ScreenPicture().SetPixels(nullptr, 0, 0, false, true, true);
    delete renderer;
    std::filesystem::remove_all(folder);
    SetSavegameDirectory(wxString());
    std::filesystem::current_path(cwd);
    SetLogLevel(3);
}

BENCHMARK(BM_DemoSavegameAgainstDataRoot)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
