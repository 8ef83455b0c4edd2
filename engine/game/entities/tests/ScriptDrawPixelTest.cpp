// The scripts' line drawing under OpenGL (Mesa under Xvfb): Graphics.DrawLine
// lights the scene target's pixels along its line and none beside it.

#include "orlin/runtime/GraphicsDrawNatives.h"
#include "orlin/runtime/VectorNatives.h"
#include "render/tests/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST_F(GLRendererTest, AScriptLineLightsItsPixelsOnly) {
    Start(wxSize(64, 64), wxSize(64, 64));
    renderer->BeginFrame(true, 0);
    const ScriptPoint from{4, 10}, to{40, 10};
    GraphicsDrawLine(&from, &to, 0x0000FF, 1.0f);
    for (int32_t x : {8, 20, 36})
        ExpectNear(SceneAt(x, 10), {255, 0, 0, 255}, "on the line at x " + std::to_string(x));
    ExpectNear(SceneAt(20, 14), {0, 0, 0, 255}, "below it");
    ExpectNear(SceneAt(50, 10), {0, 0, 0, 255}, "past its end");
}

} // namespace
