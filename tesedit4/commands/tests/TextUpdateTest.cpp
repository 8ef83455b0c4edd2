// textUpdate: edits at byte positions of the text with its line breaks, the
// undo and redo of each, positions that would cut a character or leave the
// text, and the notice that names the edit only after it was written.

#include <string>

#include <gtest/gtest.h>

#include "CommandsFixture.h"
#include "lua/TScriptValue.h"
#include "commands/CmdTextUpdate.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/TDataLink.h"

namespace {

// Runs textUpdate calls as Lua text against the game's name and reads the stored string back.
// SetName writes the start text straight into the field without queueing a command, so the first
// Undo of a test takes back an edit and not the setup. In each call the boolean picks removal
// (true) or insertion (false), and the byte position and a length follow it. The notice test hangs
// a reader on a data link and dispatches by hand, because notices wait in a queue until then.
class TextUpdate : public cmdtest::CommandsTest {
protected:
    void SetName(const char* text) {
        Game().SetStringUtf8(xn::GameGameName, TUtf8String::FromCStr(text), kSetAlways);
    }
    std::string Name() { return Game().GetString(xn::GameGameName).c_str(); }
};

TEST_F(TextUpdate, AnInsertionIsUndoneAndRedone) {
    SetName("ac");
    ASSERT_TRUE(Run("textUpdate(VGameGameName,'','b',false,1,1)"));
    EXPECT_EQ(Name(), "abc");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Name(), "ac");
    ASSERT_TRUE(CommandQueue()->Redo());
    EXPECT_EQ(Name(), "abc");
}

TEST_F(TextUpdate, LineBreaksAreOneByteOfTheEditedText) {
    SetName("x<br/>y");
    // The doubled backslash leaves \n for Lua to turn into one newline byte. Counted that way
    // x<br/>y is three bytes long, so position 1 with length 1 takes out the whole tag, and the
    // insertion below stores a tag again.
    ASSERT_TRUE(Run("textUpdate(VGameGameName,'','\\n',true,1,1)"));
    EXPECT_EQ(Name(), "xy");
    ASSERT_TRUE(Run("textUpdate(VGameGameName,'','\\n',false,1,1)"));
    EXPECT_EQ(Name(), "x<br/>y");
}

// A text a tool wrote with plain line breaks keeps them, so that its undo
// gives the same bytes back.
TEST_F(TextUpdate, PlainLineBreaksStayPlainThroughAnEditAndItsUndo) {
    SetName("a\nb");
    ASSERT_TRUE(Run("textUpdate(VGameGameName,'','c',false,1,1)"));
    EXPECT_EQ(Name(), "ac\nb");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Name(), "a\nb");
}

TEST_F(TextUpdate, LengthsCountTheirMagnitudeAndStopAtTheEnd) {
    SetName("abcde");
    // A length of -2 at position 1 removes the same two bytes as 2 would: "bc" out of "abcde".
    ASSERT_TRUE(Run("textUpdate(VGameGameName,'','bc',true,1,-2)"));
    EXPECT_EQ(Name(), "ade");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Name(), "abcde");
    // Only two bytes follow position 3, so the length 10 is cut down to "de" instead of being
    // refused.
    ASSERT_TRUE(Run("textUpdate(VGameGameName,'','de',true,3,10)"));
    EXPECT_EQ(Name(), "abc");
}

