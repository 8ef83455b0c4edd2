// RapidJSON first: its header exempts its functions from one sanitizer
// check, before any standard header.
#include "platform/RapidJson.h"

#include "plugins/PluginDirectoryReply.h"

#include "game/control/ScriptLoading.h"
#include "platform/Log.h"
#include "platform/TConfigFile.h"

#include <cstring>

namespace {

// A missing member or one of another type reads as empty text, so a malformed field does not cost
// the whole offer. The length is passed along because a JSON string may contain a null character.
wxString TextMember(const rapidjson::Value& entry, const char* key) {
    const auto member = entry.FindMember(key);
    if (member == entry.MemberEnd() || !member->value.IsString()) return wxString();
    return wxString::FromUtf8(member->value.GetString(), member->value.GetStringLength());
}

// IDs are unsigned in the service's lists; one that is not reads as 0.
uint64_t IdMember(const rapidjson::Value& entry) {
    const auto member = entry.FindMember("ID");
    // A negative number, a fraction or a quoted "12" fails this test as well.
    if (member == entry.MemberEnd() || !member->value.IsUint64()) return 0;
    return member->value.GetUint64();
}

int32_t VersionMember(const rapidjson::Value& entry) {
    const auto member = entry.FindMember("Version");
    // A number beyond 32 bits signed, such as 3000000000, reads as 0 instead of being cut.
    if (member == entry.MemberEnd() || !member->value.IsInt()) return 0;
    return member->value.GetInt();
}

bool StartsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

// The directory serves archives whose scripts the editor runs: they come
// over HTTPS (whose certificate libcurl checks), or over plain HTTP only
// from this machine.
bool IsArchiveTransport(const std::string& base) {
    if (StartsWith(base, "https://")) return true;
    for (const char* local : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        if (!StartsWith(base, local)) continue;
        // The character after the prefix decides: "localhost:8080" passes at the colon, while
        // "localhostx" is refused at the x.
        const char next = base.size() > std::strlen(local) ? base[std::strlen(local)] : '\0';
        if (next == '\0' || next == ':' || next == '/') return true;
    }
    return false;
}

std::string Setting(const TConfigFile* settings, const wchar_t* key) {
    wxString value;
    if (settings == nullptr || !settings->GetString(key, value)) return "";
    std::string text = value.ToUtf8();
    // The URL builders add paths that begin with a slash, so trailing ones are dropped here. A
    // value of slashes alone becomes empty and counts as not set.
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace

PluginDirectoryReply ParsePluginDirectoryReply(const std::string& text) {
    PluginDirectoryReply reply;
    rapidjson::Document document;
    // The iterative parser keeps nesting off the call stack, so a deeply nested reply cannot
    // exhaust it.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (document.HasParseError()) return reply;
    // Set before the shape is looked at: valid JSON of another shape ends as parsed but not
    // listed.
    reply.parsed = true;
    if (!document.IsObject()) return reply;
    const rapidjson::Document& top = document;
    const auto plugins = top.FindMember("plugins");
    if (plugins == top.MemberEnd() || !plugins->value.IsArray()) return reply;
    // An empty array still counts as listed, which tells a directory without offers from a reply
    // of the wrong shape.
    reply.listed = true;
    for (const rapidjson::Value& entry : plugins->value.GetArray()) {
        if (!entry.IsObject()) continue;
        PluginOffer offer;
        offer.name = TextMember(entry, "Name");
        if (!IsPluginFolderName(offer.name)) {
            if (GetLogLevel() >= 1)
                Log(1, L"the plug-in directory offers '%s', which is no folder name: skipped",
                    offer.name.wc_str());
            continue;
        }
        offer.id = IdMember(entry);
        // An offer whose ID could not be read stays in the list, with "0" as its text.
        offer.idText = std::to_string(offer.id);
        offer.version = VersionMember(entry);
        offer.description = TextMember(entry, "Description");
        offer.link = TextMember(entry, "Link");
        offer.author = TextMember(entry, "Author");
        offer.date = TextMember(entry, "Date");
        reply.offers.push_back(std::move(offer));
    }
    return reply;
}

std::string PluginDirectoryAddress(const TConfigFile* settings) {
    const std::string base = Setting(settings, L"Plugins/DirectoryAddress");
    // An unset address returns here without a log line; only one that is set and refused is
    // logged.
    if (base.empty() || IsArchiveTransport(base)) return base;
    if (GetLogLevel() >= 0)
        Log(0, L"the plug-in directory '%s' is neither HTTPS nor on this machine: it is not asked",
            wxString::FromStdString(base).wc_str());
    return "";
}

// Only the slashes are trimmed here; the transport rule belongs to the directory's address, whose
// archives hold code.
std::string PluginImageAddress(const TConfigFile* settings) {
    return Setting(settings, L"Plugins/ImageAddress");
}

std::string PluginDirectoryListUrl(const std::string& base) {
    if (base.empty()) return "";
    return base + "/plugindir/?buildnr=" + std::to_string(kPluginDirectoryBuild);
}

std::string PluginPictureUrl(const std::string& base, const std::string& idText) {
    if (base.empty()) return "";
    return base + "/quorvel/plugins/" + idText + ".png";
}

// The ID goes in unescaped. ParsePluginDirectoryReply makes it with to_string, so it consists of
// digits.
std::string PluginArchiveUrl(const std::string& base, const std::string& idText) {
    if (base.empty()) return "";
    return base + "/plugindir/download/?id=" + idText;
}
