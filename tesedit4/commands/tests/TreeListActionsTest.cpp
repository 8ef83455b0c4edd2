// Tree and list actions: a new item's animation in the item's own undo step,
// audio busses and containers named and typed by their menu entry, again
// after undo and redo.

#include "CommandsFixture.h"
#include "commands/TreeListActions.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"
#include "lua/TScriptValue.h"

namespace {

class TreeListActions : public cmdtest::CommandsTest {
protected:
    TTesObjRef Created(const wxString& command, int32_t mark) {
        TScriptValue* result = nullptr;
        EXPECT_TRUE(ExecuteCommandString(command, &result, mark, L""));
        return result ? result->GetObject() : TTesObjRef();
    }
    TTesObjRef LastAudio(int32_t field) {
        TObjectVector linked;
        Game().GetLinkObjects(field, 1, linked);
        return linked.empty() ? TTesObjRef() : linked.back();
    }
};

TEST_F(TreeListActions, ANewItemGetsANewAnimationInOneCaptionedStep) {
    TTesObjRef item = Created(L"createObject(eObjects,'',VGameItems)", kMarkGroupStart);
    ASSERT_FALSE(item.IsEmpty());
    const size_t start = Queued() - 1;
    OnItemAdded(item);
    EXPECT_EQ(CommandQueue()->CommandAt(start)->CallerCaption().ToUtf8(), "CmdItemAdded");
    CloseCommandGroup();
    const TTesObjRef animation = item.GetLink(xn::ObjectAnimation);
    ASSERT_FALSE(animation.IsEmpty());
    EXPECT_EQ(animation.GetParent(), item);
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(CommandQueue()->CurrentIndex(), static_cast<int32_t>(start) - 1);
    ASSERT_TRUE(CommandQueue()->Redo());
    EXPECT_EQ(item.GetLink(xn::ObjectAnimation).GetRef(), animation.GetRef());
}

TEST_F(TreeListActions, AudioObjectsAreNamedAndTypedByTheirEntry) {
    const struct {
        bool bus;
        int32_t field;
        int32_t type;
        const char* name;
    } cases[] = {
        {true, xn::GameAudioMixLinks, 1, "Mixer"},
        {true, xn::GameAudioMixLinks, 6, "Effect"},
        {false, xn::GameAudioContainerLinks, 3, "Sound"},
        {false, xn::GameAudioContainerLinks, 4, "Sync"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bus)
            AddAudioBusOfType(c.field, Game(), c.type);
        else
            AddAudioContainerOfType(c.field, Game(), c.type);
        const TTesObjRef made = LastAudio(c.field);
        ASSERT_FALSE(made.IsEmpty());
        const TObjectId id = made.GetRef();
        EXPECT_STREQ(made.GetName().c_str(), c.name);
        EXPECT_EQ(made.GetInt(xn::AudioBusType), c.type);
        ASSERT_TRUE(CommandQueue()->Undo());
        DispatchLinkEvents();
        EXPECT_NE(LastAudio(c.field).GetRef(), id);
        ASSERT_TRUE(CommandQueue()->Redo());
        const TTesObjRef back = LastAudio(c.field);
        EXPECT_EQ(back.GetRef(), id);
        EXPECT_STREQ(back.GetName().c_str(), c.name);
        EXPECT_EQ(back.GetInt(xn::AudioBusType), c.type);
    }
    const TTesObjRef last = LastAudio(xn::GameAudioContainerLinks);
    OnDeleteAudioBus(last);
    DispatchLinkEvents();
    EXPECT_NE(LastAudio(xn::GameAudioContainerLinks).GetRef(), last.GetRef());
}

} // namespace
