/*
 * Keeps one record per cursor of the game and plays one look of the current record on an entity of
 * the control's own. Cursors are added first, then their buttons; ShowCursor picks a record and
 * starts its animation, SwitchLook exchanges it when the look changes, and the draw methods put it
 * at the stored mouse position. The running animations are borrowed pointers, cleared by Forget or
 * OnAnimationGone. DrawCursor drops the wait animation, and DrawWaitCursor drops the normal one
 * when it starts its own, so switching between them restarts the look.
 */
#include "game/control/TCursorControl.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/control/TGameControl.h"
#include "game/entities/EntityEvents.h"
#include "game/entities/EntityIndexFamilies.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TCAnimation.h"
#include "game/objects/TItem.h"
#include "game/scenes/SceneSystems.h"
#include "game/scenes/TObjectUnderCursor.h"
#include "render/math/Matrix3.h"
#include "render/pictures/TPictureIO.h"

#include <algorithm>

namespace {

// Cursor animations loop forever under a name that tells them apart.
void PrepareAnimation(TTesObjRef animation, const TTesObjRef& cursor, const char* look) {
    if (animation.IsEmpty()) return;
    animation.SetInt(xn::AnimationNumberOfLoops, 0, kSetQuiet);
    // A cursor named "Hand" gives its two animations the names "Hand (active)" and "Hand
    // (inactive)".
    animation.SetName(TUtf8String::FromWx(cursor.GetName().ToWx() + wxString::FromCStr(look)));
}

} // namespace

TCursorControl::TCursorControl() : m_entity(TEntityRegistry::Get().Create()) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    // The handler is registered for the class and the object pointer for the entity; together they
    // let the event of a stopped animation on m_entity reach this control.
    registry.SetComponentPointer<TAnimationStoppedEvent>(ClassIndex<TCursorControl>(), OnAnimationGone);
    registry.AttachObject(m_entity, ClassIndex<TCursorControl>(), this);
}

// The animations let go of the entity first: its id may be reused while they
// still run.
TCursorControl::~TCursorControl() {
    Forget(m_runningAnimation);
    Forget(m_waitAnimation);
    TEntityRegistry::Get().Destroy(m_entity);
    m_itemCursor.reset();
    ClearRecords();
}

// Without this the control would keep a pointer to an animation that has gone. Just the matching
// pointer is cleared, so the end of an older animation does not disturb the one started after it.
void TCursorControl::OnAnimationGone(void* object, TCAnimation* animation) {
    TCursorControl& control = *static_cast<TCursorControl*>(object);
    if (control.m_runningAnimation == animation) control.m_runningAnimation = nullptr;
    if (control.m_waitAnimation == animation) control.m_waitAnimation = nullptr;
}

// Each record was preloaded once per look in AddCursor, and the unloading here balances that.
// m_current is left alone, so a caller that goes on using the control must reset it, as Reset
// does.
void TCursorControl::ClearRecords() {
    for (const std::unique_ptr<TCursorRecord>& record : m_cursors) {
        UnloadAnimation(record->activeAnimation);
        UnloadAnimation(record->inactiveAnimation);
    }
    m_cursors.clear();
}

void TCursorControl::Reset() {
    Forget(m_runningAnimation);
    Forget(m_waitAnimation);
    m_itemCursor.reset();
    ClearRecords();
    // SIZE_MAX is past the end of any list, which makes Current() return null.
    m_current = SIZE_MAX;
    m_position = wxPoint();
    m_runningAnimation = m_waitAnimation = nullptr;
    m_waitCursor.Reset();
}

// The duplicate test comes before anything is changed, so adding a known cursor again keeps its
// buttons and the current choice.
void TCursorControl::AddCursor(const TTesObjRef& cursor) {
    for (const std::unique_ptr<TCursorRecord>& record : m_cursors)
        if (record->cursor == cursor) return;
    auto record = std::make_unique<TCursorRecord>();
    record->cursor = cursor;
    record->activeAnimation = cursor.GetLink(xn::CursorActiveAnimation);
    PrepareAnimation(record->activeAnimation, cursor, " (active)");
    record->inactiveAnimation = cursor.GetLink(xn::CursorInactiveAnimation);
    PrepareAnimation(record->inactiveAnimation, cursor, " (inactive)");
    PreloadAnimation(record->activeAnimation);
    PreloadAnimation(record->inactiveAnimation);
    m_cursors.push_back(std::move(record));
    // No cursor is current after an addition; ShowCursor has to choose one before a look can
    // start.
    m_current = SIZE_MAX;
}

// The cursor must have been added before. The same button may be listed twice without effect,
// since ShowCursor just asks whether the id is present.
void TCursorControl::AddCursorButton(const TTesObjRef& cursor, const TTesObjRef& button) {
    for (const std::unique_ptr<TCursorRecord>& record : m_cursors)
        if (record->cursor == cursor) {
            record->buttons.push_back(button.GetRef().objectId);
            return;
        }
}

void TCursorControl::ShowCursor(bool active, const TTesObjRef& object) {
    if (object.IsEmpty()) return;
    size_t chosen = SIZE_MAX;
    const int32_t table = object.GetRef().tableIndex;
    if (table == eCursors) {
        // Showing the current cursor again restarts it in the asked look.
        m_current = SIZE_MAX;
        for (size_t i = 0; i < m_cursors.size() && chosen == SIZE_MAX; ++i)
            if (m_cursors[i]->cursor == object) chosen = i;
    } else if (table == eButtons) {
        const int32_t id = object.GetRef().objectId;
        for (size_t i = 0; i < m_cursors.size() && chosen == SIZE_MAX; ++i) {
            const std::vector<int32_t>& buttons = m_cursors[i]->buttons;
            // The current record is passed over. With a button listed by records 0 and 2 and
            // record 0 current, record 2 is chosen; if record 0 alone lists it, nothing is chosen
            // and the running animation goes on undisturbed.
            if (i != m_current && std::find(buttons.begin(), buttons.end(), id) != buttons.end()) chosen = i;
        }
    }
    if (chosen == SIZE_MAX) return;
    if (m_runningAnimation != nullptr) {
        HideAnimation(m_runningAnimation->GetAnimationRef());
        m_runningAnimation = nullptr;
    }
    m_current = chosen;
    // The look has to be stored before StartLook, which reads it from the record to choose the
    // animation.
    m_cursors[chosen]->showsActive = active;
    StartLook(*m_cursors[chosen]);
}

