// Undo and redo restore the project byte for byte: the demo saved after a
// command and its undo is the file saved before it, and after the redo the
// file saved after the command, stamps included.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "CommandsFixture.h"
#include "files/ProjectFiles.h"
#include "platform/tests/ScratchDir.h"

namespace {

class UndoBytes : public cmdtest::CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        InstallProjectFormatHooks();
        const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
        ASSERT_TRUE(LoadProject(root.get(), wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr));
    }
    std::string Saved(const char* name) {
        const std::string path = dir / name;
        EXPECT_TRUE(SaveProject(root.get(), wxString::FromStdString(path), nullptr));
        return dir.Read(name);
    }
    ScratchDir dir;
};

TEST_F(UndoBytes, SetValueUndoneAndRedoneSavesTheSameBytes) {
    for (const char* command :
         {"setValue(VGameGameName,'Tessarline Demo 2','')", "setValue(VGameFadeDelay,-5.5,'')",
          "setValue(VSceneIsMenu,true,'(4,0)')", "setValue(VGameContainers,{'a','b'},'')",
          "setValue(VGameFirstScene,{},'')"}) {
        SCOPED_TRACE(command);
        const std::string before = Saved("before.ked");
        ASSERT_TRUE(Run(command));
        const std::string after = Saved("after.ked");
        EXPECT_NE(after, before);
        ASSERT_TRUE(CommandQueue()->Undo());
        EXPECT_TRUE(Saved("undone.ked") == before);
        ASSERT_TRUE(CommandQueue()->Redo());
        EXPECT_TRUE(Saved("redone.ked") == after);
        ASSERT_TRUE(CommandQueue()->Undo());
    }
}

} // namespace
