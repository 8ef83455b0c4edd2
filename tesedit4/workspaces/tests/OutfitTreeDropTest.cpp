// Dragging in the outfits tree: outfits reorder among the character's
// outfits, animations move into another group or next to another
// animation; refused drops issue nothing; each drop is one undo step.

#include "workspaces/OutfitTreeDrop.h"

#include "../../window/tests/EditorFixture.h"

#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "objectlists/TesObjTreeLink.h"
#include "ui/toolkit/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives drops in a tree of one character's outfits and their animations, and judges each by the
// command text it leaves in the command queue. The fixture builds the objects through the data
// layer, shows them in a tree and finds rows by object and field. Most tests hand two rows and a
// half-row flag straight to the drop function, while the last one sends pointer events through the
// tree. Link events are dispatched after a drop or an undo before the resulting order or parent is
// read.
constexpr int32_t kTallTree = 4000;

class OutfitTreeDropTest : public EditorDataTest {
protected:
    // Indexes line up: walks[i] belongs to outfits[i], in the order Coat, Cape, Hat. The vectors
    // keep this creation order whatever a drop does, so the current order has to come from
    // OutfitOrder.
    TTesObjRef character;
    std::vector<TTesObjRef> outfits;
    std::vector<TTesObjRef> walks; // one walk animation per outfit
    TTesObjRef talk;               // a talk animation of the first outfit
    TesObjTreeCtrl* tree = nullptr;

    void SetUp() override {
        EditorDataTest::SetUp();
        character = Make(eCharacters, "Robin");
        for (const char* name : {"Coat", "Cape", "Hat"}) {
            TTesObjRef outfit = data->CreateObject(eOutfits, character, xn::CharacterOutfits, true);
            outfit.SetName(TUtf8String::FromCStr(name));
            outfits.push_back(outfit);
            TTesObjRef walk = data->CreateObject(eAnimations, outfit, xn::OutfitWalkAnimations, true);
            walk.SetName(TUtf8String::FromCStr((std::string(name) + " walk").c_str()));
            walks.push_back(walk);
        }
        talk = data->CreateObject(eAnimations, outfits[0], xn::OutfitTalkAnimations, true);
        tree = new TesObjTreeCtrl();
        tree->SetRect({0, 0, 300, 600});
        root->AddChild(tree);
        // A fatal failure here ends SetUp before an object is set, and the test body is then not
        // run.
        ASSERT_TRUE(tree->SetModel("OutfitAnimations"));
        tree->SetObject(character);
    }

    // The item of the object listed by the field (-1: the object's own row).
    TreeItem* Find(TreeItem* from, const TTesObjRef& object, int32_t field) const {
        if (from == nullptr) return nullptr;
        const TesObjTreeItemData* record = tree->DataOf(from);
        if (record != nullptr && record->object == object && record->link != nullptr &&
            (field == -1 ? record->link->table == -2 : record->link->field == field))
            return from;
        for (TreeItem* child : from->children)
            if (TreeItem* found = Find(child, object, field)) return found;
        return nullptr;
    }
    // A missing row is reported but doesn't stop the test; the caller still receives null.
    TreeItem* Item(const TTesObjRef& object, int32_t field = -1) {
        TreeItem* item = Find(tree->GetRoot(), object, field);
        EXPECT_NE(item, nullptr) << object.GetName().c_str() << " " << field;
        return item;
    }
    // The sum is taken before the cast, so a current index of -1 gives 0 instead of wrapping to a
    // huge unsigned number.
    static size_t Next() { return size_t(CommandQueue()->CurrentIndex() + 1); }
    static std::string LastCommand() {
        return CommandQueue()->CommandAt(size_t(CommandQueue()->CurrentIndex()))->CommandString().ToUtf8();
    }
    static std::string Id(const TTesObjRef& object) { return FormatIdPairUtf8(object.GetRef()); }
    // Reads the names from the character's link, so the list also holds the outfit the character
    // had before SetUp added three.
    std::vector<std::string> OutfitOrder() const {
        TObjectVector listed;
        character.GetLinkObjects(xn::CharacterOutfits, 1, listed);
        std::vector<std::string> names;
        for (const TTesObjRef& outfit : listed) names.push_back(outfit.GetName().c_str());
        return names;
    }
    // A point over the item's row in its upper or lower half; -1 when no
    // row shows it.
    int32_t RowY(TreeItem* item, bool lower) const {
        for (int32_t y = 0; y < kTallTree; ++y) {
            bool below = false;
            if (tree->HitTest(y, &below) == item && below == lower) return y;
        }
        return -1;
    }
    void Pointer(int32_t type, int32_t y) {
        Event event(type, nullptr);
        // The middle of the 300 wide tree; only the height varies between events.
        event.x = 150;
        event.y = y;
        tree->ProcessEvent(&event);
    }
    // Drops and checks one undo step brought the outfits back.
    void DropAndUndo(TreeItem* target, TreeItem* dragged, bool lower, const std::string& command) {
        const size_t first = Next();
        const std::vector<std::string> before = OutfitOrder();
        DropInOutfitTree(*tree, target, dragged, lower);
        DispatchLinkEvents();
        ASSERT_EQ(Next(), first + 1) << "one command";
        EXPECT_EQ(LastCommand(), command);
        ASSERT_TRUE(CommandQueue()->Undo());
        DispatchLinkEvents();
        EXPECT_EQ(OutfitOrder(), before);
    }
};

