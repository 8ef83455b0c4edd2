// The link picker: a drag from it follows the pointer; at each draw the
// object under the pointer is picked from a list's rows or cells or from a
// tree that names objects, other widgets are only highlighted, and the
// last pick stays where nothing is named.

#include "EditorFixture.h"

#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "window/ObjectAtPoint.h"
#include "window/TesLinkPicker.h"
#include "window/TreeView.h"

#include <vector>

namespace {

// Rows name objects; row 1 also has a cell of its own 10 to 30 px in.
class ObjectRows : public StringVecDataProvider, public RowObjectSource {
public:
    std::vector<TTesObjRef> rows;
    TTesObjRef cellObject;

    TTesObjRef RowObject(int64_t row) override { return rows[size_t(row)]; }
    TTesObjRef CellObject(int64_t row, int32_t x, int32_t& left, int32_t& width) override {
        if (row != 1 || x < 10 || x >= 30) return TTesObjRef();
        left = 10;
        width = 20;
        return cellObject;
    }
};

// A tree whose every row stands for one object.
class ObjectTree : public TreeView, public ObjectAtPointSource {
public:
    TTesObjRef shown;
    bool ObjectAtPoint(float, float rootY, TTesObjRef& object, UiRect& rect) override {
        if (TreeRowAtPoint(*this, rootY, rect) == nullptr) return false;
        object = shown;
        return true;
    }
};

class LinkPickerTest : public EditorDataTest {
protected:
    TesLinkPicker* picker = nullptr;
    ListBox* list = nullptr;
    ListBox* plainList = nullptr;
    ObjectTree* tree = nullptr;
    TreeView* plainTree = nullptr;
    Component* other = nullptr;
    // The lists own them.
    ObjectRows* rows = new ObjectRows;
    StringVecDataProvider* plainRows = new StringVecDataProvider;
    TTesObjRef a, b, c, cell, treeObject;

    void SetUp() override {
        EditorDataTest::SetUp();
        a = Make(eScenes, "Garden");
        b = Make(eScenes, "Hall");
        c = Make(eScenes, "Roof");
        cell = Make(eCharacters, "Robin");
        treeObject = Make(eObjects, "Kite");
        rows->SetItems({"Garden", "Hall", "Roof"});
        rows->rows = {a, b, c};
        rows->cellObject = cell;
        plainRows->SetItems({"x", "y"});
        picker = Placed(new TesLinkPicker, 0, 0, 200, 30);
        list = Placed(new ListBox(rows), 0, 100, 200, 200);
        plainList = Placed(new ListBox(plainRows), 0, 350, 200, 200);
        tree = Placed(new ObjectTree, 300, 100, 200, 200);
        tree->shown = treeObject;
        tree->DeleteAllItems();
        tree->AppendItem(tree->GetRoot(), "Kite", -1, nullptr);
        plainTree = Placed(new TreeView, 300, 350, 200, 200);
        plainTree->DeleteAllItems();
        plainTree->AppendItem(plainTree->GetRoot(), "Bare", -1, nullptr);
        other = Placed(new Component("other"), 600, 100, 100, 50);
        for (Component* child : {static_cast<Component*>(picker), static_cast<Component*>(list),
                                  static_cast<Component*>(plainList), static_cast<Component*>(tree),
                                  static_cast<Component*>(plainTree), other})
            root->AddChild(child);
        root->Layout();
        root->UpdateSize();
    }
    void TearDown() override {
        root.reset();
        EditorDataTest::TearDown();
    }

    // A drag from the picker to a root point, then one draw.
    void DragTo(float x, float y) {
        Event move(kEventMove, nullptr);
        move.x = int32_t(x);
        move.y = int32_t(y);
        move.leftDown = true;
        EXPECT_FALSE(picker->HandleEvent(&move));
        picker->Draw();
    }
    std::string Picked() const { return picker->GetPickedObject().GetName().c_str(); }
    static std::string NameOf(const TTesObjRef& object) { return object.GetName().c_str(); }
    float RowY(ListBox& box, int64_t row) { return RootRectOf(box).y + box.ItemRect(row).y + 1; }
};

TEST_F(LinkPickerTest, ARowACellOrATreeItemUnderThePointerIsPicked) {
    Event press(kEventLeftDown, nullptr);
    EXPECT_FALSE(picker->HandleEvent(&press)) << "no event counts as handled";
    EXPECT_TRUE(picker->HasCapture());
    struct Case {
        float x, y;
        TTesObjRef* picked;
    };
    const Case cases[] = {
        {100, RowY(*list, 0), &a},
        {5, RowY(*list, 1), &b},
        {list->ItemRect(1).x + 15, RowY(*list, 1), &cell},
        {100, RowY(*list, 2), &c},
        {350, RootRectOf(*tree).y + 2, &treeObject},
    };
    for (const Case& k : cases) {
        DragTo(k.x, k.y);
        EXPECT_EQ(Picked(), NameOf(*k.picked)) << k.x << "," << k.y;
        EXPECT_GT(picker->GetHighlight().width, 0) << "the picked row or cell is shown";
    }
    DragTo(list->ItemRect(1).x + 15, RowY(*list, 1));
    EXPECT_FLOAT_EQ(picker->GetHighlight().width, 20) << "only the cell";
    DragTo(100, RowY(*list, 1));
    EXPECT_FLOAT_EQ(picker->GetHighlight().width, list->width) << "the whole row";
    Event release(kEventLeftUp, nullptr);
    EXPECT_FALSE(picker->HandleEvent(&release));
    EXPECT_FALSE(picker->HasCapture());
}

TEST_F(LinkPickerTest, WhereNothingIsNamedTheLastPickStays) {
    DragTo(100, RowY(*list, 0));
    ASSERT_EQ(Picked(), "Garden");
    // Another widget is highlighted whole; lists and trees of no objects
    // and empty space show nothing.
    DragTo(650, 120);
    EXPECT_EQ(picker->GetHitComponent(), other);
    EXPECT_FLOAT_EQ(picker->GetHighlight().x, 600);
    EXPECT_FLOAT_EQ(picker->GetHighlight().width, 100);
    for (const UiPoint& at : {UiPoint{100, RowY(*plainList, 0)}, UiPoint{350, RootRectOf(*plainTree).y + 2},
                              UiPoint{100, RootRectOf(*list).y + 190}, UiPoint{900, 500}}) {
        DragTo(at.x, at.y);
        EXPECT_FLOAT_EQ(picker->GetHighlight().width, 0) << at.x << "," << at.y;
    }
    EXPECT_EQ(Picked(), "Garden");
    // A move without the button held does not follow.
    Event hover(kEventMove, nullptr);
    hover.x = 100;
    hover.y = int32_t(RowY(*list, 2));
    picker->HandleEvent(&hover);
    picker->Draw();
    EXPECT_EQ(Picked(), "Garden");
}

} // namespace
