#pragma once

// The Particles page (workspace 23): the game's particle containers, the
// selected container's system running live on a canvas over a chosen scene,
// and three pages that edit the system's emitter, emission and life. Every
// edit changes the live system first and then stores the system's own text
// in the container with one undoable command; a change made elsewhere (undo,
// redo, another page) reloads the container. UI thread only.

#include "application/WorkspacePages.h"
#include "data/store/TTesObjRef.h"

#include <functional>
#include <memory>
#include <vector>

class Button;
class CheckBox;
class ColorCurveEditor;
class ComboBox;
class Container;
class DockManager;
class FloatCurveEditor;
class MinMaxCurveEditor;
class ParticleNode;
class Spinner;
class TCallbackLink;
class TCallbackTool;
class TObjectsTool;
class TToolBox;
class TesEditor;
class TesObjComboBox;
class TesObjLinksCtrl;
class TesObjectList;
class TesPathsCtrl;
class Toolbar;

inline constexpr int32_t kParticlesWorkspace = 23;
extern const char* const kParticlesWorkspaceLayout;

// The toolbar's tool ids, in the order they are added.
enum ParticleToolId : int32_t { kParticlePlay = 0, kParticleZoomIn = 1, kParticleZoomOriginal = 2, kParticleZoomOut = 3 };

// The controls whose values come from the system.
struct EmitterControls {
    ComboBox* type = nullptr;
    Spinner* centreX = nullptr;
    Spinner* centreY = nullptr;
    Button* pick = nullptr;
    Container* typePanel = nullptr;
    Spinner* warmup = nullptr;
    TesPathsCtrl* textures = nullptr;
    CheckBox* randomImage = nullptr;
    Spinner* imageTime = nullptr;
    CheckBox* blend = nullptr;
    // The container's sub-systems, written straight into it (not undoable).
    TesObjLinksCtrl* subSystems = nullptr;
    Spinner* maximum = nullptr;
    Spinner* duration = nullptr;
    Spinner* loops = nullptr;
    CheckBox* directionToRotation = nullptr;
    Spinner* offset = nullptr;
    // The type panel's two spinners (none for point and image).
    Spinner* first = nullptr;
    Spinner* second = nullptr;
    CheckBox* imageColour = nullptr;
};

// The state every handler of one page shares.
struct ParticlePage {
    int32_t number = 0;
    TTesObjRef selected;
    ParticleNode* system = nullptr;
    bool saving = false;
    std::function<void()> refreshPage;
    std::function<void()> rebuild;
    std::function<void(int32_t)> save;
    std::unique_ptr<TCallbackLink> dataLink;

    DockManager* manager = nullptr;
    TesObjectList* list = nullptr;
    TToolBox* canvas = nullptr;
    Toolbar* toolbar = nullptr;
    TesObjComboBox* scenes = nullptr;
    TObjectsTool* objectsTool = nullptr;
    TCallbackTool* tool = nullptr;
    TesEditor* emitterPage = nullptr;
    TesEditor* emissionPage = nullptr;
    TesEditor* particlePage = nullptr;
    EmitterControls controls;
    // In the order of the pages' rows.
    std::vector<MinMaxCurveEditor*> bandEditors;
    std::vector<FloatCurveEditor*> lifeEditors;
    ColorCurveEditor* colourEditor = nullptr;

    ~ParticlePage();
};

DockManager* CreateParticlesWorkspace(ShowObjectsFunction& search, std::shared_ptr<ParticlePage>* out = nullptr);

// The steps the handlers call; exposed for the page's own tests.
void LoadSelectedContainer(ParticlePage& page);
void RebuildPreview(ParticlePage& page);
void SaveParticleSettings(ParticlePage& page);
void SwitchEmitterType(ParticlePage& page, int32_t index);
void RefreshEmitterPage(ParticlePage& page);
// The pages and curve editors, with their handlers.
void BuildParticlePages(const std::shared_ptr<ParticlePage>& page);
// Controls of system-level values and the curve editors follow the system.
void ShowSystemValues(ParticlePage& page);
