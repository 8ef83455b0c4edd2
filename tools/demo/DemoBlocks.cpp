#include "DemoBlocks.h"

#include "blocks/BlockContainer.h"
#include "blocks/BlockGeneration.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"

#include <vector>

namespace {

// The six blocks, in the container's order.
enum : size_t { kClass, kField, kStarter, kPrint, kText, kLine, kBlockCount };

struct DemoBlock {
    TTesObjRef object;
    BlockModel model;
};

void Connect(std::vector<DemoBlock>& blocks, size_t from, int32_t output, size_t to, int32_t input) {
    LinkBlockModels(blocks[from].model, blocks[from].object.Get(), output, blocks[to].model, blocks[to].object.Get(),
                    input);
}

void Configure(DemoBlock& block, int32_t kind, const std::string& className, const std::string& funcName,
               int32_t count) {
    block.model.blockType = kind;
    block.model.className = className;
    block.model.funcName = funcName;
    block.model.count = count;
    block.model.BuildPins();
}

void Write(DemoBlock& block, int32_t x, int32_t y) {
    WriteBlockObject(block.object.Get(), block.model);
    block.object.SetPoint(xn::BlockPosition, wxPoint(x, y), kSetQuiet);
}

} // namespace

bool DescribeBlockContainer(TTessarlineGame& root, const std::string& name, const std::string& className,
                            const std::string& field, const std::string& greeting, std::string& error) {
    const size_t space = field.find(' ');
    const size_t bar = greeting.find('|');
    const size_t dot = greeting.find('.', bar == std::string::npos ? 0 : bar);
    if (space == std::string::npos || bar == std::string::npos || dot == std::string::npos) {
        error = "BlockField is \"type name\", BlockGreeting \"text|Class.Function\"";
        return false;
    }
    TTesObjRef container = root.CreateObject(eBlockContainers, root.GetGameObject(), xn::GameBlockContainers, true);
    container.SetName(TUtf8String::FromCStr(name.c_str()));
    std::vector<DemoBlock> blocks(kBlockCount);
    for (DemoBlock& block : blocks)
        block.object = root.CreateObject(eBlocks, container, xn::BlockContainerBlocks, true);
    Configure(blocks[kClass], BlockKindClass, className, "", 2);
    Configure(blocks[kField], BlockKindVariable, field.substr(0, space), field.substr(space + 1), 1);
    Configure(blocks[kStarter], BlockKindFunction, "", ".sctor", 1);
    Configure(blocks[kPrint], BlockKindExecCall, "Debug", "Print(string, void)", 0);
    Configure(blocks[kText], BlockKindString, "", "", 2);
    Configure(blocks[kLine], BlockKindCall, greeting.substr(bar + 1, dot - bar - 1),
              greeting.substr(dot + 1) + "(string)", 0);
    Connect(blocks, kClass, 0, kField, 0);
    Connect(blocks, kClass, 1, kStarter, 0);
    Connect(blocks, kStarter, 0, kPrint, 0);
    Connect(blocks, kText, 0, kPrint, 1);
    Connect(blocks, kLine, 0, kText, 1);
    if (PinDefault* prefix = blocks[kText].model.GetDefault(0)) prefix->text = greeting.substr(0, bar);
    const int32_t places[kBlockCount][2] = {{40, 40}, {300, 40}, {300, 200}, {560, 200}, {300, 360}, {40, 440}};
    for (size_t i = 0; i < kBlockCount; ++i) Write(blocks[i], places[i][0], places[i][1]);
    BlocksEditor editor;
    if (LoadContainer(editor, container.Get(), false)) return true;
    for (const auto& [id, messages] : BlockErrorMap())
        for (const std::string& message : messages) error += "block " + std::to_string(id) + ": " + message + "\n";
    if (error.empty()) error = "the code could not be stored\n";
    return false;
}
