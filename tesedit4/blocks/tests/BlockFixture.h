#pragma once

// A game root under the editor's commands with one block container, and
// blocks made in it straight on the objects (as the demo's maker makes
// them): the kind, the configuration written by the block model, the links
// and the position. The log is captured.

#include "../../commands/tests/CommandsFixture.h"
#include "blocks/BlockEditor.h"

#include <vector>

namespace blocktest {

class BlocksTest : public cmdtest::CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        container = root->CreateObject(eBlockContainers, Game(), xn::GameBlockContainers, true);
    }
    void TearDown() override {
        models.clear();
        objects.clear();
        container.Reset();
        CommandsTest::TearDown();
    }

    // A block of the kind; its index among the made blocks.
    size_t Add(int32_t kind, const std::string& className = "", const std::string& funcName = "", int32_t count = 0,
               TTesObjRef owner = TTesObjRef()) {
        TTesObjRef made =
            root->CreateObject(eBlocks, owner.IsEmpty() ? container : owner, xn::BlockContainerBlocks, true);
        auto model = std::make_unique<BlockModel>();
        model->blockType = kind;
        model->className = className;
        model->funcName = funcName;
        model->count = count;
        model->BuildPins();
        objects.push_back(made);
        models.push_back(std::move(model));
        return objects.size() - 1;
    }
    void Connect(size_t from, int32_t output, size_t to, int32_t input) {
        LinkBlockModels(*models[from], objects[from].Get(), output, *models[to], objects[to].Get(), input);
    }
    // Writes every made block to its object.
    void WriteAll() {
        for (size_t i = 0; i < objects.size(); ++i) WriteBlockObject(objects[i].Get(), *models[i]);
    }
    std::string Text(const TTesObjRef& object, int32_t field) const { return object.GetString(field).c_str(); }

    TTesObjRef container;
    std::vector<TTesObjRef> objects;
    std::vector<std::unique_ptr<BlockModel>> models;
};

} // namespace blocktest
