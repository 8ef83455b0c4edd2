// The editor base: parameters, the selection and deselection events, the
// order in which an object reaches controls and link, and the selection
// contexts' links when either side goes first.

#include "EditorFixture.h"

#include "window/TesControl.h"
#include "window/TesEditor.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Both overrides only record, so a test sees exactly what the base class asks for. UpdateControls
// bumps a counter and, when order is set, also appends to a list shared with OrderControl, which
// puts both kinds of call into one sequence.
class RecordingEditor : public TesEditor {
public:
    std::vector<std::pair<std::wstring, std::wstring>> parameters;
    int updates = 0;
    std::vector<std::string>* order = nullptr;

    void SetParameter(const wxString& name, const wxString& value) override {
        parameters.emplace_back(name.wc_str(), value.wc_str());
    }
    void UpdateControls() override {
        ++updates;
        if (order != nullptr) order->push_back("update");
    }
};

// Reads the editor's own link from inside UpdateFromData. The text it records therefore tells
// whether the editor had already stored its object when this control was served, which cannot be
// seen once SetObject has returned.
class OrderControl : public Component, public TesControl {
public:
    std::vector<std::string>* order = nullptr;
    TesEditor* editor = nullptr;
    OrderControl() : Component("") { Attach(this); }
    bool UpdateFromData() override {
        if (order != nullptr)
            order->push_back(std::string("control:") + (editor->GetObject().IsEmpty() ? "link empty" : "link set"));
        return true;
    }
};

class EditorBaseTest : public EditorDataTest {};

TEST_F(EditorBaseTest, WellFormedParametersAreSetAndTheOthersWarned) {
    RecordingEditor editor;
    // Only a text with exactly one equals sign counts as well formed: "A=1" splits into A and 1,
    // "B" has none and "C=2=3" has two. The last two are skipped with one warning each, and each
    // warning quotes its text.
    editor.SetParameters({TUtf8String::FromCStr("A=1"), TUtf8String::FromCStr("B"), TUtf8String::FromCStr("C=2=3")});
    ASSERT_EQ(editor.parameters.size(), 1u);
    EXPECT_EQ(editor.parameters[0], (std::pair<std::wstring, std::wstring>{L"A", L"1"}));
    EXPECT_EQ(CountLogged("Invalid parameter for editor: "), 2);
    EXPECT_EQ(CountLogged("'B'"), 1);
    EXPECT_EQ(CountLogged("'C=2=3'"), 1);
}

TEST_F(EditorBaseTest, SetObjectServesTheControlsThenTheLinkThenUpdateControls) {
    RecordingEditor editor;
    std::vector<std::string> order;
    editor.order = &order;
    auto* control = new OrderControl;
    control->order = &order;
    control->editor = &editor;
    editor.AddChild(control);
    editor.RegisterControl(control, xn::GameGameName);
    // The repeat is deliberate. A control entered twice would be served twice by SetObject, and
    // the recorded order below would then hold two control entries.
    editor.RegisterControl(control, xn::GameGameName);
    EXPECT_EQ(editor.GetControls().size(), 1u) << "registered once";
    editor.SetObject(Game());
    // "link empty" as the first entry proves that the control ran while GetObject() still returned
    // nothing. A control must therefore take its object from its own link and not ask the editor
    // during SetObject.
    EXPECT_EQ(order, (std::vector<std::string>{"control:link empty", "update"}));
    EXPECT_EQ(control->link->field, xn::GameGameName) << "the control keeps its registered field";
    EXPECT_TRUE(editor.GetObject() == Game());
}

