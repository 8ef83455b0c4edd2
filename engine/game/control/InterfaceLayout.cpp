// The running interfaces of the current character: which of them run, in
// which order they are drawn and asked, where each sits on the screen, and
// which command of theirs is the active one.

#include "game/control/InterfaceLayout.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/TGameControl.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THInterface.h"
#include "game/scenes/THScene.h"
#include "render/math/Matrix3.h"

#include <algorithm>

namespace {

// The numbers are those the data stores in InterfaceDisplacement; UpdateInterfaces copies them
// into the placement's mode unchecked.
enum TDisplacement : int32_t { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3, kAbsolute = 4, kAtMouse = 5 };

// A negative coordinate becomes 0, then one whose far edge would leave the
// screen is pulled back so the edge meets the screen's.
int32_t KeepOnScreen(int32_t at, int32_t extent, int32_t screen) {
    if (at < 0) at = 0;
    // Runs last, so the far edge wins: an extent of 900 on a screen of 800 ends at -100, not at 0.
    if (at + extent > screen) at = screen - extent;
    return at;
}

// The position is held in three places that must agree: the data object, the running interface and
// the entity's transform with its inverse.
void MoveInterface(THInterface& interface, const wxPoint& position) {
    TTesObjRef(interface.GetDataObject()).SetPoint(xn::InterfacePosition, position, kSetChanged);
    interface.SetPosition(position);
    RTransform transform;
    Matrix3Translation(transform.matrix.data(), float(position.x), float(position.y));
    // A pure translation is undone by the negated one, so no matrix has to be inverted.
    Matrix3Translation(transform.inverse.data(), float(-position.x), float(-position.y));
    if (RTransform* existing = TEntityRegistry::Get().Find<RTransform>(interface.GetEntity()))
        *existing = transform;
    else
        TEntityRegistry::Get().Emplace(interface.GetEntity(), transform);
}

} // namespace

// Works out one position and, in the top, bottom and left modes, grows the matching stack for the
// next call that is given the same stacks. Two top interfaces of sizes 40 and 30 land at y 0 and y
// 40 and leave stacks.top at 70.
wxPoint PlaceInterface(const TInterfacePlacement& placement, TInterfaceStacks& stacks, const wxPoint& mouse,
                       int32_t screenWidth, int32_t screenHeight) {
    const bool across = placement.mode == kTop || placement.mode == kBottom;
    const int32_t size = placement.size >= 1 ? placement.size : across ? placement.height : placement.width;
    wxPoint position;
    switch (placement.mode) {
    case kTop:
        position = wxPoint(0, stacks.top);
        stacks.top += size;
        break;
    case kBottom:
        // The height places the interface while the size grows the stack. With 50 stacked, a
        // height of 30 and a screen of 600 it sits at y 520; a size above 30 leaves a gap over it.
        position = wxPoint(0, screenHeight - stacks.bottom - placement.height);
        stacks.bottom += size;
        break;
    case kLeft:
        position = wxPoint(stacks.left, 0);
        stacks.left += size;
        break;
    case kRight:
    case kAbsolute:
        // Taken as it is: no stack grows, and the result is not pulled back onto the screen.
        position = placement.offset;
        break;
    case kAtMouse:
        // The offset is the point of the interface that goes under the mouse. With the mouse at x
        // 790, an offset of 10 and a width of 100 on a screen of 800, x 780 is pulled back to 700.
        position = placement.atMouse ? wxPoint(mouse.x - placement.offset.x, mouse.y - placement.offset.y)
                                     : placement.current;
        position.x = KeepOnScreen(position.x, placement.width, screenWidth);
        position.y = KeepOnScreen(position.y, placement.height, screenHeight);
        break;
    default:
        break;
    }
    return position;
}

