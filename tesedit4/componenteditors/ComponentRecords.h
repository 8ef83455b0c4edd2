#pragma once

// The in-memory records of components that the scene canvas asks for
// (through the factory registered at start-up): one class per kind with the
// values its settings give, read once from the component object. A key
// missing from parsed settings reads as the zero of its type, not as the
// parameter's default; the panel writes the defaults when it shows the
// component. UI thread only.

#include "canvas/ComponentData.h"

#include "platform/RapidJson.h"

#include <memory>
#include <string>
#include <vector>

struct ComponentPoint {
    int32_t x = 0;
    int32_t y = 0;
};

class ParticleNode;
class TMXRenderer;
class TMoviePlayer;

struct ComponentRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// The base of every record here: the canvas's paint box that asked for it
// (may be null) and the values of the kind, each by the place its
// parameters name.
class ComponentRecord : public ComponentData {
public:
    ComponentRecord(const TTesObjRef& component, int32_t kind, IPaintBox* owner)
        : ComponentData(component, kind), owner(owner) {}
    void Draw(const TMatrix3&) override {}
    // The settings member of a parameter with a place, converted by its type.
    virtual void Take(int32_t place, int32_t type, const rapidjson::Value& value, const TObjectVector& links);
    IPaintBox* Owner() const { return owner; }

protected:
    static float Float(const rapidjson::Value& value) { return value.IsNumber() ? value.GetFloat() : 0.0f; }
    static void PointOf(const rapidjson::Value& value, float& x, float& y);
    static TTesObjRef LinkOf(const rapidjson::Value& value, const TObjectVector& links);
    static std::wstring PathOf(const rapidjson::Value& value);

private:
    IPaintBox* owner; // not owned
};

class TransformComponent : public ComponentRecord {
public:
    TransformComponent(const TTesObjRef& component, IPaintBox* owner)
        : ComponentRecord(component, kComponentTransform, owner) {}
    void Take(int32_t place, int32_t type, const rapidjson::Value& value, const TObjectVector& links) override;
    const TComponentPlacement* Placement() const override { return &placement; }
    void Draw(const TMatrix3& transform) override;
    float x = 0.0f, y = 0.0f, scaleX = 1.0f, scaleY = 1.0f, rotation = 0.0f;

private:
    void Place();
    TComponentPlacement placement;
};

class TextComponent : public ComponentRecord {
public:
    TextComponent(const TTesObjRef& component, IPaintBox* owner) : ComponentRecord(component, kComponentText, owner) {}
    void Take(int32_t place, int32_t type, const rapidjson::Value& value, const TObjectVector& links) override;
    float offsetX = 0.0f, offsetY = 0.0f;
    // Nothing without a text or a font.
    void Draw(const TMatrix3& transform) override;
    TTesObjRef text, font;
    int32_t alignment = 0;
    bool applyRotateScale = false;
};

class ParticleComponent : public ComponentRecord {
public:
    ParticleComponent(const TTesObjRef& component, IPaintBox* owner);
    ~ParticleComponent() override;
    void Take(int32_t place, int32_t type, const rapidjson::Value& value, const TObjectVector& links) override;
    // Made on the first draw that finds the container's text; kept after.
    void Draw(const TMatrix3& transform) override;
    TTesObjRef particles;
    std::unique_ptr<ParticleNode> system;

private:
    std::unique_ptr<ParticleNode> MakeSystem() const;
};

class Box2DBodyComponent : public ComponentRecord {
public:
    Box2DBodyComponent(const TTesObjRef& component, IPaintBox* owner)
        : ComponentRecord(component, kComponentBox2DBody, owner) {}
};

class ShaderComponent : public ComponentRecord {
public:
    ShaderComponent(const TTesObjRef& component, IPaintBox* owner, const rapidjson::Document& parsed);
    ~ShaderComponent() override;
    void Take(int32_t place, int32_t type, const rapidjson::Value& value, const TObjectVector& links) override;
    // Draws nothing: makes the instance on the first call, then keeps its
    // "time" going; the canvas draws the object's pictures with it.
    void Draw(const TMatrix3& transform) override;
    TShader* Shader() const override { return instance.get(); }
    TTesObjRef shader;
    bool animated = false;
    rapidjson::Document settings; // a copy of the parsed settings
    std::unique_ptr<TShader> instance;
};

class BehaviourComponent : public ComponentRecord {
public:
    BehaviourComponent(const TTesObjRef& component, IPaintBox* owner)
        : ComponentRecord(component, kComponentBehaviour, owner) {}
};

class MovieComponent : public ComponentRecord {
public:
    MovieComponent(const TTesObjRef& component, IPaintBox* owner);
    ~MovieComponent() override;
    void Take(int32_t place, int32_t type, const rapidjson::Value& value, const TObjectVector& links) override;
    // Opened on the first call; plays looping, muted by the canvas's option.
    void Draw(const TMatrix3& transform) override;
    std::unique_ptr<TMoviePlayer> player;
    std::wstring movie;
    bool additive = false;
    float scale = 1.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    bool loop = false;
    TTesObjRef audioBus;
};

class Box2DFixtureBoxComponent : public ComponentRecord {
public:
    Box2DFixtureBoxComponent(const TTesObjRef& component, IPaintBox* owner)
        : ComponentRecord(component, kComponentBox2DBox, owner) {}
    void Take(int32_t place, int32_t type, const rapidjson::Value& value, const TObjectVector& links) override;
    void Draw(const TMatrix3& transform) override;
    ComponentRect box;
};

class Box2DFixtureCircleComponent : public ComponentRecord {
public:
    Box2DFixtureCircleComponent(const TTesObjRef& component, IPaintBox* owner)
        : ComponentRecord(component, kComponentBox2DCircle, owner) {}
    void Take(int32_t place, int32_t type, const rapidjson::Value& value, const TObjectVector& links) override;
    void Draw(const TMatrix3& transform) override;
    float x = 0.0f, y = 0.0f, radius = 0.0f;
};

class Box2DFixtureEdgesComponent : public ComponentRecord {
public:
    Box2DFixtureEdgesComponent(const TTesObjRef& component, IPaintBox* owner)
        : ComponentRecord(component, kComponentBox2DEdges, owner) {}
    void Take(int32_t place, int32_t type, const rapidjson::Value& value, const TObjectVector& links) override;
    void Draw(const TMatrix3& transform) override;
    std::vector<ComponentPoint> points;
};

class TMXComponent : public ComponentRecord {
public:
    TMXComponent(const TTesObjRef& component, IPaintBox* owner);
    ~TMXComponent() override;
    void Take(int32_t place, int32_t type, const rapidjson::Value& value, const TObjectVector& links) override;
    // The file is read by the first call only, even when it cannot be.
    void Draw(const TMatrix3& transform) override;
    std::wstring file;
    std::unique_ptr<TMXRenderer> map;
};

// The record of the component object's kind with its settings, or null for
// a kind without one. The canvas reaches it through SetComponentDataFactory.
ComponentData* MakeComponentRecord(const TTesObjRef& component, IPaintBox* owner);
