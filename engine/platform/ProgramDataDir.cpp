#include "platform/ProgramDataDir.h"

#include "platform/wxFileName.h"
#include "platform/TStandardPaths.h"

namespace {

bool HoldsSkins(const wxString& folder) {
    return !folder.IsEmpty() && DirExists(folder + L"skins");
}

} // namespace

wxString GetProgramDataDir() {
    wxString executable = TStandardPaths().GetExecutableDir();
    if (!executable.IsEmpty() && !executable.EndsWith(L"/")) executable += L"/";
    const wxString candidates[] = {executable, executable + L"../share/tessarline/",
                                   wxString::FromCStr(TES_DATA_DIR "/")};
    for (const wxString& folder : candidates) {
        const wxString collapsed = PathCollapseDots(folder);
        if (HoldsSkins(collapsed)) return collapsed;
    }
    return executable;
}
