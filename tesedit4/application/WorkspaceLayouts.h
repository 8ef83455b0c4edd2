#pragma once

// The saved dock layouts of the workspace pages, by workspace id, and their
// setting "MainWindow/Workspaces": pairs of the id and the layout text, each
// joined by "~" and the pairs by "~". A layout's own "~", CR and LF are
// written as JSON escapes (they can stand only inside its strings, where an
// escape means the same character), so neither the split at "~" nor the
// settings file's lines can cut a layout apart. UI thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TWorkspaceLayoutMap {
public:
    static constexpr size_t kBuckets = 128;

    // Replaces the text of an existing entry; a new one goes to the end of
    // its bucket.
    void Set(int32_t workspace, const std::string& layout);
    // Null when the workspace has none.
    const std::string* Find(int32_t workspace) const;
    // Nothing when the workspace has none.
    void Remove(int32_t workspace);
    bool Empty() const { return count == 0; }
    void Clear();
    // Bucket by bucket, each bucket's chain in order.
    std::vector<std::pair<int32_t, std::string>> Entries() const;

private:
    std::array<std::vector<std::pair<int32_t, std::string>>, kBuckets> buckets;
    size_t count = 0;
};

TWorkspaceLayoutMap& WorkspaceLayouts();

// The setting's text of the map, and the map's entries from such a text.
std::string JoinWorkspaceLayouts(const TWorkspaceLayoutMap& layouts);
void SplitWorkspaceLayouts(const std::string& text, TWorkspaceLayoutMap& into);

// Writes WorkspaceLayouts() to "MainWindow/Workspaces".
void SaveOpenWorkspaces();
// Reads "MainWindow/Workspaces" into WorkspaceLayouts() while it is empty.
void ReadWorkspaceLayouts();
