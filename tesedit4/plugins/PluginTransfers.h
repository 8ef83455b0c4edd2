#pragma once

// The plug-ins page's two kinds of transfer: a quiet fetch into memory
// that belongs to a container of the page (and ends with it), and the
// download of a plug-in's archive behind a dialog. Both go through the
// editor's HTTP layer unless a test puts its own in place.

#include <functional>
#include <string>

#include "platform/wxString.h"

class BaseContainer;
class Container;

struct PluginTransfers {
    // The reply body goes to done; an empty one when the request failed.
    std::function<void(Container* owner, const std::string& url,
                       std::function<void(const std::string&)> done)>
        fetch;
    // A POST with the one form field "ID" into the file; done(true) once the
    // whole body is there.
    std::function<void(BaseContainer* root, const std::string& url, const std::string& id,
                       const wxString& file, std::function<void(bool)> done)>
        download;
};

void SetPluginTransfers(PluginTransfers transfers);
// Back to the HTTP layer.
void ResetPluginTransfers();
const PluginTransfers& GetPluginTransfers();
