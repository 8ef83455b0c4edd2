// Adding components through the control and its overlay, and the list that
// follows what the data does.

#include "ComponentsFixture.h"

#include "componenteditors/ComponentSelectOverlay.h"
#include "componenteditors/TesComponent.h"
#include "componenteditors/TesComponentControl.h"
#include "componenteditors/TesComponentList.h"
#include "datalayer/LinkNotifications.h"
#include "lua/TCommandQueue.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/TextBox.h"
#include "window/TreeView.h"

#include <set>
#include <typeinfo>

namespace {

// Sets a TesComponentControl to work on the demo project and judges it by what can be seen from
// outside: the panels in its list, the texts in its overlay's tree, the stored settings and the
// number of undo steps. A test usually binds a control, adds something through it or through a
// script command, lets the link events run and then reads the list. The project, the command queue
// and root are shared with the base fixture, so commands from one step count in the next unless
// they are undone.
class ComponentControlTest : public ComponentsTest {
protected:
    // Binds the owner and delivers the pending link events, so a test starts from a filled list.
    // The last constructor argument is false here; the tests that need a scroll pane pass true and
    // build their own control. The caller owns the result and must take it out of root before it
    // is destroyed, if it was put there.
    std::unique_ptr<TesComponentControl> Control(int32_t field, const char* base, const TTesObjRef& owner) {
        auto control = std::make_unique<TesComponentControl>(
            field, base, nullptr, [](const TTesObjRef&) {}, false);
        control->SetObject(owner);
        DispatchLinkEvents();
        return control;
    }

    // Reads the direct children only, in tree order. A parent without children gives an empty
    // vector, which the search test uses to see that nothing matched.
    static std::vector<std::string> Items(TreeView* tree, TreeItem* parent) {
        std::vector<std::string> texts;
        for (TreeItem* item = tree->FirstChild(parent); item != nullptr;
             item = tree->NextSibling(parent, item))
            texts.push_back(tree->GetItemText(item));
        return texts;
    }

    // Finds a heading directly below the root by its exact text. A null result means the overlay
    // left the heading out, and tests check for that as well.
    static TreeItem* Group(TreeView* tree, const std::string& title) {
        for (TreeItem* item = tree->FirstChild(tree->GetRoot()); item != nullptr;
             item = tree->NextSibling(tree->GetRoot(), item))
            if (tree->GetItemText(item) == title) return item;
        return nullptr;
    }

    // How many undo steps bring the saved project back to before; -1 when
    // three do not.
    int32_t UndoSteps(const std::string& before) {
        // The comparison comes before the undo, so zero means that nothing had changed. For a
        // behaviour the states after zero and one undo differ from before and the one after two
        // matches, which gives 2. The project stays in the undone state, which later steps of a
        // test build on.
        for (int32_t steps = 0; steps <= 3; ++steps) {
            if (Saved("after.ked") == before) return steps;
            if (!Undo()) return -1;
        }
        return -1;
    }