void TCursorControl::SetCursor(const TTesObjRef& object) {
    const TCursorRecord* record = Current();
    // The look is read before the call because ShowCursor may reset m_current. Without a current
    // record the new cursor starts inactive.
    ShowCursor(record != nullptr && record->showsActive, object);
}

TTesObjRef TCursorControl::GetCurrentCursor() const {
    const TCursorRecord* record = Current();
    return record != nullptr ? record->cursor : TTesObjRef();
}

bool TCursorControl::IsActiveLook() const {
    const TCursorRecord* record = Current();
    return record != nullptr && record->showsActive;
}

// An empty handle gives null, so a cursor that lacks an animation for a look simply draws nothing
// in it.
TCAnimation* TCursorControl::Start(const TTesObjRef& animation) {
    if (animation.IsEmpty()) return nullptr;
    return StartAnimation(animation, m_entity, false, -1, 100.0f);
}

void TCursorControl::StartLook(TCursorRecord& record) {
    m_runningAnimation = Start(record.showsActive ? record.activeAnimation : record.inactiveAnimation);
}

// Takes the pointer by reference so that the member itself becomes null. A null pointer is
// accepted, which lets callers forget without asking first.
void TCursorControl::Forget(TCAnimation*& animation) {
    if (animation == nullptr) return;
    animation->ReleaseOwner(m_entity);
    animation = nullptr;
}

void TCursorControl::SwitchLook(bool active) {
    TCursorRecord* record = Current();
    // Asking for the look already shown must not restart the animation, or repeated calls would
    // hold it at its beginning.
    if (record == nullptr || record->showsActive == active) return;
    record->showsActive = active;
    Forget(m_runningAnimation);
    StartLook(*record);
}

void TCursorControl::SetItemCursor(const TTesObjRef& item) {
    // The old item goes before the new one is made, so at most one item entity of this control
    // exists.
    m_itemCursor.reset();
    if (item.IsEmpty()) return;
    // The item's entity is a root of its own, drawn on top of everything.
    TEntityRegistry::Get().SetCreateContext(TEntityRegistry::kNoEntity);
    m_itemCursor = std::make_unique<TItem>(item, false);
}

void TCursorControl::ClearItemCursor() {
    if (m_itemCursor == nullptr) return;
    m_itemCursor.reset();
    TGameControl* control = GetGameControl();
    // While an item was held the look may have become outdated, so it is chosen afresh. Without a
    // game control the inactive look is taken.
    SwitchLook(control != nullptr && IsObjectUnderCursorInteractive(control->GetObjectUnderCursor()));
}

wxPoint TCursorControl::GetTextAnchor() const {
    if (m_itemCursor != nullptr) {
        // The item is moved first because its right edge depends on where it stands, and the mouse
        // may have moved since the last drawing.
        m_itemCursor->SetPosition(m_position);
        return m_itemCursor->GetRightMidPoint();
    }
    const TPictureIO* picture = m_runningAnimation != nullptr ? m_runningAnimation->GetPicture() : nullptr;
    if (picture == nullptr) return m_position;
    const wxPoint& center = m_runningAnimation->GetAnimationRef().GetPoint(xn::AnimationCenter);
    // The picture is drawn with its centre on the mouse, so its right edge lies at x + width -
    // centre x. At (100, 80), with a width of 32 and a centre x of 8, the text starts at (124,
    // 80).
    return wxPoint(m_position.x + picture->GetWidth() - center.x, m_position.y);
}

// The animation's centre is its hotspot.
void TCursorControl::DrawAt(TCAnimation& animation) {
    animation.SetPositionAndSize(m_position, -1.0f);
    float identity[9];
    Matrix3Identity(identity);
    animation.Draw(identity, -1, -1, nullptr, 1.0f);
}

void TCursorControl::DrawCursor() {
    Forget(m_waitAnimation);
    TCursorRecord* record = Current();
    // Brings the normal look back after DrawWaitCursor has dropped it.
    if (m_runningAnimation == nullptr && record != nullptr) StartLook(*record);
    if (m_itemCursor != nullptr) {
        m_itemCursor->SetPosition(m_position);
        DrawSceneEntities(m_itemCursor->GetEntity());
        return;
    }
    if (m_runningAnimation != nullptr) DrawAt(*m_runningAnimation);
}

// The wait animation is started once and kept over later calls until DrawCursor forgets it. The
// wait cursor needs a record from AddCursor, and its inactive look is the one played.
void TCursorControl::DrawWaitCursor() {
    if (!m_waitCursor.IsEmpty() && m_waitAnimation == nullptr) {
        Forget(m_runningAnimation);
        for (const std::unique_ptr<TCursorRecord>& record : m_cursors)
            if (record->cursor == m_waitCursor) {
                m_waitAnimation = Start(record->inactiveAnimation);
                break;
            }
    }
    // An animation that has no active object yet is not drawn.
    if (m_waitAnimation != nullptr && !m_waitAnimation->GetActiveObject().IsEmpty()) DrawAt(*m_waitAnimation);
}
