#pragma once

// Lip-sync timing of a speech file: the speech path followed by ".tsv", one
// line per mouth shape, a time in seconds, a tab and the shape's letter or digit.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class wxString;

using TLipSyncList = std::vector<std::pair<float, int32_t>>;

// Appends a pair per line with a tab; other lines are skipped.
void ParseLipSync(const std::string& utf8, TLipSyncList& out);
// Reads the lip-sync file of a speech path (from the composed files or from
// disk); false when there is none.
bool LoadLipSync(const wxString& speechPath, TLipSyncList& out);
