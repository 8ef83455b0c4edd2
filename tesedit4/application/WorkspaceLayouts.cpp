/*
 * Keeps one process-wide map of layouts and carries it to and from a single settings text. Reading
 * fills the map only while it is empty, so layouts already set in this run win over the stored
 * ones. Saving joins every entry and replaces the whole setting; both do nothing without settings.
 */
#include "application/WorkspaceLayouts.h"

#include "datalayer/EditorData.h"
#include "platform/TConfigFile.h"
#include "platform/wxString.h"

#include <climits>

namespace {

constexpr const wchar_t* kSettingKey = L"MainWindow/Workspaces";

// The cast to unsigned keeps the index in range for negative ids: -1 becomes 4294967295, which
// lands in bucket 127.
size_t BucketOf(int32_t workspace) {
    return size_t(uint32_t(workspace)) % TWorkspaceLayoutMap::kBuckets;
}

// A layout text as the setting holds it. Raw CR and LF can stand in a
// layout only as white space between its values, where a space means the
// same.
std::string EscapeLayout(const std::string& layout) {
    std::string out;
    out.reserve(layout.size());
    for (const char c : layout) {
        if (c == '~')
            out += "\\u007E";
        else if (c == '\r' || c == '\n')
            out += ' ';
        else
            out += c;
    }
    return out;
}

// An optional "-" and digits; anything else ends the number (no error).
int32_t ParseWorkspaceId(const std::string& text) {
    size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Capping at 2147483648 on each digit keeps long input from overflowing, yet leaves room
        // for the lowest id: "-2147483648" survives, while "2147483648" ends as 2147483647. Text
        // without digits gives 0.
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return int32_t(value);
}

} // namespace

void TWorkspaceLayoutMap::Set(int32_t workspace, const std::string& layout) {
    auto& bucket = buckets[BucketOf(workspace)];
    for (auto& entry : bucket)
        if (entry.first == workspace) {
            entry.second = layout;
            return;
        }
    bucket.emplace_back(workspace, layout);
    ++count;
}

void TWorkspaceLayoutMap::Remove(int32_t workspace) {
    auto& bucket = buckets[BucketOf(workspace)];
    for (auto at = bucket.begin(); at != bucket.end(); ++at)
        if (at->first == workspace) {
            bucket.erase(at);
            --count;
            return;
        }
}

// The pointer leads into the bucket's vector, so use it before the next Set, Remove or Clear,
// which may move or free the entry.
const std::string* TWorkspaceLayoutMap::Find(int32_t workspace) const {
    for (const auto& entry : buckets[BucketOf(workspace)])
        if (entry.first == workspace) return &entry.second;
    return nullptr;
}

void TWorkspaceLayoutMap::Clear() {
    for (auto& bucket : buckets)
        bucket.clear();
    count = 0;
}

std::vector<std::pair<int32_t, std::string>> TWorkspaceLayoutMap::Entries() const {
    std::vector<std::pair<int32_t, std::string>> entries;
    for (const auto& bucket : buckets)
        entries.insert(entries.end(), bucket.begin(), bucket.end());
    return entries;
}

TWorkspaceLayoutMap& WorkspaceLayouts() {
    static TWorkspaceLayoutMap layouts;
    return layouts;
}

std::string JoinWorkspaceLayouts(const TWorkspaceLayoutMap& layouts) {
    std::string text;
    for (const auto& [workspace, layout] : layouts.Entries()) {
        // Ids are never empty text, so only the first pair goes without a separator: layouts a and
        // b of workspaces 1 and 2 give "1~a~2~b".
        if (!text.empty()) text += '~';
        text += std::to_string(workspace);
        text += '~';
        text += EscapeLayout(layout);
    }
    return text;
}

// Adds to what the map holds; a repeated id keeps its last layout. An id without a layout at the
// end is dropped: "1~a~2" sets only workspace 1. Escapes stay as written in the stored layout.
void SplitWorkspaceLayouts(const std::string& text, TWorkspaceLayoutMap& into) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find('~', start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    if (parts.size() < 2) return;
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        into.Set(ParseWorkspaceId(parts[i]), parts[i + 1]);
}

void SaveOpenWorkspaces() {
    TConfigFile* settings = GetEditorSettings();
    if (settings == nullptr) return;
    settings->SetString(kSettingKey, wxString::FromStdString(JoinWorkspaceLayouts(WorkspaceLayouts())));
}

void ReadWorkspaceLayouts() {
    TConfigFile* settings = GetEditorSettings();
    if (settings == nullptr || !WorkspaceLayouts().Empty()) return;
    wxString text;
    if (!settings->GetString(kSettingKey, text)) return;
    SplitWorkspaceLayouts(text.ToUtf8(), WorkspaceLayouts());
}
