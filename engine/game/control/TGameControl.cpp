/*
 * Builds and takes down the object that owns the running game, and answers lookups of its running
 * instances. The constructor creates the parts, then publishes the object through gameControl, the
 * game roles and the object host; the destructor withdraws these and frees the parts in an order
 * set by who still uses whom. Callbacks installed once look the control up through GetGameControl
 * when they run, so they outlive any single control. The rest finds characters and entities by
 * data object, passes cursor requests on, and removes handlers and behaviours from the per-frame
 * lists.
 */
#include "game/control/TGameControl.h"

#include "animation/model/T3DModelCache.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "debug/TConsoleGUI.h"
#include "debug/TTextConsole.h"
#include "files/ComposedFileRegistry.h"
#include "files/GameFileHooks.h"
#include "game/actions/RunningActions.h"
#include "game/control/DebugGameHost.h"
#include "game/control/GameLuaGraphics.h"
#include "game/control/GameWindow.h"
#include "game/control/LoadingScreenInfo.h"
#include "game/control/TCursorControl.h"
#include "game/control/TLoadingControl.h"
#include "game/control/TSceneControl.h"
#include "game/entities/EntityEvents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/ActionAreaIndex.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TGCharacter.h"
#include "game/objects/TObject.h"
#include "game/scenes/CommandExecution.h"
#include "game/scenes/SceneSystems.h"
#include "game/scenes/TDialogDisplay.h"
#include "game/scenes/THInterface.h"
#include "game/scenes/THScene.h"
#include "game/scenes/THText.h"
#include "game/services/BehaviourCalls.h"
#include "game/services/GameRoles.h"
#include "game/services/TGameClientSDK.h"
#include "game/services/TGameController.h"
#include "lua/LuaHooks.h"
#include "lua/TextScrollPane.h"
#include "orlin/codegen/CompiledPartFunctions.h"
#include "orlin/codegen/ScriptObjects.h"
#include "orlin/codegen/ScriptWaits.h"
#include "platform/Clock.h"
#include "render/pictures/TPictureIO.h"
#include "sound/TMoviePlayer.h"
#include "sound/TSoundFFMPEG.h"
#include "text/TFontManager.h"
#include "text/TextHooks.h"

#include <algorithm>

