// A sprite as the Lua table a command text carries. The path goes in as a
// quoted Lua string, so that whatever characters it holds (quotes,
// backslashes, line breaks) it stays one string and the command's own text
// never runs from inside it.
#pragma once

#include "platform/wxString.h"

class TSprite;

// "{path=<quoted>,position={x=%d,y=%d},pause=%d}"
wxString QuotedSpriteText(const TSprite& sprite);
