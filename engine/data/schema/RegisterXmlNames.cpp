#include "data/schema/RegisterXmlNames.h"

#include <cstdlib>
#include <exception>

#include "data/schema/GameSchemaTable.h"
#include "data/store/XmlNames.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

bool g_registered = false;

void AddGameNames() {
    RegisterBuiltinXmlNames();
    int32_t id = gameschema::kFirstXmlId;
    // AddXMLName logs an id out of sequence itself; the list is gapless, so a
    // failure here means the formats' names were not all registered.
    for (const char* name : gameschema::XmlNames())
        AddXMLName(name, id++);
}

} // namespace

void RegisterXmlNames() {
    if (g_registered) return;
    try {
        AddGameNames();
    } catch (const std::exception& e) {
        // Only memory exhaustion can end up here; without the names no data
        // can be read or written, so there is nothing left to run.
        if (GetLogLevel() >= 0) {
            Log(0, L"TTessarlineGame: Problem with Creating the XML Names ");
            Log(0, L"%s", wxString::FromCStr(e.what()).wc_str());
        }
        std::exit(-1);
    }
    g_registered = true;
}
