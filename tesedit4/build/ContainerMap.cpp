/*
 * Creates and owns the containers of a build, finds them by scanning for the name, and keeps the
 * buffers they point into. A new container gets a path beside the output file and a provisional
 * part number, one above the current count.
 */
#include "build/ContainerMap.h"

#include "platform/wxFileName.h"

TComposedFile* ContainerMap::Find(const std::string& name) const {
    for (const auto& entry : list)
        if (entry.first == name) return entry.second.get();
    return nullptr;
}

wxString ContainerMap::PathOf(const std::string& name) const {
    wxString path = outputFile;
    wxFileName::SetFullName(path, wxString::FromUtf8(name.data(), name.size()));
    return path;
}

TComposedFile& ContainerMap::Get(const std::string& name) {
    if (TComposedFile* known = Find(name)) return *known;
    auto container = std::make_unique<TComposedFile>();
    container->ResetIndexForPath(int64_t(list.size()) + 1, PathOf(name), true, false);
    list.emplace_back(name, std::move(container));
    return *list.back().second;
}

TComposedFile& ContainerMap::StartVideo(const std::string& name) {
    auto container = std::make_unique<TComposedFile>();
    container->ResetIndexForPath(int64_t(list.size()) + 1, PathOf(name), false, true);
    for (auto& entry : list)
        if (entry.first == name) {
            // The new container takes the old one's place in the order. The old one is destroyed
            // here, so pointers and references to it end with this line.
            entry.second = std::move(container);
            return *entry.second;
        }
    list.emplace_back(name, std::move(container));
    return *list.back().second;
}

TMemoryBuffer* ContainerMap::KeepBuffer(std::unique_ptr<TMemoryBuffer> buffer) {
    buffers.push_back(std::move(buffer));
    // The pointer stays valid when the vector grows, because only the owning unique_ptr moves.
    return buffers.back().get();
}
