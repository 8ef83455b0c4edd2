/*
 * Copies a Loading object's pictures and music path into the struct, turning the cover flag into
 * its opposite, statusGrows.
 */
#include "game/control/LoadingScreenInfo.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"

void LoadingScreenInfo::Read(const TTesObjRef& loading) {
    background = loading.GetSprite(xn::LoadingSprite);
    status = loading.GetSprite(xn::LoadingStatusSprite);
    statusGrows = !loading.GetBool(xn::LoadingStatusCover);
    musicPath = loading.GetPathWx(xn::LoadingMusic);
}
