// The editor's script class inside the player.

#include "orlin/runtime/EditorNatives.h"
#include "NativeTestSupport.h"

namespace {

using EditorNatives = NativeTest;

TEST_F(EditorNatives, MessagesGoToTheLogAsErrors) {
    // The two escaped bytes are é in UTF-8 and must reach the log unchanged.
    EditorMessage(Text("Title"), Text("caf\xc3\xa9"));
    EXPECT_NE(LogText().find("Title: caf\xc3\xa9"), std::string::npos) << LogText();
    // At level -1 even errors are dropped, so only the first message is counted.
    SetLogLevel(-1);
    EditorMessage(Text("Hidden"), Text("x"));
    SetLogLevel(3);
    EXPECT_EQ(LogLines(), 1);
}

} // namespace
