#pragma once

// The writing side of composed-file containers: collect entries (files on
// disk or byte buffers), hand out their entry names, and write the container
// in the TES5 layout with its scrambled index, the stored bytes of every entry,
// an optional listing and progress events. Savegames and built games are
// written with it.
//
// A container is only written whole: an entry that cannot be stored, a write
// that fails, or two entries whose paths share one hash (a reader could serve
// the wrong one) fail the write, and the file at the path keeps what it held
// before (FileReplacement.h): a failed savegame never costs the last one.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/wxString.h"

class TComposedFile;
class TMemoryBuffer;
class TProgressReceiver;

using TComposedPathMap = std::map<std::wstring, wxString>;

void ComposedResetIndex(TComposedFile& container, int64_t part, uint32_t kind, bool writeHeader);
void ComposedResetIndexForPath(TComposedFile& container, int64_t part, const wxString& path, bool writeHeader,
                               bool numbered);
// "%s#%c#%03ld#%05ld#" with name, the container's kind letter, part and number.
wxString ComposedMakeEntryName(const TComposedFile& container, const wxString& name, int64_t number);
// The extension of the container's files by kind and part; empty for kinds 4, 7, 8.
wxString ComposedGetPartExtension(const TComposedFile& container);
wxString ReplaceExtension(const wxString& text, const wxString& extension);

// Both refuse (false, with a message naming the entry) flags that no reader
// could undo: picture sizes (0x08) on an entry not stored plain, a companion
// (0x40) for a buffer. The buffer is not owned and must live until the
// container is written.
bool ComposedAddBuffer(TComposedFile& container, TMemoryBuffer* buffer, const wxString& name,
                       wxString& entryName, uint64_t flags);
// A file added twice through one path map gives one entry.
bool ComposedAddFile(TComposedFile& container, const wxString& path, wxString& entryName,
                     TComposedPathMap& paths, uint64_t flags);

// listing (may be null) receives entry names and frame lines; parts (may be
// null) are every container of a split game, this one included.
bool ComposedWrite(TComposedFile& container, bool withIndex, const wxString& path, const wxString& password,
                   wxString* listing, TProgressReceiver* progress, const std::vector<TComposedFile*>* parts);
bool ComposedSave(TComposedFile& container, bool withIndex, const wxString& password, wxString* listing,
                  TProgressReceiver* progress, const std::vector<TComposedFile*>* parts);