// The items are handed over before the checks that may return, so the interfaces get them even
// when none is moved. A null given lays out the list with no interface following the mouse.
void TGameControl::UpdateInterfaces(bool placeAtMouse, THInterface* given) {
    if (m_currentCharacter != nullptr) {
        TObjectVector items;
        m_currentCharacter->GetDataObject().GetLinks(xn::CharacterItems, 0, items);
        for (THInterface* interface : m_interfaceList)
            interface->SetItems(items);
    }
    if (given != nullptr &&
        std::find(m_interfaceList.begin(), m_interfaceList.end(), given) == m_interfaceList.end())
        return;
    if (GetActiveScene()->IsMenu()) return;
    const bool hidden = m_game->GetGameObject().GetBool(xn::GameHideInterfaces);
    // Starts at zero on each call, so a new layout does not pile up on the last one.
    TInterfaceStacks stacks;
    for (THInterface* interface : m_interfaceList) {
        const TTesObjRef& data = interface->GetDataObject();
        // A skipped interface adds nothing to the stacks, so those after it close the gap.
        if (data.IsEmpty() || !interface->IsActive()) continue;
        if (hidden && !data.GetBool(xn::InterfaceShowAlways)) continue;
        TInterfacePlacement placement;
        placement.mode = data.GetInt(xn::InterfaceDisplacement);
        placement.size = data.GetInt(xn::InterfaceSize);
        placement.offset = data.GetPoint(xn::InterfaceOffset);
        placement.current = interface->GetPosition();
        placement.width = interface->GetWidth();
        placement.height = interface->GetHeight();
        placement.atMouse = placeAtMouse && interface == given;
        MoveInterface(*interface,
                      PlaceInterface(placement, stacks, m_mousePosition, m_screenWidth, m_screenHeight));
    }
}

void TGameControl::ShowCharacterItems(const TGCharacter& character) {
    if (m_currentCharacter == nullptr || static_cast<const TGCharacter*>(m_currentCharacter) != &character) return;
    TObjectVector items;
    character.GetLinks(xn::CharacterItems, 0, items);
    for (THInterface* interface : m_interfaceList)
        interface->SetItems(items);
}

// Makes the running list match the current character's links. Without a current character the list
// of own interfaces stays empty, so those running are deactivated and the list ends empty.
void TGameControl::SyncInterfaces() {
    TObjectVector own;
    if (m_currentCharacter != nullptr)
        m_currentCharacter->GetDataObject().GetLinks(xn::CharacterInterfaces, 0, own);
    const auto isOwn = [&own](const THInterface& interface) {
        return std::find(own.begin(), own.end(), interface.GetDataObject()) != own.end();
    };
    // Has to come before the clear, as m_interfaceList is what tells which interfaces were
    // running.
    for (THInterface* interface : m_interfaceList)
        if (!isOwn(*interface)) interface->Deactivate();
    m_interfaceList.clear();
    // Refilled in the order of the character's links, which thereby becomes the stacking order in
    // UpdateInterfaces and the hit order in InterfaceUnderCursor.
    for (const TTesObjRef& data : own) {
        THInterface* interface = FindInterface(data);
        if (interface == nullptr) continue;
        m_interfaceList.push_back(interface);
        interface->Activate();
    }
}

// The character's own command wins over a stale one of the game.
void TGameControl::SyncActiveCommand() {
    if (m_currentCharacter == nullptr) return;
    TTesObjRef character = m_currentCharacter->GetDataObject();
    TObjectVector own;
    character.GetLinks(xn::CharacterInterfaces, 0, own);
    for (const TTesObjRef& data : own) {
        const TTesObjRef command = data.GetLink(xn::InterfaceActiveCommand);
        if (command.IsEmpty()) continue;
        // The first interface with a command decides. If the character already has that command it
        // is passed on to the game's link; otherwise this call writes the character's link alone.
        if (character.GetLink(xn::CharacterActiveCommand) == command)
            m_game->GetGameObject().SetLink(xn::GameActiveCommand, command, true);
        else
            character.SetLink(xn::CharacterActiveCommand, command, true);
        return;
    }
}

THInterface* TGameControl::InterfaceUnderCursor() const {
    if (AreInterfacesHidden()) return nullptr;
    // Where interfaces overlap, the earlier one in the list is returned.
    for (THInterface* interface : m_interfaceList)
        if (interface->ContainsPoint(m_rawMousePosition)) return interface;
    return nullptr;
}

bool TGameControl::AreInterfacesHidden() const {
    const TTesObjRef game = m_game->GetGameObject();
    return game.GetBool(xn::GameHideInterfaces) ||
           (game.GetBool(xn::GameAutoHideInterfacesInMenu) && GetActiveScene()->IsMenu());
}

// Searches m_interfaces and not the running list, so SyncInterfaces can find an interface that is
// not running yet.
THInterface* TGameControl::FindInterface(const TTesObjRef& interface) const {
    for (const std::unique_ptr<THInterface>& running : m_interfaces)
        if (running->GetDataObject() == interface) return running.get();
    return nullptr;
}
