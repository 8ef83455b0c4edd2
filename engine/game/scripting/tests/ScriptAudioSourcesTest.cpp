// A generator bus plays a script audio source: the class the bus names is
// made by the factory the game registers, and its FillBuffer's samples are
// what the bus gives.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/PlayerFlag.h"
#include "game/scripting/ScriptAudioSources.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/ScriptClassConstruction.h"
#include "orlin/codegen/ScriptObjects.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"
#include "sound/TSoundFFMPEG.h"
#include "sound/bus/GeneratorBus.h"
#include "sound/mixer/AlMixer.h"
#include "sound/tests/system/MixerOutputCapture.h"

#include "ScriptTestMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using soundengine::GeneratorBus;

// A 1 kHz tone at 0.5 of full scale, 48,000 samples a second.
const char* const kSources = R"(
class Tone : AudioSource {
    float phase = 0.0;
    override void FillBuffer(float[] buffer, int count) {
        for i in 0..<count {
            buffer[i] = 0.5 * Math.Sin(phase);
            phase += 6.2831853 / 48.0;
        }
    }
}
class Mute : AudioSource {}
class StereoTone : AudioSource {
    float phase = 0.0;
    override void FillBuffer(float[] buffer, int count) {
        for i in 0..<count / 2 {
            float v = 0.5 * Math.Sin(phase);
            buffer[2 * i] = v;
            buffer[2 * i + 1] = v;
            phase += 6.2831853 / 44.1;
            if (phase > 6.2831853) { phase -= 6.2831853; }
        }
    }
}
class Ticker : GameBehaviour {
    static int frames;
    string shown = "";
    override void Update(float delta) {
        frames += 1;
        shown = "frame ${frames}";
    }
}
)";

class ScriptAudioSources : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartScriptsInTheRunsMode());
        ASSERT_TRUE(CompileGameScriptBatch({}, kSources)) << log.Text();
        RunGameScriptConstructors();
        RegisterScriptAudioSources();
    }
    void TearDown() override {
        soundengine::SetGeneratorFactory(nullptr);
        SetScriptInterpretation(0);
    }
    // The bus as the sound system makes it from the game's settings.
    static std::unique_ptr<soundengine::AudioBus> Playing(const char* className) {
        GeneratorBus bus;
        bus.SetClassName(className);
        return bus.Clone();
    }
    LogCapture log;
};

TEST_F(ScriptAudioSources, AToneScriptGivesItsRootMeanSquare) {
    auto bus = Playing("Tone");
    auto& generator = static_cast<GeneratorBus&>(*bus);
    ASSERT_NE(generator.generator, nullptr) << log.Text();
    EXPECT_TRUE(generator.generator->OverridesFillBuffer());
    // One second in chunks of the size the mixer asks for.
    std::vector<float> chunk(1024);
    double sum = 0.0;
    int64_t samples = 0;
    for (int round = 0; round < 47; ++round) {
        ASSERT_EQ(generator.Generate(chunk.data(), int(chunk.size())), int(chunk.size()));
        for (float sample : chunk) sum += double(sample) * sample;
        samples += int64_t(chunk.size());
    }
    const double rms = std::sqrt(sum / double(samples));
    EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.354 * 0.01);
}

// A class without FillBuffer keeps the default, which is not called; a name
// no class has gives no generator.
TEST_F(ScriptAudioSources, OnlyAnOverridingClassFillsAndAnUnknownNameMakesNone) {
    auto mute = Playing("Mute");
    ASSERT_NE(static_cast<GeneratorBus&>(*mute).generator, nullptr);
    EXPECT_FALSE(static_cast<GeneratorBus&>(*mute).generator->OverridesFillBuffer());
    EXPECT_EQ(static_cast<GeneratorBus&>(*Playing("Nobody")).generator, nullptr);
}

struct HeardLevel {
    double rms = 0;
    int crossings = 0; // upward zero crossings a second
};

