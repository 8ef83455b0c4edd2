// The savegame menu of a menu scene: its savegame areas each show one slot
// of the list of savegame files, from the first shown one on; the list scrolls
// by the scene's step, and a click selects the slot of an area (or the free
// place after the list, where a save makes a new slot).

#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "game/scenes/SavegameThumbnail.h"
#include "game/scenes/THScene.h"
#include "game/scenes/TMSavegame.h"
#include "render/renderer/TRenderer.h"

#include <algorithm>
#include <cstdlib>

// The order matters: LoadSavegameList appends to the list, counts the areas to find its first page
// and passes the thumbnail size on, so the clearing and both readings come before it.
void TGScene::SetUpSavegameMenu() {
    ClearSavegames();
    m_scene.GetRects(xn::SceneSavegameAreas, m_savegameAreas);
    if (!m_savegameAreas.empty()) {
        // The first area sets the thumbnail size for all savegames.
        m_thumbnailWidth = m_savegameAreas.front().width;
        m_thumbnailHeight = m_savegameAreas.front().height;
        // Made while the player picks a slot, ready when the save comes.
        if (TRenderer* renderer = GetRenderer())
            PrepareSavegameThumbnail(renderer->ScreenPicture(), m_thumbnailWidth, m_thumbnailHeight);
    }
    LoadSavegameList();
}

void TGScene::ClearSavegames() {
    m_savegames.clear();
    m_savegameAreas.clear();
    // -1 means that nothing is selected; other values are indices into the list and may lie past
    // its end.
    m_selectedSavegame = -1;
    m_firstShownSavegame = 0;
}

void TGScene::LoadSavegameList() {
    std::vector<int32_t> numbers;
    // When the listing fails, the savegames and the scroll position stay as they are.
    if (!ListSavegameFiles(numbers)) return;
    m_firstShownSavegame = 0;
    const int32_t step = std::abs(m_scene.GetInt(xn::SceneSavegameScrollStep));
    const int32_t areas = static_cast<int32_t>(m_savegameAreas.size());
    const int32_t count = static_cast<int32_t>(numbers.size());
    if (step > 0 && areas < count) {
        // The last page: the smallest multiple of the step that shows the end.
        int32_t k = 1;
        while (count - k * step > areas) ++k;
        // With 10 files, 4 areas and step 3: 10 - 3 = 7 is still more than 4, 10 - 6 = 4 is not,
        // so k is 2 and the list opens at index 6, showing 6 to 9.
        m_firstShownSavegame = k * step;
    }
    TTessarline* root = m_scene.GetRoot();
    for (int32_t number : numbers)
        m_savegames.push_back(std::make_unique<TMSavegame>(false, number, m_thumbnailWidth, m_thumbnailHeight, root));
    UpdateSavegameVisibility();
}

void TGScene::UpdateSavegameVisibility() {
    // Only the start of the window counts here; the drawing functions find its end themselves.
    for (size_t i = 0; i < m_savegames.size(); ++i)
        m_savegames[i]->SetActive(static_cast<int32_t>(i) >= m_firstShownSavegame);
}

void TGScene::ScrollSavegames(bool up) {
    const int32_t step = m_scene.GetInt(xn::SceneSavegameScrollStep);
    // Scrolling up stops at 0, while a step down past the end is ignored. Landing exactly on the
    // end is allowed: with 6 savegames and step 3, going down from 3 gives 6, a page whose first
    // area is the free place.
    const int32_t first = m_firstShownSavegame + (up ? -step : step);
    if (first < 0)
        m_firstShownSavegame = 0;
    else if (first <= static_cast<int32_t>(m_savegames.size()))
        m_firstShownSavegame = first;
    UpdateSavegameVisibility();
}

// A click outside the areas keeps the earlier selection. The index is stored unchecked, since one
// past the list stands for the free place that GetSelectedSavegame can fill.
void TGScene::SelectSavegameAt(const wxPoint& point) {
    for (size_t i = 0; i < m_savegameAreas.size(); ++i)
        if (m_savegameAreas[i].Contains(point)) {
            m_selectedSavegame = m_firstShownSavegame + static_cast<int32_t>(i);
            return;
        }
}

TMSavegame* TGScene::GetSavegameAt(const wxPoint& point) const {
    for (size_t i = 0; i < m_savegameAreas.size(); ++i) {
        if (!m_savegameAreas[i].Contains(point)) continue;
        const size_t index = static_cast<size_t>(m_firstShownSavegame) + i;
        // The free place has no savegame yet and gives null, just like a point outside the areas.
        return index < m_savegames.size() ? m_savegames[index].get() : nullptr;
    }
    return nullptr;
}

// The list owns the returned savegame, so the pointer is good only until that entry is removed or
// the list is cleared.
TMSavegame* TGScene::GetSelectedSavegame(bool create) {
    if (m_selectedSavegame < 0) return nullptr;
    if (static_cast<size_t>(m_selectedSavegame) < m_savegames.size()) return m_savegames[m_selectedSavegame].get();
    if (!create) return nullptr;
    // One above the last entry's number, not the count, because numbers may have gaps: after 0, 1
    // and 5 the new one is 6, where the count would give 3. An empty list starts at 0.
    const int32_t number = m_savegames.empty() ? 0 : m_savegames.back()->GetNumber() + 1;
    m_savegames.push_back(
        std::make_unique<TMSavegame>(false, number, m_thumbnailWidth, m_thumbnailHeight, m_scene.GetRoot()));
    return m_savegames.back().get();
}

void TGScene::RemoveSelectedSavegame() {
    if (m_selectedSavegame < 0 || static_cast<size_t>(m_selectedSavegame) >= m_savegames.size()) return;
    // Destroys the entry and moves the later ones up by one. The selected index is not changed, so
    // it then refers to the next savegame, or to the free place if the last one was removed.
    m_savegames.erase(m_savegames.begin() + m_selectedSavegame);
}

void TGScene::DrawSavegamePreviews(const float* transform) {
    // The window ends at the last area or the last savegame, whichever comes first. From index 6
    // with 4 areas and 8 savegames it is min(10, 8) = 8, so 6 and 7 are drawn in areas 0 and 1.
    const size_t last =
        std::min(static_cast<size_t>(m_firstShownSavegame) + m_savegameAreas.size(), m_savegames.size());
    for (size_t i = static_cast<size_t>(m_firstShownSavegame); i < last; ++i) {
        // Set at each drawing because scrolling moves a savegame to another area.
        m_savegames[i]->SetArea(m_savegameAreas[i - m_firstShownSavegame]);
        m_savegames[i]->DrawThumbnail(transform);
    }
}

// Covers the same window as the previews and sets the areas itself, so it does not depend on
// DrawSavegamePreviews having run.
void TGScene::DrawSavegameTitles() {
    const size_t last =
        std::min(static_cast<size_t>(m_firstShownSavegame) + m_savegameAreas.size(), m_savegames.size());
    for (size_t i = static_cast<size_t>(m_firstShownSavegame); i < last; ++i) {
        m_savegames[i]->SetArea(m_savegameAreas[i - m_firstShownSavegame]);
        m_savegames[i]->DrawTitle(nullptr);
    }
}
