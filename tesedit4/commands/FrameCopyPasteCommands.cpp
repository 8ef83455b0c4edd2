/*
 * Copies animation frames to the clipboard as text and pastes them into an animation, with undo. A
 * paste changes two things that must stay in step, the animation's picture list and its frame
 * objects with their indexes. Run reads the arguments and calls Execute, which pastes from the
 * clipboard. Undo parks the created frames in the creation store and keeps their pictures, and the
 * next Execute brings both back without reading the clipboard again. OnDiscard drops what is still
 * parked.
 */
#include "commands/FrameCopyPasteCommands.h"

#include <algorithm>
#include <memory>

#include "commands/CommandSupport.h"
#include "commands/CopyPasteCommands.h"
#include "commands/EditorCommands.h"
#include "commands/ObjectCommands.h"
#include "data/schema/ClipboardOperations.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineClipboard.h"
#include "data/store/TTable.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/NotifyingOperations.h"
#include "lua/CommandTable.h"
#include "lua/LuaState.h"
#include "lua/ScriptValueLua.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"

int CmdCopyValue::LuaEntry(lua_State* state) {
    return CommandLuaEntry(state, std::make_unique<CmdCopyValue>(), "copyValue");
}

void CmdCopyValue::DefineSyntax(TCommandSyntax& syntax) {
    syntax.AddArgument(kScriptObject, true);
    syntax.AddArgumentDoc(L"object", L"The animation whose frames are copied.");
    syntax.AddArgument(kScriptIntList, true);
    syntax.AddArgumentDoc(L"indizes", L"The positions of the frames to copy.");
    syntax.SetCategory(L"DataStructCmds", L"copyValue");
}

bool CmdCopyValue::Run() {
    TScriptValue* value = nullptr;
    if (!GetArgument(0, &value) || !value) return false;
    const TTesObjRef animation = value->GetObject();
    if (!GetArgument(1, &value) || !value) return false;
    const TIntList frames = value->GetIntList();
    const wxString text = CopyAnimationFramesToText(animation, frames);
    // An empty text stops before WriteTextValue, so a copy that yields nothing leaves the
    // clipboard as it was.
    if (text.IsEmpty() || !WriteTextValue(text)) {
        LogCommandError(L"Can't copy objects.");
        return false;
    }
    return true;
}

int CmdPasteValue::LuaEntry(lua_State* state) {
    // A new command for each call, so every paste keeps its own target, frames and pictures for
    // its undo.
    return CommandLuaEntry(state, std::make_unique<CmdPasteValue>(), "pasteValue");
}

void CmdPasteValue::DefineSyntax(TCommandSyntax& syntax) {
    syntax.AddArgument(kScriptObject, true);
    syntax.AddArgumentDoc(L"object", L"The animation that receives the frames.");
    syntax.AddArgument(kScriptInt, true);
    syntax.AddArgumentDoc(L"targetIndex", L"The position the frames go before.");
    syntax.SetCategory(L"DataStructCmds", L"pasteValue");
}

bool CmdPasteValue::Run() {
    TScriptValue* value = nullptr;
    if (!GetArgument(0, &value) || !value) return false;
    // Kept as an id, since the animation is looked up anew for each Execute and Undo.
    m_owner = value->GetObject().GetRef();
    if (!GetArgument(1, &value) || !value) return false;
    m_target = value->GetInt();
    m_isParked = false;
    m_flush = false;
    SetCommandCaption(
        wxString::Format(CaptionFormat(L"CmdPasteObjects%s").wc_str(), ObjectIdCaption(m_owner).wc_str()));
    // Set only around this call: Execute pushes its result to Lua when a script called it, and
    // leaves the Lua stack alone otherwise.
    m_fromRun = true;
    const bool done = Execute();
    m_fromRun = false;
    return done;
}

bool CmdPasteValue::ResolveOwner(TTesObjRef& owner) const {
    if (ResolveCommandObject(m_owner, owner)) return true;
    LogCommandError(wxString::Format(L"pasteObjects failed: could not find parent object '(%d,%d)'",
                                     m_owner.tableIndex, m_owner.objectId));
    return false;
}

// The frames not created by this paste that stand at or behind its target.
void CmdPasteValue::ShiftOtherFrames(const TTesObjRef& owner, int32_t by) const {
    // Execute shifts by m_count and Undo by -m_count. With target 2 and two pasted frames, the old
    // indexes 0, 1, 2, 3 become 0, 1, 4, 5; undoing takes 4 and 5, both at or behind 2, back to 2
    // and 3.
    TObjectVector frames;
    owner.GetLinkObjects(xn::AnimationPropertyFrames, 0, frames);
    for (TTesObjRef frame : frames) {
        // The paste was given the target, so its own frames already stand where they belong and
        // must not move again.
        if (std::find(m_created.begin(), m_created.end(), frame.GetRef()) != m_created.end()) continue;
        const int32_t index = frame.GetInt(xn::AnimationFrameIndex);
        if (index >= m_target) frame.SetInt(xn::AnimationFrameIndex, index + by, kSetChanged);
    }
}

