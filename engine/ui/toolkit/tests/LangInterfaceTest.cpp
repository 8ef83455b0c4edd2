// The language service seam: what a text box tells its service, and the
// switch that passes every call to its current service.

#include "WidgetTestSupport.h"

#include "ui/toolkit/LangInterface.h"
#include "ui/toolkit/TextBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes every call into a shared log as "<name>:<operation>".
class RecordingService : public LangInterface {
public:
    RecordingService(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    // The deletion is logged too, so a test can see whether, how often and in which order services
    // are freed.
    ~RecordingService() override { log.push_back(name + ":deleted"); }

    std::string WordAt(int32_t position) override {
        log.push_back(name + ":WordAt " + std::to_string(position));
        // A fixed answer, by which a test can tell that a word came from the service and not from
        // the text.
        return "word";
    }
    void Reset() override { log.push_back(name + ":Reset"); }
    void Parse() override { log.push_back(name + ":Parse"); }
    void OnChar(uint32_t character) override { log.push_back(name + ":OnChar " + std::to_string(character)); }
    void SetContext(TTessarlineObject*) override { log.push_back(name + ":SetContext"); }
    void OnCursorMoved() override { log.push_back(name + ":OnCursorMoved"); }

private:
    std::string name;
    std::vector<std::string>& log;
};

class LangInterfaceTest : public WidgetTest {
protected:
    std::vector<std::string> log;
};

TEST_F(LangInterfaceTest, ATextBoxTellsItsServiceOfCaretMovesAndAsksItForWords) {
    auto* box = Placed(new TextBox, 0, 0, 300, 100);
    root->AddChild(box);
    box->SetLangInterface(std::make_unique<RecordingService>("lua", log));
    box->SetText("local x");
    Event right(kEventKeyDown, nullptr);
    right.key = kKeyRight;
    box->ProcessEvent(&right);
    // Only the key press is in the log: SetText before it tells the service nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"lua:OnCursorMoved"}));
    log.clear();
    // The box turns the point into a text position before it asks, so the service hears position 0
    // and not coordinates.
    EXPECT_EQ(box->WordAt(0, 0), "word");
    EXPECT_EQ(log, (std::vector<std::string>{"lua:WordAt 0"}));
}

TEST_F(LangInterfaceTest, TheSwitchFeedsOnlyTheCurrentServiceAndFreesBothOnce) {
    {
        LangInterfaceSwitch both;
        both.first = new RecordingService("first", log);
        both.second = new RecordingService("second", log);
        // The switch owns first and second, while current only points at one of them; freeing it
        // as well would log a third deletion.
        both.current = both.first;
        both.OnChar('a');
        both.current = both.second;
        both.OnChar('a');
        both.Parse();
    }
    // 97 is the code of 'a'. The first service hears nothing after the change of current.
    EXPECT_EQ(log, (std::vector<std::string>{"first:OnChar 97", "second:OnChar 97", "second:Parse",
                                             "first:deleted", "second:deleted"}));
}

TEST_F(LangInterfaceTest, ASwitchWithoutACurrentServiceDoesNothing) {
    // Nothing is assigned to current, and having a first service does not make it current.
    LangInterfaceSwitch idle;
    idle.first = new RecordingService("first", log);
    idle.OnChar('a');
    idle.Parse();
    idle.OnCursorMoved();
    EXPECT_EQ(idle.WordAt(0), "");
    // Checked while the switch still lives, since its end adds "first:deleted" to the log.
    EXPECT_TRUE(log.empty());
}

} // namespace
