#include "application/NewProjectTemplate.h"

#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// False when the folder cannot be listed.
bool TemplatePictures(const fs::path& folder, std::vector<fs::path>& pictures) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return false;
    for (const fs::directory_entry& entry : it)
        if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    return true;
}

} // namespace

bool CopyTemplatePictures(const fs::path& templateFolder, const fs::path& projectFile) {
    std::vector<fs::path> pictures;
    if (!TemplatePictures(templateFolder, pictures)) return false;
    if (pictures.empty()) return true;
    const fs::path graphics = projectFile.parent_path() / "graphics";
    std::error_code error;
    fs::create_directories(graphics, error);
    for (const fs::path& picture : pictures) {
        const fs::path target = graphics / picture.filename();
        // The author's own picture of that name is worth more than the template's.
        if (fs::exists(target, error)) {
            if (GetLogLevel() >= 1)
                Log(1, L"the template picture %s is not copied: '%s' exists", wxString::FromStdString(picture.filename().string()).wc_str(),
                    wxString::FromStdString(target.string()).wc_str());
            continue;
        }
        fs::copy_file(picture, target, error);
        if (error && GetLogLevel() >= 0)
            Log(0, L"the template picture could not be copied to '%s'", wxString::FromStdString(target.string()).wc_str());
    }
    return true;
}

void RunCreateTemplate() {
    lua_State* L = EngineLuaState();
    if (L == nullptr) return;
    const int base = lua_gettop(L);
    lua_getglobal(L, "CreateTemplate");
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
        const char* message = lua_tostring(L, -1);
        if (GetLogLevel() >= 0)
            Log(0, L"Failed to call 'CreateTemplate': %s", wxString::FromStdString(message != nullptr ? message : "").wc_str());
    }
    lua_settop(L, base);
}
