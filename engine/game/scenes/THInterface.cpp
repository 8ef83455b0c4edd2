/*
 * Keeps a running interface in step with its data object: builds its buttons, sorts them into
 * lists by type, lays them out, and handles visibility, fading, the active command and attached
 * behaviours. The constructor creates the entity and calls Build, which files the buttons and ends
 * in UpdateLayout or HideEverything. THInterface adds a listener on the data, and its HandleEvent
 * sends each changed field to the method that applies it. m_buttons owns the buttons, while the
 * type lists and m_buttonIndex only refer to them and must follow each change to it. Buttons and
 * items removed during a walk are set aside and deleted by DeleteDiscarded.
 */
#include "game/scenes/THInterface.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TSInterface.h"
#include "data/schema/TTessarlineGame.h"
#include "game/entities/ComponentBehaviours.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/EntityEvents.h"
#include "game/entities/ObjectComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TGCharacter.h"
#include "game/objects/TItem.h"
#include "game/scenes/TObjectUnderCursor.h"
#include "game/services/BehaviourCalls.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"
#include "lua/geometry/PolygonGeometry.h"
#include "orlin/codegen/ScriptObjects.h"
#include "platform/Log.h"
#include "render/pictures/TPictureIO.h"

#include <algorithm>

namespace {

// The values are compared with ButtonType as it is read from the data, so existing numbers must
// keep their meaning.
enum TButtonType : int32_t {
    kItemSlot = 0,
    kScrollUp = 1,
    kScrollDown = 2,
    kCommand = 3,
    kActionArea = 4,
    kCommandGroup = 5,
    kCommandInGroup = 6,
};

// The pointer must have been attached as a TGInterface pointer, as the constructor does; a pointer
// to another type in the hierarchy would make this cast wrong.
TGInterface& InterfaceOf(void* interface) {
    return *static_cast<TGInterface*>(interface);
}
void InterfaceFrameUpdate(void* interface, float seconds) {
    InterfaceOf(interface).UpdateHook(seconds);
}
void InterfaceFixedUpdate(void* interface) {
    InterfaceOf(interface).FixedStepHook();
}

bool IsCommandType(int32_t type) {
    return type == kCommand || type == kCommandInGroup;
}

void SetParentOrder(uint32_t entity, float order) {
    if (EParent* parent = TEntityRegistry::Get().Find<EParent>(entity)) parent->key = order;
}

} // namespace

// Packs table and object id into one map key, the table in the upper 32 bits: table 3, id 7 gives
// 3 * 2^32 + 7 = 12884901895. The cast of the id through uint32_t keeps a negative id from
// spreading its sign bits over the table half.
uint64_t TGInterface::KeyOf(const TTesObjRef& object) {
    const TObjectId& id = object.GetRef();
    return (uint64_t(uint32_t(id.tableIndex)) << 32) | uint32_t(id.objectId);
}

// While m_walks is above 0 some loop may still hold the button, so it is only put aside; otherwise
// it is deleted at once. Either way the caller must not use it afterwards.
void TGInterface::Discard(TButton* button) {
    if (m_walks > 0)
        m_leftButtons.push_back(button);
    else
        delete button;
}

void TGInterface::Discard(TItem* item) {
    if (m_walks > 0)
        m_leftItems.push_back(item);
    else
        delete item;
}

// Both lists are emptied before the first delete, so a destructor that discards something further
// adds to a fresh list and not to the one being walked.
void TGInterface::DeleteDiscarded() {
    const std::vector<TButton*> buttons = std::move(m_leftButtons);
    const std::vector<TItem*> items = std::move(m_leftItems);
    m_leftButtons.clear();
    m_leftItems.clear();
    for (TButton* button : buttons)
        delete button;
    for (TItem* item : items)
        delete item;
}

// The entity comes first because Build makes it the parent context of the buttons. The update
// callbacks are registered for the class, not for the single entity, and reach this object through
// the attached pointer.
TGInterface::TGInterface(const TTesObjRef& interface)
    : m_interface(interface), m_entity(TEntityRegistry::Get().Create()),
      m_background(std::make_unique<TPictureIO>()) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    const uint32_t type = ClassIndex<TGInterface>();
    registry.Emplace(m_entity, RTransform());
    registry.Emplace<TGInterface*>(m_entity, this);
    registry.AttachObject(m_entity, type, this);
    registry.SetComponentPointer<TFrameUpdateEvent>(type, InterfaceFrameUpdate);
    registry.SetComponentPointer<TFixedUpdateEvent>(type, InterfaceFixedUpdate);
    Build();
}

