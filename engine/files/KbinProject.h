#pragma once

// Moves a whole data root to and from the binary project form: the tag tree
// names what follows, the untagged value stream holds it. Saves go to a named
// file (masked when its extension is "kxx") or, plain, into a memory writer;
// loads read a project (objects created) or a savegame laid over the loaded
// game (objects found and updated). Both use the process-wide KbinBuffer, so
// one runs at a time.

#include "platform/FileReplacement.h"

#include <cstdint>

class TTessarline;
class TKedFile;
class TSignalSlot;
class TProgressReceiver;
class TXMLStringWriter;
class wxString;

bool SaveProjectKbin(TTessarline* root, const wxString& name, TProgressReceiver* progress, bool savegame,
                     TXMLStringWriter* writer);

// The same with the variant chosen by the caller. A named file is replaced
// whole or not at all (FileReplacement.h), its previous version kept as
// ".bak" when asked.
bool SaveProjectKbinAs(TTessarline* root, const wxString& name, bool masked, TProgressReceiver* progress,
                       bool savegame, TXMLStringWriter* writer = nullptr, TReplaceBackup backup = kNoBackup);

// mode 0: game object and "Loadings", the data kept for mode 1 (or 3), which
// reads the rest without touching the file; 2: everything at once.
bool LoadProjectKbin(TTessarline* root, TKedFile& file, int mode, TSignalSlot* listener, int* versionOut,
                     TProgressReceiver* progress);

// One field value in the value stream; false when the stream ends early or a
// count is larger than the bytes left (reads only).
void WriteKbinValue(void* slot, int type);
bool ReadKbinValue(void* slot, int type, int fieldId);

// Compresses KbinBuffer in place for saving. Readers take a block whose stored
// size equals its plain size for plain data, so a stream of exactly that
// length is not kept: the block stays plain.
void PackKbinBlock();
