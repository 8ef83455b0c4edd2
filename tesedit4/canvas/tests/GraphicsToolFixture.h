// The graphics tool over the demo's garden: as the sub-tool of an objects
// tool with the scene page's parameters, its side panel, and conditions and
// values made for a test.
#pragma once

#include "CanvasToolsFixture.h"

#include "canvas/GraphicsPreview.h"
#include "canvas/TGraphicsTool.h"
#include "canvas/TObjectsTool.h"
#include "data/schema/GameTables.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/LinkNotifications.h"
#include "panels/EditorGraphicsTool.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/CheckListBox.h"
#include "ui/toolkit/Container.h"
#include "window/EntrySpinner.h"

#include <filesystem>
#include <memory>

// Sets up a graphics tool inside an objects tool, built from a fixed parameter list, and gives
// tests the means to select objects, look up entries and create conditions or values. SetUp resets
// the state that outlives a tool before it builds one, and TearDown destroys the tool before it
// restores that state. Tests reach the inner tool through Graphics(), usually after Edit has made
// a listed object current. Rebuild and Guard replace the whole tool, so pointers and references
// taken from the old one must be fetched again.
inline std::vector<TUtf8String> SceneGraphicsParameters() {
    std::vector<TUtf8String> out;
    for (const char* text :
         {"Active=false", "Condition=VObjectCondition", "ConditionNegate=VObjectConditionNegate",
          "DefaultAnimation=VObjectAnimation", "Sprite=VObjectSprite", "SpriteLabel=#SceneObjectSprite",
          "Animations=VObjectAnimations", "ObjectCenter=VObjectCenter",
          "ToolWindowLabels=#GraphToolSpritesLabel,#GraphToolSpritesLabelAll,#GraphToolVisibility,"
          "#GraphToolVisibilityAll,#GraphToolSpritesAll,#GraphToolSpritesStd,#GraphToolSpritesNone,"
          "#GraphToolSpritesAllAll,#GraphToolSpritesStdAll,#GraphToolSpritesNoneAll"})
        out.push_back(TUtf8String::FromCStr(text));
    return out;
}

class GraphicsToolTest : public CanvasToolsTest {
protected:
    // Owns the outer tool, and through it the graphics tool that Graphics() returns.
    std::unique_ptr<TObjectsTool> objects;
    bool oldAutoCentre = true;

    std::filesystem::path oldFolder;

    void SetUp() override {
        CanvasToolsTest::SetUp();
        // The demo's pictures are named from its folder.
        oldFolder = std::filesystem::current_path();
        // The current directory belongs to the whole process, so the old one is kept and put back
        // in TearDown.
        std::filesystem::current_path(std::string(TES_SOURCE_DIR) + "/data/demo");
        // The maps, flags and opacity live outside the tool object and would carry over from an
        // earlier test, so they are reset before the tool is built.
        ClearGraphicsToolMaps();
        GraphicsFlags() = GraphicsToolFlags();
        TGraphicsTool::OpacityAll() = 100;
        oldAutoCentre = EditorSettings().AutoSetObjectCenter;
        objects = MakeObjectsTool(SceneGraphicsParameters());
    }
    // The tool goes first, while the maps and the base fixture it was built on still exist.
    void TearDown() override {
        objects.reset();
        EditorSettings().AutoSetObjectCenter = oldAutoCentre;
        ClearGraphicsToolMaps();
        std::filesystem::current_path(oldFolder);
        CanvasToolsTest::TearDown();
    }