    // Fills the tree again straight after the text is set. The tests look their headings up anew
    // after each search instead of keeping items from the earlier tree.
    static void Search(ComponentSelectOverlay& overlay, const char* text) {
        overlay.GetSearchBox()->SetText(text);
        overlay.FillList();
    }
};

TEST_F(ComponentControlTest, TheListShowsTheOwnersComponentsAndFollowsAdditionsAndDeletions) {
    auto control = Control(xn::ObjectComponents, "ObjectBehaviour", Bee());
    TesComponentList* list = control->GetList();
    ASSERT_EQ(list->GetPanels().size(), 1u) << "the bee's behaviour";
    // AddKind returns the new component, or an empty reference when it could not create one. The
    // list already has the second panel when the call returns, so no dispatch is needed before
    // counting.
    const TTesObjRef transform = control->AddKind(Bee(), *FindComponentKind(kComponentTransform));
    ASSERT_FALSE(transform.IsEmpty());
    EXPECT_EQ(transform.GetInt(xn::ComponentType), kComponentTransform);
    ASSERT_EQ(list->GetPanels().size(), 2u);
    // A new component goes to the end, so its panel is the last one.
    EXPECT_EQ(list->GetPanels()[1]->GetComponent(), transform);
    // Deletes through the script command and not through the control, so the list can learn of it
    // only from the data's events. That is why the dispatch has to come before the panels are
    // counted.
    ASSERT_TRUE(
        ExecuteCommandString(L"deleteObject('" + transform.IdText() + L"')", nullptr, 0, wxString()));
    DispatchLinkEvents();
    ASSERT_EQ(list->GetPanels().size(), 1u) << "rebuilt without the component being deleted";
    // Holds the component and not its panel, so the comparison below is about what is shown,
    // whichever panel object shows it.
    const TTesObjRef kept = list->GetPanels()[0]->GetComponent();
    // Both kinds of event have to be reported as handled and still leave the first panel on the
    // same component.
    for (int32_t kind : {int32_t(ON_SELECTED), 11}) {
        TesLinkEvent event;
        event.kind = kind;
        EXPECT_TRUE(list->HandleEvent(&event));
        EXPECT_EQ(list->GetPanels()[0]->GetComponent(), kept);
    }
}

TEST_F(ComponentControlTest, EachAdditionIsOneUndoStepWithItsKindSettingsAndLinks) {
    auto control = Control(xn::ObjectComponents, "ObjectBehaviour", Bee());
    // Taken after the control is bound, so that anything binding does is not counted as part of an
    // addition.
    const std::string before = Saved("before.ked");
    TObjectVector containers;
    game->GetObjects(eParticleContainers, containers, true);
    ASSERT_FALSE(containers.empty());
    const TTesObjRef particles = containers.front();
    const TTesObjRef behaviour = control->AddBehaviour(Bee(), "BeeFlight");
    EXPECT_EQ(behaviour.GetInt(xn::ComponentType), kComponentBehaviour);
    // The first 17 characters are the brace, the quoted key, the colon and the quoted class name.
    // The rest is left out of the comparison because the panel appends the class's own member.
    EXPECT_EQ(Stored(behaviour).substr(0, 17), "{'sh':'BeeFlight'") << "then the panel adds the speed";
    // Counting also undoes the behaviour, so the particle system below starts from the same state
    // as before.
    EXPECT_EQ(UndoSteps(before), 2) << "the panel's defaults, then the component as a whole";
    {
        // A linked object picks the component kind from the object it is given: a particle
        // container makes a particle component whose one link is that container.
        const TTesObjRef system = control->AddLinkedObject(Bee(), particles);
        EXPECT_EQ(system.GetInt(xn::ComponentType), kComponentParticle);
        TObjectVector links;
        system.GetLinks(xn::ComponentLinks, 0, links);
        ASSERT_EQ(links.size(), 1u);
        EXPECT_EQ(links[0], particles);
        // This takes the addition back again, which is what leaves something for the redo below.
        EXPECT_EQ(UndoSteps(before), 1) << "the settings were complete: the panel wrote nothing";
    }
    // Redo brings the undone one back with its kind, settings and links,
    // not bare.
    ASSERT_TRUE(CommandQueue()->Redo());
    DispatchLinkEvents();
    TObjectVector components;
    Bee().GetLinks(xn::ObjectComponents, 0, components);
    ASSERT_FALSE(components.empty());
    // The redone component returns to the end of the owner's list, so the last link is the one to
    // look at.
    const TTesObjRef redone = components.back();
    EXPECT_EQ(redone.GetInt(xn::ComponentType), kComponentParticle);
    // The number is a position among the component's links, so zero names the container, the first
    // and only link.
    EXPECT_EQ(Stored(redone), "{'pt':0}");
    TObjectVector redoneLinks;
    redone.GetLinks(xn::ComponentLinks, 0, redoneLinks);
    EXPECT_EQ(redoneLinks, TObjectVector{particles});
    // Takes the redone component away again; without this the final comparison with the first
    // snapshot would fail.
    ASSERT_TRUE(Undo());
    const size_t queued = Queued();
    // An empty owner makes the creation fail. The caller gets an empty reference, and neither the
    // queue nor the saved project may change.
    EXPECT_TRUE(control->AddKind(TTesObjRef(), *FindComponentKind(0)).IsEmpty());
    EXPECT_EQ(Queued(), queued) << "a failed create writes nothing";
    EXPECT_TRUE(Saved("after.ked") == before);
}

TEST_F(ComponentControlTest, TheGameGetsABehaviourThroughItsOverlay) {
    const TTesObjRef gameObject = game->GetGameObject();
    auto control = Control(xn::GameBehaviours, "GameBehaviour", gameObject);
    // The control is a child of root while its overlay is in use, but the unique_ptr still owns
    // it. Detach at the end takes it out without handing over ownership.
    root->AddChild(control.get());
    control->OnAddClick();
    auto* overlay = Shown<ComponentSelectOverlay>();
    ASSERT_NE(overlay, nullptr);
    TreeView* tree = overlay->GetTree();
    TreeItem* behaviours = Group(tree, "Behaviours");
    // The base class name given to the control filters the classes: GameBehaviour gives
    // GardenClock alone, while the bee's ObjectBehaviour gives BeeFlight.
    ASSERT_EQ(Items(tree, behaviours), std::vector<std::string>{"GardenClock"});
    tree->Select(tree->FirstChild(behaviours));
    overlay->ChooseSelected();
    DispatchLinkEvents();
    ASSERT_EQ(control->GetList()->GetPanels().size(), 1u);
    // Compared whole, unlike the bee's behaviour, because no member is added after the class name
    // here.
    EXPECT_EQ(Stored(control->GetList()->GetPanels()[0]->GetComponent()), "{'sh':'GardenClock'}");
    root->Detach(control.get());
}

// Three overlays for three owners show how the kinds already present, the owner's field, the flag
// and the base class each narrow the choice.
TEST_F(ComponentControlTest, TheOverlayOffersWhatTheOwnerMayGet) {
    // The first argument lists the kinds the owner already has. It removes only kinds that may
    // occur once, so Transform goes and the box fixture stays.
    ComponentSelectOverlay object({kComponentTransform, kComponentBox2DBox}, xn::ObjectComponents, false,
                                  "ObjectBehaviour");
    TreeView* tree = object.GetTree();
    std::vector<std::string> kinds = Items(tree, Group(tree, "Internal Components"));
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "Transform"), 0) << "unique and already there";
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "Box2D Box Fixture"), 1) << "not unique";
    EXPECT_NE(Group(tree, "Shaders"), nullptr);
    EXPECT_EQ(Items(tree, Group(tree, "Behaviours")), std::vector<std::string>{"BeeFlight"});

    // Mixed case on purpose: the search ignores case and matches the beginning of a label only.
    // The result is compared in order, so the kinds must also keep their sequence.
    Search(object, "bO");
    kinds = Items(tree, Group(tree, "Internal Components"));
    EXPECT_EQ(kinds, (std::vector<std::string>{"Box2D Body", "Box2D Edges Fixture", "Box2D Circle Fixture",
                                               "Box2D Box Fixture"}))
        << "every kind whose label begins so";
    EXPECT_TRUE(Items(tree, Group(tree, "Behaviours")).empty()) << "BeeFlight merely contains no such start";
    // A new text replaces the former filter instead of narrowing its result, so the class that was
    // hidden a moment ago is back.
    Search(object, "bee");
    EXPECT_EQ(Items(tree, Group(tree, "Behaviours")), std::vector<std::string>{"BeeFlight"});

    // A button's field hides the physics kinds altogether, although none of them is in the list of
    // present kinds. The shader it already has removes the whole Shaders heading.
    ComponentSelectOverlay button({kComponentShader}, xn::ButtonComponents, false, "ButtonBehaviour");
    kinds = Items(button.GetTree(), Group(button.GetTree(), "Internal Components"));
    for (const char* hidden :
         {"Box2D Body", "Box2D Box Fixture", "Box2D Circle Fixture", "Box2D Edges Fixture"})
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), hidden), 0) << hidden;
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "TMX"), 1);
    EXPECT_EQ(Group(button.GetTree(), "Shaders"), nullptr) << "the owner has a shader";

    // With the flag set, the root has one heading and no internal kinds, even though the list of
    // present kinds is empty.
    ComponentSelectOverlay scene({}, xn::SceneComponents, true, "SceneBehaviour");
    EXPECT_EQ(Items(scene.GetTree(), scene.GetTree()->GetRoot()), std::vector<std::string>{"Behaviours"});
}