// A deselection clears the editor only for the edited object or none.
TEST_F(EditorBaseTest, ADeselectionClearsOnlyTheEditedObjectOrAnEmptyOne) {
    TTesObjRef shown = Make(eScenes, "Garden");
    TTesObjRef other = Make(eScenes, "Beach");
    struct Case {
        const char* name;
        TTesObjRef deselected;
        bool cleared;
    };
    const Case cases[] = {{"another object", other, false}, {"the edited object", shown, true},
                          {"an empty object", TTesObjRef(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEditor editor;
        editor.SetObject(shown);
        // SetObject has already run UpdateControls once, so the count starts again here and the
        // expectation below measures the event alone.
        editor.updates = 0;
        TesLinkEvent event;
        event.kind = kLinkDeselected;
        event.object = c.deselected;
        // The event counts as handled even when it names another object and changes nothing, so
        // the result does not tell whether the editor was cleared.
        EXPECT_TRUE(editor.HandleEvent(&event));
        EXPECT_EQ(editor.GetObject().IsEmpty(), c.cleared);
        EXPECT_EQ(editor.updates, c.cleared ? 1 : 0);
    }
}

TEST_F(EditorBaseTest, EveryLinkEventIsConsumedAndChangesRunUpdateControls) {
    RecordingEditor editor;
    editor.SetObject(Game());
    // Walks the kinds by number, so it depends on ON_NEWGAME to ON_MOVED_DOWN being one ascending
    // run. Both event objects are the edited one, so a kind without an update is quiet because of
    // its kind and not because of its object.
    for (int32_t kind = ON_NEWGAME; kind <= ON_MOVED_DOWN; ++kind) {
        editor.updates = 0;
        TesLinkEvent event;
        event.kind = kind;
        event.object = Game();
        event.second = Game();
        EXPECT_TRUE(editor.HandleEvent(&event)) << kind;
        const bool change = kind == ON_RENAME || kind == ON_CHANGE || kind == ON_CHANGEFIELD;
        EXPECT_EQ(editor.updates, change ? 1 : 0) << kind;
    }
}

TEST_F(EditorBaseTest, OnlyContextZeroExists) {
    RecordingEditor editor;
    EXPECT_NE(editor.GetSelectionContext(0), nullptr);
    EXPECT_EQ(editor.GetSelectionContext(1), nullptr);
}

TEST_F(EditorBaseTest, ASelectionInAListReachesEachLinkedEditorOnce) {
    TTesObjRef garden = Make(eScenes, "Garden");
    SelectionContext list;
    RecordingEditor first;
    RecordingEditor second;
    // The fourth argument lets list tell the editor's context about selections. With false there,
    // as for otherSide in the last test, the linked context hears nothing.
    SelectionContext::SetItem(&list, first.GetSelectionContext(0), false, true);
    SelectionContext::SetItem(&list, second.GetSelectionContext(0), false, true);
    EXPECT_EQ(first.updates, 0) << "linking tells the editor's context, not the editor";
    list.Select(garden);
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 1);
    EXPECT_TRUE(first.GetObject() == garden);
    EXPECT_TRUE(second.GetObject() == garden);
}

TEST_F(EditorBaseTest, LinkingTakesTheCurrentObjectWithoutTellingTheOwner) {
    TTesObjRef garden = Make(eScenes, "Garden");
    SelectionContext list;
    list.Select(garden);
    RecordingEditor editor;
    SelectionContext::SetItem(&list, editor.GetSelectionContext(0), false, true);
    TTesObjRef current;
    EXPECT_TRUE(editor.GetSelectionContext(0)->GetCurrent(current));
    EXPECT_TRUE(current == garden);
    EXPECT_TRUE(editor.GetObject().IsEmpty()) << "the editor shows it only after the next selection";
    // Starts as true so that the false below must have been written by IsLinkedTo. Seen from the
    // editor's context, the flag is the third argument given to SetItem.
    bool flag = true;
    EXPECT_TRUE(editor.GetSelectionContext(0)->IsLinkedTo(&list, &flag));
    EXPECT_FALSE(flag);
}

TEST_F(EditorBaseTest, ADestroyedEditorIsGoneFromTheListsMap) {
    SelectionContext list;
    {
        // The inner scope ends the editor while list lives on. Its context has to take itself out
        // of the list's links on the way, bringing the count from 1 to 0.
        RecordingEditor editor;
        SelectionContext::SetItem(&list, editor.GetSelectionContext(0), true, true);
        EXPECT_EQ(list.LinkCount(), 1u);
    }
    EXPECT_EQ(list.LinkCount(), 0u);
    list.Select(Game()); // would reach the dead editor under AddressSanitizer
}

TEST_F(EditorBaseTest, AListDestroyedBeforeItsEditorIsGoneFromTheEditorsMap) {
    RecordingEditor editor;
    {
        SelectionContext list;
        SelectionContext::SetItem(&list, editor.GetSelectionContext(0), true, true);
        EXPECT_EQ(editor.GetSelectionContext(0)->LinkCount(), 1u);
    }
    EXPECT_EQ(editor.GetSelectionContext(0)->LinkCount(), 0u);
    // Nothing is expected of these two calls except that they return. With the list gone, a
    // leftover link would make them follow a dangling pointer.
    editor.GetSelectionContext(0)->Select(Game());
    editor.GetSelectionContext(0)->Deselect(Game());
}

TEST_F(EditorBaseTest, ADeselectionClearsLinkedCurrentsOfThatObjectOnly) {
    TTesObjRef garden = Make(eScenes, "Garden");
    TTesObjRef beach = Make(eScenes, "Beach");
    SelectionContext list;
    SelectionContext match;
    SelectionContext otherSide;
    // Linked before the selection, match receives garden through its link. otherSide is linked
    // afterwards with both flags false and then picks beach for itself, so the deselection of
    // garden finds one linked context to clear and one to leave alone.
    SelectionContext::SetItem(&list, &match, false, true);
    list.Select(garden);
    SelectionContext::SetItem(&list, &otherSide, false, false);
    otherSide.Select(beach);
    list.Deselect(garden);
    TTesObjRef current;
    EXPECT_FALSE(list.GetCurrent(current));
    EXPECT_FALSE(match.GetCurrent(current));
    EXPECT_TRUE(otherSide.GetCurrent(current)) << "a link without its flag is not told";
}

} // namespace
