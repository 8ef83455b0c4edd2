#include "canvas/SpriteText.h"

#include "data/store/TSprite.h"
#include "lua/CommandSystem.h"

wxString QuotedSpriteText(const TSprite& sprite) {
    const wxString path = QuoteLuaString(sprite.path.ToWx());
    return wxString::Format(L"{path=%s,position={x=%d,y=%d},pause=%d}", path.wc_str(), sprite.position.x,
                            sprite.position.y, sprite.pause);
}