TEST_F(ComponentControlTest, ChoosingRunsTheHandlersOfTheItemsSortAndHeadingsChooseNothing) {
    auto* overlay = new ComponentSelectOverlay({}, xn::ObjectComponents, false, "ObjectBehaviour");
    overlay->Show(root.get());
    std::vector<std::string> chosen;
    // Each sort of item has its own handler list. Both handlers write to the same vector, so a
    // handler of the wrong sort would show up as an extra entry.
    overlay->kindHandlers.push_back([&chosen](const SComponent* kind) { chosen.push_back(kind->label); });
    overlay->classHandlers.push_back([&chosen](ClassDef*) { chosen.push_back("class"); });
    TreeView* tree = overlay->GetTree();
    // A heading can be selected like any other item, but choosing it runs no handler and keeps the
    // overlay open.
    tree->Select(Group(tree, "Internal Components"));
    overlay->ChooseSelected();
    EXPECT_TRUE(chosen.empty()) << "a heading holds nothing";
    EXPECT_TRUE(root->HasOverlay(overlay));
    tree->Select(tree->FirstChild(Group(tree, "Internal Components")));
    overlay->ChooseSelected();
    EXPECT_EQ(chosen, std::vector<std::string>{"Transform"});
    // A valid choice closes the overlay. From here on the pointer is only compared, never
    // followed.
    EXPECT_FALSE(root->HasOverlay(overlay));

    auto* second = new ComponentSelectOverlay({}, xn::ObjectComponents, false, "ObjectBehaviour");
    second->Show(root.get());
    second->kindHandlers.push_back([&chosen](const SComponent* kind) { chosen.push_back(kind->label); });
    // A click elsewhere gives the focus to what it lands on; the overlay,
    // which took the focus when it was shown, loses it.
    ASSERT_TRUE(second->HasFocus());
    auto* elsewhere = new Component("");
    root->AddChild(elsewhere);
    elsewhere->RequestFocus();
    EXPECT_FALSE(root->HasOverlay(second)) << "a click elsewhere closes it";
    // The one entry is the Transform from the first overlay; closing by loss of focus runs no
    // handler.
    EXPECT_EQ(chosen.size(), 1u) << "and adds nothing";
}