TEST_F(OutfitTreeDropTest, OutfitsReorderByTheirPlacesAmongTheCharactersOutfits) {
    TreeItem* first = Item(outfits[0]);
    TreeItem* third = Item(outfits[2]);
    // The dragged outfit takes the target's place. The added outfits stand at 1, 2 and 3 behind
    // the character's own at 0, so Hat onto Coat goes from 3 to 1, up by 2, and Coat onto Hat goes
    // from 1 to 3, down by 2.
    DropAndUndo(first, third, true, "changeOrder('up','" + Id(outfits[2]) + "',{flags=1,amount=2})");
    DropAndUndo(third, first, true, "changeOrder('down','" + Id(outfits[0]) + "',{flags=1,amount=2})");
    // Onto the outfits heading: the first place, before the character's
    // own first outfit.
    DropAndUndo(Item(character, xn::CharacterOutfits), third, true,
                "changeOrder('up','" + Id(outfits[2]) + "',{flags=1,amount=3})");
    // Not undone, so that the resulting order itself can be checked.
    DropInOutfitTree(*tree, Item(outfits[0]), Item(outfits[2]), true);
    DispatchLinkEvents();
    EXPECT_EQ(OutfitOrder(), (std::vector<std::string>{"", "Hat", "Coat", "Cape"}));
}

TEST_F(OutfitTreeDropTest, AnimationsMoveIntoAGroupOrNextToAnotherAnimation) {
    const size_t first = Next();
    // A drop on a heading names just the new parent and field; the drop on an animation further
    // down adds that animation's id as a fourth argument.
    DropInOutfitTree(*tree, Item(outfits[1], xn::OutfitTalkAnimations), Item(talk), false);
    ASSERT_EQ(Next(), first + 1);
    EXPECT_EQ(LastCommand(), "moveObject('" + Id(talk) + "','" + Id(outfits[1]) + "'," +
                                 std::to_string(xn::OutfitTalkAnimations) + ")");
    DispatchLinkEvents();
    EXPECT_EQ(talk.GetParent(), outfits[1]);
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(talk.GetParent(), outfits[0]);
    // The target lies in a walk group, so the talk animation changes its field as well as its
    // outfit.
    DropInOutfitTree(*tree, Item(walks[2]), Item(talk), true);
    EXPECT_EQ(LastCommand(), "moveObject('" + Id(talk) + "','" + Id(outfits[2]) + "'," +
                                 std::to_string(xn::OutfitWalkAnimations) + ",'" + Id(walks[2]) + "')");
}

TEST_F(OutfitTreeDropTest, RefusedDropsIssueNothing) {
    struct Case {
        TreeItem* target;
        TreeItem* dragged;
        bool lower;
        const char* what;
    };
    // The rows are looked up once for all cases, which works because a refused drop leaves the
    // tree alone.
    const Case cases[] = {
        {Item(walks[1]), Item(outfits[0]), true, "an outfit onto an animation"},
        {Item(walks[1]), Item(talk), false, "an animation onto an animation's upper half"},
        {Item(outfits[1]), Item(outfits[0]), false, "an outfit onto an outfit's upper half"},
        {Item(outfits[1]), Item(character, xn::CharacterOutfits), true, "a heading"},
        {nullptr, Item(talk), true, "no target"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(OutfitDropAllowed(*tree, c.target, c.dragged, c.lower)) << c.what;
        const size_t first = Next();
        DropInOutfitTree(*tree, c.target, c.dragged, c.lower);
        EXPECT_EQ(Next(), first) << c.what;
    }
    // The same pair as the refused third case, now on the lower half: the half alone decides here.
    EXPECT_TRUE(OutfitDropAllowed(*tree, Item(outfits[1]), Item(outfits[0]), true));
}

// Through the pointer, as the page's tree gets it: a refused drop shows the
// no-drop pointer and its release changes nothing; an allowed one the hand.
TEST_F(OutfitTreeDropTest, TheTreeShowsWhetherADropIsAllowedAndARefusedReleaseChangesNothing) {
    // Needed before the pointer events below; the other tests call the drop function directly.
    AttachOutfitTreeDrop(*tree);
    // Every row in view: three outfits of seven groups each.
    tree->SetRect({0, 0, 300, float(kTallTree)});
    // Places the rows for the new height before RowY probes them.
    tree->Layout();
    const int32_t firstOutfit = RowY(Item(outfits[0]), false);
    // The lower half, where an animation could be dropped, so the refusal comes from dragging an
    // outfit.
    const int32_t walk = RowY(Item(walks[1]), true);
    ASSERT_GE(firstOutfit, 0);
    ASSERT_GE(walk, 0);
    const size_t first = Next();
    const std::vector<std::string> before = OutfitOrder();
    Pointer(kEventMove, firstOutfit);
    Pointer(kEventLeftDown, firstOutfit);
    Pointer(kEventMove, walk);
    // Read before the button is released, while the drag is still going on.
    EXPECT_EQ(tree->cursor, kCursorNotAllowed) << "an outfit onto an animation";
    Pointer(kEventLeftUp, walk);
    DispatchLinkEvents();
    EXPECT_EQ(Next(), first);
    EXPECT_EQ(OutfitOrder(), before);
    const int32_t third = RowY(Item(outfits[2]), false);
    const int32_t firstLower = RowY(Item(outfits[0]), true);
    ASSERT_GE(third, 0);
    ASSERT_GE(firstLower, 0);
    Pointer(kEventMove, third);
    Pointer(kEventLeftDown, third);
    Pointer(kEventMove, firstLower);
    EXPECT_EQ(tree->cursor, kCursorHand);
    Pointer(kEventLeftUp, firstLower);
    DispatchLinkEvents();
    // Counted from before the first drag, so the two gestures together issued one command.
    EXPECT_EQ(Next(), first + 1);
    EXPECT_EQ(LastCommand(), "changeOrder('up','" + Id(outfits[2]) + "',{flags=1,amount=2})");
}

} // namespace
