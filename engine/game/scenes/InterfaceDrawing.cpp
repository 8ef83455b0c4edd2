// An interface on the screen: its background, buttons and slotted items
// drawn at its place with its fade, the action-text line, and which of its
// buttons or items lies under a screen point.

#include "data/schema/GameXmlIds.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/ObjectComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TItem.h"
#include "game/scenes/SceneSystems.h"
#include "game/scenes/THInterface.h"
#include "game/scenes/TObjectUnderCursor.h"
#include "game/services/TGameState.h"
#include "lua/geometry/PolygonGeometry.h"
#include "render/math/Matrix3.h"
#include "render/pictures/TPictureIO.h"
#include "text/TFontManager.h"

// Takes a screen point and tests it relative to the interface: with the interface at (100, 50),
// the point (130, 60) is tested as (30, 10). The rectangle and the border polygons both use these
// local coordinates.
bool TGInterface::ContainsPoint(const wxPoint& point) const {
    if (!m_active || !m_visible) return false;
    const wxPoint local(point.x - m_position.x, point.y - m_position.y);
    if (!m_rect.Contains(local)) return false;
    // An interface without border polygons counts as its whole rectangle.
    return m_border.Count() == 0 || IsPointInsidePolygons(local, m_border);
}

const TInterfaceHitList& TGInterface::HitList() const {
    // Rebuilt on demand, so several changes between two uses cost one rebuild. The returned
    // reference shows the new content after a later rebuild.
    if (m_hitList.IsStale()) m_hitList.Rebuild(m_buttons, ActiveSlots(), m_entity);
    return m_hitList;
}

// The earlier listed button wins; a filled slot answers with its item.
int32_t TGInterface::HitTest(const wxPoint& point) const {
    if (!m_visible) return -1;
    const int64_t position = ScrollPosition();
    for (const TInterfaceHitList::TEntry& entry : HitList().Entries()) {
        // The box test is cheap and may say yes too often; Hits then decides with the button's
        // current transform and polygons.
        if (!entry.Holds(point) || !TInterfaceHitList::Hits(entry.entity, point)) continue;
        // Added in 64 bits because the stored scroll position may be any int32. With position 3,
        // slot 1 answers with item 4; if there are only 4 items the slot is empty and the button's
        // own entity is returned below.
        const int64_t item = position + entry.slot;
        if (entry.slot >= 0 && item >= 0 && item < int64_t(m_items.size()))
            return static_cast<int32_t>(m_items[size_t(item)]->GetEntity());
        return static_cast<int32_t>(entry.entity);
    }
    return -1;
}

void TGInterface::StartFade(int32_t percent, int32_t milliseconds) {
    m_fadeDuration = milliseconds;
    // A fade that interrupts another starts from the alpha reached so far, so the picture does not
    // jump.
    m_fadeFrom = m_alpha;
    m_fadeTo = float(percent) / 100.0f;
    // With a duration of 0 UpdateAlpha goes straight to the target, so the change reaches the
    // buttons and items now and not at the next Draw.
    if (m_fadeTo != m_alpha && milliseconds == 0) UpdateAlpha();
    m_fadeWatch.Start();
}

void TGInterface::UpdateAlpha() {
    // Linear in time: from 1.0 to 0.0 over 400 ms, after 100 ms the alpha is 0.25 * -1.0 + 1.0 =
    // 0.75 and the children get 75 percent. Once the time is up the target is assigned exactly,
    // which lets the comparison in Draw end the fade.
    const int64_t elapsed = m_fadeWatch.Time().GetValue();
    if (elapsed < m_fadeDuration)
        m_alpha = float(elapsed) / float(m_fadeDuration) * (m_fadeTo - m_fadeFrom) + m_fadeFrom;
    else
        m_alpha = m_fadeTo;
    const int32_t percent = static_cast<int32_t>(m_alpha * 100.0f);
    for (const TButton* button : m_buttons)
        FadeEntityAlpha(button->GetEntity(), percent, 0);
    for (const TItem* item : m_items)
        FadeEntityAlpha(item->GetEntity(), percent, 0);
}

