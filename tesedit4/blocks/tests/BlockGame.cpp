/*
 * Runs the BlocksTest fixture without a test body, so that tests whose headers clash with the
 * object store can still build, link and write blocks. BlockGame's constructor sets the fixture up
 * and its destructor takes it down; in between, the methods turn the store's references into plain
 * object pointers on the way out and wrap pointers into references on the way in. Blocks are named
 * by the index that Add returns. Changes made through Model reach the objects when WriteAll is
 * called.
 */
#include "BlockGame.h"

#include "BlockFixture.h"

namespace blocktest {

namespace {

// The fixture's set-up and tear-down outside a test body.
class Harness : public BlocksTest {
public:
    // The test base class leaves TestBody pure, so Harness needs a definition to be created as a
    // plain member.
    void TestBody() override {}
    using BlocksTest::Add;
    using BlocksTest::Connect;
    using BlocksTest::container;
    using BlocksTest::log;
    using BlocksTest::models;
    using BlocksTest::objects;
    using BlocksTest::root;
    using BlocksTest::SetUp;
    using BlocksTest::TearDown;
    using BlocksTest::WriteAll;
};

} // namespace

struct BlockGame::Parts {
    Harness harness;
    std::vector<TTesObjRef> containers;
};

BlockGame::BlockGame() : parts(std::make_unique<Parts>()) {
    parts->harness.SetUp();
}

BlockGame::~BlockGame() {
    // The extra containers are references into the store, so they are released before TearDown
    // takes the root away.
    parts->containers.clear();
    parts->harness.TearDown();
}

TTessarlineObject* BlockGame::Container() const {
    return parts->harness.container.Get();
}

TTessarlineObject* BlockGame::NewContainer() {
    Harness& h = parts->harness;
    parts->containers.push_back(
        h.root->CreateObject(eBlockContainers, h.root->GetGameObject(), xn::GameBlockContainers, true));
    return parts->containers.back().Get();
}

size_t BlockGame::Add(int32_t kind, const std::string& className, const std::string& funcName, int32_t count,
                      TTessarlineObject* owner) {
    // A null owner becomes an empty reference, which the fixture's Add replaces with its own
    // container.
    return parts->harness.Add(kind, className, funcName, count,
                              owner != nullptr ? TTesObjRef(owner) : TTesObjRef());
}

void BlockGame::Connect(size_t from, int32_t output, size_t to, int32_t input) {
    parts->harness.Connect(from, output, to, input);
}

void BlockGame::WriteAll() {
    parts->harness.WriteAll();
}

BlockModel& BlockGame::Model(size_t index) {
    return *parts->harness.models[index];
}

TTessarlineObject* BlockGame::Object(size_t index) const {
    return parts->harness.objects[index].Get();
}

int32_t BlockGame::Id(size_t index) const {
    return parts->harness.objects[index].GetRef().objectId;
}

std::string BlockGame::Text(TTessarlineObject* object, int32_t field) const {
    return TTesObjRef(object).GetString(field).c_str();
}

void BlockGame::SetText(TTessarlineObject* object, int32_t field, const std::string& text) {
    TTesObjRef(object).SetStringUtf8(field, TUtf8String::FromCStr(text.c_str()), kSetQuiet);
}

void BlockGame::SetView(TTessarlineObject* container, float zoom, int32_t x, int32_t y) {
    TTesObjRef ref(container);
    ref.SetFloat(xn::VBlockContainerZoom, zoom, kSetQuiet);
    ref.SetPoint(xn::VBlockContainerPos, wxPoint(x, y), kSetQuiet);
}

void BlockGame::SetModified(bool on) {
    parts->harness.root->SetModified(on);
}

bool BlockGame::IsModified() const {
    return parts->harness.root->IsModified();
}

std::string BlockGame::LogText() const {
    return parts->harness.log.Text();
}

int32_t BlockGame::CommandIndex() const {
    return CommandQueue()->CurrentIndex();
}

bool BlockGame::Undo() {
    const bool done = CommandQueue()->Undo();
    // The link events are sent before returning, so that whoever listens to links has seen the
    // step when the caller goes on to check.
    DispatchLinkEvents();
    return done;
}

bool BlockGame::Redo() {
    const bool done = CommandQueue()->Redo();
    DispatchLinkEvents();
    return done;
}

size_t BlockGame::ContainerBlockCount() const {
    TObjectVector list;
    parts->harness.container.GetLinkedObjects(xn::BlockContainerBlocks, list);
    return list.size();
}

int32_t BlockGame::StoredKind(TTessarlineObject* block) const {
    return TTesObjRef(block).GetInt(xn::BlockType);
}

} // namespace blocktest