// Behaviours go first, so their OnDestroy still finds the entity, the items and the buttons.
// m_behaviours is emptied beforehand, so a behaviour that reaches back into the interface does not
// meet a list that is half destroyed.
TGInterface::~TGInterface() {
    const std::vector<InterfaceBehaviour*> behaviours = std::move(m_behaviours);
    m_behaviours.clear();
    for (InterfaceBehaviour* behaviour : behaviours) {
        behaviour->OnDestroy();
        behaviour->Release();
    }
    TEntityRegistry::Get().Destroy(m_entity);
    ClearItems();
    const std::vector<TButton*> buttons = std::move(m_buttons);
    m_buttons.clear();
    for (TButton* button : buttons)
        delete button;
    m_hitList.Invalidate();
}

// Creates everything from the data object. The index is built once all buttons are in place, and
// the active command is applied after that, since SetActiveCommand looks for its button among the
// filed command buttons.
void TGInterface::Build() {
    m_visible = m_interface.GetBool(xn::InterfaceVisible);
    InitialiseActiveCommand();
    m_background->Assign(m_interface.GetSprite(xn::InterfaceSprite));
    ReadBorder();
    TEntityRegistry& registry = TEntityRegistry::Get();
    TObjectVector objects;
    m_interface.GetLinks(xn::InterfaceButtons, 1, objects);
    // Entities created from here on belong to this interface; the context is reset after the loop
    // so that later, unrelated entities do not.
    registry.SetCreateContext(m_entity);
    // The first button gets the highest key and the keys fall from there: three buttons get 2, 1
    // and 0. An empty link is skipped without using up a key.
    float order = float(objects.size()) - 1.0f;
    for (const TTesObjRef& object : objects) {
        if (object.IsEmpty()) continue;
        AddButton(object);
        SetParentOrder(m_buttons.back()->GetEntity(), order);
        order -= 1.0f;
    }
    registry.SetCreateContext(TEntityRegistry::kNoEntity);
    RebuildButtonIndex();
    SetActiveCommand(m_interface.GetLink(xn::InterfaceActiveCommand), false);
    if (m_visible)
        UpdateLayout(true);
    else
        HideEverything();
}

// The standard command, else the first command button.
void TGInterface::InitialiseActiveCommand() {
    TTesObjRef command = m_interface.GetLink(xn::InterfaceStandardCommand);
    if (command.IsEmpty()) {
        TObjectVector objects;
        m_interface.GetLinks(xn::InterfaceButtons, 1, objects);
        const auto first = std::find_if(objects.begin(), objects.end(), [](const TTesObjRef& object) {
            return !object.IsEmpty() && IsCommandType(object.GetInt(xn::ButtonType));
        });
        // With neither a standard command nor a command button the link stays as it was in the
        // data.
        if (first == objects.end()) return;
        command = *first;
    }
    m_interface.SetLink(xn::InterfaceActiveCommand, command, false);
}

// An interface without a border keeps m_border empty and m_rect untouched here; UpdateLayout takes
// the empty border as the sign to use the background's size instead.
void TGInterface::ReadBorder() {
    m_border.Clear();
    TPointList border;
    m_interface.GetPoints(xn::InterfaceBorder, border);
    if (border.empty()) return;
    SplitPolygonList(border, m_border);
    m_rect = PolygonsBoundingRect(m_border);
}

void TGInterface::AddButton(const TTesObjRef& object) {
    TButton* button = new TButton(object, this);
    m_buttons.push_back(button);
    FileButton(button);
}

// Enters the button in the list for its type. Command groups and unknown types stay in m_buttons
// alone, and of several scroll buttons for one direction the last one filed counts.
void TGInterface::FileButton(TButton* button) {
    switch (button->GetType()) {
    case kItemSlot:
        m_itemSlots.push_back(button);
        TEntityRegistry::Get().Emplace(button->GetEntity(), EPlaceholder());
        break;
    case kScrollUp:
        m_scrollUpButton = button;
        break;
    case kScrollDown:
        m_scrollDownButton = button;
        break;
    case kCommand:
    case kCommandInGroup:
        m_commandButtons.push_back(button);
        break;
    case kActionArea:
        m_actionAreas.push_back(button);
        break;
    default:
        break;
    }
}

