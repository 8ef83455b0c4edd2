#pragma once

// A running interface as the game control creates, draws and asks it: its
// data object, its entity and whether it is active. Its buttons, items,
// layout and hit tests join these classes.

#include "data/store/TTesObjRef.h"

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
    // The entity of one of its buttons or items; -1 when none.
    int32_t FindEntityOfObject(const TTesObjRef&) const { return -1; }
    // The entity of the item slot that shows the item entity; -1 when none.
    int32_t GetSlotOfItem(int32_t) const { return -1; }
    void Draw() {}
    // Lays out the button texts again after a language change.
    void RefreshButtonTexts() {}
    std::vector<InterfaceBehaviour*>& GetBehaviours() { return m_behaviours; }

private:
    TTesObjRef m_interface;
    uint32_t m_entity;
    bool m_active = true;
    std::vector<InterfaceBehaviour*> m_behaviours;
};

class THInterface : public TGInterface {
public:
    using TGInterface::TGInterface;
};
