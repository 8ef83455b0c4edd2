#pragma once

// The files a player reads through the debugger link ("OPEN", "READ",
// "EXIS", "CLOS"), answered from the disk relative to the open project's
// folder. The requests are outside input: a path that climbs out of the
// project folder, or reaches out of it through a link, is refused, and a
// read never allocates more than the file holds. Used by the server thread
// alone.

#include "platform/TFileStream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class NetworkFileTable {
public:
    using Reply = std::function<void(uint32_t tag, const std::string& payload)>;

    // Files of 100 MiB and more travel piece by piece with "READ".
    static constexpr int64_t kWholeFileLimit = 104857600;

    // projectFile: the open project's path ("" when none is open).
    void SetProjectFile(const std::string& projectFile) { project = projectFile; }
    // True when the tag was a file request (answered through reply).
    bool Handle(uint32_t tag, const std::string& payload, const Reply& reply);
    // The player went away: every file closes.
    void Clear() { slots.clear(); }
    size_t SlotCount() const { return slots.size(); }

    // The request's path on disk (its real path when it names something);
    // empty, with a log line, when it leaves the project folder by ".." or
    // by a link.
    std::string MapPath(const std::string& requested) const;

private:
    std::string project;
    std::vector<std::unique_ptr<TFileStream>> slots;

    void Exists(const std::string& payload, const Reply& reply);
    void Open(const std::string& payload, const Reply& reply);
    void Read(const std::string& payload, const Reply& reply);
    void Close(const std::string& payload);
    static std::string Refused(const std::string& requested);
};

// Whether a relative path's ".." segments stay inside its start folder.
bool StaysInside(const std::string& relative);
