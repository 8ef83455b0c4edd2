#pragma once

// The address of a page of the editor's download service, whose host the
// setting "General/UpdateHost" names. A host on this machine (127.0.0.1,
// with or without a port) is reached over plain http, any other over https
// with the peer verified. A host that holds anything but letters, digits,
// '.', '-' and ':' gives an empty address (and a log line): the setting
// must not turn into another address or a path.

#include <string>

class TConfigFile;

constexpr const char* kUpdateHostKey = "General/UpdateHost";

// "" when the host is empty or not a host name.
std::string ServiceUrl(const std::string& host, const std::string& page);
// The same with the host read from the settings ("" without settings).
std::string ServiceUrlFromSettings(const TConfigFile* settings, const std::string& page);
