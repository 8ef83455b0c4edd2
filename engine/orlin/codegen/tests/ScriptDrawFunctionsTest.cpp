// The draw lists of compiled scripts: one entry per function and list, and
// functions that remove themselves while the list runs.

#include "orlin/codegen/ScriptDrawFunctions.h"
#include "orlin/codegen/ScriptObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Functions that note their name in drawn are put into the draw lists, and the lists are run a
// frame at a time, so a frame's result is the names in the order they ran. A list holds its own
// reference to a function, so a test can release its own and leave the function to the list.
// TearDown empties the lists for the next test.
std::vector<std::string> drawn;

class DrawFunction : public ScriptObject {
public:
    DrawFunction(std::string name, std::function<void()> body = {}) : m_name(std::move(name)), m_body(std::move(body)) {}
    void Invoke() override {
        // Noted before the body runs, so a function that removes itself still counts as drawn in
        // that frame.
        drawn.push_back(m_name);
        if (m_body) m_body();
    }

private:
    std::string m_name;
    std::function<void()> m_body;
};

class DrawFunctions : public ::testing::Test {
protected:
    void SetUp() override { drawn.clear(); }
    void TearDown() override { ClearScriptDrawFunctions(); }
    static std::vector<std::string> Frame(int position) {
        drawn.clear();
        RunScriptDrawFunctions(position);
        return drawn;
    }
    using Names = std::vector<std::string>;
};

TEST_F(DrawFunctions, OneEntryPerListAndRemovalFromAll) {
    auto* sky = new DrawFunction("sky");
    AddDrawFunc(sky, 0);
    AddDrawFunc(sky, 0);
    AddDrawFunc(sky, 1);
    AddDrawFunc(sky, 2); // no such list
    EXPECT_EQ(ScriptDrawHooks(0)->size(), 1u);
    EXPECT_EQ(ScriptDrawHooks(1)->size(), 1u);
    EXPECT_TRUE(ScriptDrawHooks(-1)->empty());
    EXPECT_EQ(Frame(0), Names{"sky"});
    EXPECT_EQ(Frame(1), Names{"sky"});
    EXPECT_EQ(Frame(2), Names{});
    RemoveDrawFunc(sky);
    EXPECT_TRUE(ScriptDrawHooks(0)->empty());
    EXPECT_TRUE(ScriptDrawHooks(1)->empty());
    sky->Release(); // the lists released theirs: this is the last
}

TEST_F(DrawFunctions, AFunctionRemovingItselfSkipsTheNextForOneFrame) {
    auto* once = new DrawFunction("once", [] { RemoveCurrentDrawFunc(); });
    auto* next = new DrawFunction("next");
    AddDrawFunc(once, -1);
    AddDrawFunc(next, -1);
    once->Release();
    next->Release();
    // The entry leaves its place while the list runs and the next one moves up into it, so this
    // frame passes that one by.
    EXPECT_EQ(Frame(-1), Names{"once"});
    EXPECT_EQ(Frame(-1), Names{"next"});
    EXPECT_EQ(Frame(-1), Names{"next"});
}

TEST_F(DrawFunctions, RemovingTheCurrentOutsideADrawTakesTheLastThatRan) {
    auto* first = new DrawFunction("first");
    auto* last = new DrawFunction("last");
    AddDrawFunc(first, 1);
    AddDrawFunc(last, 1);
    first->Release();
    last->Release();
    Frame(1);
    // No draw is under way now, so the frame just run decides: its last function goes and the
    // first stays.
    RemoveCurrentDrawFunc();
    EXPECT_EQ(Frame(1), Names{"first"});
}

} // namespace
