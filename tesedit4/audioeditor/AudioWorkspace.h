#pragma once

// The Audio page (workspace 37): the tree of busses, effects and containers,
// the values and the events of the selected object in two lists with their
// editors as floating panels, and the centre page. A selection in the tree
// builds a live sound-engine instance of the object (a mixer for a bus or
// an effect, a bus for every container); the page edits that instance and
// stores it with commands. A change of the shown object from elsewhere (undo,
// redo, another panel) rebuilds instance and page; the page's own writes do
// not. Closing the page stops the previews and frees the instance.

#include "application/WorkspacePages.h"
#include "data/store/TTesObjRef.h"

#include <functional>
#include <memory>
#include <vector>

class DockManager;
struct BusPageControls;
class EditorAudioValue;
class TCallbackLink;
class TesObjectList;
class TesObjectTree;

namespace soundengine {
class AudioBus;
class AudioMixer;
} // namespace soundengine

struct AudioWorkspaceState {
    AudioWorkspaceState();
    ~AudioWorkspaceState();

    std::unique_ptr<soundengine::AudioBus> busInstance;
    std::unique_ptr<soundengine::AudioMixer> mixerInstance;
    std::function<void()> updatePage;
    std::function<void(int32_t ms)> startPreview;
    std::function<void(int32_t)> applyPage;
    TTesObjRef selectedObject;
    TTesObjRef selectedContainer;
    bool applying = false;
    std::unique_ptr<TCallbackLink> dataLink;
};

class EditorActionProperties;
class TesLinkCtrl;

// The floating editor of the selected event: its start and stop busses and
// its action.
struct AudioEventEditor {
    TesLinkCtrl* startBus = nullptr;
    TesLinkCtrl* stopBus = nullptr;
    EditorActionProperties* action = nullptr;
};

// What a test reaches of one page.
struct AudioPageParts {
    DockManager* page = nullptr;
    TesObjectTree* tree = nullptr;
    TesObjectList* values = nullptr;
    TesObjectList* events = nullptr;
    EditorAudioValue* valueEditor = nullptr;
    std::shared_ptr<AudioWorkspaceState> state;
    std::shared_ptr<BusPageControls> busPage;
    AudioEventEditor eventEditor;
};

extern const char* const kAudioWorkspaceLayout;

DockManager* CreateAudioWorkspace(ShowObjectsFunction& search, AudioPageParts* parts = nullptr);

// The selection step of the page for an object of the tree: the game object
// or an empty one changes nothing (false); otherwise the previews stop and
// the instance of the object is built in the state.
bool SelectAudioObject(AudioWorkspaceState& state, const TTesObjRef& object);

// The field of the game object that holds the top of the object's
// hierarchy, starting with the field the tree placed it by.
int32_t AudioHierarchyField(const TTesObjRef& object, int32_t placedBy);
// Whether the dragged object may be dropped onto the target: neither locked,
// the target not inside the dragged one, both in one hierarchy.
bool AudioDropAllowed(const TTesObjRef& dragged, int32_t draggedField, const TTesObjRef& target,
                      int32_t targetField);

// An event gets its action when it has none (one command) and is shown in
// the event editor.
void OnEventSelected(const AudioEventEditor& editor, const TTesObjRef& event);
// A search hit, found object first and its outermost owner last: the audio
// object is selected in the tree and a value or event of it in its window.
void RevealFoundObject(const AudioPageParts& parts, const std::vector<TTesObjRef>& path);

// Stops and frees every preview voice, the running and the finished ones,
// taking one list's lock after the other.
void StopAudioPreviews();
