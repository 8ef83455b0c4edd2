#pragma once

// The compiled-script objects the game control holds and calls: objects with
// a reference count that tweens and timers call back, the game behaviours and
// the plug-ins. Until the script runtime exists nothing creates them; the
// game control's lists of them stay empty. Every operation's default does
// nothing, as a script class that leaves an operation out.

#include <cstdint>
#include <string>
#include <vector>

class b2Contact;

// The event records the behaviours receive, built on the stack for one
// dispatch. type is the EventType of the scripts: 0 MouseOver, 1 MouseOut,
// 2 MouseMove, 3 MouseDown, 4 MouseUp, 5 MouseDouble, 6 WheelUp, 7 WheelDown,
// 8 KeyChar, 9 KeyDown, 10 KeyUp, 11 ControllerDown, 12 ControllerUp,
// 13 ControllerAxis, 14 TouchDown, 15 TouchUp, 16 TouchMove,
// 17 MultiGesture, 18 DollarGesture, 19 TextInput, 20 ControllerConnected,
// 21 ControllerDisconnected.
struct MouseEvent {
    int32_t type = 0;
    int32_t x = 0, y = 0; // game coordinates
    int32_t button = 0;   // 0 left, 1 right, 2 middle
};

struct KeyEvent {
    int32_t type = 0;
    int32_t keyCode = 0;
    std::string text; // UTF-8: the entered text, or the key's name
    int32_t modifiers = 0;
};

struct ControllerEvent {
    int32_t type = 0;
    float value = 0.0f; // the axis position from -1 to 1
    int32_t axis = 0;
    int32_t modifiers = 0; // the pad's joystick id
    int32_t button = 0;
};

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
    virtual void MouseEvent(const ::MouseEvent&) {}
    virtual void KeyboardEvent(const ::KeyEvent&) {}
    virtual void ControllerEvent(const ::ControllerEvent&) {}
};

// The behaviours of interfaces, buttons and characters as far as the game
// control calls them.
class InterfaceBehaviour : public ScriptObject {
public:
    virtual void Awake() {}
    virtual void OnDestroy() {}
    virtual void MouseEvent(const ::MouseEvent&) {}
    // Whether Render is the behaviour's own: the draw pass calls only those.
    virtual bool DrawsItself() const { return false; }
    virtual void Render() {}
    virtual void Update(float) {}
    virtual void FixedUpdate() {}
};

class ButtonBehaviour : public ScriptObject {
public:
    virtual void Awake() {}
    virtual void OnDestroy() {}
    virtual void MouseEvent(const ::MouseEvent&) {}
    virtual bool DrawsItself() const { return false; }
    virtual void Render() {}
    virtual void Update(float) {}
    virtual void FixedUpdate() {}
};

class CharacterBehaviour : public ScriptObject {
public:
    virtual void Awake() {}
    virtual void OnDestroy() {}
    virtual void MouseEvent(const ::MouseEvent&) {}
};

// A scene's behaviour: told when its scene is entered and left, and given
// the mouse and the render step like the game's.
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
    virtual void MouseEvent(const ::MouseEvent&) {}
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
