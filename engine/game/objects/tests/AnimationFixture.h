#pragma once

// A game root to make animations and scene objects in, and the running list
// emptied around each test. Frame pictures name files that need not exist:
// playback never loads them.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "debug/TraceFlags.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TGAnimation.h"

#include <gtest/gtest.h>

#include <string>

class AnimationTest : public testing::Test {
public:
    // One game frame of the given length on one instance, without the
    // running list's deletion of ended instances.
    static void Advance(TCAnimation& animation, int32_t milliseconds) {
        animation.AddElapsed(float(milliseconds));
        animation.NextFrame(false);
    }

protected:
    void SetUp() override { DeleteAllAnimations(); }
    void TearDown() override {
        DeleteAllAnimations();
        TraceFlags() = 0;
        SetAnimationStartedHandler("");
        SetAnimationStoppedHandler("");
    }

    // frames pictures shown pause ms each, loops passes (0 endless), replay
    // 0 forward, 1 backward, 2 random, 3 ping-pong.
    TTesObjRef MakeAnimation(int32_t frames, int32_t pause, int32_t loops, int32_t replay = 0,
                             const char* name = "walk") {
        TTesObjRef animation = root.CreateObject(eAnimations, TTesObjRef(), -1, true);
        animation.SetName(TUtf8String::FromCStr(name));
        TSpriteList sprites;
        for (int32_t i = 0; i < frames; ++i)
            sprites.emplace_back(wxString::FromStdString("frame" + std::to_string(i) + ".png"));
        animation.SetSprites(xn::AnimationSprites, sprites, kSetQuiet);
        animation.SetInt(xn::AnimationPause, pause, kSetQuiet);
        animation.SetInt(xn::AnimationNumberOfLoops, loops, kSetQuiet);
        animation.SetInt(xn::AnimationReplay, replay, kSetQuiet);
        return animation;
    }

    TTessarlineGame root;
};