TEST_F(TextUpdate, PositionsAreBytesAndMayNotCutACharacterOrLeaveTheText) {
    // Each accented letter is two bytes, so the text has five bytes and the "t" sits at 2, a valid
    // place to insert.
    SetName("\xc3\xa9t\xc3\xa9");
    ASSERT_TRUE(Run("textUpdate(VGameGameName,'','-',false,2,1)"));
    EXPECT_EQ(Name(), "\xc3\xa9-t\xc3\xa9");
    // The text is now six bytes: letter 0-1, "-" 2, "t" 3, letter 4-5. Position 1 lies inside the
    // first letter, 9 and -1 lie outside the text, and removing two bytes from 3 would take "t"
    // and half of the last letter.
    for (const char* call : {"textUpdate(VGameGameName,'','-',false,1,1)", "textUpdate(VGameGameName,'','-',false,9,1)",
                             "textUpdate(VGameGameName,'','-',false,-1,1)",
                             "textUpdate(VGameGameName,'','x',true,3,2)"}) {
        SCOPED_TRACE(call);
        EXPECT_FALSE(Run(call));
    }
    EXPECT_TRUE(Logged("is not at a character of the text, nothing changed."));
    EXPECT_EQ(Name(), "\xc3\xa9-t\xc3\xa9");
    EXPECT_EQ(Queued(), 1u);
}

// Counts the notices and resolves the extra value of the latest one to its edit. The pointer it
// keeps is borrowed, so it may be read only while that command still exists.
class TSerialReader : public EventHandler {
public:
    bool HandleEvent(Event* event) override {
        const auto* link = static_cast<TesLinkEvent*>(event);
        ++calls;
        found = FindTextUpdate(link->extra);
        return true;
    }
    int calls = 0;
    const CmdTextUpdate* found = nullptr;
};

// A failed edit is freed at once: its notice must not wait in the queue.
TEST_F(TextUpdate, TheNoticeNamesTheEditOnlyAfterItWasWritten) {
    TSerialReader reader;
    TDataLink* link = new TDataLink(Game(), -1);
    link->SetHandler(&reader);
    EXPECT_FALSE(Run("textUpdate(VObjectName,'','x',false,0,1)"));
    EXPECT_TRUE(Logged("doesn't contain that field?"));
    // Without this dispatch the zero count would prove nothing, as a notice posted by the failed
    // edit would still be waiting.
    DispatchLinkEvents();
    EXPECT_EQ(reader.calls, 0);
    ASSERT_TRUE(Run("textUpdate(VGameGameName,'','x',false,0,1)"));
    DispatchLinkEvents();
    EXPECT_EQ(reader.calls, 1);
    ASSERT_NE(reader.found, nullptr);
    EXPECT_EQ(reader.found->Text(), "x");
    TDataLink::Delete(link);
}

TEST_F(TextUpdate, AGroupIsUndoneAndRedoneAsOneStep) {
    SetName("");
    // The third argument places each call in the group: 1 opens it, 0 continues it and 2 closes
    // it. The positions 0, 1 and 2 each count on the letters written before.
    ASSERT_TRUE(ExecuteCommandString(L"textUpdate(VGameGameName,'','a',false,0,1)", nullptr, 1, L""));
    ASSERT_TRUE(ExecuteCommandString(L"textUpdate(VGameGameName,'','b',false,1,1)", nullptr, 0, L""));
    ASSERT_TRUE(ExecuteCommandString(L"textUpdate(VGameGameName,'','c',false,2,1)", nullptr, 2, L""));
    EXPECT_EQ(Name(), "abc");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Name(), "");
    ASSERT_TRUE(CommandQueue()->Redo());
    EXPECT_EQ(Name(), "abc");
}

TEST_F(TextUpdate, GetStringGivesTheTranslationOrTheKeyAndIsNeverQueued) {
    SetTranslator([](const wxString& key) { return key == L"#Open" ? wxString(L"\u00d6ffnen") : key; });
    TScriptValue* result = nullptr;
    ASSERT_TRUE(ExecuteCommandString(L"getString('#Open')", &result, 0, L""));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetString(), wxString(L"\u00d6ffnen"));
    // The result arrives even when the Lua text assigns it to a variable, and a key without a
    // translation comes back unchanged.
    ASSERT_TRUE(ExecuteCommandString(L"label = getString('Missing')", &result, 0, L""));
    EXPECT_EQ(result->GetString(), wxString(L"Missing"));
    SetTranslator(nullptr);
    EXPECT_EQ(Queued(), 0u);
    EXPECT_FALSE(Run("getString()"));
    EXPECT_TRUE(Logged("Invalid syntax for command getString"));
}

} // namespace
