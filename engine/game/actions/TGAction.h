#pragma once

// One run of an action: the active-action object (table ActiveActions) that
// carries what a savegame keeps of the run, and the step loop that executes
// the action's parts each frame until a part waits. The running-action list
// (RunningActions.h) owns every TGAction; destroying one removes its active
// object from the game data. Main thread only.

#include "data/schema/TSAction.h"
#include "data/store/TTesObjRef.h"

#include <cstdint>
#include <utility>
#include <vector>

class CoroutineObject;
class TTessarline;

// A part of a run's list whose links passed the check of their kinds by the
// tables they name alone (ActionPartDispatch.cpp), for the command it had, as
// of a count of the changes of action parts' links (TTessarline::LinkChanges):
// the dispatch does not read its links for the check again until a link of
// an action part changes.
struct TLinkPass {
    uint32_t changes = 0;
    // -1: not passed.
    int32_t command = -1;
};

// What a run keeps of its action's parts between two steps, and hands to the
// next run of the action: the list the last step read, with one pass each.
struct TPartList {
    TObjectVector parts;
    std::vector<TLinkPass> passes;
};

// What the parts of a cutscene being skipped leave to the end of the skip
// instead of doing it part by part: the character to make current, the scene
// to end on and the scenes whose music was changed.
struct TActionSkipRecord {
    TTesObjRef Character;
    TTesObjRef Scene;
    TObjectVector MusicScenes;
};

// The two walks of SkipToBlockEnd: past an Else to the end of its block (a
// branch before it ran), or to the next Else or ElseIf of the block (an If
// was false).
enum class TBlockWalk { kPastElse, kToElse };

class TGAction : public TSAction {
public:
    TGAction(const TTesObjRef& activeObject, const TTesObjRef& action);
    ~TGAction() override;
    TGAction(const TGAction&) = delete;
    TGAction& operator=(const TGAction&) = delete;

    // Runs parts from the current one until one waits or the list ends. A
    // paused, suspended, finished or already executing run does nothing;
    // with skip the parts run in skip mode (a cutscene being skipped) and
    // record may not be null.
    void Execute(int32_t delta, bool skip, TActionSkipRecord* record);
    // Moves position (and ActionActionPartIndex) past the part at position,
    // to the matching Endif, or in kToElse to the next Else or ElseIf of the
    // block (setting elseReached there); sets noAdvance.
    void SkipToBlockEnd(const TObjectVector& parts, int32_t& position, bool& noAdvance, bool& elseReached,
                        TBlockWalk walk);
    // Moves position and ActionActionPartIndex together.
    void MoveTo(int32_t& position, int32_t target);

    // The part list the last step read, handed over when the run is deleted:
    // the next run of the same action starts from it, and its first step
    // only checks it against the action's list instead of reading it again.
    TPartList TakePartList() { return {std::move(m_parts), std::move(m_linkPasses)}; }
    void AdoptPartList(TPartList list);
    // Whether the part at the position of the list the step walks (the
    // run's own) passed its links' check for the command as of the changes.
    bool LinksPassed(const TObjectVector& parts, int32_t position, int32_t command, uint32_t changes) const {
        if (&parts != &m_parts || static_cast<size_t>(position) >= m_linkPasses.size()) return false;
        const TLinkPass& pass = m_linkPasses[static_cast<size_t>(position)];
        return pass.command == command && pass.changes == changes;
    }
    void NoteLinksPassed(const TObjectVector& parts, int32_t position, int32_t command, uint32_t changes) {
        if (&parts == &m_parts && static_cast<size_t>(position) < m_linkPasses.size())
            m_linkPasses[static_cast<size_t>(position)] = {changes, command};
    }
    // How often a link of an action part has changed in the run's game.
    uint32_t PartLinkChanges() const;

    void SetPaused(bool paused) { Paused = paused; }
    // The handle names this run's active object.
    bool IsActiveObject(const TTesObjRef& object) const;
    const TTesObjRef& GetActiveObject() const { return *this; }
    const TTesObjRef& GetDataObject() const { return ActionRef; }
    // A game switch dropped the run while its loop was on the stack: the
    // loop stops after the part that runs now.
    void Discard();
    bool IsDiscarded() const { return m_discarded; }
    // Logs a link of one of its parts that names a missing object, once per
    // run: a part that waits reads its links again every frame.
    void ReportMissingLink(const TTesObjRef& part, int32_t field);

    bool DialogStopped = false;
    bool Paused = false;
    bool Suspended = false;
    bool Finished = false;
    bool Executing = false;
    bool KeepRunningInMenu = false;
    int32_t PauseElapsedMs = 0;
    // The coroutine of an ExecOrlin part under way (one reference), or null.
    CoroutineObject* ScriptCoroutine = nullptr;
    TTesObjRef ActionRef;

private:
    void Step(const TObjectVector& parts, int32_t delta, bool skip, TActionSkipRecord* record);
    void RunSkipPreamble(const TObjectVector& parts, int32_t delta, TActionSkipRecord* record);
    // A hook registered for the part's command did the part. Asked only
    // while some hook is registered.
    bool RunHooks(int32_t command, const TTesObjRef& part);
    void CloseOpenCutscene(TTesObjRef game);

    // A false If that waited leaves the loop on the Else it reached; the
    // next frame must execute that Else, not skip it as the end of a branch
    // that ran.
    bool m_elseReachedCarried = false;
    bool m_discarded = false;
    // The part list of the last step, and whether a step walks it now.
    TObjectVector m_parts;
    std::vector<TLinkPass> m_linkPasses;
    // The game the action's parts belong to, which outlives its runs.
    const TTessarline* m_root = nullptr;
    bool m_partsHeld = false;
    // The (part key, field) pairs already logged by ReportMissingLink.
    std::vector<std::pair<int64_t, int32_t>> m_missingLinksReported;
};