    // The panel is attached before SetObject, so it is already in place when the tool receives the
    // garden. The tool gets a plain pointer, so the panel stays the caller's to keep alive.
    std::unique_ptr<TObjectsTool> MakeObjectsTool(const std::vector<TUtf8String>& parameters,
                                                  EditorGraphicsTool* panel = nullptr) {
        auto tool = std::make_unique<TObjectsTool>(&box);
        tool->Configure(xn::SceneObjects, 0, L"GraphicsTool", parameters);
        tool->SetToolEditor(panel);
        tool->SetObject(Garden(), -1);
        return tool;
    }
    // The old tool goes first: the preview map it shares with the new one
    // forgets what it alone registered.
    void Rebuild(const std::vector<TUtf8String>& parameters, EditorGraphicsTool* withPanel = nullptr) {
        // The explicit reset matters: with the assignment alone, the new tool would be built
        // before the old one was destroyed.
        objects.reset();
        objects = MakeObjectsTool(parameters, withPanel);
    }
    TGraphicsTool* Graphics() const { return Graphics(*objects); }
    // Gives null when the sub-tool is of another kind. The helpers below use the result unchecked.
    static TGraphicsTool* Graphics(const TObjectsTool& owner) { return dynamic_cast<TGraphicsTool*>(owner.SubTool()); }

    // Position in the preview list, or -1 if the object is not in it.
    int32_t RowOf(const TTesObjRef& item) const {
        const TObjectVector& list = Graphics()->PreviewList();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) return int32_t(i);
        return -1;
    }
    TTesObjRef Butterfly() const { return Object(eObjects, 1); }
    TTesObjRef Tree() const { return Object(eObjects, 2); }
    TTesObjRef TreeSprite() const { return Object(eSprites, 10); }

    // The listed object becomes the edited one.
    void Edit(const TTesObjRef& listed) {
        // An object that is still active is deselected first; a negative index means there is
        // none.
        if (objects->ActiveIndex() >= 0)
            objects->OnObjectDeselected(objects->Objects()[objects->ActiveIndex()]);
        objects->SetObject(listed, -1);
        // A failure here leaves only Edit, and the calling test carries on unless it checks for
        // fatal failures itself.
        ASSERT_GE(Graphics()->SelectedEntry(), 0);
    }
    // The reference points to the tool's own entry, so changes made through it affect the tool.
    GraphicsEntry& EntryOf(const TTesObjRef& listed) const {
        for (GraphicsEntry* entry : Graphics()->Entries())
            if (entry->object == listed) return *entry;
        // A reference must be returned even when nothing matches, so a static entry serves for
        // that. The failure is recorded without stopping the test.
        static GraphicsEntry none;
        ADD_FAILURE() << "no entry";
        return none;
    }

    // With leaf true the condition is a variable that carries value itself; one made with leaf
    // false can be given others through SetParts.
    TTesObjRef Condition(const char* name, bool leaf, bool value = true) {
        TTesObjRef made = game->CreateObject(eConditions, TTesObjRef(), -1, true);
        made.SetName(TUtf8String::FromCStr(name));
        made.SetBool(xn::ConditionIsVariable, leaf, kSetQuiet);
        made.SetBool(xn::ConditionValue, value, kSetQuiet);
        return made;
    }
    TTesObjRef Value(const char* name, int32_t number) {
        TTesObjRef made = game->CreateObject(eValues, TTesObjRef(), -1, true);
        made.SetName(TUtf8String::FromCStr(name));
        made.SetInt(xn::ValueInt, number, kSetQuiet);
        return made;
    }
    static void SetParts(TTesObjRef combined, const TObjectVector& parts) {
        combined.SetLinks(xn::ConditionConditions, parts, false);
    }
    // The object's condition, as the project would hold it before the tool
    // is built.
    void Guard(TTesObjRef listed, const TTesObjRef& condition) {
        listed.SetLink(xn::ObjectCondition, condition, false);
        // The panel pointer is null unless MakePanel ran earlier, in which case the new tool is
        // built without a panel.
        Rebuild(SceneGraphicsParameters(), panel.get());
    }

    // A side panel, its position row in a container of its own (which
    // outlives it, as a page's sizer does).
    std::unique_ptr<Container> holder;
    // Declared after holder so that it is destroyed before it, since members go in reverse order.
    std::unique_ptr<EditorGraphicsTool> panel;
    // Only creates the panel. The current tool does not know of it until Rebuild is given the
    // pointer or Guard passes it on.
    void MakePanel() {
        auto* row = new AlignSizer(0);
        holder = std::make_unique<Container>("");
        holder->SetSizer(row);
        panel = std::make_unique<EditorGraphicsTool>(row);
    }
};