// Of one channel, the median over windows of 25 ms (25 of the tone's
// periods) from 50 ms after the sound set in: a gap a busy machine leaves in
// the main thread's filling now and then does not count.
HeardLevel SteadyLevel(const std::vector<float>& stereo, int channel) {
    constexpr size_t kWindow = 1200;
    const size_t frames = stereo.size() / 2;
    size_t onset = 0;
    while (onset < frames && std::fabs(stereo[2 * onset + channel]) < 0.01f) ++onset;
    std::vector<double> levels;
    std::vector<int> crossings;
    for (size_t from = onset + 2400; levels.size() < 24 && from + kWindow <= frames; from += kWindow) {
        double sum = 0;
        int up = 0;
        for (size_t f = from; f < from + kWindow; ++f) {
            const float sample = stereo[2 * f + channel];
            sum += double(sample) * sample;
            if (f > from && stereo[2 * (f - 1) + channel] < 0 && sample >= 0) ++up;
        }
        levels.push_back(std::sqrt(sum / kWindow));
        crossings.push_back(up * 40);
    }
    if (levels.size() < 8) return {};
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    std::nth_element(crossings.begin(), crossings.begin() + crossings.size() / 2, crossings.end());
    return {levels[levels.size() / 2], crossings[crossings.size() / 2]};
}

// The whole way out: a generator container of the game's settings plays the
// script class it names, the main thread fills it between frames (beside a
// game behaviour's Update) and SDL's audio thread (the dummy driver in the
// test command) mixes it into the device's blocks, tapped. The test command
// runs this one a second time under ThreadSanitizer.
TEST_F(ScriptAudioSources, AToneScriptIsHeardAtItsLevelThroughTheDevice) {
    SetPlayerFlag(true);
    TTessarlineGame game;
    // A generator plays as an instance of its container's child: the
    // instance's bus makes the script object.
    TTesObjRef container = game.CreateObject(eAudioBusses, game.GetGameObject(), xn::GameAudioMixLinks, true);
    container.SetInt(xn::AudioBusType, soundengine::kRandomBus, kSetQuiet);
    container.SetStringUtf8(xn::AudioBusSettings, TUtf8String::FromCStr("[{'type':'random'}]"), kSetQuiet);
    TTesObjRef tone = game.CreateObject(eAudioBusses, container, xn::AudioBusLinks, true);
    tone.SetInt(xn::AudioBusType, soundengine::kGeneratorBus, kSetQuiet);
    tone.SetStringUtf8(xn::AudioBusSettings, TUtf8String::FromCStr("[{'type':'gen','src':'StereoTone'}]"),
                       kSetQuiet);
    void* ticker = nullptr;
    for (const TScriptClassInfo& info : LastCompiledClassesDerivedFrom("GameBehaviour", 0))
        if (info.name == "Ticker") ticker = MakeScriptObject(*info.owner, {}, nullptr, TScriptArgumentSource());
    ASSERT_NE(ticker, nullptr) << log.Text();
    EXPECT_TRUE(OverridesSlot(ticker, TBehaviourKind::Game, behaviourslot::kUpdate));
    GameBehaviour* behaviour = GameBehaviourAdapter(ticker);
    ScriptObjectRelease(ticker);

    std::vector<float> heard;
    {
        TSoundFFMPEG sound;
        ASSERT_TRUE(sound.HasAudioContext());
        sound.LoadSettings(game);
        MixerOutputCapture output;
        sound.StartBus(container, 0, 0);
        // The player's frame: behaviours, then the containers, then the
        // sound system's own step.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (output.Frames() < 60000 && std::chrono::steady_clock::now() < until) {
            behaviour->Update(0.005f);
            sound.UpdateContainers();
            sound.CollectGeneratorContainers();
            sound.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        sound.StopBus(container, 0, 0);
        heard = output.Samples();
    }
    behaviour->Release();
    ASSERT_GE(heard.size(), 2u * 60000) << "the device took too little in the time";
    for (int channel = 0; channel < 2; ++channel) {
        const HeardLevel level = SteadyLevel(heard, channel);
        EXPECT_NEAR(level.rms, 0.354, 0.354 * 0.01) << channel;
        EXPECT_NEAR(level.crossings, 1000, 40) << channel;
    }
    EXPECT_TRUE(log.Text().find("fail") == std::string::npos) << log.Text();
}

} // namespace