TEST_F(ComponentControlTest, WithASceneAndNoOwnerTheListShowsEveryObjectsComponents) {
    auto control = Control(xn::ObjectComponents, "ObjectBehaviour", TTesObjRef());
    EXPECT_TRUE(control->GetList()->GetPanels().empty()) << "neither an owner nor a scene";
    control->OnAddClick();
    EXPECT_TRUE(root->GetOverlays().empty()) << "nothing to add to";
    const TTesObjRef garden = Named(eScenes, "Garden");
    control->SetScene(garden);
    // Counted from the data and not written as a number, so the test keeps working when the demo
    // scene gains components.
    size_t expected = 0;
    TObjectVector objects;
    garden.GetLinks(xn::SceneObjects, 1, objects);
    for (const TTesObjRef& object : objects)
        expected += size_t(object.GetListCount(xn::ObjectComponents));
    EXPECT_EQ(control->GetList()->GetPanels().size(), expected);
    EXPECT_GE(expected, 1u);
    // AddKind takes the owner as an argument, so it works although the control has none. The bee
    // stands in the garden, so its new component raises the count by exactly one.
    const TTesObjRef transform = control->AddKind(Bee(), *FindComponentKind(kComponentTransform));
    EXPECT_EQ(control->GetList()->GetPanels().size(), expected + 1) << "the list watches the component table";
}

