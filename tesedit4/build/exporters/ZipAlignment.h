#pragma once

// A zip archive rewritten so that the data of every stored (uncompressed)
// entry starts at a multiple of the alignment, as Android wants its package
// entries: the system maps them straight from the file. The padding goes
// into the local header's extra field as an alignment record (id 0xD935,
// the record the platform's own signer writes); compressed entries, the
// central directory's records and the archive comment are copied as they
// are, with the offsets moved. Zip64 archives and archives on several disks
// are refused.

#include "platform/wxString.h"

#include <cstdint>
#include <string>

// False with the reason when the input is not an archive this can rewrite
// or the output cannot be written; nothing is then left at outputPath (an
// older file there stays as it was). The two paths must differ.
bool AlignZipEntries(const wxString& inputPath, const wxString& outputPath, uint32_t alignment,
                     std::string& why);
