// Stored components in the real player, on a copy of the demo whose game
// holds a script of behaviours that log their hooks and components that name
// them: the game's clock wakes before the start action, the inventory's and
// Robin's behaviours wake, the inventory's and Take's draw with the frames,
// the garden's begins at its entry, and the Take
// button draws at twice its size under a Transform (stored as the editor
// writes it, "scx" and "scy") with a text over it; components whose settings
// do not parse, or that select an empty link, are passed over.

#include "DemoRun.h"
#include "StoredOrlinUnit.h"
#include "files/Base64.h"
#include "platform/tests/ScratchDir.h"
#include "render/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <zlib.h>

namespace {

using demotest::kTitle;

constexpr const char* kHooks = R"(class GardenWatch : SceneBehaviour {
    GardenWatch(Scene obj, int ID) : SceneBehaviour(obj, ID) {}

    override void BeginScene() {
        Debug.Print("Hooks: the garden begins");
    }
}

class BagWatch : InterfaceBehaviour {
    bool drawn = false;

    BagWatch(Interface obj, int ID) : InterfaceBehaviour(obj, ID) {}

    override void Awake() {
        Debug.Print("Hooks: the inventory is awake");
    }

    override void Render() {
        if (!drawn) {
            drawn = true;
            Debug.Print("Hooks: the inventory draws");
        }
    }
}

class TakeWatch : ButtonBehaviour {
    bool drawn = false;

    TakeWatch(Button obj, int ID) : ButtonBehaviour(obj, ID) {}

    override void Render() {
        if (!drawn) {
            drawn = true;
            Debug.Print("Hooks: Take draws");
        }
    }
}

class RobinWatch : CharacterBehaviour {
    RobinWatch(Character obj, int ID) : CharacterBehaviour(obj, ID) {}

    override void Awake() {
        Debug.Print("Hooks: Robin is awake");
    }
}
)";

constexpr const char* kAwake = "Demo Orlin: the garden clock is awake";
constexpr const char* kOpens = "Demo start action: the garden opens";

struct TComponent {
    int id;
    int type;
    const char* data;
    // "table:id" links; "-" an empty one.
    std::vector<std::string> links;
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string LinkElement(int id, int table) {
    return "\t\t\t\t<Link parentLink=\"F\" id=\"" + std::to_string(id) + "\" tableId=\"" +
           std::to_string(table) + "\" LinkAny=\"F\"/>\n";
}

bool Replace(std::string& text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at == std::string::npos) return false;
    text.replace(at, what.size(), with);
    return true;
}

// Puts the components' links into the empty list field that follows marker.
bool FillList(std::string& ked, const std::string& marker, const std::string& field,
              const std::vector<int>& ids) {
    const size_t owner = ked.find(marker);
    if (owner == std::string::npos) return false;
    // The lines of the stored file may end in CR LF.
    const size_t at = ked.find("<" + field + ">", owner);
    const size_t lineEnd = at == std::string::npos ? at : ked.find('\n', at);
    if (lineEnd == std::string::npos) return false;
    std::string links;
    for (const int id : ids)
        links += LinkElement(id, 43);
    ked.insert(lineEnd + 1, links);
    return true;
}

std::string ComponentElement(const TComponent& c) {
    std::string links;
    for (const std::string& link : c.links) {
        if (link == "-") {
            links += "\t\t\t\t<Link parentLink=\"F\" id=\"-1\" tableId=\"-1\" LinkAny=\"F\"/>\n";
            continue;
        }
        const size_t colon = link.find(':');
        links += LinkElement(std::stoi(link.substr(colon + 1)), std::stoi(link.substr(0, colon)));
    }
    return "\t\t<Component name=\"\" id=\"" + std::to_string(c.id) +
           "\" order=\"0\" lastModified=\"-1\" ComponentType=\"" + std::to_string(c.type) +
           "\" ComponentData=\"" + c.data + "\">\n\t\t\t<ComponentLinks>\n" + links +
           "\t\t\t</ComponentLinks>\n\t\t\t<ComponentSubObject parentLink=\"F\" id=\"-1\" tableId=\"-1\" "
           "LinkAny=\"F\"/>\n\t\t</Component>\n";
}

