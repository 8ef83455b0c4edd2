/*
 * Turns a sprite into command text through TCommandValue's literal form.
 */
#include "canvas/SpriteText.h"

#include "datalayer/EditCommand.h"

wxString QuotedSpriteText(const TSprite& sprite) {
    return TCommandValue::Sprite(sprite).Literal();
}