namespace {

// Set late in the constructor, once the owned parts exist, and cleared by the destructor.
// Callbacks that ask GetGameControl must therefore expect null.
TGameControl* gameControl = nullptr;

// Erases one entry and keeps the order of the rest: removing "a" from a, b, a leaves b, a. The
// result is false when nothing matches.
template <class List, class Matches> bool RemoveFirst(List& list, Matches matches) {
    auto found = std::find_if(list.begin(), list.end(), matches);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

bool RemoveFirstName(std::vector<std::string>& list, const std::string& name) {
    return RemoveFirst(list, [&name](const std::string& entry) { return entry == name; });
}

} // namespace

// TSceneControl is handed this object while it is still being built, so its constructor must not
// use members declared after m_sceneControl, nor the parts that the body below creates.
TGameControl::TGameControl()
    : m_entity(TEntityRegistry::Get().Create()), m_textConsole(std::make_unique<TTextConsole>()),
      m_consoleGUI(std::make_unique<TConsoleGUI>()), m_sceneControl(std::make_unique<TSceneControl>(*this)),
      m_dialogDisplay(std::make_unique<TDialogDisplay>()),
      m_loadingScreen(std::make_unique<LoadingScreenInfo>()), m_ticks(GetTicksMs) {
    TEntityRegistry& registry = TEntityRegistry::Get();
    // The fixed update finds the behaviours through the entity: the function is registered for the
    // class, and the object attached to m_entity is what it gets back as its void pointer.
    registry.SetComponentPointer<TFixedUpdateEvent>(ClassIndex<TGameControl>(), FixedUpdateBehaviours);
    registry.AttachObject(m_entity, ClassIndex<TGameControl>(), this);
    // Captures nothing and asks for the control at call time, so the receiver stays valid after
    // this object has gone.
    SetCharacterItemsReceiver([](TGCharacter& character) {
        if (TGameControl* control = GetGameControl()) control->ShowCharacterItems(character);
    });
    m_cursorControl = std::make_unique<TCursorControl>();
    m_gameController = std::make_unique<TGameController>();
    m_loadingControl = std::make_unique<TLoadingControl>();
    m_moviePlayer = std::make_unique<TMoviePlayer>();
    m_sound = std::make_unique<TSoundFFMPEG>();
    m_fontManager = std::make_unique<TFontManager>();
    m_gameClients = std::make_unique<TGameClientSDK>();
    m_debugHost = std::make_unique<TDebugGameHost>(*this);
    RegisterComponentHooks();
    m_game = std::make_unique<TTessarlineGame>();
    gameControl = this;
    // The roles hold plain pointers into this object, which is why the destructor must replace
    // them before the memory goes.
    RegisterGameRoles({.state = this,
                       .instances = this,
                       .savegames = this,
                       .sceneChanges = m_sceneControl.get(),
                       .scriptHooks = this,
                       .actionStarts = &m_actionStarts});
    SetObjectHost(this);
    // The lists have no removal: one entry each, made by the first game
    // control, reaches whichever game control lives.
    static const bool listening = [] {
        // The initialiser of a static local runs once per process, so a second game control does
        // not add the callbacks again and events are not handled twice.
        AudioEventCallbacks().push_back([](const TTesObjRef& event) {
            if (TGameControl* control = GetGameControl()) control->OnAudioEvent(event);
        });
        TextRevealListeners().push_back([](int32_t index) {
            if (TGameControl* control = GetGameControl()) control->OnTextTransitionIndex(index);
        });
        InstallCharacterCommandHooks();
        LuaHooks().getScrollPosition = [](float& x, float& y) {
            const TGameControl* control = GetGameControl();
            return control != nullptr && control->GetScrollPosition(x, y);
        };
        LuaHooks().setScrollPosition = [](float x, float y) {
            TGameControl* control = GetGameControl();
            if (control != nullptr && control->GetActiveScene() != nullptr)
                control->SetScrollPosition(static_cast<int32_t>(x), static_cast<int32_t>(y));
        };
        LuaHooks().setLightmapCallback = SetLightmapCallbackName;
        InstallGameLuaGraphics();
        return true;
    }();
    (void)listening;
    // Unlike the callbacks above, this hook captures this object. It is set anew by each control
    // and must be cleared in the destructor.
    SetComposedFileMissingHook(
        [this](TComposedFile& container, const wxString& entry) { OnComposedFileMissing(container, entry); });
}

// Ownership passes to the caller. GetGame returns null afterwards, and the destructor has to cope
// with a control that no longer has a root.
std::unique_ptr<TTessarlineGame> TGameControl::ReleaseGameRoot() {
    return std::move(m_game);
}

TGameControl::~TGameControl() {
    // The video's threads go before the sound system they play through.
    m_moviePlayer->Close();
    // The movie code must let go of the sound system before m_sound is freed further down.
    SetMovieSoundSystem(nullptr);
    m_debugHost.reset();
    // Another object may have become the host meanwhile; its registration is left alone. The same
    // test guards gameControl and the roles at the end.
    if (GetObjectHost() == this) SetObjectHost(nullptr);
    // The list owns one reference per entry. OnDestroy comes before Release because Release may
    // free the behaviour.
    for (GameBehaviour* behaviour : m_gameBehaviours) {
        behaviour->OnDestroy();
        behaviour->Release();
    }
    m_gameBehaviours.clear();
    if (m_game) m_game->GetGameObject().RemoveListener(this);
    m_loadingControl.reset();
    // Set before the instances go, so that code which asks IsRebuilding during the removal can
    // tell it from normal running.
    m_rebuilding = true;
    ClearRunningInstances();
    // The compiled scripts' part functions and waiting coroutines go with
    // the game's actions.
    ReleaseActionPartFunctions();
    DropPendingScripts(nullptr);
    // The models' GPU objects go while the renderer's context still exists.
    ClearModelCache();
    DestroyRegistry();
    // Names from game data open relative to no game now.
    SetGameFolder(wxString());
    m_hoveredObjects.clear();
    // No callback may reach this object from now on.
    SetComposedFileMissingHook(nullptr);
    m_cursorControl.reset();
    m_gameController.reset();
    m_fontManager.reset();
    m_sound.reset();
    m_gameClients.reset();
    m_tweens.Clear();
    // The list holds a reference of each plug-in, given back here.
    for (ScriptPlugin* plugin : m_plugins)
        plugin->Release();
    // GetActiveScene goes through this pointer without a test, so the scene control is kept until
    // the parts above have been released.
    m_sceneControl.reset();
    TEntityRegistry::Get().Destroy(m_entity);
    if (gameControl == this) gameControl = nullptr;
    if (GetGameState() == this) RegisterGameRoles({});
}

// Used where the control outlives or is about to lose its instances. Plain pointers are dropped
// before the objects they point to are freed: the current and scroll characters before
// m_characters, m_interfaceList before m_interfaces. Animations, actions and texts end first,
// while the characters and interfaces still exist.
void TGameControl::ClearRunningInstances() {
    DeleteAllAnimations();
    DeleteAllActions();
    StopAllTexts();
    m_currentCharacter = nullptr;
    m_scrollCharacter = nullptr;
    m_characters.clear();
    // The index stores positions in m_characters, so the two must be emptied and filled together.
    m_characterIndex.clear();
    m_interfaceList.clear();
    m_interfaces.clear();
    ClearSceneActionAreas();
}

TGameControl* GetGameControl() {
    return gameControl;
}

// Static because the registry calls it with the pointer attached in the constructor, which must be
// a TGameControl.
void TGameControl::FixedUpdateBehaviours(void* control) {
    CallEachBehaviour(static_cast<TGameControl*>(control)->m_gameBehaviours,
                      [](GameBehaviour& behaviour) { behaviour.FixedUpdate(); });
}

const TViewport& TGameControl::GetViewport() const {
    return PlayerState().viewport;
}

SDL_Window* TGameControl::GetWindow() const {
    return GameWindow;
}

void TGameControl::SetCursor(const TTesObjRef& object) {
    // The cursor control is missing early in the constructor and again late in the destructor;
    // requests made then are dropped.
    if (m_cursorControl) m_cursorControl->SetCursor(object);
}

void TGameControl::SetItemCursor(const TTesObjRef& item) {
    if (m_cursorControl) m_cursorControl->SetItemCursor(item);
}

void TGameControl::ClearItemCursor() {
    if (m_cursorControl) m_cursorControl->ClearItemCursor();
}

THScene* TGameControl::GetActiveScene() const {
    return m_sceneControl->GetActiveScene();
}

THCharacter* TGameControl::FindCharacterOrNull(const TTesObjRef& character) const {
    if (character.IsEmpty()) return nullptr;
    // The lookup uses the object id alone and does not test the table. A caller with a handle of
    // unknown kind must check for eCharacters first, as GetEntityOfObject does.
    const auto found = m_characterIndex.find(character.GetRef().objectId);
    return found == m_characterIndex.end() ? nullptr : m_characters[found->second].get();
}

THCharacter* TGameControl::GetCharacter(const TTesObjRef& character) const {
    THCharacter* instance = FindCharacterOrNull(character);
    // The fallback can itself be null when no character is current, so callers still have to test
    // the result.
    return instance ? instance : m_currentCharacter;
}

void TGameControl::GetScreenSize(int32_t& width, int32_t& height) const {
    width = m_screenWidth;
    height = m_screenHeight;
}

// Searches from the scene outward and returns the first match: the scene, its objects, the
// characters, then each interface followed by its objects.
int32_t TGameControl::GetEntityOfObject(const TTesObjRef& object) const {
    if (object.IsEmpty()) return -1;
    THScene* scene = GetActiveScene();
    if (scene->GetDataObject() == object) return static_cast<int32_t>(scene->GetEntity());
    const int32_t sceneEntity = scene->FindEntityOfObject(object);
    if (sceneEntity != -1) return sceneEntity;
    // Ids are unique just within a table, so without this test an item with id 7 would be taken
    // for character 7.
    if (object.GetRef().tableIndex == eCharacters) {
        if (THCharacter* character = FindCharacterOrNull(object))
            return static_cast<int32_t>(character->GetEntity());
    }
    for (const std::unique_ptr<THInterface>& interface : m_interfaces) {
        if (interface->GetDataObject() == object) return static_cast<int32_t>(interface->GetEntity());
        const int32_t entity = interface->FindEntityOfObject(object);
        if (entity != -1) return entity;
    }
    // An object still being built may not be found by the searches above, so it is asked last; a
    // running instance found earlier wins.
    const TObject* building = ObjectUnderConstruction();
    if (building != nullptr && building->GetDataObject() == object) return static_cast<int32_t>(building->GetEntity());
    return -1;
}

bool TGameControl::RemoveMainLoopHandler(const std::string& name) {
    return RemoveFirstName(m_luaHandlers.mainLoop, name);
}

bool TGameControl::RemoveMouseEventHandler(const std::string& name) {
    // Matches by name alone; the codes the handler was registered for go with its entry.
    return RemoveFirst(m_luaHandlers.mouse,
                       [&name](const TLuaHandlers::MouseHandler& entry) { return entry.name == name; });
}

bool TGameControl::RemoveKeyEventHandler(const std::string& name) {
    return RemoveFirstName(m_luaHandlers.key, name);
}

bool TGameControl::RemoveEngineEventHandler(const std::string& name) {
    return RemoveFirstName(m_luaHandlers.engineEvent, name);
}

bool TGameControl::RemoveActionAreaHandler(const std::string& name) {
    return RemoveFirstName(m_luaHandlers.actionArea, name);
}

void TGameControl::RemoveGameBehaviour(GameBehaviour* behaviour) {
    // Counted before the erase, since the list no longer tells afterwards how many references it
    // held. A behaviour registered twice is released twice, one not in the list not at all.
    const auto occurrences = std::count(m_gameBehaviours.begin(), m_gameBehaviours.end(), behaviour);
    std::erase(m_gameBehaviours, behaviour);
    // Releasing comes after the erase, so the list never holds a pointer to a behaviour that its
    // last Release has freed.
    for (auto i = occurrences; i > 0; --i)
        behaviour->Release();
}

void TGameControl::RemoveSceneBehaviour(const TTesObjRef& scene, SceneBehaviour* behaviour) {
    THScene* active = GetActiveScene();
    // A scene that is not the active one has no running behaviours to remove, so the request ends
    // here without effect.
    if (active == nullptr || scene.IsEmpty() || active->GetDataObject() != scene) return;
    RemoveEveryBehaviour(active->GetBehaviours(), behaviour);
}

void TGameControl::RemoveInterfaceBehaviour(const TTesObjRef& interface, InterfaceBehaviour* behaviour) {
    if (interface.IsEmpty()) return;
    // An interface without a running instance is passed over in the same way.
    if (THInterface* running = FindInterface(interface))
        RemoveEveryBehaviour(running->GetBehaviours(), behaviour);
}

void TGameControl::DelayCall(ScriptObject* object, double delay) {
    // The reference is taken before the timer is stored, so the object stays alive until its call
    // even if the script lets go of it at once. The object must not be null.
    object->AddRef();
    m_tweens.AddScriptTimer(delay, object);
}
