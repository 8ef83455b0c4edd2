#pragma once

// A running interface as the game control creates, lays out, draws and asks
// it: its data object, its entity, whether it is active, its size (the
// border polygons' bounds, else the background picture's), its hit area and
// its place on the screen. Its buttons, items, fading and drawing join these
// classes.

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"
#include "platform/TPtrList.h"

#include <cstdint>
#include <vector>

class InterfaceBehaviour;

class TGInterface {
public:
    explicit TGInterface(const TTesObjRef& interface);
    virtual ~TGInterface();
    TGInterface(const TGInterface&) = delete;
    TGInterface& operator=(const TGInterface&) = delete;

    const TTesObjRef& GetDataObject() const { return m_interface; }
    uint32_t GetEntity() const { return m_entity; }
    bool IsActive() const { return m_active; }
    void Deactivate() { m_active = false; }
    // Shows the interface again when the set of active interfaces changes.
    void UpdateLayout() { m_active = true; }
    int32_t GetWidth() const { return m_rect.width; }
    int32_t GetHeight() const { return m_rect.height; }
    const wxPoint& GetPosition() const { return m_position; }
    void SetPosition(const wxPoint& position) { m_position = position; }
    // Inside the border's bounds (edges included) and an odd number of its
    // polygons; never while inactive or hidden (InterfaceVisible).
    // Interfaces draw nothing yet, so the background picture's rectangle
    // takes no point: a player would click on the scene where they see it
    // and hit a bar they cannot see. A border is the author's own hit shape.
    bool ContainsPoint(const wxPoint& point) const;
    // The entity of the button or item under the point; -1 when none.
    int32_t HitTest(const wxPoint&) const { return -1; }
    // The entity of one of its buttons or items; -1 when none.
    int32_t FindEntityOfObject(const TTesObjRef&) const { return -1; }
    // The entity of the item slot that shows the item entity; -1 when none.
    int32_t GetSlotOfItem(int32_t) const { return -1; }
    // The items the interface shows (the current character's).
    void SetItems(const TObjectVector&) {}
    void Draw() {}
    // Lays out the button texts again after a language change.
    void RefreshButtonTexts() {}
    std::vector<InterfaceBehaviour*>& GetBehaviours() { return m_behaviours; }

private:
    TTesObjRef m_interface;
    uint32_t m_entity;
    bool m_active = true;
    std::vector<InterfaceBehaviour*> m_behaviours;
    TRect m_rect;
    TPtrList m_border;
    wxPoint m_position;
};

class THInterface : public TGInterface {
public:
    using TGInterface::TGInterface;
};
