#include "canvas/SpriteText.h"

#include "commands/EditCommand.h"

wxString QuotedSpriteText(const TSprite& sprite) {
    return TCommandValue::Sprite(sprite).Literal();
}