// Slot k of the active item slots shows item position + k, centred on the
// slot's interaction rectangle and drawn just above it.
void TGInterface::PlaceItemsInSlots() {
    const TInterfaceHitList& list = HitList();
    const int32_t position = ScrollPosition();
    // Items need placing again only when the item list, the rebuilt hit list or the scroll
    // position differs from the last pass. Otherwise their positions and sibling keys still hold,
    // and just the animated ones are centred again.
    const bool moved = m_itemsChanged || list.GetGeneration() != m_placedGeneration || position != m_placedPosition;
    m_itemsChanged = false;
    m_placedGeneration = list.GetGeneration();
    m_placedPosition = position;
    TEntityRegistry& registry = TEntityRegistry::Get();
    const std::vector<TInterfaceHitList::TSlot>& slots = list.Slots();
    for (size_t k = 0; k < slots.size(); ++k) {
        const int64_t index = int64_t(position) + int64_t(k);
        // The index grows with k, so the first one past the last item ends the walk and the
        // remaining slots stay empty.
        if (index < 0 || index >= int64_t(m_items.size())) break;
        if (!slots[k].placeable) continue;
        TItem& item = *m_items[size_t(index)];
        // An animation's frames may differ in size: each is centred anew.
        if (!moved && item.GetCurrentAnimation() == nullptr) continue;
        item.SetPosition(slots[k].centre);
        if (!moved) continue;
        // Half a step above the slot's own key: over a slot with key 3 the item gets 3.5, which
        // keeps it below a sibling with key 4.
        if (EParent* parent = registry.Find<EParent>(item.GetEntity())) parent->key = slots[k].order + 0.5f;
    }
}

void TGInterface::Draw() {
    if (!m_visible || m_interface.IsEmpty()) return;
    // The fade moves on only while the interface is drawn, but it is computed from elapsed time,
    // so skipped frames do not lengthen it.
    if (m_alpha != m_fadeTo) UpdateAlpha();
    TEntityRegistry& registry = TEntityRegistry::Get();
    float matrix[9];
    Matrix3Translation(matrix, float(m_position.x), float(m_position.y));
    // The entity's own transform, when it has one, replaces the plain translation to the
    // interface's position.
    if (const RTransform* own = registry.Find<RTransform>(m_entity)) std::copy_n(own->matrix.data(), 9, matrix);
    if (!m_background->IsPathEmpty()) m_background->Draw(matrix, -1, nullptr, m_alpha, 1.0f);
    RenderHook();
    // Items must sit in their slots before the entities are drawn, and the background goes first
    // so that it lies beneath them.
    PlaceItemsInSlots();
    DrawSceneEntities(m_entity);
    if (m_interface.GetBool(xn::InterfaceDrawActionText)) DrawActionText();
}

void TGInterface::DrawActionText() {
    TGameState* state = GetGameState();
    if (state == nullptr || state->GetFontManager() == nullptr) return;
    TFontManager& fonts = *state->GetFontManager();
    // The font has to be chosen before the text is measured, since the centring below depends on
    // the measured width.
    fonts.SelectFont(m_interface.GetLink(xn::InterfaceActionTextFont), false);
    const wxString text = GetActionTextHook(state->GetObjectUnderCursor());
    wxSize size;
    fonts.MeasureText(text, size);
    const TRect& line = m_interface.GetRect(xn::InterfaceActionTextRect);
    // Centred across the whole interface; the line's rectangle gives just the height. With
    // m_rect.x 0, a width of 400 and a text 100 wide, x is 200 - 50 = 150. The matrix then adds
    // the interface's position.
    const wxPoint at(m_rect.x + m_rect.width / 2 - size.width / 2, line.y);
    float matrix[9];
    Matrix3Translation(matrix, float(m_position.x), float(m_position.y));
    fonts.DrawText(matrix, text, 0, at, m_interface.GetInt(xn::InterfaceMatrixId) != 0, m_alpha);
}
