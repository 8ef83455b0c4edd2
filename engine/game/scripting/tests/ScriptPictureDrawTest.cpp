// A script draws a picture through a transform of its own, a 3 x 3 or a
// 4 x 4 one: the matrix goes to the renderer as the script built it, with
// the script's colour and alpha and no shader of the picture's; a picture
// that did not load fails its call, and the caller goes on.

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "game/scripting/ScriptBehaviourClasses.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"
#include "render/tests/PictureFiles.h"
#include "render/tests/support/PictureTestHost.h"

#include "ScriptTestMode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Draws one generated picture from a script, through a 3 x 3 and then a 4 x 4 matrix, and checks
// what arrives at a test host that records the draws. The file's path goes to the probe through
// its JSON settings, so the test constructs the behaviour itself instead of calling
// UpdateProbeOnce. The host keeps the two kinds of draw, and their matrices, in separate lists
// that are compared by index. The probe's last draw is of a picture whose file does not exist,
// which ends Update there.
const char* const kPictureProbes = R"(
class TransformProbe : ObjectBehaviour {
    string file;
    TransformProbe(Object obj, int ID, string file) : ObjectBehaviour(null, ID) { this.file = file; }
    override void Update(float delta) {
        Picture shown = Graphics.LoadFromFile(file);
        shown.ShaderSet = 1;
        shown.Draw(mat3(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 7.0, 8.0, 1.0), 0.25, 65280);
        shown.Draw(mat4.Translate(5.0, 0.0, 0.0), 0.5, 255);
        Picture missing = Graphics.LoadFromFile(file + ".gone");
        missing.Draw(mat3.Translate(1.0, 1.0), 1.0, 0);
        Debug.Print("not reached");
    }
}
)";

class ScriptPictureDraw : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartScriptsInTheRunsMode());
        ASSERT_TRUE(CompileGameScriptBatch({}, kPictureProbes)) << log.Text();
        RunGameScriptConstructors();
        PublishScriptBehaviourClasses();
        object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
        host.Install();
        dir.Write("net.png", GradientPng(4, 3));
    }
    void TearDown() override {
        // The host is a member of the fixture, so the picture code has to let go of it before the
        // members are destroyed.
        SetPictureHost(nullptr);
        ScriptClassTable().clear();
        SetScriptInterpretation(0);
    }
    bool Logged(const std::string& line) { return log.Text().find(line) != std::string::npos; }

    LogCapture log;
    ScratchDir dir;
    PictureTestHost host;
    TTessarlineGame root;
    TTesObjRef object;
};

TEST_F(ScriptPictureDraw, APictureDrawsThroughTheScriptsTransform) {
    const TScriptClass* made = FindScriptClass("TransformProbe");
    ASSERT_NE(made, nullptr);
    ObjectBehaviour* behaviour = made->constructFromSettings(object, 3, "{\"file\": \"" + (dir / "net.png") + "\"}", {});
    ASSERT_NE(behaviour, nullptr) << log.Text();
    behaviour->Update(0.1f);
    behaviour->Release();
    // One, not two: the draw of the missing picture passes a 3 x 3 matrix as well and would add to
    // this list if it got through.
    ASSERT_EQ(host.scaledDraws.size(), 1u) << log.Text();
    EXPECT_EQ(host.scaledDraws[0].shader, nullptr) << "the picture's own shader is not used";
    EXPECT_EQ(host.scaledDraws[0].alpha, 0.25f);
    // The script's 65280 is 255 * 256, so just the middle byte is set.
    EXPECT_EQ(host.scaledDraws[0].colour, 0x00FF00);
    EXPECT_EQ(host.scaledMatrices[0], (std::vector<float>{1, 0, 0, 0, 1, 0, 7, 8, 1}));
    ASSERT_EQ(host.matrix4Draws.size(), 1u) << log.Text();
    EXPECT_EQ(host.matrix4Draws[0].alpha, 0.5f);
    EXPECT_EQ(host.matrix4Draws[0].colour, 0x0000FF);
    // The matrix is listed column by column: the translation by 5 along x is element 12, the first
    // of the fourth column.
    EXPECT_EQ(host.matrix4Matrices[0], (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1}));
    EXPECT_TRUE(Logged("nullcheck fail")) << log.Text();
    EXPECT_FALSE(Logged("not reached"));
}

} // namespace