// A copy of the demo in the scratch folder with the hooks' script and the
// components; the Take button's only when scaled. Empty when the copy could
// not be made.
std::string ComponentsCopy(const ScratchDir& home, bool scaled) {
    const std::string folder = home / "demo";
    std::filesystem::copy(demotest::kDemo, folder, std::filesystem::copy_options::recursive);
    const std::string unit = StoredOrlinUnit(home.Path(), kHooks);
    if (unit.empty() || unit[0] != '#') return std::string();
    std::string ked = ReadText(folder + "/game.ked");
    const std::vector<TComponent> components = {
        {2, 8, "{'sh':'GardenClock'}", {}},
        {3, 8, "{'sh':'GardenWatch'}", {}},
        {4, 8, "{'sh':'BagWatch'}", {}},
        {5, 8, "{'sh':'RobinWatch'}", {}},
        {6, 0, "{'pos':{'x':0.0,'y':0.0},'scx':2.0,'scy':2.0,'rot':0.0}", {}},
        // Settings that do not parse, and particles of an empty link.
        {7, 8, "{'sh':", {}},
        {8, 2, "{'pt':0}", {"-"}},
        // "What a lovely day." in the speech font.
        {9, 1, "{'off':{'x':40,'y':-60},'tx':0,'ft':1,'a':0,'r':false}", {"14:15", "3:1"}},
        {10, 8, "{'sh':'TakeWatch'}", {}},
    };
    std::string added;
    for (const TComponent& component : components)
        added += ComponentElement(component);
    const std::string container = "\t<BlockContainer name=\"hooks\" id=\"4\" order=\"3\" lastModified=\"-1\" "
                                  "BlockContainerCode=\"" +
                                  unit +
                                  "\" BlockContainerSource=\"\" VBlockContainerZoom=\"-1.000000\">\n"
                                  "\t\t\t<BlockContainerBlocks>\n\t\t\t</BlockContainerBlocks>\n"
                                  "\t\t\t<VBlockContainerPos x=\"0\" y=\"0\"/>\n\t\t</BlockContainer>\n\t";
    const std::vector<int> take = scaled ? std::vector<int>{6, 8, 9, 10} : std::vector<int>{8};
    const bool made = Replace(ked, "<BlockContainers newId=\"4\"", "<BlockContainers newId=\"5\"") &&
                      Replace(ked, "</BlockContainers>", container + "</BlockContainers>") &&
                      Replace(ked, "<Components newId=\"2\"", "<Components newId=\"11\"") &&
                      Replace(ked, "\t</Components>", added + "\t</Components>") &&
                      FillList(ked, "<GameBehaviours>", "GameBehaviours", {2}) &&
                      FillList(ked, "<Scene name=\"Garden\"", "SceneComponents", {3, 7}) &&
                      FillList(ked, "<Interface name=\"Inventory\"", "InterfaceComponents", {4}) &&
                      FillList(ked, "<Character name=\"Robin\"", "CharacterComponents", {5}) &&
                      FillList(ked, "<Button name=\"Take\"", "ButtonComponents", take);
    if (!made) return std::string();
    std::ofstream(folder + "/game.ked", std::ios::binary) << ked;
    return folder;
}

// The columns of the dark letters of the command labels, in the rows of the
// interface below y 320.
int InkColumns(const playertest::TWindowShot& shot, int left, int right) {
    int columns = 0;
    for (int x = left; x < right; ++x) {
        bool ink = false;
        for (int y = 320; y < shot.height && !ink; ++y)
            ink = demotest::Near(shot.At(x, y), 60, 40, 20);
        columns += ink ? 1 : 0;
    }
    return columns;
}

