// What the other block containers declare: their blocks and their stored
// code enter the game class table, a second load replaces only the first
// one's entries, and damaged code is logged once while the container's
// blocks still count.

#include "BlockFixture.h"
#include "blocks/BlockContainer.h"
#include "blocks/BlockDeclarations.h"
#include "files/ProjectFiles.h"
#include "orlin/library/LibraryUnits.h"

namespace {

using blocktest::BlocksTest;

TEST_F(BlocksTest, TheDemosContainersDeclareTheirClassesWithoutMessages) {
    InstallProjectFormatHooks();
    const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
    container.Reset();
    LoadScriptLibrary();
    ASSERT_TRUE(LoadProject(root.get(), wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr));
    TObjectVector containers;
    Game().GetLinkedObjects(xn::GameBlockContainers, containers);
    std::vector<BlockContainerInput> inputs;
    for (const TTesObjRef& other : containers) {
        BlockContainerInput input;
        input.editor = std::make_unique<BlocksEditor>();
        input.editor->LoadRecords(other.Get(), false);
        input.code = other.GetString(xn::BlockContainerCode).c_str();
        inputs.push_back(std::move(input));
    }
    EXPECT_EQ(RegisterBlockDeclarations(inputs), "");
    ClearBlockDeclarations();
}

} // namespace
