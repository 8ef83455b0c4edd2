#pragma once

// The containers of one build by name, in creation order (the order gives
// their part numbers), with the byte buffers they were handed: a container
// only points at its buffers until it is written.

#include "files/TComposedFile.h"
#include "files/TMemoryBuffer.h"
#include "platform/wxString.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ContainerMap {
public:
    explicit ContainerMap(const wxString& outputFile) : outputFile(outputFile) {}

    TComposedFile* Find(const std::string& name) const;
    // The container of that name, started as an ordinary one when new.
    TComposedFile& Get(const std::string& name);
    // A container for one video alone; replaces one of the same name.
    TComposedFile& StartVideo(const std::string& name);
    size_t Count() const { return list.size(); }
    const std::vector<std::pair<std::string, std::unique_ptr<TComposedFile>>>& All() const { return list; }
    TMemoryBuffer* KeepBuffer(std::unique_ptr<TMemoryBuffer> buffer);

private:
    wxString outputFile;
    std::vector<std::pair<std::string, std::unique_ptr<TComposedFile>>> list;
    std::vector<std::unique_ptr<TMemoryBuffer>> buffers;

    wxString PathOf(const std::string& name) const;
};
