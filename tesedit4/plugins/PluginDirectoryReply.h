#pragma once

// What the plug-in directory service offers: the reply's "plugins" array
// read into offers, and the service's addresses. The service lies outside
// the editor, so an offer whose Name could not be a folder below the
// project's plugins folder is dropped here, before anything is unpacked
// under it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wxString.h"

class TConfigFile;

struct PluginOffer {
    uint64_t id = 0;
    // The ID as the requests carry it, in decimal without a sign.
    std::string idText;
    int32_t version = 0;
    wxString name, description, link, author, date;
};

struct PluginDirectoryReply {
    // False when the text is no JSON at all: nothing is kept of it.
    bool parsed = false;
    // True when the top level is an object with a "plugins" array.
    bool listed = false;
    std::vector<PluginOffer> offers;
};

// The editor's build number the directory is asked for.
inline constexpr int32_t kPluginDirectoryBuild = 1251;

PluginDirectoryReply ParsePluginDirectoryReply(const std::string& text);

// The base addresses from the editor settings "Plugins/DirectoryAddress"
// and "Plugins/ImageAddress"; empty while not set, which keeps the page to
// its local entries. The directory's must be HTTPS, or HTTP on this
// machine (logged and left empty otherwise): its archives hold code.
std::string PluginDirectoryAddress(const TConfigFile* settings);
std::string PluginImageAddress(const TConfigFile* settings);
// Empty for an empty base address.
std::string PluginDirectoryListUrl(const std::string& base);
std::string PluginPictureUrl(const std::string& base, const std::string& idText);
std::string PluginArchiveUrl(const std::string& base, const std::string& idText);
