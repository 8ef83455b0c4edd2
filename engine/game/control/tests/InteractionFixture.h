#pragma once

// A game control showing one scene with the current character standing on
// it, objects with actions to click, recorders for the behaviours, text
// panes and texts the mouse and keys reach, and the game's Lua state for
// the registered handlers. The tests point at an entity by making it the
// object under the cursor, as the hover does.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/actions/RunningActions.h"
#include "game/control/TSceneControl.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/control/tests/LuaEval.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THScene.h"
#include "game/scenes/THText.h"
#include "lua/LuaApi.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "lua/TextScrollPane.h"
#include "text/TextLanguages.h"
#include "orlin/codegen/ScriptObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace interactiontest {

// What a behaviour was told, as (type, button) pairs or whole records.
template <class Base> struct MouseRecorder : Base {
    std::vector<::MouseEvent> events;
    void MouseEvent(const ::MouseEvent& event) override { events.push_back(event); }
};

struct GameRecorder : GameBehaviour {
    std::vector<::MouseEvent> mouse;
    std::vector<::KeyEvent> keys;
    std::vector<::ControllerEvent> pads;
    void MouseEvent(const ::MouseEvent& event) override { mouse.push_back(event); }
    void KeyboardEvent(const ::KeyEvent& event) override { keys.push_back(event); }
    void ControllerEvent(const ::ControllerEvent& event) override { pads.push_back(event); }
};

struct PaneRecorder : TextScrollPane {
    std::vector<int32_t> codes;
    bool takes = false;
    bool HandleMouse(int32_t code, const wxPoint&) override {
        codes.push_back(code);
        return takes;
    }
};

// A speech text whose clicks and transitions the test decides.
struct FakeText : THText {
    using THText::THText;
    bool takesClick = false;
    bool transitions = false;
    int32_t parts = 1;
    bool TextClickHandler(const wxPoint&) override { return takesClick; }
    bool SkipTransitions() override { return std::exchange(transitions, false); }
    void NextPart() override {
        if (--parts <= 0) THText::NextPart();
    }
};

class InteractionTest : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        scene = Make(eScenes, "Room");
        hero = Make(eCharacters, "Hero");
        hero.SetLink(xn::CharacterStartScene, scene, false);
        Game().SetLink(xn::GameFirstCharacter, hero, false);
        ASSERT_TRUE(control->CreateCharacters());
        hero.SetLink(xn::CharacterScene, scene, false);
        Show();
    }
    void TearDown() override {
        DeleteAllActions();
        DeleteFinishedActions();
        if (m_lua) CloseLuaState();
        GameControlTest::TearDown();
    }

    TTessarlineGame& Root() { return *control->GetGame(); }
    TTesObjRef Make(int32_t table, const char* name) { return playertest::MakeObject(Root(), table, name); }
    // Shows the scene again, so that objects added since have entities.
    void Show() { control->GetSceneControl().SetCurrentSceneObject(scene); }
    TTesObjRef AddObject(const char* name, wxPoint position = wxPoint(100, 100)) {
        TTesObjRef object = Root().CreateObject(eObjects, scene, xn::SceneObjects, true);
        object.SetName(TUtf8String::FromCStr(name));
        object.SetPoint(xn::ObjectPosition, position, kSetQuiet);
        return object;
    }
    // An action in the owner's list (ObjectActions, CharacterActions...).
    TTesObjRef AddAction(const TTesObjRef& owner, int32_t listField, int32_t type,
                         const TTesObjRef& command = TTesObjRef(), const TTesObjRef& fixture = TTesObjRef()) {
        TTesObjRef action = Root().CreateObject(eActions, owner, listField, true);
        action.SetInt(xn::ActionExecutionType, type, kSetQuiet);
        if (!command.IsEmpty()) action.SetLink(xn::ActionCommand, command, false);
        if (!fixture.IsNull()) action.SetLink(xn::ActionFixture, fixture, false);
        return action;
    }
    // A game-wide action linked from a field of the game object.
    TTesObjRef GameAction(int32_t field) {
        TTesObjRef action = Make(eActions, "Game action");
        Game().SetLink(field, action, false);
        return action;
    }
    int32_t EntityOf(const TTesObjRef& object) { return control->GetEntityOfObject(object); }
    void PointAt(int32_t entity) { control->GetObjectUnderCursor().current = entity; }
    void PointAt(const TTesObjRef& object) { PointAt(EntityOf(object)); }
    void Mouse(int32_t code, wxPoint position = wxPoint(40, 50)) {
        control->MouseMoveHandler(code, position);
    }
    // Frames of the main loop that take ms milliseconds in all.
    void Elapse(uint32_t ms) {
        control->MainLoop();
        for (uint32_t step = 0; step < ms; step += 100) {
            controltest::TestClock::now += std::min<uint32_t>(100, ms - step);
            control->MainLoop();
        }
    }
    static bool Running(const TTesObjRef& action) { return IsActionRunning(action); }
    wxPoint Destination() const { return hero.GetPoint(xn::CharacterDestination); }
    // The character stands where it walks to for the object.
    void StandAt(const TTesObjRef& object) {
        const wxPoint walk = object.GetPoint(xn::ObjectPosition) + object.GetPoint(xn::ObjectOffset);
        hero.SetPoint(xn::CharacterPosition, walk, kSetQuiet);
    }
    // A text object whose wording in the current language is its name.
    TTesObjRef Wording(const char* name) {
        TTesObjRef text = Make(eTexts, name);
        TTextRecord record;
        record.text = TUtf8String::FromCStr(name);
        record.language = GetCurrentLanguage();
        text.SetRecordList(xn::TextTextLanguages, TRecordList{record}, kSetAlways);
        return text;
    }
    // A speech text, shown and active.
    FakeText& Speak() {
        TTesObjRef text = Wording("Line");
        auto speech = std::make_unique<FakeText>(Root().CreateActiveObject(eActiveTexts, text), text, nullptr,
                                                 TTesObjRef(), TTextDisplay());
        FakeText& made = *speech;
        control->SetSpeechText(std::move(speech));
        Game().SetLink(xn::GameCurrentText, text, false);
        return made;
    }
    // The game's Lua state with the chunk run in it.
    void Lua(const char* chunk) {
        if (!m_lua) {
            ASSERT_TRUE(SetupLuaEnvironment(control->GetGame(), L"", L""));
            m_lua = true;
        }
        ASSERT_TRUE(RunLuaString(chunk));
    }
    std::string Eval(const std::string& expression) { return controltest::EvalLua(expression); }

    TTesObjRef scene;
    TTesObjRef hero;

private:
    bool m_lua = false;
};

} // namespace interactiontest
