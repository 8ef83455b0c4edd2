/*
 * Carries engine events from wherever they arise to the main loop, and holds the game control's
 * callbacks that feed and consume them. A callback turns its data into a name and a text payload
 * and queues it; DrainEngineEvents later passes each pair to a handler, and EngineEventHandler
 * runs linked actions and Lua handlers for it. Beside the queue, the file dispatches numbered
 * signals to the main loop, the frame drawing and the loading screen, keeps the list of frame
 * event receivers, and pauses and resumes scene videos.
 */
#include "game/control/EngineEvents.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "files/TComposedFile.h"
#include "game/actions/RunningActions.h"
#include "game/control/TGameControl.h"
#include "game/control/TLoadingControl.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/services/BehaviourCalls.h"
#include "lua/LuaHooks.h"
#include "lua/ObjectReferences.h"
#include "lua/ScriptHooks.h"
#include "lua/TScriptValue.h"
#include "platform/TMutex.h"
#include "platform/wxFileName.h"
#include "render/renderer/TRenderer.h"
#include "sound/TMoviePlayer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct TEngineEvent {
    std::string name;
    std::string payload;
};

// A function-local static is built on first use, so an event queued early does not depend on the
// order in which globals are initialised.
TMutex& QueueMutex() {
    static TMutex mutex;
    return mutex;
}

// Callers must hold QueueMutex for as long as they use the reference.
std::vector<TEngineEvent>& Queue() {
    static std::vector<TEngineEvent> queue;
    return queue;
}

// Every scene video's player, from the last entity of the pool to the first.
template <class Visit> void ForEachSceneVideo(Visit visit) {
    TComponentPool<RMovie>* movies = TEntityRegistry::Get().Assure<RMovie>();
    // Counts down with the test before the decrement: size 3 visits 2, 1, 0, and size 0 visits
    // nothing, without the unsigned index wrapping into the loop body.
    for (size_t i = movies->Size(); i-- > 0;)
        if (TMoviePlayer* player = movies->RecordAt(i).player) visit(*player);
}

} // namespace

void QueueEngineEvent(const std::string& name, const std::string& payload) {
    TMutexLocker lock(&QueueMutex());
    Queue().push_back({name, payload});
}

void DrainEngineEvents(
    const std::function<void(const std::string& name, const std::string& payload)>& handler) {
    // Held until the last handler returns. Another thread that queues an event waits that long, so
    // handlers should be short; the same thread can enter again because the mutex is recursive.
    TMutexLocker lock(&QueueMutex());
    // Taken out first: events a handler queues meanwhile wait for the next
    // frame, and the list being walked never changes under the walk.
    std::vector<TEngineEvent> events;
    events.swap(Queue());
    for (const TEngineEvent& event : events)
        handler(event.name, event.payload);
}

// Only queues the event's id pair as text; the linked action starts when EngineEventHandler parses
// that text back into an object.
void TGameControl::OnAudioEvent(const TTesObjRef& event) {
    QueueEngineEvent("AudioEvent", FormatIdPairUtf8(event.GetRef()));
}

void TGameControl::OnTextTransitionIndex(int32_t index) {
    QueueEngineEvent("TextTransitionIndex", std::to_string(index));
}

void TGameControl::OnComposedFileMissing(const TComposedFile& container, const wxString& entry) {
    // Part files are named relative to the game's folder, the working
    // directory while a game runs.
    const wxString& path = container.GetPath();
    const wxString fullPath = PathIsAbsolute(path) ? path : NormalizePathCopy(GetCwd() + L"/" + path);
    // The payload is the absolute container path, a semicolon, then the entry's name.
    QueueEngineEvent("ComposedFileMissing", fullPath.ToUtf8() + ";" + entry.ToUtf8());
}

// An AudioEvent first starts the action linked to the event object. Then the Lua handlers are
// called for every event name, AudioEvent included, even if its payload could not be resolved to
// an object.
void TGameControl::EngineEventHandler(const std::string& name, const std::string& payload) {
    if (name == "AudioEvent") {
        TTesObjRef event;
        if (ParseObjectReference(wxString::FromCStr(payload.c_str()), event, false))
            StartAction(event.GetLink(xn::EventAction));
    }
    TScriptValue eventName, eventPayload;
    eventName.SetString(wxString::FromCStr(name.c_str()));
    eventPayload.SetString(wxString::FromCStr(payload.c_str()));
    const TScriptValue* arguments[] = {&eventName, &eventPayload};
    CallEachName(m_luaHandlers.engineEvent, [&arguments](const std::string& handler) {
        SetScriptErrorContext(L"EngineEventHandler");
        CallLuaHook(handler.c_str(), arguments, {});
        return false;
    });
}

// The result is 0 for every signal, and unknown codes are ignored.
void TGameControl::OnSignal(const TSignal& signal, int32_t& result) {
    result = 0;
    switch (signal.code) {
    case kSignalMainLoop:
        MainLoop();
        break;
    case kSignalDrawFrame:
        DrawFrame(false);
        break;
    case kSignalLoadingScreen:
        // Loading signals can come while there is no renderer or loading screen; then nothing is
        // drawn.
        if (GetRenderer() == nullptr || !m_loadingControl) break;
        // Progress is set before painting so that this frame already shows it. The frame is begun,
        // painted, drawn and presented here in one go, without going through DrawFrame of the game
        // control.
        m_loadingControl->SetProgress(signal.done, signal.total);
        GetRenderer()->BeginFrame(true, 0);
        m_loadingControl->Paint();
        GetRenderer()->DrawFrame(false, true);
        GetRenderer()->PresentFrame();
        break;
    default:
        break;
    }
}

// Packs step and stepCount as the signal's done and total. Any signal code is passed on, not just
// the loading one, and the result is dropped.
void TGameControl::OnLoadSignal(int code, int step, int stepCount) {
    int32_t result = 0;
    OnSignal(TSignal{code, step, stepCount}, result);
}

// Adding a receiver twice keeps one entry, so a single removal is enough. The list holds plain
// pointers: a receiver must be removed before it is destroyed.
void TGameControl::AddFrameEventReceiver(TEventHandlerInterface* receiver) {
    if (std::find(m_frameEventReceivers.begin(), m_frameEventReceivers.end(), receiver) ==
        m_frameEventReceivers.end())
        m_frameEventReceivers.push_back(receiver);
}

void TGameControl::RemoveFrameEventReceiver(TEventHandlerInterface* receiver) {
    auto found = std::find(m_frameEventReceivers.begin(), m_frameEventReceivers.end(), receiver);
    if (found != m_frameEventReceivers.end()) m_frameEventReceivers.erase(found);
}

void TGameControl::PauseSceneVideos() {
    ForEachSceneVideo([](TMoviePlayer& player) {
        // A video that is already paused is left unmarked, so ResumeSceneVideos will not start one
        // that was paused for another reason. Calling this twice is harmless, as the mark from the
        // first call stays.
        if (player.IsPaused()) return;
        player.Pause();
        player.pausedByFocusLoss = true;
    });
}

void TGameControl::ResumeSceneVideos() {
    ForEachSceneVideo([](TMoviePlayer& player) {
        if (!player.pausedByFocusLoss) return;
        player.Resume();
        // Clearing the mark keeps a later resume from restarting a video that has since been
        // paused on purpose.
        player.pausedByFocusLoss = false;
    });
}
