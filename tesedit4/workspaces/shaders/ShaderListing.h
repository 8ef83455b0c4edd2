#pragma once

// A compiler's instruction listing as the Shaders page shows it: the text
// from its 30th character on, without its last five characters and its
// HTML comments, and its font-colour tags turned into coloured runs.

#include "ui/toolkit/ScriptEditor.h"

#include <string>
#include <vector>

// The text to show; runs receives the coloured byte ranges (colours with red
// and blue exchanged, as the editor stores them). A listing too short to
// hold its header shows nothing.
std::string ShaderListingDisplay(const std::string& listing, std::vector<StyleRegion>& runs);
