/*
 * Supplies a callback that splits the start path into folder and name, shows the file dialog and
 * passes on the chosen path as UTF-8.
 */
#include "application/DesktopFileChooser.h"

#include "filedialog/FileDialog.h"

#include <string>

FileChooser DesktopFileChooser() {
    return [](BaseContainer*, const FileChoice& choice, std::function<void(const wxString&)> chosen) {
        const std::string start = choice.startPath.ToUtf8();
        // "/games/a.ked" gives the folder "/games/" and the name "a.ked"; a path without a slash
        // is all name, with an empty folder.
        const size_t slash = start.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : start.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? start : start.substr(slash + 1);
        // A filter set by the caller wins over both defaults; saving offers only KED.
        const char* filter = !choice.filter.empty() ? choice.filter.c_str()
                             : choice.save        ? "KED files (*.ked)|*.ked"
                                                  : "KED files (*.ked)|*.ked|KEB files (*.keb)|*.keb";
        TFileDialog dialog(choice.save, choice.title, filter, folder, name);
        if (dialog.Show()) chosen(wxString::FromUtf8(dialog.path.data(), dialog.path.size()));
    };
}