bool CmdPasteValue::Execute() {
    if (m_flush) DispatchLinkEvents();
    m_created.clear();
    TTesObjRef owner;
    if (!ResolveOwner(owner)) return false;
    TTessarline* root = GetTessarline();
    if (!m_isParked) {
        wxString text;
        if (!GetClipboardText(text)) return false;
        const int32_t before = owner.GetListCount(xn::AnimationSprites);
        TObjectVector created;
        // Noted before the paste uses up ids, so that Undo can set the counter back.
        if (TTable* table = root->GetTable(eAnimationFrames)) m_nextFrameId = table->GetNextId();
        if (!PasteAnimationFramesFromText(*root, text, owner, created, m_target)) return false;
        // Counted by how much the list grew: from 5 pictures to 7 gives 2.
        m_count = owner.GetListCount(xn::AnimationSprites) - before;
        // One notice for each picture, in rising order, so each position follows on those already
        // announced.
        for (int32_t at = m_target; at < m_target + m_count; ++at)
            PostListElementInsert(owner, xn::AnimationSprites, at);
        for (const TTesObjRef& frame : created) {
            PostChildAdded(owner, xn::AnimationPropertyFrames, frame, true);
            m_created.push_back(frame.GetRef());
        }
    } else {
        // In paste order, so the frames come back to their places in the list.
        for (const TObjectId& id : m_parked) {
            TTesObjRef frame = CreationStore()->RestoreObjects(id, *root);
            if (frame.IsEmpty()) continue;
            PostChildAdded(owner, xn::AnimationPropertyFrames, frame, true);
            m_created.push_back(frame.GetRef());
        }
        // The frames belong to the project again; with the flag down, OnDiscard leaves them alone.
        m_parked.clear();
        m_isParked = false;
        TSpriteList pictures;
        owner.GetSprites(xn::AnimationSprites, pictures);
        // Kept within the list, which may have changed: target 9 in a list of 4 inserts at 4, a
        // negative one at 0.
        const size_t at = std::min(pictures.size(), static_cast<size_t>(std::max(m_target, 0)));
        pictures.insert(pictures.begin() + static_cast<std::ptrdiff_t>(at), m_savedPictures.begin(),
                        m_savedPictures.end());
        owner.SetSprites(xn::AnimationSprites, pictures, kSetChanged);
        for (int32_t i = 0; i < static_cast<int32_t>(m_savedPictures.size()); ++i)
            PostListElementInsert(owner, xn::AnimationSprites, m_target + i);
        m_savedPictures.clear();
    }
    // A redo uses the count of the first paste, which Undo leaves in place.
    ShiftOtherFrames(owner, m_count);
    LastCommandResult().SetBool(true);
    if (m_fromRun)
        if (lua_State* L = EngineLuaState()) PushScriptValue(L, LastCommandResult());
    return true;
}

// Every created frame is looked for before anything changes, so a failed
// undo leaves the paste whole.
bool CmdPasteValue::Undo() {
    TTesObjRef owner;
    if (!ResolveOwner(owner)) return false;
    TTessarline* root = GetTessarline();
    TObjectVector frames;
    for (const TObjectId& id : m_created) {
        TTesObjRef frame;
        if (!root->LookupObject(id, frame, true)) {
            LogCommandError(L"Can't undo 'pasteObjects', object does not exist (anymore).");
            return false;
        }
        frames.push_back(frame);
    }
    TSpriteList pictures;
    owner.GetSprites(xn::AnimationSprites, pictures);
    // Both ends are cut to the list: with 5 pictures, target 4 and count 3, only the picture at 4
    // is taken.
    const size_t from = std::min(pictures.size(), static_cast<size_t>(std::max(m_target, 0)));
    const size_t to = std::min(pictures.size(), from + static_cast<size_t>(std::max(m_count, 0)));
    // Saved before the erase, because a redo takes the pictures from here.
    m_savedPictures.assign(pictures.begin() + static_cast<std::ptrdiff_t>(from),
                           pictures.begin() + static_cast<std::ptrdiff_t>(to));
    pictures.erase(pictures.begin() + static_cast<std::ptrdiff_t>(from),
                   pictures.begin() + static_cast<std::ptrdiff_t>(to));
    owner.SetSprites(xn::AnimationSprites, pictures, kSetChanged);
    for (const TTesObjRef& frame : frames) {
        // Has to come before the removal is posted, while the frame is still there to be stored.
        CreationStore()->StoreObjects(frame);
        m_parked.push_back(frame.GetRef());
        PostObjectRemoval(frame);
    }
    m_isParked = true;
    // The posted removals have to be worked off before the loop below can ask whether the frames
    // are gone.
    DispatchLinkEvents();
    bool removed = true;
    for (const TObjectId& id : m_parked) removed = removed && !root->FindObject(id);
    TTable* table = root->GetTable(eAnimationFrames);
    // Set back only when every frame is gone, or a new frame could get an id still in use. If the
    // paste took 40 and 41, the next one is 40 again.
    if (removed && table && m_nextFrameId >= 0) table->SetNextId(m_nextFrameId);
    ShiftOtherFrames(owner, -m_count);
    // Backwards, the reverse of the insert notices, so the positions still to come stay valid.
    for (int32_t at = m_target + m_count - 1; at >= m_target; --at)
        PostListElementRemove(owner, xn::AnimationSprites, at);
    if (m_flush) DispatchLinkEvents();
    // Cleared only now, since ShiftOtherFrames above still skips the frames listed here.
    m_created.clear();
    return true;
}

void CmdPasteValue::OnDiscard() {
    // Only an undone paste has parked frames; those of a paste still in effect are part of the
    // project and must stay.
    if (!m_isParked || !CreationStore()) return;
    for (const TObjectId& id : m_parked) CreationStore()->DiscardStoredObjects(id);
}

void RegisterCmdCopyValue() { RegisterEditorCommand("copyValue", &CmdCopyValue::LuaEntry, &CmdCopyValue::DefineSyntax); }
void RegisterCmdPasteValue() {
    RegisterEditorCommand("pasteValue", &CmdPasteValue::LuaEntry, &CmdPasteValue::DefineSyntax);
}