// The Scenes page's list sits in a scroll pane, whose one pass after a
// rebuild sizes the list to its panels, stacks them and shows the bar.
TEST_F(ComponentControlTest, ARebuiltListInItsScrollPaneIsSizedToItsStackedPanels) {
    // Made with new because the control is a plain child of root here. It is removed from root
    // first and deleted afterwards, so root never keeps a pointer to a deleted child.
    auto* control = new TesComponentControl(
        xn::ObjectComponents, "ObjectBehaviour", nullptr, [](const TTesObjRef&) {}, true);
    root->AddChild(control);
    // A height of 60 is less than the panels need, which forces the vertical bar to appear.
    control->SetRect({0, 0, 300, 60});
    control->UpdateSize();
    TesComponentList* list = control->GetList();
    ASSERT_NE(list->GetScrollPane(), nullptr);
    // The first round fills the list by setting the scene, the second rebuilds a list that was
    // already laid out by adding a component. Both must end in the same finished layout without a
    // further call.
    for (int32_t added = 0; added < 2; ++added) {
        if (added == 1)
            control->AddKind(Bee(), *FindComponentKind(kComponentTransform));
        else
            control->SetScene(Named(eScenes, "Garden"));
        const std::vector<TesComponent*>& panels = list->GetPanels();
        ASSERT_FALSE(panels.empty());
        // Carries the lower edge of the previous panel, so an overlap or a wrong order fails at
        // once. After the loop it is the lower edge of the last panel.
        float bottom = 0;
        for (const TesComponent* panel : panels) {
            EXPECT_TRUE(panel->IsResolved());
            EXPECT_GE(panel->y, bottom) << "one under another";
            bottom = panel->y + panel->height;
        }
        // Without this, panels of no height would pass the stacking check and the list's height
        // check.
        EXPECT_GT(bottom, 30.0f);
        EXPECT_GE(list->height, bottom) << "the list holds its panels";
        EXPECT_TRUE(list->GetScrollPane()->IsVerticalShown()) << "taller than the pane";
    }
    root->RemoveChild(control);
    delete control;
}

// What a panel's rows show and where, after its header's parts.
std::vector<std::string> Rows(TesComponent& panel) {
    std::vector<std::string> rows;
    const std::vector<Component*>& children = panel.GetChildren();
    // The first four children are the header's parts, so the rows begin at index 4.
    for (size_t i = 4; i < children.size(); ++i) {
        Component* child = children[i];
        // The type name differs between compilers but is only compared with names from the same
        // run. It tells apart rows that have equal text and equal rectangles.
        std::string text = typeid(*child).name();
        if (auto* label = dynamic_cast<Label*>(child)) text += " " + label->GetText();
        if (auto* box = dynamic_cast<TextBox*>(child)) text += " " + box->GetText();
        // The rectangle is relative to the panel, which is why panels at different heights in the
        // list can give equal rows.
        const UiRect at = child->GetRect();
        rows.push_back(text + " " + std::to_string(at.x) + "," + std::to_string(at.y) + " " +
                       std::to_string(at.width) + "x" + std::to_string(at.height));
    }
    return rows;
}

