#pragma once

// What a new project takes from the editor's project template: its pictures
// and fonts, copied beside the new project file, and the objects the
// template's script "CreateTemplate" builds.

#include <filesystem>

// Copies every "*.png" of the template folder into "graphics" and every
// "*.ttf" into "fonts" beside the project file, each folder made when the
// template has such a file. A file of the same name already there stays
// (logged); a failed copy is skipped. Nothing without a readable template
// folder; false then.
bool CopyTemplateFiles(const std::filesystem::path& templateFolder, const std::filesystem::path& projectFile);
// Calls the global "CreateTemplate" of the editor's Lua state; a missing or
// failing one is logged.
void RunCreateTemplate();