struct TPlayed {
    std::string log;
    playertest::TWindowShot shot;
    bool shown = false;
};

// The player on the copy until the garden showed and the start action's
// Orlin part woke the clock; the settled shot of the garden.
TPlayed Play(const ScratchDir& home, const std::string& folder) {
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.workDir = folder;
    TPlayed played;
    run.stopWhen = [&] {
        if (!demotest::WaitLogged(run, kAwake, 30000, 2)) return true;
        played.shown = demotest::CaptureUntil(10000, [&](const playertest::TWindowShot& shot) {
            played.shot = shot;
            return demotest::Near(shot.At(10, 10), 100, 159, 221);
        });
        return true;
    };
    run.timeoutMs = 60000;
    playertest::RunPlayer(run);
    played.log = playertest::FileText(run.logFile) + run.output;
    return played;
}

TEST(DemoComponents, StoredComponentsComeAliveAndTakeDrawsAtTwiceItsSize) {
    ScratchDir home, plainHome;
    const std::string folder = ComponentsCopy(home, true);
    ASSERT_FALSE(folder.empty()) << "the copy with the hooks' script";
    const TPlayed played = Play(home, folder);
    const std::string& log = played.log;
    const size_t awake = log.find(kAwake), opens = log.find(kOpens);
    ASSERT_NE(awake, std::string::npos) << log;
    ASSERT_NE(opens, std::string::npos) << log;
    EXPECT_LT(awake, opens) << "the game's behaviour wakes before the start action\n" << log;
    for (const char* line : {"Hooks: the inventory is awake", "Hooks: Robin is awake",
                             "Hooks: the garden begins", "Hooks: the inventory draws", "Hooks: Take draws"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_LT(log.find("Hooks: the garden begins"), opens)
        << "the garden is entered before its start action runs";
    ASSERT_TRUE(played.shown) << log;
    demotest::SaveShot(played.shot, "components-take-scaled");

    const std::string plainFolder = ComponentsCopy(plainHome, false);
    ASSERT_FALSE(plainFolder.empty());
    const TPlayed plain = Play(plainHome, plainFolder);
    ASSERT_TRUE(plain.shown) << plain.log;
    demotest::SaveShot(plain.shot, "components-take-plain");
    // "Take" from x 8 to 71 at its size; at twice its size its label
    // reaches past the "Use" button's left edge at x 80.
    const int plainInk = InkColumns(plain.shot, 8, 72), scaledInk = InkColumns(played.shot, 8, 160);
    EXPECT_GT(scaledInk, plainInk * 3 / 2) << "plain " << plainInk << " scaled " << scaledInk;
    // The text over the button: its light letters above the lawn.
    int light = 0;
    for (int y = 150; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (demotest::Near(played.shot.At(x, y), 255, 255, 255, 20) &&
                !demotest::Near(plain.shot.At(x, y), 255, 255, 255, 20))
                ++light;
    EXPECT_GT(light, 30) << "the text component's words";
}

// A copy of the demo whose Take button has the components (ids from 2 on),
// with the game object's attribute swapped when swap is given.
std::string TakeCopy(const ScratchDir& home, const std::vector<TComponent>& components,
                     const std::pair<std::string, std::string>& swap = {}) {
    const std::string folder = home / "demo";
    std::filesystem::copy(demotest::kDemo, folder, std::filesystem::copy_options::recursive);
    std::string ked = ReadText(folder + "/game.ked");
    std::string added;
    std::vector<int> ids;
    for (const TComponent& component : components) {
        added += ComponentElement(component);
        ids.push_back(component.id);
    }
    const std::string next = std::to_string(2 + components.size());
    const bool made = Replace(ked, "<Components newId=\"2\"", "<Components newId=\"" + next + "\"") &&
                      Replace(ked, "\t</Components>", added + "\t</Components>") &&
                      FillList(ked, "<Button name=\"Take\"", "ButtonComponents", ids) &&
                      (swap.first.empty() || Replace(ked, swap.first, swap.second));
    if (!made) return std::string();
    std::ofstream(folder + "/game.ked", std::ios::binary) << ked;
    return folder;
}

// The Take button shows "What a lovely day." in the speech font in the sky.
std::string SkyTextCopy(const ScratchDir& home, bool multiresolution) {
    const TComponent text{2, 1, "{'off':{'x':200,'y':-190},'tx':0,'ft':1,'a':0,'r':false}", {"14:15", "3:1"}};
    if (!multiresolution) return TakeCopy(home, {text});
    return TakeCopy(home, {text}, {"GameActivateMultiresolution=\"F\"", "GameActivateMultiresolution=\"T\""});
}

// The sky's text in a window of twice the game's size, white glyphs in a
// black rim: the columns it takes, and the share of white among its grey
// pixels. Enlarged from the game's size, the glyphs' strokes blur into the
// rim and hardly a pixel stays white; drawn at the window's size they keep
// their white cores.
struct TSkyText {
    int left = -1, right = -1;
    double white = 0;
};

TSkyText SkyText(const playertest::TWindowShot& shot) {
    TSkyText text;
    int white = 0, black = 0;
    for (int y = 230; y < 320; ++y)
        for (int x = 300; x < 1000; ++x) {
            const uint32_t pixel = shot.At(x, y);
            const int r = int(pixel >> 16), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
            if (std::max({r, g, b}) - std::min({r, g, b}) > 40) continue;
            const int level = (r + g + b) / 3;
            if (level > 150) {
                text.left = text.left < 0 ? x : std::min(text.left, x);
                text.right = std::max(text.right, x);
            }
            white += level > 215 ? 1 : 0;
            black += level < 50 ? 1 : 0;
        }
    text.white = white + black > 0 ? double(white) / (white + black) : 0;
    return text;
}

TSkyText PlaySkyText(bool multiresolution) {
    ScratchDir home;
    const std::string folder = SkyTextCopy(home, multiresolution);
    EXPECT_FALSE(folder.empty());
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.workDir = folder;
    run.args.insert(run.args.end(), {"-r", "1280x720"});
    TSkyText text;
    playertest::TWindowShot shot;
    run.stopWhen = [&] {
        if (!demotest::WaitLogged(run, kOpens, 30000)) return true;
        demotest::CaptureUntil(15000, [&](const playertest::TWindowShot& s) {
            shot = s;
            text = SkyText(s);
            return s.width == 1280 && text.right - text.left > 100;
        });
        return true;
    };
    run.timeoutMs = 60000;
    playertest::RunPlayer(run);
    demotest::SaveShot(shot, multiresolution ? "sky-text-multiresolution" : "sky-text-enlarged");
    return text;
}

// "Activate multiresolution" in a window of twice the game's size: the
// text's glyphs are drawn at the window's size, sharp to the window's
// pixel, where without it they are the game's pixels enlarged; the line
// stays as wide.
TEST(DemoComponents, MultiresolutionDrawsTextsAtTheWindowsSize) {
    const TSkyText enlarged = PlaySkyText(false), sharp = PlaySkyText(true);
    ASSERT_GT(enlarged.right - enlarged.left, 100) << "the text without the switch";
    ASSERT_GT(sharp.right - sharp.left, 100) << "the text with the switch";
    EXPECT_NEAR(sharp.right - sharp.left, enlarged.right - enlarged.left,
                (enlarged.right - enlarged.left) / 10);
    EXPECT_GT(sharp.white, 3 * enlarged.white) << "sharp " << sharp.white << " enlarged " << enlarged.white;
}

// The pixels of the rectangle that differ between two shots.
int Changed(const playertest::TWindowShot& a, const playertest::TWindowShot& b, int left, int top, int right,
            int bottom) {
    int changed = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (!demotest::Near(a.At(x, y), int(b.At(x, y) >> 16), int(b.At(x, y) >> 8 & 0xFF),
                                int(b.At(x, y) & 0xFF), 16))
                ++changed;
    return changed;
}

// Shots of the garden once the start action opened it: the first, a later
// one, and the player's log. The later one is the first that shows what the
// case expects, or, for a case that expects nothing new, the one after a
// span of the player's frames.
struct TTakeShots {
    playertest::TWindowShot first, later;
    bool shown = false;
    std::string log;
};

using TShows = std::function<bool(const playertest::TWindowShot&)>;

TTakeShots PlayTake(const std::string& folder, const ScratchDir& home, const std::vector<std::string>& args,
                    const TShows& expected = nullptr) {
    playertest::PlayerRun run = demotest::DemoRun(home);
    run.workDir = folder;
    run.args.insert(run.args.end(), args.begin(), args.end());
    TTakeShots shots;
    run.stopWhen = [&] {
        if (!demotest::WaitLogged(run, kOpens, 30000)) return true;
        shots.shown = demotest::CaptureUntil(10000, [&](const playertest::TWindowShot& s) {
            shots.first = s;
            return demotest::Near(s.At(10, 10), 100, 159, 221);
        });
        if (!shots.shown) return true;
        if (expected) {
            // A failed wait leaves the last shot for the case to judge.
            demotest::CaptureUntil(20000, [&](const playertest::TWindowShot& s) {
                shots.later = s;
                return expected(s);
            });
            return true;
        }
        // What the scene's components do over a short span: 24 frames, 400 ms at 60 a second.
        shots.shown = demotest::FramesDrawn(24) && playertest::CaptureWindowTitled(kTitle, shots.later);
        return true;
    };
    run.timeoutMs = 90000;
    playertest::RunPlayer(run);
    shots.log = playertest::FileText(run.logFile);
    return shots;
}

// Take's movie component plays the demo's video (its colour bars) over the
// button at half its size (80 x 60 from the interface's corner), and "-nv"
// plays none; its particle component sends the garden's lights up from the
// button, over the inventory's dark bar, which has none without it.
TEST(DemoComponents, TakesMovieAndParticlesShowOverTheButton) {
    ScratchDir plainHome;
    const TTakeShots plain = PlayTake(TakeCopy(plainHome, {}), plainHome, {});
    ASSERT_TRUE(plain.shown) << plain.log;
    // The bar right of the item slots, which no other part of the game
    // draws over.
    EXPECT_LT(Changed(plain.later, plain.first, 340, 312, 640, 360), 20) << "the bar stays still";
    const TComponent movie{2, 9, "{'m':'videos/intro.mp4','l':true,'a':false,'s':0.5,'o':{'x':0,'y':0}}", {}};
    const TComponent lights{2, 2, "{'pt':0}", {"23:0"}};
    struct TCase {
        const char* name;
        TComponent component;
        std::vector<std::string> args;
        // The rectangle compared with the plain game's, and whether it differs.
        int left, top, right, bottom;
        bool differs;
    };
    const TCase cases[] = {
        {"movie", movie, {}, 4, 316, 76, 356, true},
        {"no videos", movie, {"-nv"}, 4, 316, 76, 356, false},
        {"particles", lights, {}, 0, 290, 640, 360, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir home;
        const std::string folder = TakeCopy(home, {c.component});
        ASSERT_FALSE(folder.empty());
        const auto differs = [&](const playertest::TWindowShot& s) {
            return Changed(s, plain.later, c.left, c.top, c.right, c.bottom) > 50;
        };
        const TTakeShots shots = PlayTake(folder, home, c.args, c.differs ? TShows(differs) : nullptr);
        ASSERT_TRUE(shots.shown) << shots.log;
        demotest::SaveShot(shots.later, std::string("take-") + c.name);
        const int changed = Changed(shots.later, plain.later, c.left, c.top, c.right, c.bottom);
        if (c.differs)
            EXPECT_GT(changed, 50) << "shown over the inventory";
        else
            EXPECT_LT(changed, 20) << "nothing over Take";
    }
}

// A shader text stored compressed, as the editor writes it.
std::string CompressedShaderText(const std::string& plain) {
    uLongf size = compressBound(uLong(plain.size()));
    std::string block(4 + size, '\0');
    for (int i = 0; i < 4; ++i)
        block[size_t(i)] = char((plain.size() >> (8 * i)) & 0xFF);
    compress(reinterpret_cast<Bytef*>(&block[4]), &size, reinterpret_cast<const Bytef*>(plain.data()),
             uLong(plain.size()));
    block.resize(4 + size);
    return "KSCBIN" + Base64Encode(block.data(), uint32_t(block.size()));
}

// A compiled shader that paints whatever its picture covers magenta: the
// sprite's own attributes and matrix, the picture's coverage times the
// drawing's alpha, premultiplied.
std::string TintShaderElement() {
    const std::string vertex =
        "attribute vec2 position; attribute vec2 uv; uniform mat4 mvp_mat; varying vec2 at; "
        "void main() { at = uv; gl_Position = mvp_mat * vec4(position, 0.0, 1.0); }";
    const std::string pixel =
        "uniform sampler2D texel; uniform vec4 color; varying vec2 at; void main() { "
        "float a = texture2D(texel, at).a * color.a; gl_FragColor = vec4(a, 0.0, a, a); }";
    const std::string text = GlslShaderText(vertex, pixel) + ShaderEntry("hlsl4", "ps", "", "x") +
                             ShaderEntry("hlsl4", "vs", "", "x");
    return "<Shaders newId=\"1\" versionedId=\"-1\" tableId=\"36\">\n\t\t<Shader name=\"Tint\" id=\"0\" "
           "order=\"0\" lastModified=\"-1\" ShaderFS=\"\" ShaderVS=\"\" ShaderCompiled=\"" +
           CompressedShaderText(text) + "\">\n\t\t</Shader>";
}

int MagentaPixels(const playertest::TWindowShot& shot, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += demotest::Near(shot.At(x, y), 255, 0, 255, 40) ? 1 : 0;
    return count;
}

// Take's shader component draws the button through the compiled shader
// that the component links: the button turns magenta where its picture
// covers, and nothing else in the inventory does. A shader link that names
// no shader leaves the button as it is.
TEST(DemoComponents, TakesShaderTintsTheButton) {
    struct TCase {
        const char* name;
        const char* link;
        bool tinted;
    };
    const TCase cases[] = {{"the tint shader", "36:0", true}, {"an empty link", "-", false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir home;
        const TComponent shader{2, 7, "{'sh':0,'U':{}}", {c.link}};
        const std::string folder = TakeCopy(
            home, {shader}, {"<Shaders newId=\"0\" versionedId=\"-1\" tableId=\"36\">", TintShaderElement()});
        ASSERT_FALSE(folder.empty());
        const auto tinted = [](const playertest::TWindowShot& s) { return MagentaPixels(s, 4, 316, 76, 356) > 200; };
        const TTakeShots shots = PlayTake(folder, home, {}, c.tinted ? TShows(tinted) : nullptr);
        ASSERT_TRUE(shots.shown) << shots.log;
        demotest::SaveShot(shots.later, std::string("take-shader-") + (c.tinted ? "tinted" : "plain"));
        const int take = MagentaPixels(shots.later, 4, 316, 76, 356);
        if (c.tinted)
            EXPECT_GT(take, 200) << "Take drawn magenta\n" << shots.log;
        else
            EXPECT_EQ(take, 0) << shots.log;
        EXPECT_EQ(MagentaPixels(shots.later, 80, 312, 640, 360), 0) << "only Take is tinted";
    }
}

} // namespace
