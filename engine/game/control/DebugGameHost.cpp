/*
 * Answers the debug console and the scene overlay from the live game. Most calls go straight to
 * the TGameControl given at construction; the rest read the lists of running actions and
 * animations, the entity registry or the active scene. Running characters, scenes, actions and
 * animations are handed to the console as data objects (TTesObjRef), with an empty reference
 * meaning that there is none. The overlay methods fill the caller's lists, partly with pointers
 * into live game data, so what they return is meant for immediate use.
 */
#include "game/control/DebugGameHost.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/actions/RunningActions.h"
#include "game/control/TGameControl.h"
#include "game/control/TSceneControl.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/EntityRecords.h"
#include "game/entities/ObjectComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/ActionAreaIndex.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TCAnimation.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THScene.h"
#include "game/scenes/TMSavegame.h"
#include "platform/Log.h"

namespace {

// Turns a missing character into an empty reference, so callers need no null check of their own.
TTesObjRef DataOf(const TGCharacter* character) {
    return character != nullptr ? character->GetDataObject() : TTesObjRef();
}

// Exact, case-sensitive comparison in UTF-8. An empty object matches no name, not even an empty
// one.
bool NameIs(const TTesObjRef& object, const wxString& name) {
    return !object.IsEmpty() && name.ToUtf8() == object.GetName().c_str();
}

} // namespace

// Registers the same object in two global places, one for each interface. They hold plain
// pointers, which is why the destructor has to take both back.
TDebugGameHost::TDebugGameHost(TGameControl& control) : m_control(control) {
    SetConsoleHost(this);
    SetSceneOverlaySource(this);
}

// Clears both registrations without checking who holds them. So only one host may exist at a time:
// destroying an older one would also unregister a newer one.
TDebugGameHost::~TDebugGameHost() {
    SetConsoleHost(nullptr);
    SetSceneOverlaySource(nullptr);
}

TTessarline* TDebugGameHost::GetGameRoot() {
    return m_control.GetGameRoot();
}

TFontManager* TDebugGameHost::GetFontManager() {
    return m_control.GetFontManager();
}

void TDebugGameHost::GetScreenSize(int32_t& width, int32_t& height) {
    m_control.GetScreenSize(width, height);
}

wxPoint TDebugGameHost::GetPointerPosition() {
    return m_control.GetMousePosition();
}

TTesObjRef TDebugGameHost::GetCurrentCharacter() {
    return DataOf(m_control.GetCurrentCharacter());
}

void TDebugGameHost::SetCurrentCharacter(const TTesObjRef& character) {
    m_control.SetCurrentCharacter(character, false, TTesObjRef());
}

// The argument is a character's data object; the result is the data object of the character found
// running for it, or empty if there is none.
TTesObjRef TDebugGameHost::GetRunningCharacter(const TTesObjRef& character) {
    return DataOf(m_control.GetCharacter(character));
}

TTesObjRef TDebugGameHost::GetActiveScene() {
    THScene* scene = m_control.GetActiveScene();
    return scene != nullptr ? scene->GetDataObject() : TTesObjRef();
}

void TDebugGameHost::RequestSceneChange(const TTesObjRef& scene) {
    m_control.GetSceneControl().RequestSceneChange(scene, false, false);
}

void TDebugGameHost::RequestSceneChangeToObject(const TTesObjRef& character, const TTesObjRef& object) {
    m_control.GetSceneControl().RequestSceneChangeToObject(character, object, false, -1);
}

// Needs both an active scene and a running instance of the character; if either is missing, the
// call does nothing.
void TDebugGameHost::SetCharacterToObject(const TTesObjRef& character, const TTesObjRef& object) {
    THScene* scene = m_control.GetActiveScene();
    THCharacter* running = m_control.FindCharacterOrNull(character);
    if (scene == nullptr || running == nullptr) return;
    scene->SetCharacterToObject(*running, object, -1);
}

// A running character is tried first because it plays animations through its own method. Every
// other owner gets the animation started on the entity that stands for it.
void TDebugGameHost::PlayAnimation(const TTesObjRef& owner, const TTesObjRef& animation) {
    if (THCharacter* character = m_control.FindCharacterOrNull(owner)) {
        character->PlayAnimation(animation, 0, false, -1);
        return;
    }
    StartAnimation(animation, m_control.GetEntityOfObject(owner), false, -1, 1.0f);
}