// Of the panels of one kind the scrolled list measures the first, made with
// its rows; the others take its size and make theirs when they show.
TEST_F(ComponentControlTest, APanelOutOfViewMakesItsRowsWhenScrolledIntoViewOrAskedAsTheMeasuredOneShows) {
    auto* control = new TesComponentControl(
        xn::ObjectComponents, "ObjectBehaviour", nullptr, [](const TTesObjRef&) {}, true);
    root->AddChild(control);
    control->SetRect({0, 0, 300, 60});
    control->UpdateSize();
    control->SetScene(Named(eScenes, "Garden"));
    std::vector<TTesObjRef> made;
    // Three transforms of its own guarantee a measured, an asked and a scrolled panel that are all
    // different.
    for (int32_t i = 0; i < 3; ++i)
        made.push_back(control->AddKind(Bee(), *FindComponentKind(kComponentTransform)));
    TesComponentList* list = control->GetList();
    std::vector<TesComponent*> transforms;
    for (TesComponent* panel : list->GetPanels())
        if (panel->GetKind()->id == kComponentTransform) transforms.push_back(panel);
    ASSERT_GE(transforms.size(), 3u);
    TesComponent* measured = transforms[0];
    // The last transform panel shows the component made last. The change of settings and the edit
    // below go to that component and are looked for in this panel.
    TesComponent* scrolled = transforms[transforms.size() - 1];
    TesComponent* asked = transforms[transforms.size() - 2];
    ASSERT_TRUE(measured->HasRows());
    ASSERT_GT(asked->y, 60.0f) << "out of view";
    // Remembered before any further rows exist, to show later that making them does not move the
    // scroll range.
    const float listHeight = list->minSize.height;
    control->Draw();
    EXPECT_FALSE(scrolled->HasRows());
    EXPECT_FALSE(asked->HasRows());
    EXPECT_EQ(scrolled->GetChildren().size(), 4u) << "the header alone";
    // The panel without rows already has its full height, taken from the measured one. If it were
    // only as high as its header, the list would grow while it is being scrolled.
    EXPECT_EQ(scrolled->GetSize().height, measured->GetSize().height);

    // The quotes inside the settings are escaped for the script, because the settings are
    // themselves a quoted argument of setValue.
    ASSERT_TRUE(ExecuteCommandString(L"setValue(VComponentData,'{\\'pos\\':{\\'x\\':0.0,\\'y\\':0.0},"
                                     L"\\'scx\\':1.0,\\'scy\\':1.0,\\'rot\\':45.0}','" +
                                         made.back().IdText() + L"')",
                                     nullptr, 0, wxString()));
    DispatchLinkEvents();
    EXPECT_FALSE(scrolled->HasRows()) << "an outside change alone makes none";
    // Taken after the outside change, so only commands caused by making rows could alter it.
    const size_t queued = Queued();
    // Scrolling brings the panel into the pane, and the draw that follows makes its rows. They are
    // filled from the data as it is now, so the rotation set while they did not exist is not lost.
    list->GetScrollPane()->ScrollTo(0, int32_t(scrolled->y));
    control->Draw();
    ASSERT_TRUE(scrolled->HasRows());
    std::vector<Spinner*> spinners;
    for (Component* child : scrolled->GetChildren())
        if (auto* spinner = dynamic_cast<Spinner*>(child)) spinners.push_back(spinner);
    ASSERT_FALSE(spinners.empty());
    EXPECT_EQ(spinners.back()->GetText(), "45") << "the rotation follows the outside change";
    // The rotation's spinner comes last before the closing space.
    std::vector<std::string> shown = Rows(*measured);
    ASSERT_GE(shown.size(), 2u);
    // The two panels differ in the rotation alone, so that one entry is taken over before
    // comparing. It is the last but one, as the closing space is also a child.
    shown[shown.size() - 2] = Rows(*scrolled)[shown.size() - 2];
    EXPECT_EQ(Rows(*scrolled), shown) << "the same rows in the same places";
    // This panel is never scrolled to. The hit test has to make the rows before it searches, or it
    // could find nothing but the panel itself.
    EXPECT_NE(asked->FindComponentAt(100, 40), asked) << "a hit finds a row";
    EXPECT_EQ(Rows(*asked), Rows(*measured));
    list->Layout();
    EXPECT_EQ(list->minSize.height, listHeight) << "the scrolled extent stays";
    EXPECT_EQ(Queued(), queued) << "making rows writes nothing";

    // Setting the text alone is not the edit; CommitText takes the value over. The other members
    // must come back unchanged in the stored text.
    spinners.back()->SetText("30");
    spinners.back()->CommitText();
    DispatchLinkEvents();
    EXPECT_EQ(Stored(made.back()), "{'pos':{'x':0.0,'y':0.0},'scx':1.0,'scy':1.0,'rot':30.0}");
    EXPECT_EQ(Queued(), queued + 2) << "an edit is the two commands of one undo step";
    root->RemoveChild(control);
    delete control;
}

TEST_F(ComponentControlTest, ASceneHandedToTheObjectsControlIsListedNotBoundAsOwner) {
    // The Scenes page passes the selected scene through the editor's
    // SetObject; a scene has no objects' component field.
    auto control = Control(xn::ObjectComponents, "ObjectBehaviour", TTesObjRef());
    const TTesObjRef garden = Named(eScenes, "Garden");
    // The same call takes a scene or an object. The scene is kept as the list's scene and the
    // owner stays empty, so every object's components are shown.
    control->SetObject(garden);
    EXPECT_TRUE(control->GetList()->GetOwner().IsEmpty());
    EXPECT_EQ(control->GetList()->GetScene(), garden);
    EXPECT_FALSE(control->GetList()->GetPanels().empty());
    control->SetObject(Bee());
    EXPECT_EQ(control->GetList()->GetOwner(), Bee()) << "an object is its owner again";
}

} // namespace
