// The editor drawables of components (texts, particle systems, movies,
// shaders, transforms, ...): one per component object, made by its kind
// through the factory the component editors register at start-up. Until
// they do, the factory answers null and the canvas draws no component.
#pragma once

#include <cstdint>

#include "data/store/TTesObjRef.h"
#include "paintbox/IPaintBox.h"

class TShader;

// The values of the field ComponentType of a component object.
enum TComponentKind : int32_t {
    kComponentTransform = 0,
    kComponentText = 1,
    kComponentParticle = 2,
    kComponentBox2DBody = 3,
    kComponentShader = 7,
    kComponentBehaviour = 8,
    kComponentMovie = 9,
    kComponentBox2DBox = 100,
    kComponentBox2DCircle = 101,
    kComponentBox2DEdges = 102,
    kComponentTMX = 103,
};

// The placement a transform component gives its object.
struct TComponentPlacement {
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float angle = 0.0f; // radians
};

class ComponentData {
public:
    ComponentData(const TTesObjRef& component, int32_t kind) : object(component), kind(kind) {}
    virtual ~ComponentData() = default;
    ComponentData(const ComponentData&) = delete;
    ComponentData& operator=(const ComponentData&) = delete;

    virtual void Draw(const TMatrix3& transform) = 0;
    // Called by the component editors only.
    virtual void Update() {}
    // A transform component's placement; null for every other kind.
    virtual const TComponentPlacement* Placement() const { return nullptr; }
    // A shader component's shader, passed with every picture of its object.
    virtual TShader* Shader() const { return nullptr; }

    const TTesObjRef& Object() const { return object; }
    int32_t Kind() const { return kind; }
    // Text, particle and movie components can be hidden one by one.
    bool HasShownBit() const { return IsHideableKind(kind); }
    static bool IsHideableKind(int32_t kind) {
        return kind == kComponentText || kind == kComponentParticle || kind == kComponentMovie;
    }

private:
    TTesObjRef object;
    int32_t kind;
};

using ComponentDataFactory = ComponentData* (*)(const TTesObjRef& component, IPaintBox* paintBox);

// Null puts back the default, which makes nothing.
void SetComponentDataFactory(ComponentDataFactory factory);
// The drawable for the component object's kind, or null.
ComponentData* CreateComponentData(const TTesObjRef& component, IPaintBox* paintBox);
