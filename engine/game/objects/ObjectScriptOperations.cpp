/*
 * Finds the entity of a data object's running instance and works on that entity's components in
 * the registry. A movie lives as an RMovie component, so starting one replaces the component and
 * asking for one looks it up. Bodies are followed both ways, from object to body and back.
 */
#include "game/objects/ObjectScriptOperations.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "game/entities/EPhysicsSystem.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/ObjectConstruction.h"
#include "game/objects/TObject.h"
#include "sound/TMoviePlayer.h"

#include <memory>

namespace {

int32_t EntityOfObject(const TTesObjRef& object) {
    // A registered host has the last word, even when it answers -1. Without one, only the object
    // under construction can be found.
    if (const TObjectHost* host = GetObjectHost()) return host->GetEntityOfObject(object);
    const TObject* building = ObjectUnderConstruction();
    return building != nullptr && building->GetDataObject() == object ? int32_t(building->GetEntity()) : -1;
}

} // namespace

TMovieOptions MovieOptionsOf(const TTesObjRef& object, const TTesObjRef& link) {
    TMovieOptions options;
    options.link = link;
    TTessarline* root = object.GetRoot();
    // An object without a root still gets options, holding the link and the defaults.
    if (root == nullptr) return options;
    const TTesObjRef game = root->GetGameObject();
    options.subtitlePosition = game.GetPoint(xn::GameVideoSubtitlePosition);
    options.subtitleLanguage = game.GetString(xn::GameVideoSubtitleLanguage).c_str();
    options.audioLanguage = game.GetString(xn::GameVideoAudioLanguage).c_str();
    options.subtitleFont = game.GetLink(xn::GameVideoSubtitleFont);
    // The action text font stands in when the game sets no subtitle font.
    if (options.subtitleFont.IsEmpty()) options.subtitleFont = game.GetLink(xn::GameActionTextFont);
    return options;
}

void PlayEntityMovie(uint32_t entity, const std::string& path, const TMovieOptions& options, bool blend, bool loop,
                     const wxPoint& offset, float value) {
    constexpr std::string_view kGamePathPrefix = "tespath:";
    const std::string file = path.starts_with(kGamePathPrefix) ? path.substr(kGamePathPrefix.size()) : path;
    TEntityRegistry& registry = TEntityRegistry::Get();
    // The old movie goes before the new file is opened, so a failed Open leaves the entity with no
    // movie.
    registry.Remove<RMovie>(entity);
    auto player = std::make_unique<TMoviePlayer>();
    if (!player->Open(file, options)) return;
    player->SetBlendMode(blend ? 1 : 0);
    player->SetLoop(loop);
    // The component takes the player over from the unique_ptr, which until here deletes it on the
    // early return.
    registry.Emplace(entity, RMovie{player.release(), float(offset.x), float(offset.y), value});
    if (registry.Find<ERenderable>(entity) == nullptr) registry.Emplace(entity, ERenderable());
}

TMoviePlayer* StartObjectMovie(const TTesObjRef& object, const std::string& path, bool blend, const wxPoint& offset,
                               bool loop, float value) {
    const int32_t entity = EntityOfObject(object);
    if (path.empty() || entity < 0) return nullptr;
    PlayEntityMovie(uint32_t(entity), path, MovieOptionsOf(object, TTesObjRef()), blend, loop, offset, value);
    // The player is read back from the entity, so a movie that failed to open gives null here.
    return GetObjectMovie(object);
}

TMoviePlayer* GetObjectMovie(const TTesObjRef& object) {
    const int32_t entity = EntityOfObject(object);
    const RMovie* movie = entity < 0 ? nullptr : TEntityRegistry::Get().Find<RMovie>(uint32_t(entity));
    return movie != nullptr ? movie->player : nullptr;
}

b2Body* GetObjectBody(const TTesObjRef& object) {
    const int32_t entity = EntityOfObject(object);
    return entity < 0 ? nullptr : GetEntityBody(uint32_t(entity));
}

TTesObjRef GetBodyObject(b2Body* body) {
    if (body == nullptr) return TTesObjRef();
    // The body's user data carries its entity number; the comparison below confirms that the
    // entity really has this body.
    const auto entity = static_cast<uint32_t>(body->GetUserData().pointer);
    if (GetEntityBody(entity) != body) return TTesObjRef();
    TObject** object = TEntityRegistry::Get().Find<TObject*>(entity);
    return object != nullptr && *object != nullptr ? (*object)->GetDataObject() : TTesObjRef();
}
