// Edits whose commands come from a control's write and what runs after it:
// a new model with its texture list, a font picture with its letters, a
// curve drag's samples and keys, and a dialog part's text in a second
// language with the record it adds and the renames it causes. Each is one
// step, named for the command list, and one undo gives the saved bytes
// back.

#include "ActionEditorFixture.h"

#include "data/schema/TSDialog.h"
#include "data/schema/TextLookup.h"
#include "datalayer/EditorLanguages.h"
#include "datalayer/EditorStartup.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "panels/DialogPanels.h"
#include "panels/EditorFontProperties.h"
#include "panels/EditorOutfitProperties.h"
#include "ui/toolkit/TextBox.h"
#include "window/TesFloatCurveCtrl.h"

#include <functional>
#include <string>

namespace {

// Runs each edit on the demo project with real controls under the fixture's root, and reads the
// resulting commands back from the shared queue.
class NamedSteps : public ActionEditorTest {
protected:
    void TearDown() override {
        // Both language settings outlive a test, and the second one holds the address of this
        // fixture's member, so they are reset before the base fixture takes the project down.
        SetCurrentTextLanguage(TTesObjRef());
        SetCurrentLanguageText(nullptr);
        ActionEditorTest::TearDown();
    }
    template <class Panel> Panel* Place(Panel* panel) {
        panel->SetRect({0, 0, 900, 600});
        root->AddChild(panel);
        return panel;
    }
    static std::string Demo(const char* file) { return std::string(TES_SOURCE_DIR) + "/data/demo/" + file; }
    // The demo's first object of the table.
    TTesObjRef First(int32_t table) const {
        // Gives an empty reference when the table holds no object.
        TObjectVector objects;
        game->GetObjects(table, objects, true);
        return objects.empty() ? TTesObjRef() : objects.front();
    }
    static void Pointer(Component& target, EventType type, float x, float y, bool leftDown = false) {
        Event event(type, &target);
        // Coordinates are given relative to the control and shifted by its origin here. The button
        // state is separate from the event type: a drag needs it true on the press and on the
        // moves, false on the release.
        event.x = target.x + x;
        event.y = target.y + y;
        event.leftDown = leftDown;
        target.ProcessEvent(&event);
    }

    // Lists the commands from the given index to the queue's end, to explain a wrong count in the
    // failure message.
    static std::string CommandsSince(size_t first) {
        std::string all;
        for (size_t i = first; i < Queued(); ++i)
            all += CommandText(i) + "\n";
        return all;
    }

