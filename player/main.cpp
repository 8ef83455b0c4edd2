// The player's entry: start-up grows here as the engine's subsystems arrive.
// For now it opens the log, so a start leaves an empty messages.log behind.

#include "platform/LogFile.h"
#include "platform/wxString.h"

int main(int, char**) {
    OpenLogFile(wxString::FromCStr("messages.log"));
    CloseLogFile();
    return 0;
}
