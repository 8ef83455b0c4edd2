/*
 * Adds the type and modified suffixes after asking whether the bare path fits, so the finished
 * title can be wider than the text fits accepted; an empty fits keeps the whole path.
 */
#include "application/WindowTitle.h"

#include "platform/wxFileName.h"

std::string ComposeWindowTitle(const wxString& path, int32_t projectType, bool modified,
                               const std::function<bool(const std::string&)>& fits) {
    std::string title = NormalizePathCopy(path).ToUtf8();
    if (fits && !fits(title)) title = wxFileName::GetFullName(NormalizePathCopy(path)).ToUtf8();
    if (projectType == 0) title += " [master]";
    if (projectType == 1) title += " [team]";
    if (modified) title += "*";
    return title;
}