// The index stores positions in m_buttons, so any erase or sort there makes it stale until this
// has run.
void TGInterface::RebuildButtonIndex() {
    m_buttonIndex.clear();
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttonIndex[KeyOf(*m_buttons[i])] = i;
}

void TGInterface::Activate() {
    m_active = true;
    UpdateLayout(false);
}

// Also stops the button animations and clears m_active, whereas HideEverything only switches
// buttons and items off and leaves the interface itself active.
void TGInterface::Deactivate() {
    m_active = false;
    Walk(m_buttons, m_leftButtons, [](TButton& button, size_t) {
        button.SetActive(false);
        button.StopAnimations();
    });
    Walk(m_items, m_leftItems, [](TItem& item, size_t) { item.SetActive(false, false); });
}

void TGInterface::HideEverything() {
    Walk(m_buttons, m_leftButtons, [](TButton& button, size_t) { button.SetActive(false); });
    Walk(m_items, m_leftItems, [](TItem& item, size_t) { item.SetActive(false, false); });
}

void TGInterface::SetPosition(const wxPoint& position) {
    // An unchanged position returns early and so keeps the hit list, which would otherwise have to
    // be built again.
    if (position == m_position) return;
    m_position = position;
    m_hitList.Invalidate();
}

// Decides which buttons are active, counts the usable item slots and then fills them. The count
// has to be complete before UpdateItemSlots runs; notify additionally refreshes what the mouse
// hovers.
void TGInterface::UpdateLayout(bool notify) {
    m_hitList.Invalidate();
    if (m_border.Count() == 0) {
        m_background->ReadSize();
        m_rect = TRect(0, 0, m_background->GetWidth(), m_background->GetHeight());
    }
    m_slotCount = 0;
    TEntityRegistry& registry = TEntityRegistry::Get();
    Walk(m_buttons, m_leftButtons, [&](TButton& button, size_t) {
        if (button.IsEmpty()) {
            button.SetActive(false);
            return;
        }
        // The scroll buttons are left out: being enabled in the data is not enough to switch them
        // on here.
        if (&button != m_scrollUpButton && &button != m_scrollDownButton) button.SetActive(button.IsEnabled());
        // Counted after SetActive, because the test relies on the EActive component rather than on
        // the data.
        if (button.GetType() == kItemSlot && registry.Find<EActive>(button.GetEntity()) != nullptr) ++m_slotCount;
    });
    // A command whose button has just been switched off cannot stay selected, so the interface
    // moves on to the next one.
    if (m_activeCommandButton != nullptr && !m_activeCommandButton->IsActive())
        TSInterface(m_interface).SelectNextCommand();
    UpdateItemSlots();
    if (notify)
        if (TRunningInstances* instances = GetRunningInstances()) instances->RefreshHover();
}

// Sets the look of every command button, so the former one loses its highlight as the new one
// gains it. With notify the choice is also stored in the current character and in the game; Build
// and ApplyState pass false because they only show what the data already says.
void TGInterface::SetActiveCommand(const TTesObjRef& command, bool notify) {
    for (TButton* button : m_commandButtons) {
        const bool chosen = !command.IsEmpty() && button->GetDataObject() == command;
        button->SetLook(chosen);
        if (chosen) m_activeCommandButton = button;
    }
    if (!notify || command.IsEmpty()) return;
    TGameState* state = GetGameState();
    TRunningInstances* instances = GetRunningInstances();
    if (state == nullptr || instances == nullptr || state->GetGame() == nullptr) return;
    if (THCharacter* character = instances->GetCurrentCharacter())
        TTesObjRef(character->GetDataObject()).SetLink(xn::CharacterActiveCommand, command, false);
    state->GetGame()->GetGameObject().SetLink(xn::GameActiveCommand, command, true);
}

void TGInterface::OnVisibleChanged() {
    const bool visible = m_interface.GetBool(xn::InterfaceVisible);
    // m_visible holds the state last applied, so a repeated event with the same value does no
    // layout work.
    if (visible == m_visible) return;
    m_visible = visible;
    if (visible)
        UpdateLayout(true);
    else
        HideEverything();
}

