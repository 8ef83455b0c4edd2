/*
 * Fills a new project from a template in two independent steps. CopyTemplateFiles lists the usable
 * files, then copies them one by one into a subfolder chosen by extension; RunCreateTemplate calls
 * a global function in the engine's Lua state. Problems with single files and script errors end in
 * the log, not in a result.
 */
#include "application/NewProjectTemplate.h"

#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Where a template file of that kind goes beside the project; empty for a
// file the template does not hand on.
fs::path TemplateFileFolder(const fs::path& file) {
    // The comparison is case-sensitive: "logo.png" is taken, "logo.PNG" is not.
    if (file.extension() == ".png") return "graphics";
    if (file.extension() == ".ttf") return "fonts";
    return fs::path();
}

// False when the folder cannot be listed.
bool TemplateFiles(const fs::path& folder, std::vector<fs::path>& files) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return false;
    for (const fs::directory_entry& entry : it)
        if (!TemplateFileFolder(entry.path()).empty()) files.push_back(entry.path());
    return true;
}

void CopyTemplateFile(const fs::path& file, const fs::path& folder) {
    std::error_code error;
    // A failure here needs no check of its own: the copy into the absent folder then fails and is
    // logged.
    fs::create_directories(folder, error);
    const fs::path target = folder / file.filename();
    // The author's own file of that name is worth more than the template's.
    if (fs::exists(target, error)) {
        if (GetLogLevel() >= 1)
            Log(1, L"the template file %s is not copied: '%s' exists",
                wxString::FromStdString(file.filename().string()).wc_str(),
                wxString::FromStdString(target.string()).wc_str());
        return;
    }
    fs::copy_file(file, target, error);
    if (error && GetLogLevel() >= 0)
        Log(0, L"the template file could not be copied to '%s'",
            wxString::FromStdString(target.string()).wc_str());
}

} // namespace

bool CopyTemplateFiles(const fs::path& templateFolder, const fs::path& projectFile) {
    std::vector<fs::path> files;
    if (!TemplateFiles(templateFolder, files)) return false;
    for (const fs::path& file : files)
        CopyTemplateFile(file, projectFile.parent_path() / TemplateFileFolder(file));
    // True means the folder was listed; files that were kept back or failed to copy don't change
    // it.
    return true;
}

void RunCreateTemplate() {
    lua_State* L = EngineLuaState();
    if (L == nullptr) return;
    const int base = lua_gettop(L);
    lua_getglobal(L, "CreateTemplate");
    // A global that isn't defined is nil, and calling nil fails here like an error inside the
    // script.
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
        // Null when the error value is neither a string nor a number.
        const char* message = lua_tostring(L, -1);
        if (GetLogLevel() >= 0)
            Log(0, L"Failed to call 'CreateTemplate': %s", wxString::FromStdString(message != nullptr ? message : "").wc_str());
    }
    // Drops the error message a failed call leaves on the stack. It comes after the logging
    // because the message text belongs to Lua.
    lua_settop(L, base);
}