    TLanguageEntryText english{0};
};

TEST_F(NamedSteps, AControlsWriteAndWhatFollowsItAreOneNamedStep) {
    struct Case {
        const char* what;
        // Builds what the edit needs, outside the edit's step.
        std::function<void()> prepare;
        // The author's edit.
        std::function<void()> edit;
        // How many queue entries the edit must add. One entry carries the group's start mark and
        // another its end mark, so a group has at least two.
        size_t commands;
        std::string caption;
    };
    // Shared by the lambdas through reference capture: a case's preparation fills its pointer and
    // the edit uses it, so an edit must not run before its own preparation.
    EditorOutfitProperties* outfits = nullptr;
    EditorFontProperties* fonts = nullptr;
    TesFloatCurveCtrl* curve = nullptr;
    EditorDialogPartProperties* parts = nullptr;
    TTesObjRef particles;
    const Case cases[] = {
        {"a model and its textures",
         [&] {
             outfits = Place(new EditorOutfitProperties);
             outfits->SetObject(First(eOutfits));
         },
         [&] {
             outfits->GetModel()->SetPath(Demo("pictures/cube.gltf"));
             outfits->GetModel()->ApplyToData();
         },
         2, "Set 3D model of Outfit \"" + std::string(First(eOutfits).GetName().c_str()) + "\""},
        {"a font's picture and its letters",
         [&] {
             fonts = Place(new EditorFontProperties);
             fonts->SetObject(First(eFonts));
         },
         [&] {
             auto* picture = dynamic_cast<TesPathCtrl*>(fonts->ControlOf(xn::FontSprite));
             // A failure here leaves just this lambda; the loop below carries on with its own
             // checks.
             ASSERT_NE(picture, nullptr);
             picture->SetPath(Demo("pictures/cube.png"));
             picture->ApplyToData();
         },
         2, "Set Letter picture of Font \"Console\""},
        {"a curve's drag",
         [&] {
             particles = game->CreateObject(eParticles, game->GetGameObject(), xn::GameParticleLinks, true);
             particles.SetName(TUtf8String::FromCStr("Sparks"));
             curve = new TesFloatCurveCtrl;
             curve->SetKeyField(xn::ParticleColorControlPoints0);
             curve->SetRect({0, 0, 108, 105});
             root->AddChild(curve);
             curve->SetObject(particles, xn::ParticleBlendColorCurve0);
         },
         [&] {
             // Hover, press, drag and release: four events that must still end up as one step of
             // two commands.
             Pointer(*curve, kEventMove, 53, 50);
             Pointer(*curve, kEventLeftDown, 53, 0, true);
             Pointer(*curve, kEventMove, 60, 10, true);
             Pointer(*curve, kEventLeftUp, 60, 10);
         },
         2, "Blend tiles of Particles \"Sparks\" changed"},
        {"a dialog part's text in a second language",
         [&] {
             TTesObjRef second =
                 game->CreateObject(eLanguages, game->GetGameObject(), xn::GameLanguages, true);
             second.SetName(TUtf8String::FromCStr("Deutsch"));
             SetCurrentLanguageText(&english);
             SetCurrentTextLanguage(Object(eLanguages, 0));
             parts = Place(new EditorDialogPartProperties);
             // The current text language is the first one, while the control is switched to the
             // second, so the typed text goes to a language other than the current one. The
             // caption still names the part "Goodbye.".
             parts->SetObject(Object(eDialogParts, 2));
             parts->GetText()->SelectLanguage(1);
         },
         [&] {
             parts->GetText()->GetTextBox()->SetText("Auf Wiedersehen.");
             parts->GetText()->ApplyToData();
         },
         3, "Set Text of DialogPart \"Goodbye.\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        // Link events raised by the preparation are delivered before the file is saved and the
        // index taken, so they do not count towards the edit.
        DispatchLinkEvents();
        const std::string before = Saved("before.ked");
        // The undone steps of the cases before are dropped by the edit.
        const size_t first = size_t(CommandQueue()->CurrentIndex() + 1);
        c.edit();
        // The edit's follow-up work may wait for these events, so they are delivered before
        // counting.
        DispatchLinkEvents();
        // With a current index of 6, first is 7, and an edit of two commands fills 7 and 8, making
        // the queue 9 long. This stops the test on a mismatch, since the lines below index into
        // the queue.
        ASSERT_EQ(Queued(), first + c.commands) << CommandsSince(first);
        const TCommand& opening = *CommandQueue()->CommandAt(first);
        EXPECT_EQ(opening.Mark(), kMarkGroupStart);
        EXPECT_EQ(CommandQueue()->CommandAt(Queued() - 1)->Mark(), kMarkGroupEnd);
        EXPECT_EQ(opening.CallerCaption().ToUtf8(), c.caption);
        ASSERT_TRUE(Undo());
        // A single undo must step back over the whole group: with first at 7 the index returns to
        // 6, however many commands the edit made.
        EXPECT_EQ(CommandQueue()->CurrentIndex(), int32_t(first) - 1) << "one undo";
        // An empty difference means the two saved files are equal. What the preparation made is in
        // both, since it came before the first save.
        EXPECT_EQ(Difference(Saved("undone.ked"), before), "");
    }
}

} // namespace