// If several runs share the name, the first in list order wins. No match gives an empty reference.
TTesObjRef TDebugGameHost::FindRunningActionByName(const wxString& name) {
    for (const auto& run : GetRunningActions())
        if (run != nullptr && NameIs(run->GetDataObject(), name)) return run->GetDataObject();
    return TTesObjRef();
}

// Only objectId is compared, not tableIndex. The emptiness test comes first so that GetRef is read
// from real objects only.
TTesObjRef TDebugGameHost::FindRunningActionById(int32_t id) {
    for (const auto& run : GetRunningActions())
        if (run != nullptr && !run->GetDataObject().IsEmpty() && run->GetDataObject().GetRef().objectId == id)
            return run->GetDataObject();
    return TTesObjRef();
}

// The leading :: picks the free function; inside the class the plain name would find this method
// instead.
void TDebugGameHost::StopAction(const TTesObjRef& action) {
    ::StopAction(action, true);
}

// Appends without clearing out, and skips null runs and runs without a data object.
void TDebugGameHost::ListRunningActionObjects(TObjectVector& out) {
    for (const auto& run : GetRunningActions())
        if (run != nullptr && !run->GetDataObject().IsEmpty()) out.push_back(run->GetDataObject());
}

void TDebugGameHost::DumpRunningActions(std::vector<wxString>& lines) {
    ::DumpRunningActions(lines);
}

TTesObjRef TDebugGameHost::FindRunningAnimationByName(const wxString& name) {
    for (TCAnimation* animation : GetRunningAnimations())
        if (animation != nullptr && NameIs(animation->GetAnimationRef(), name)) return animation->GetAnimationRef();
    return TTesObjRef();
}

TTesObjRef TDebugGameHost::FindRunningAnimationById(int32_t id) {
    for (TCAnimation* animation : GetRunningAnimations()) {
        if (animation == nullptr) continue;
        const TTesObjRef object = animation->GetAnimationRef();
        // Emptiness is tested before the id is read, as in the search for actions.
        if (!object.IsEmpty() && object.GetRef().objectId == id) return object;
    }
    return TTesObjRef();
}

// For the console, stopping an animation means unloading it, while HideAnimation below goes to a
// separate function.
void TDebugGameHost::StopAnimation(const TTesObjRef& animation) {
    UnloadAnimation(animation);
}

// Without the leading :: this call would find the method itself, which takes the same argument,
// and recurse without end.
void TDebugGameHost::HideAnimation(const TTesObjRef& animation) {
    ::HideAnimation(animation);
}

void TDebugGameHost::ListRunningAnimationObjects(TObjectVector& out) {
    for (TCAnimation* animation : GetRunningAnimations())
        if (animation != nullptr && !animation->GetAnimationRef().IsEmpty()) out.push_back(animation->GetAnimationRef());
}

// With preloadedOnly, animations whose data object lacks the preloaded flag are left out;
// otherwise each non-null entry gives one line. An animation without a data object is printed with
// Id -1.
void TDebugGameHost::DumpRunningAnimations(std::vector<wxString>& lines, bool preloadedOnly) {
    for (TCAnimation* animation : GetRunningAnimations()) {
        if (animation == nullptr) continue;
        const TTesObjRef object = animation->GetAnimationRef();
        if (preloadedOnly && !object.GetBool(xn::AnimationPreloaded)) continue;
        lines.push_back(wxString::Format(L"Animation: \"%s\" (Id: %d)", object.GetName().ToWx().wc_str(),
                                         object.IsEmpty() ? -1 : object.GetRef().objectId));
    }
}

int32_t TDebugGameHost::GetRunningAnimationCount() {
    return int32_t(::GetRunningAnimationCount());
}

void TDebugGameHost::DrawAnimationDetails(int32_t index, const wxPoint&, uint32_t, float,
                                          std::vector<wxString>& lines) {
    const std::vector<TCAnimation*>& running = GetRunningAnimations();
    // The index is a position in the list as it is now, which may have changed since the caller
    // counted it. With five animations running, -1 and 5 both give the "Invalid Animation" line
    // instead of an access outside the list.
    if (index < 0 || size_t(index) >= running.size() || running[size_t(index)] == nullptr) {
        lines.push_back(L"Invalid Animation");
        return;
    }
    const TTesObjRef object = running[size_t(index)]->GetAnimationRef();
    lines.push_back(wxString::Format(L"Animation: \"%s\" (Id: %d)", object.GetName().ToWx().wc_str(),
                                     object.IsEmpty() ? -1 : object.GetRef().objectId));
}

