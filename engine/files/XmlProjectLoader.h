#pragma once

// The entry points that turn XML text into data-root contents: a project or
// savegame file (plain, scrambled or chunked, in one pass or in the player's
// two passes) and the clipboard text of copied objects. The parsed tree and
// the text buffer are process-wide: one load at a time, and the two passes of
// one load follow each other with no other XML read in between.

#include <cstdint>

class TTessarline;
class TKedFile;
class TSignalSlot;
class TProgressReceiver;
class wxString;

// Largest compressed chunk a reader takes, and the largest text a chunk may
// inflate to (the chunk writers cut their input well below it).
constexpr uint32_t kXmlChunkMaxCompressed = 2097152;
constexpr uint32_t kXmlChunkMaxPlain = 8388608;

// The most text the chunks of one project may inflate to; a file whose chunks
// claim more is refused with a message. A setting of the program (1 GiB
// unless it sets another), far above the text of any real project but low
// enough that a small damaged file cannot take all memory and time.
uint64_t GetXmlProjectTextLimit();
void SetXmlProjectTextLimit(uint64_t bytes);

// pass 0: read the file, the game element and "Loadings", keep the tree;
// 1: the other tables from the kept tree; 2: everything in one go.
bool LoadProjectXml(TTessarline* root, TKedFile& file, const wxString& password, int rootId, int pass,
                    int* versionOut, TSignalSlot* listener, TProgressReceiver* progress, int spare);

bool LoadFromClipboardXml(TTessarline* clipboardRoot, const wxString& text);

// True while a pass-0 tree waits for its pass 1.
bool HasKeptXmlTree();
