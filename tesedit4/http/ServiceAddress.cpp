#include "http/ServiceAddress.h"

#include "platform/Log.h"
#include "platform/TConfigFile.h"
#include "platform/wxString.h"

#include <cctype>

namespace {

bool IsHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == ':';
}

bool IsLoopbackHost(const std::string& host) {
    const std::string loopback = "127.0.0.1";
    return host == loopback || host.rfind(loopback + ":", 0) == 0;
}

} // namespace

std::string ServiceUrl(const std::string& host, const std::string& page) {
    if (host.empty()) return "";
    for (char c : host)
        if (!IsHostCharacter(c)) {
            if (GetLogLevel() >= 0)
                Log(0, L"the update host '%s' is not a host name, nothing is sent",
                    wxString::FromUtf8(host.data(), host.size()).wc_str());
            return "";
        }
    return (IsLoopbackHost(host) ? "http://" : "https://") + host + page;
}

std::string ServiceUrlFromSettings(const TConfigFile* settings, const std::string& page) {
    wxString host;
    if (settings == nullptr || !settings->GetString(wxString::FromCStr(kUpdateHostKey), host)) return "";
    return ServiceUrl(host.ToUtf8(), page);
}
