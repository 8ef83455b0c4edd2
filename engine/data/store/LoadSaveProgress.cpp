#include "data/store/LoadSaveProgress.h"

std::atomic<float> LoadSaveFraction{0.0f};

void PostLoadSave(TProgressReceiver* receiver, const wchar_t* text, int32_t tableIndex, bool formatted) {
    if (!receiver) return;
    LoadSaveProgressEvent event;
    event.text = wxString(text);
    event.tableIndex = tableIndex;
    event.formatted = formatted;
    receiver->PostLoadSaveProgress(event);
}
