#pragma once

// The compiled-script objects the game control holds and calls: objects with
// a reference count that tweens and timers call back, the game behaviours and
// the plug-ins. Until the script runtime exists nothing creates them; the
// game control's lists of them stay empty. Every operation's default does
// nothing, as a script class that leaves an operation out.

#include <cstdint>
#include <vector>

class b2Contact;

class ScriptObject {
public:
    ScriptObject() = default;
    ScriptObject(const ScriptObject&) = delete;
    ScriptObject& operator=(const ScriptObject&) = delete;

    void AddRef() { ++m_references; }
    // Destroys the object with its last reference.
    void Release() {
        if (--m_references == 0) delete this;
    }
    // The object's call with a value (tweens) or without (timers).
    virtual void Invoke(float) {}
    virtual void Invoke() {}

protected:
    virtual ~ScriptObject() = default;

private:
    int32_t m_references = 1;
};

class GameBehaviour : public ScriptObject {
public:
    virtual void Awake() {}
    virtual void OnDestroy() {}
    virtual void FixedUpdate() {}
    virtual void Update(float) {}
    virtual void Render() {}
};

// A scene's behaviour: told when its scene is entered and left.
class SceneBehaviour : public GameBehaviour {
public:
    virtual void BeginScene() {}
    virtual void EndScene() {}
};

// A scene object's behaviour. Contacts come as the physics world's contact.
class ObjectBehaviour : public ScriptObject {
public:
    virtual void Awake() {}
    virtual void OnDestroy() {}
    virtual void FixedUpdate() {}
    virtual void Update(float) {}
    virtual void Render() {}
    // kind, x, y, button.
    virtual void MouseEvent(const int32_t*) {}
    virtual void OnContact(b2Contact*) {}
    virtual void OnContactEnd(b2Contact*) {}
};

class ScriptPlugin : public ScriptObject {
public:
    virtual void Load() {}
    // Once per frame, after the Lua main-loop handlers.
    virtual void OnFrame() {}
};

// The script objects a game draws with, by position: -1 under the scene, 0
// over it and under the interfaces, 1 on top; null for any other position.
inline std::vector<ScriptObject*>* ScriptDrawHooks(int position) {
    static std::vector<ScriptObject*> lists[3];
    return position >= -1 && position <= 1 ? &lists[position + 1] : nullptr;
}
