/*
 * Gathers the paths a build reads and picks out those whose real path leaves the project folder.
 * Noted pictures collect in one process-wide set behind a mutex, and OutsideProjectFiles joins a
 * copy of that set with the containers' file entries. ForgetBuildInputs has to run between builds,
 * or pictures of the previous one would be listed again.
 */
#include "build/OutsideFiles.h"

#include "files/TComposedFile.h"
#include "platform/FileOperations.h"
#include "platform/RealPathCache.h"

#include <mutex>
#include <set>
#include <string>

namespace {

std::mutex& InputsLock() {
    static std::mutex lock;
    return lock;
}

std::set<std::wstring>& NotedInputs() {
    static std::set<std::wstring> inputs;
    return inputs;
}

std::wstring Key(const wxString& path) {
    return std::wstring(path.wc_str(), path.Len());
}

} // namespace

void NoteBuildInput(const wxString& path) {
    const std::lock_guard<std::mutex> guard(InputsLock());
    NotedInputs().insert(Key(path));
}

void ForgetBuildInputs() {
    const std::lock_guard<std::mutex> guard(InputsLock());
    NotedInputs().clear();
}

std::vector<wxString> OutsideProjectFiles(const std::vector<TComposedFile*>& containers,
                                          const wxString& projectFolder) {
    std::set<std::wstring> inputs;
    {
        // The lock covers only the copy, so NoteBuildInput does not wait while paths are resolved
        // on disk.
        const std::lock_guard<std::mutex> guard(InputsLock());
        inputs = NotedInputs();
    }
    // Entries that carry their data in memory have no source file to check.
    for (TComposedFile* container : containers)
        for (const TComposedEntry& entry : container->GetEntries())
            if (entry.data == nullptr && entry.name.HasText()) inputs.insert(Key(entry.name));
    const wxString project = RealPath(projectFolder.HasText() ? projectFolder : wxString(L"."));
    std::vector<wxString> outside;
    TRealPathCache realPaths;
    for (const std::wstring& input : inputs) {
        const wxString path(input.c_str());
        const wxString real = realPaths.Resolve(path);
        if (real.HasText() && !IsRealPathWithin(real, project)) outside.push_back(path);
    }
    return outside;
}
