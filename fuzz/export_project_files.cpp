// The text entries of player packages that the exporters rewrite, from
// untrusted bytes: the macOS bundle's property list, the iOS project file
// and the web page's file list. None may crash; the project file keeps
// every line it had.

#include "build/exporters/HTML5PlaformExporter.h"
#include "build/exporters/IOSPlaformExporter.h"
#include "build/exporters/MacPlaformExporter.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    RewriteMacInfoPlist(bytes, {{"mac/identifier", "a.b.c"}, {"gamename", "A & <B>"}});
    const std::string project = RewriteXcodeProjectFiles(bytes, {wxString(L"game \"1\".kxx"), wxString(L"config.ini")});
    if (project.size() < bytes.size()) std::abort();
    std::string page = bytes;
    ReplacePageFileList(page, {wxString(L"a\\b"), wxString(L"config.ini")});
    return 0;
}