// Brings the running interface in line with data that has changed as a whole: visibility,
// animations, alpha, fade and active command.
void TGInterface::ApplyState() {
    OnVisibleChanged();
    Walk(m_buttons, m_leftButtons, [](TButton& button, size_t) {
        button.RestartStandardAnimation();
        AttachAnimationsToEntity(button.GetEntity());
    });
    Walk(m_items, m_leftItems, [](TItem& item, size_t) { item.RestartAnimation(); });
    // Alpha first goes to the stored visibility with no duration, 40 becoming 0.4, and only then
    // does the fade to the destination visibility begin. In the other order the fade would set out
    // from the alpha left over from before.
    m_fadeDuration = 0;
    m_fadeFrom = m_alpha;
    m_fadeTo = float(m_interface.GetInt(xn::InterfaceVisibility)) / 100.0f;
    if (m_fadeTo != m_alpha) UpdateAlpha();
    m_fadeWatch.Start();
    StartFade(m_interface.GetInt(xn::InterfaceDestVisibility), m_interface.GetInt(xn::InterfaceTimeToDestVisibility));
    SetActiveCommand(m_interface.GetLink(xn::InterfaceActiveCommand), false);
}

void TGInterface::RefreshButtonTexts() {
    for (TButton* button : m_buttons)
        button->RefreshText();
}

// The editor offers components on every button, so every button loads them.
void TGInterface::LoadComponents() {
    TObjectVector components;
    m_interface.GetLinks(xn::InterfaceComponents, 0, components);
    // Behaviours are created in order of component type, and the stable sort keeps the data's
    // order within a type: types 2, 1, 2 load as 1, 2, 2 with both 2s in their original order.
    std::stable_sort(components.begin(), components.end(), [](const TTesObjRef& a, const TTesObjRef& b) {
        return a.GetInt(xn::ComponentType) < b.GetInt(xn::ComponentType);
    });
    for (const TTesObjRef& component : components) {
        InterfaceBehaviour* behaviour = MakeInterfaceComponentBehaviour(m_interface, component, m_entity);
        if (behaviour == nullptr) continue;
        // Awake runs before the behaviour joins m_behaviours, so it gets no update, fixed step or
        // render call until it has been awakened.
        behaviour->Awake();
        AddBehaviour(behaviour);
    }
    for (TButton* button : m_buttons)
        button->LoadComponents();
}

void TGInterface::AddBehaviour(InterfaceBehaviour* behaviour) {
    if (behaviour == nullptr) return;
    m_behaviours.push_back(behaviour);
    TEntityRegistry& registry = TEntityRegistry::Get();
    // One marker per entity is enough. RenderHook skips interfaces without it, but once it exists
    // Render is called on all behaviours, including those that do not draw themselves.
    if (behaviour->DrawsItself() && registry.Find<RObjBehRender>(m_entity) == nullptr)
        registry.Emplace(m_entity, RObjBehRender());
}

void TGInterface::RenderHook() {
    if (TEntityRegistry::Get().Find<RObjBehRender>(m_entity) == nullptr) return;
    CallEachBehaviour(m_behaviours, [](InterfaceBehaviour& behaviour) { behaviour.Render(); });
}

// A behaviour's hook may attach or detach behaviours, itself included.
void TGInterface::UpdateHook(float seconds) {
    CallEachBehaviour(m_behaviours, [seconds](InterfaceBehaviour& behaviour) { behaviour.Update(seconds); });
}

void TGInterface::FixedStepHook() {
    CallEachBehaviour(m_behaviours, [](InterfaceBehaviour& behaviour) { behaviour.FixedUpdate(); });
}

// Buttons are searched before items; -1 means that this interface has neither for the object. Both
// indexes must be current, as they lead straight into the vectors.
int32_t TGInterface::FindEntityOfObject(const TTesObjRef& object) const {
    if (object.IsEmpty()) return -1;
    const uint64_t key = KeyOf(object);
    if (const auto button = m_buttonIndex.find(key); button != m_buttonIndex.end())
        return static_cast<int32_t>(m_buttons[button->second]->GetEntity());
    if (const auto item = m_itemIndex.find(key); item != m_itemIndex.end())
        return static_cast<int32_t>(m_items[item->second]->GetEntity());
    return -1;
}

// Removes every reference to the button before discarding it. m_buttonIndex is not touched here,
// so the caller has to rebuild it, as SynchroniseButtons does at its end.
void TGInterface::DestroyButton(TButton* button) {
    const auto drop = [button](std::vector<TButton*>& list) {
        list.erase(std::remove(list.begin(), list.end(), button), list.end());
    };
    drop(m_buttons);
    drop(m_actionAreas);
    drop(m_commandButtons);
    drop(m_itemSlots);
    if (m_scrollUpButton == button) m_scrollUpButton = nullptr;
    if (m_scrollDownButton == button) m_scrollDownButton = nullptr;
    if (m_activeCommandButton == button) m_activeCommandButton = nullptr;
    // Needs the button's entity, so it has to come before Discard, which may delete the button at
    // once.
    ClearObjectUnderCursor(button->GetEntity());
    Discard(button);
    m_hitList.Invalidate();
}

