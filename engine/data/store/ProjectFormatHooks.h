// Loading and saving a whole data root go through the project formats, which
// live above the object store. The formats register these entry points at
// start-up (InstallProjectFormatHooks in the file layer); until then the
// root's load and save members fail with a log line, which is how the store's
// own tests run.
#pragma once

#include <cstdint>

#include "platform/wxString.h"

class TSignalSlot;
class TProgressReceiver;
class TProjectFileWriter;
class TTessarline;

struct TProjectFormatHooks {
    // kind 1 reads a savegame, anything else a project; mode 0 first pass,
    // 1 second pass, 2 single pass.
    bool (*loadProject)(TTessarline* root, const wxString& path, const wxString& password, int32_t kind,
                        int32_t mode, int32_t* versionOut, TSignalSlot* listener,
                        TProgressReceiver* progress) = nullptr;
    // Binary for "keb" and "kxx", XML otherwise; always through a temporary
    // file, the previous file kept with ".bak" appended.
    bool (*save)(TTessarline* root, const wxString& path, TProgressReceiver* progress) = nullptr;
    // The savegame form of the root into a memory writer.
    bool (*writeSavegameData)(TTessarline* root, TProjectFileWriter& writer) = nullptr;
    wxString (*saveToXmlString)(TTessarline* root) = nullptr;
    // Clipboard text into a clipboard root; false after a logged problem.
    bool (*loadFromClipboardXml)(TTessarline* root, const wxString& text) = nullptr;
};

TProjectFormatHooks& ProjectFormatHooks();
