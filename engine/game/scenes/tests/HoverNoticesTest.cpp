// The behaviours of what the mouse leaves and enters are told: leaving
// first, each behaviour in turn with the mouse position, one that fails not
// keeping the next from its call, and entities without behaviours or of no
// known instance told nothing.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/objects/TButton.h"
#include "game/objects/TObject.h"
#include "game/scenes/HoverNotices.h"
#include "game/scenes/THInterface.h"
#include "game/scenes/TObjectUnderCursor.h"
#include "orlin/codegen/ScriptObjects.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One call as a behaviour heard it. The defaulted equality compares name, kind and position
// together, so a single comparison of two vectors also checks the number and the order of the
// calls.
struct THeard {
    std::string who;
    int32_t kind;
    int32_t x, y;
    bool operator==(const THeard&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints readable
// entries instead of raw bytes.
void PrintTo(const THeard& heard, std::ostream* out) {
    *out << heard.who << " kind " << heard.kind << " at " << heard.x << "," << heard.y;
}

// One list shared by all listeners. It outlives each test, so SetUp empties it before a test
// starts.
std::vector<THeard>& Heard() {
    static std::vector<THeard> heard;
    return heard;
}

template <class Base> class Listening : public Base {
public:
    Listening(std::string name, bool fails) : m_name(std::move(name)), m_fails(fails) {}
    void MouseEvent(const ::MouseEvent& event) override {
        // Recorded before the throw, so a behaviour that fails still counts as called.
        Heard().push_back({m_name, event.type, event.x, event.y});
        if (m_fails) throw std::runtime_error("the behaviour fails");
    }

private:
    std::string m_name;
    bool m_fails;
};

class HoverNotices : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        ASSERT_TRUE(SaveAndLoad("hover-notices.keb"));
        Heard().clear();
        control->MouseMoveHandler(1, wxPoint(30, 40));
    }
    TTessarlineGame& Root() { return *control->GetGame(); }
};

TEST_F(HoverNotices, FromASceneObjectOntoAButtonTheObjectHearsItLeftThenTheButtonThatItCame) {
    TObject object(Root().CreateObject(eObjects, TTesObjRef(), -1, true));
    object.AddBehaviour(new Listening<ObjectBehaviour>("object 1", true));
    object.AddBehaviour(new Listening<ObjectBehaviour>("object 2", false));
    TTesObjRef bar = playertest::MakeObject(Root(), eInterfaces, "Bar");
    Root().CreateObject(eButtons, bar, xn::InterfaceButtons, true).SetInt(xn::ButtonType, 4, kSetQuiet);
    THInterface interface(bar);
    TButton& button = *interface.GetButtons()[0];
    button.AddBehaviour(new Listening<ButtonBehaviour>("button", false));
    const wxPoint at = control->GetMousePosition();
    TObjectUnderCursor& state = control->GetObjectUnderCursor();
    // The object must be under the cursor before it can be left. That first change may be heard as
    // well, so the list is emptied again and holds only what the step onto the button causes.
    ChangeObjectUnderCursor(state, int32_t(object.GetEntity()));
    Heard().clear();
    ChangeObjectUnderCursor(state, int32_t(button.GetEntity()));
    // Kind 1 is the leaving and kind 0 the entering. "object 1" throws, yet "object 2" and the
    // button must still follow it.
    EXPECT_EQ(Heard(), (std::vector<THeard>{{"object 1", 1, at.x, at.y},
                                            {"object 2", 1, at.x, at.y},
                                            {"button", 0, at.x, at.y}}));
    // Takes the button out of the shared cursor state while the interface and the object, both
    // locals of this test, still exist.
    ChangeObjectUnderCursor(state, -1);
}

TEST_F(HoverNotices, AnEntityWithoutBehavioursOrOfNoInstanceHearsNothing) {
    TObject object(Root().CreateObject(eObjects, TTesObjRef(), -1, true));
    NotifyHover(0, int32_t(object.GetEntity()));
    // A number that belongs to no running object. The next call passes -1, the value for nothing
    // under the cursor.
    NotifyHover(0, 123456);
    NotifyHover(1, -1);
    EXPECT_TRUE(Heard().empty());
}

} // namespace