void TDebugGameHost::LoadGame(int32_t slot) {
    m_control.LoadGame(slot);
}

void TDebugGameHost::SaveGame(int32_t slot) {
    m_control.SaveGame(slot);
}

// A savegame slot of the menu's kind, made for the load only.
void TDebugGameHost::LoadFromSavegame(int32_t slot) {
    // The two zeros are the thumbnail's width and height.
    TMSavegame savegame(false, slot, 0, 0, m_control.GetGameRoot());
    // The slot reads its file before the game control takes the game state from it; SaveSlot's
    // counterpart LoadSlot keeps the same order.
    savegame.Load();
    m_control.LoadSavegame(savegame);
}

wxPoint TDebugGameHost::MousePosition() {
    return m_control.GetMousePosition();
}

wxPoint TDebugGameHost::PointerPosition() {
    return m_control.GetMousePosition();
}

// Walks the pool of interaction areas and reports those whose entity also has EActive and EParent.
// Nothing is cleared in out; areas are appended in pool order.
void TDebugGameHost::InteractionAreas(std::vector<TOverlayArea>& out) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    TComponentPool<EInteractionArea>* pool = registry.Assure<EInteractionArea>();
    for (size_t i = 0; i < pool->Size(); ++i) {
        const uint32_t entity = pool->EntityAt(i);
        if (registry.Find<EActive>(entity) == nullptr || registry.Find<EParent>(entity) == nullptr) continue;
        const EInteractionArea& record = pool->RecordAt(i);
        TOverlayArea area;
        area.entity = int32_t(entity);
        // An entity without a data object is still reported, with its name left as TOverlayArea
        // sets it.
        if (TTessarlineObject* data = GetEntityDataObject(entity)) area.name = TTesObjRef(data).GetName().ToWx();
        // Points into the pool's record instead of copying the polygons, so the entry must not be
        // kept once the pool can change.
        area.polygons = &record.polygons;
        area.bounds = record.bounds;
        // Without an RTransform the area keeps the transform it was constructed with.
        if (const RTransform* transform = registry.Find<RTransform>(entity))
            std::copy(transform->matrix.begin(), transform->matrix.end(), area.transform.begin());
        out.push_back(area);
    }
}

// Gives false, with out and ways untouched, when there is no scene, no character, or a null first
// entry. On true, ways is filled and out has one entry for each non-null character.
bool TDebugGameHost::RunningCharacters(std::vector<TOverlayCharacter>& out, TOverlayWays& ways) {
    THScene* scene = m_control.GetActiveScene();
    if (scene == nullptr) return false;
    // A copy: drawing must not walk a list that a callback could change.
    const std::vector<TGCharacter*> characters = scene->GetCharacters();
    if (characters.empty() || characters.front() == nullptr) return false;
    // The walkable triangles, borders and way points are taken from the first character alone and
    // stand for the whole scene; the path further down is read from each character's own way
    // system.
    TGWaySystem& first = characters.front()->GetWaySystem();
    ways.triangles = &first.GetWalkableTriangles();
    ways.polygons = &first.GetBorders();
    ways.wayPoints = &first.GetWayPoints();
    for (TGCharacter* character : characters) {
        if (character == nullptr) continue;
        TOverlayCharacter drawn;
        drawn.position = character->GetPosition();
        // The position comes from the running character, the destination from its data object.
        drawn.destination = character->GetDataObject().GetPoint(xn::CharacterDestination);
        drawn.path = character->GetWaySystem().GetPath();
        out.push_back(std::move(drawn));
    }
    return true;
}

void TDebugGameHost::ActionAreas(std::vector<const TPtrList*>& out) {
    // GetActiveScene is this class's own method here, so the areas are looked up by the scene's
    // data object, which is empty when no scene is active.
    const TSceneActionAreas* areas = GetSceneActionAreas(GetActiveScene());
    if (areas == nullptr) return;
    for (const auto& area : *areas)
        if (area != nullptr) out.push_back(&area->polygons);
}