// Only action areas are meant to come and go while the game runs.
void TGInterface::SynchroniseButtons() {
    TObjectVector objects;
    m_interface.GetLinks(xn::InterfaceButtons, 1, objects);
    // A copy is walked because DestroyButton erases from m_buttons.
    const std::vector<TButton*> buttons = m_buttons;
    for (TButton* button : buttons)
        if (std::find(objects.begin(), objects.end(), button->GetDataObject()) == objects.end())
            DestroyButton(button);
    TEntityRegistry& registry = TEntityRegistry::Get();
    for (const TTesObjRef& object : objects) {
        // The index still has entries for buttons just destroyed, but their objects are no longer
        // linked and so are never looked up here. The entry added at the end of the loop keeps an
        // object linked twice from getting two buttons.
        if (object.IsEmpty() || m_buttonIndex.count(KeyOf(object)) != 0) continue;
        if (object.GetInt(xn::ButtonType) != kActionArea && GetLogLevel() >= 0)
            Log(0, L"only action areas can be created/duplicated");
        registry.SetCreateContext(m_entity);
        TButton* button = new TButton(object, this);
        registry.SetCreateContext(TEntityRegistry::kNoEntity);
        m_buttons.push_back(button);
        m_actionAreas.push_back(button);
        m_buttonIndex[KeyOf(object)] = m_buttons.size() - 1;
    }
    const auto bySortIndex = [](const TButton* a, const TButton* b) {
        return a->GetSortIndex() < b->GetSortIndex();
    };
    // The stable sort keeps buttons with equal sort index in their present order. It moves
    // positions, which is why the index is rebuilt afterwards.
    std::stable_sort(m_buttons.begin(), m_buttons.end(), bySortIndex);
    std::stable_sort(m_actionAreas.begin(), m_actionAreas.end(), bySortIndex);
    RebuildButtonIndex();
    m_hitList.Invalidate();
}

// The listener is added after the base has run Build, so the active command link that Build writes
// does not come back through HandleEvent.
THInterface::THInterface(const TTesObjRef& interface) : TGInterface(interface) {
    TTesObjRef(interface).AddListener(this, false);
}

// Removed before the base destructor starts, so no data event reaches an interface whose buttons
// are being deleted.
THInterface::~THInterface() {
    TTesObjRef(GetDataObject()).RemoveListener(this);
}

// Applies one changed field. Changes of place or size go to the running instances, as the
// arrangement of interfaces is handled there.
void THInterface::HandleEvent(int32_t fieldId, TTessarlineObject*) {
    const TTesObjRef& data = GetDataObject();
    TRunningInstances* instances = GetRunningInstances();
    switch (fieldId) {
    case xn::InterfaceButtons:
        SynchroniseButtons();
        break;
    case xn::InterfaceOffset:
    case xn::InterfaceDisplacement:
    case xn::InterfaceSize:
        if (instances != nullptr) instances->UpdateInterfaces(false, this);
        break;
    case xn::InterfaceBorder:
        ReadBorder();
        break;
    case xn::InterfaceVisibility:
        // A time of 0 applies a directly set visibility without a gradual fade; the destination
        // visibility below brings its own time.
        StartFade(data.GetInt(xn::InterfaceVisibility), 0);
        break;
    case xn::InterfaceDestVisibility:
        StartFade(data.GetInt(xn::InterfaceDestVisibility), data.GetInt(xn::InterfaceTimeToDestVisibility));
        break;
    case xn::InterfaceVisible:
        // The interface switches its own buttons and items first, so the instances then update
        // with its new state.
        OnVisibleChanged();
        if (instances != nullptr) instances->UpdateInterfaces(true, this);
        break;
    case xn::InterfaceActiveCommand:
        SetActiveCommand(data.GetLink(xn::InterfaceActiveCommand), true);
        break;
    case xn::InterfaceItemsScrollPosition:
        // Clamped before the slots are filled, so they are not laid out from a position outside
        // the range.
        ClampScrollPosition();
        UpdateItemSlots();
        break;
    default:
        break;
    }
}
