/*
 * Carries running animations through saves, loads and menu scenes, and answers lookups and console
 * queries about them. What must survive a save lives in each instance's active object: saving
 * writes the elapsed time there and sets or clears its mark, and loading builds a new instance
 * around each loaded object, whose RestoreState reads the values back. RestoreState also clears
 * suspension, so an animation held by a menu does not come back held. Positions passed to the
 * describing functions index the running list as it stands at that moment, so they must not be
 * kept while instances come and go.
 */
#include "game/objects/AnimationPersistence.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTessarline.h"
#include "debug/TraceFlags.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TGAnimation.h"
#include "game/services/TGameState.h"
#include "platform/Log.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"

#include <algorithm>
#include <string>

namespace {
constexpr int32_t kPreviewSide = 256;

// Needs both the trace flag and a log level above 1, since the messages are written at level 2.
bool AnimationTracing() {
    return (TraceFlags() & kTraceAnimation) != 0 && GetLogLevel() > 1;
}

// "%s" the animation's name, then the active id and the data id.
void TraceRunning(const wchar_t* format, const TCAnimation& instance) {
    // Returns before the name is looked up and converted, so a run without tracing does not pay
    // for the strings.
    if (!AnimationTracing()) return;
    Log(2, format, instance.GetAnimationRef().GetName().ToWx().wc_str(), instance.GetActiveObject().GetRef().objectId,
        instance.GetAnimationRef().GetRef().objectId);
}

void TraceLine(const wchar_t* text) {
    if (AnimationTracing()) Log(2, L"%s", text);
}

bool NameIs(const TTesObjRef& object, const std::string& name) {
    // An empty reference matches nothing, not even an empty name.
    return !object.IsEmpty() && name == object.GetName().c_str();
}

// The first object of the link list with that name.
TTesObjRef FindInList(const TTesObjRef& owner, int32_t field, const std::string& name) {
    TObjectVector objects;
    owner.GetLinks(field, 1, objects);
    for (const TTesObjRef& object : objects)
        if (NameIs(object, name)) return object;
    return TTesObjRef();
}

// The table of the animation's parent; -1 for none.
int32_t ParentTable(const TTesObjRef& animation) {
    const TTesObjRef parent = animation.GetParent();
    return parent.IsEmpty() ? -1 : parent.GetRef().tableIndex;
}

bool InList(const TTesObjRef& owner, int32_t field, const TTesObjRef& object) {
    TObjectVector objects;
    owner.GetLinks(field, 0, objects);
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

const wchar_t* OutfitAnimationKind(const TTesObjRef& outfit, const TTesObjRef& animation) {
    // The order of the tests decides for an animation linked from several lists: one that is in
    // both the walk and the random list is reported as a walk animation.
    if (InList(outfit, xn::OutfitWalkAnimations, animation)) return L"walk animation";
    if (InList(outfit, xn::OutfitTalkAnimations, animation)) return L"talk animation";
    if (InList(outfit, xn::OutfitCharacterAnimations, animation)) return L"character animation";
    if (InList(outfit, xn::OutfitRandomAnimations, animation)) return L"random animation";
    if (InList(outfit, xn::OutfitStandingAnimations, animation)) return L"standing animation";
    return L"undefined outfit animation";
}

const wchar_t* AnimationKind(const TTesObjRef& animation) {
    const TTesObjRef parent = animation.GetParent();
    // An animation without a parent gives -1 and ends in the default case, so parent is read only
    // where it is known to exist.
    switch (ParentTable(animation)) {
    case eObjects:
        return parent.GetBool(xn::ObjectIsItem) ? L"item animation" : L"object animation";
    case eOutfits:
        return OutfitAnimationKind(parent, animation);
    case eCursors:
        return L"cursor animation";
    case eButtons:
        return L"button animation";
    default:
        return L"unknown";
    }
}

int64_t FramesMemory(const TCAnimation& instance) {
    int64_t bytes = 0;
    for (size_t i = 0; i < instance.GetFrameCount(); ++i)
        bytes += instance.GetFrame(i)->GetTextureMemory();
    return bytes;
}

wxString MemoryText(int64_t bytes) {
    // The limits are decimal but the divisors binary, and the division rounds down: 9999 stays
    // "9999 bytes", 10000 becomes "9 KB", 9999999 becomes "9765 KB" and 10000000 becomes "9 MB".
    if (bytes < 10000) return wxString::Format(L"%d bytes", int32_t(bytes));
    if (bytes < 10000000) return wxString::Format(L"%d KB", int32_t(bytes / 1024));
    return wxString::Format(L"%d MB", int32_t(bytes / 1048576));
}

// Owners start these again when they are rebuilt after a load.
bool KeptBySavegame(const TCAnimation& instance) {
    const TTesObjRef& active = instance.GetActiveObject();
    // Being preloaded is enough by itself, even when the animation is not playing. Otherwise both
    // flags must hold, so one started by the user that has since ended is not kept.
    return active.GetBool(xn::AnimationPreloaded) ||
           (active.GetBool(xn::AnimationActive) && active.GetBool(xn::AnimationStartedByUser));
}

// The scene that holds the animation's object, or empty.
bool BelongsToMenuScene(const TCAnimation& instance) {
    // The path goes from the animation to its owner and on to the owner's parent. If that
    // grandparent is not in the scenes table, the animation counts as outside a menu.
    const TTesObjRef scene = instance.GetAnimationRef().GetParent().GetParent();
    return !scene.IsEmpty() && scene.GetRef().tableIndex == eScenes && scene.GetBool(xn::SceneIsMenu);
}

} // namespace

void PrepareAnimationForSave(TCAnimation& instance) {
    TTesObjRef active = instance.GetActiveObject();
    if (!KeptBySavegame(instance)) {
        active.SetMarked(true);
        return;
    }
    // RestoreState reads the elapsed time back from this same field.
    active.SetInt(xn::AnimationCalledTime, instance.GetElapsed(), kSetChanged);
    // The mark may still be set from an earlier save at which this animation did not qualify; if
    // it stayed, the object would be left out of this savegame too.
    active.SetMarked(false);
}

void PrepareAnimationsForSave() {
    for (TCAnimation* instance : GetRunningAnimations())
        PrepareAnimationForSave(*instance);
}

// The old instances go first: their active objects may share table and id
// with the objects just loaded, and each deletes only the object it made.
void RestoreAnimations() {
    // Without a game state, or without a game in it, the running list stays as it is.
    TGameState* state = GetGameState();
    if (state != nullptr && state->GetGame() != nullptr) RestoreAnimationsFrom(*state->GetGame());
}

void RestoreAnimationsFrom(TTessarline& root) {
    DeleteAllAnimations();
    TObjectVector actives;
    // The old instances are already gone at this point, so a false result leaves the running list
    // empty.
    if (!root.GetObjects(eActiveAnimations, actives, true)) return;
    for (const TTesObjRef& active : actives) {
        const TTesObjRef animation = active.GetLink(xn::AnimationSavedObject);
        // An active object that has lost its animation is passed over, and the rest are still
        // restored.
        if (animation.IsEmpty()) {
            if (AnimationTracing())
                Log(2, L"Failed to load animation: \"%s\" (active id: %d). Could not find original animation.",
                    active.GetName().ToWx().wc_str(), active.GetRef().objectId);
            continue;
        }
        auto* instance = new THAnimation(active, animation);
        // The state is read before the instance joins the running list, so whoever walks the list
        // finds its frame and elapsed time already set.
        instance->RestoreState();
        AppendRestoredAnimation(instance);
        const int32_t owner = ParentTable(animation);
        // Frames are queued only for animations of outfits and buttons, and only while there is a
        // preloader to take them.
        if (RunningPreloader() != nullptr && (owner == eOutfits || owner == eButtons))
            instance->QueueFramesForPreload(true);
        TraceRunning(L"Animation loaded: \"%s\" (active id: %d, data id: %d)", *instance);
    }
}

void TGAnimation::RestoreState() {
    m_elapsed = m_active.GetInt(xn::AnimationCalledTime);
    const int32_t frames = static_cast<int32_t>(m_frames.size());
    int32_t index = m_active.GetInt(xn::AnimationCurrentSpriteIndex);
    // A stored -1 means no valid frame, as written below, and is taken as a start from frame 0
    // instead of being refused.
    if (index == -1) {
        m_active.SetInt(xn::AnimationCurrentSpriteIndex, 0, kSetChanged);
        index = 0;
    }
    // With 5 frames the indexes 0 to 4 are accepted; a saved 7 leaves no current frame and stores
    // -1. An animation without frames also lands here, as 0 is not below 0, which turns the 0 just
    // written above back into -1.
    if (index < 0 || index >= frames) {
        m_current = nullptr;
        m_active.SetInt(xn::AnimationCurrentSpriteIndex, -1, kSetChanged);
    } else {
        m_current = m_frames[static_cast<size_t>(index)].get();
    }
    // A cursor's animation comes back with its active flag off, whatever the savegame held.
    if (!m_ownerObject.IsEmpty() && m_ownerObject.GetRef().tableIndex == eCursors)
        m_active.SetBool(xn::AnimationActive, false, kSetQuiet);
    m_suspended = false;
}

void SuspendAnimationsForMenu() {
    TraceLine(L"The following animations are stopped because changing from scene to a menu:");
    for (TCAnimation* instance : GetRunningAnimations()) {
        // The test is for any menu scene, not just the one being entered, so animations of other
        // menu scenes also go on.
        if (BelongsToMenuScene(*instance)) continue;
        instance->SetSuspended(true);
        TraceRunning(L"\"%s\" (active id: %d, data id: %d)", *instance);
    }
    TraceLine(L"---end of stopped animations---");
}

void ResumeAnimationAfterMenu(TCAnimation& instance) {
    // Returning early for an instance that was not held keeps the trace to those that really
    // continue.
    if (!instance.IsSuspended()) return;
    instance.SetSuspended(false);
    TraceRunning(L"\"%s\" (active id: %d, data id: %d)", instance);
}

void ResumeAnimationsAfterMenu() {
    TraceLine(L"The following animations are continued because changing from menu to a scene:");
    // Nothing records why an instance was suspended, so this releases every suspended one in the
    // list, not only those held by SuspendAnimationsForMenu.
    for (TCAnimation* instance : GetRunningAnimations())
        ResumeAnimationAfterMenu(*instance);
    TraceLine(L"---end of continued animations---");
}

TTesObjRef FindSceneObjectAnimation(const TTesObjRef& scene, const wxString& name) {
    const std::string wanted = name.ToUtf8();
    TObjectVector objects;
    scene.GetLinks(xn::SceneObjects, 1, objects);
    // The objects are searched in link order, so if two of them have an animation of this name,
    // the earlier object's is returned.
    for (const TTesObjRef& object : objects)
        if (TTesObjRef found = FindInList(object, xn::ObjectAnimations, wanted); !found.IsEmpty()) return found;
    return TTesObjRef();
}

TTesObjRef FindObjectAnimation(const TTesObjRef& scene, const wxString& objectName, const wxString& animationName) {
    const std::string object = objectName.ToUtf8(), animation = animationName.ToUtf8();
    TObjectVector objects;
    scene.GetLinks(xn::SceneObjects, 1, objects);
    for (const TTesObjRef& candidate : objects) {
        if (!NameIs(candidate, object)) continue;
        // Object names may repeat: an object that matches but lacks the animation does not end the
        // search, and the next one of that name is tried.
        if (TTesObjRef found = FindInList(candidate, xn::ObjectAnimations, animation); !found.IsEmpty())
            return found;
    }
    return TTesObjRef();
}

TTesObjRef FindCharacterAnimation(const TTesObjRef& character, const wxString& name) {
    if (character.IsEmpty()) return TTesObjRef();
    const std::string wanted = name.ToUtf8();
    TObjectVector outfits;
    character.GetLinks(xn::CharacterOutfits, 1, outfits);
    // Outfits form the outer loop, so a match in any searched list of the first outfit comes
    // before one in the second. OutfitCharacterAnimations is not among the lists, so a name that
    // occurs only there gives an empty result.
    for (const TTesObjRef& outfit : outfits)
        for (int32_t list : {xn::OutfitRandomAnimations, xn::OutfitStandingAnimations, xn::OutfitTalkAnimations,
                             xn::OutfitWalkAnimations})
            if (TTesObjRef found = FindInList(outfit, list, wanted); !found.IsEmpty()) return found;
    return TTesObjRef();
}

TTesObjRef FindActiveAnimationByName(const wxString& name) {
    const std::string wanted = name.ToUtf8();
    // The name compared is that of the active object, not of the animation it was made from.
    for (const TCAnimation* instance : GetRunningAnimations())
        if (NameIs(instance->GetActiveObject(), wanted)) return instance->GetActiveObject();
    return TTesObjRef();
}

TTesObjRef FindActiveAnimationByDataId(int32_t objectId) {
    // The id compared is that of the animation data, while the result is the active object. If the
    // same animation runs twice, the instance earlier in the list is returned.
    for (const TCAnimation* instance : GetRunningAnimations())
        if (instance->GetAnimationRef().GetRef().objectId == objectId) return instance->GetActiveObject();
    return TTesObjRef();
}

void CollectActiveAnimations(TObjectVector& out) {
    // The caller's earlier contents are dropped, so one vector can be reused from call to call.
    out.clear();
    for (const TCAnimation* instance : GetRunningAnimations())
        out.push_back(instance->GetActiveObject());
}

int64_t GetAnimationsGraphicsMemory() {
    int64_t bytes = 0;
    for (const TCAnimation* instance : GetRunningAnimations())
        bytes += FramesMemory(*instance);
    return bytes;
}

void DescribeAnimation(size_t position, std::vector<wxString>& lines) {
    const std::vector<TCAnimation*>& running = GetRunningAnimations();
    // A position past the end adds no lines at all; ShowAnimationInfo reports it itself before it
    // gets here.
    if (position >= running.size()) return;
    const TCAnimation& instance = *running[position];
    const TTesObjRef& active = instance.GetActiveObject();
    const TTesObjRef animation = instance.GetAnimationRef();
    lines.push_back(wxString::Format(L"Animation \"%s\" (active id: %d, data id: %d)",
                                     active.GetName().ToWx().wc_str(), active.GetRef().objectId,
                                     animation.GetRef().objectId));
    // The index counts from 0 but is shown from 1: index 0 of 8 frames reads "1/8". A negative
    // index means there is no valid frame.
    const int32_t index = instance.GetFrameIndex();
    wxString frame = index < 0 ? wxString(L"Sprite-index: invalid, ")
                               : wxString::Format(L"Sprite-index: %d/%d, ", index + 1,
                                                  int32_t(instance.GetFrameCount()));
    // AnimationLoops holds the loops still to play, the current one included, and the text turns
    // this into a count upwards: of 3 loops, 3 left reads "1/3" and 1 left reads "3/3". A total of
    // 0 stands for endless.
    const int32_t loops = animation.GetInt(xn::AnimationNumberOfLoops);
    frame += loops == 0 ? wxString(L"endless loop")
                        : wxString::Format(L"loop: %d/%d", loops - active.GetInt(xn::AnimationLoops) + 1, loops);
    lines.push_back(frame);
    const auto yesNo = [](bool value) { return value ? L"true" : L"false"; };
    lines.push_back(wxString::Format(L"active: %s, stopped: %s, preloaded: %s",
                                     yesNo(active.GetBool(xn::AnimationActive)), yesNo(instance.IsSuspended()),
                                     yesNo(active.GetBool(xn::AnimationPreloaded))));
    lines.push_back(L"Animation size in graphics memory: " + MemoryText(FramesMemory(instance)));
    lines.push_back(wxString(L"Animation type: ") + AnimationKind(animation));
    const wxPoint& at = active.GetPoint(xn::AnimationCurrentPosition);
    lines.push_back(wxString::Format(L"%d %d", at.x, at.y));
}

void ListRunningAnimations(std::vector<wxString>& lines, bool preloadedOnly) {
    const std::vector<TCAnimation*>& running = GetRunningAnimations();
    if (running.empty()) {
        lines.push_back(L"No Animations Running");
        return;
    }
    lines.push_back(L"Running Animations:");
    // The loop keeps the index because DescribeAnimation takes a place in the whole running list;
    // counting only the entries shown would describe the wrong ones.
    for (size_t i = 0; i < running.size(); ++i) {
        // With preloadedOnly, animations of cursors are left out even when they are preloaded.
        if (preloadedOnly && (!running[i]->IsPreloaded() || ParentTable(running[i]->GetAnimationRef()) == eCursors))
            continue;
        DescribeAnimation(i, lines);
        lines.push_back(wxString());
    }
}

void ShowAnimationInfo(size_t position, const wxPoint& topLeft, int32_t colour, std::vector<wxString>& lines,
                       bool showFirstFrame, float alpha) {
    const std::vector<TCAnimation*>& running = GetRunningAnimations();
    if (position >= running.size()) {
        lines.push_back(L"Invalid Animation");
        return;
    }
    const TCAnimation& instance = *running[position];
    // The rectangle is 258 pixels a side and starts one pixel up and left, so a preview of full
    // size keeps a one-pixel border. Without a renderer only this fill is skipped.
    if (TRenderer* renderer = GetRenderer())
        renderer->FillRect(TRect(topLeft.x - 1, topLeft.y - 1, kPreviewSide + 2, kPreviewSide + 2),
                           static_cast<uint32_t>(colour), alpha);
    // The current picture is used while the instance is active and has a valid frame. Otherwise
    // the first frame stands in, but only if the caller asked for it and there is one; with
    // neither, the box stays without a picture.
    TPictureIO* picture = nullptr;
    if (!instance.IsInactive() && instance.HasValidFrame())
        picture = instance.GetPicture();
    else if (showFirstFrame && instance.GetFrameCount() > 0)
        picture = instance.GetFrame(0);
    // Each side is limited separately: a 400 by 100 picture gets a target of 256 by 100, and a
    // smaller picture keeps its own size.
    if (picture != nullptr)
        picture->DrawPart(TRect(topLeft.x, topLeft.y, std::min(picture->GetWidth(), kPreviewSide),
                                std::min(picture->GetHeight(), kPreviewSide)),
                          -1, 1.0f);
    DescribeAnimation(position, lines);
}
