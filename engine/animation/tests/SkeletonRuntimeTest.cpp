/*
 * Feeds small inline skeleton JSON and atlas texts to the readers, then checks posed positions,
 * slot states or error messages against values worked out by hand. Most skeleton cases take one
 * path: Read parses the text into a Loaded, a Skeleton is built on that data while the Loaded
 * stays in scope, and Pose or a plain world update prepares what the checks read. The atlas cases
 * parse a text directly, and the last one hands the atlas to the JSON reader in place of the plain
 * loader. The y direction is a static setting on Bone, so a case that changes it must put it back.
 */
#include "animation/skeleton/Animation.h"
#include "animation/skeleton/Atlas.h"
#include "animation/skeleton/AttachmentLoader.h"
#include "animation/skeleton/Skeleton.h"
#include "animation/skeleton/SkeletonData.h"
#include "animation/skeleton/SkeletonJson.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using spine::JsonFormat;

// Makes every attachment without an atlas, as the application's own loader
// does.
class PlainLoader : public spine::AttachmentLoader {
public:
    // Uses the name alone, so an attachment of any path gets an object and no lookup can make a
    // read fail here.
    std::unique_ptr<spine::RegionAttachment> NewRegionAttachment(spine::Skin&, const std::string& name,
                                                                 const std::string&, std::string&) override {
        return std::make_unique<spine::RegionAttachment>(name);
    }
    std::unique_ptr<spine::MeshAttachment> NewMeshAttachment(spine::Skin&, const std::string& name,
                                                             const std::string&, std::string&) override {
        return std::make_unique<spine::MeshAttachment>(name);
    }
};

// The result of one read: data is null when the text was refused, and error then holds the reason.
struct Loaded {
    std::unique_ptr<spine::SkeletonData> data;
    std::string error;
};

// The loader and the reader end with this call, so the data has to stand without them, and the
// error text is copied out before the reader goes.
Loaded Read(const std::string& text, JsonFormat format = JsonFormat::V41) {
    PlainLoader loader;
    spine::SkeletonJson json(loader, format);
    Loaded loaded;
    loaded.data = json.ReadSkeletonData(text.c_str(), text.size());
    loaded.error = json.Error();
    return loaded;
}

// Poses a fresh skeleton with the named animation at time.
void Pose(spine::Skeleton& skeleton, const char* animation, float time, bool loop) {
    // A new state for each call makes time count from the animation's start, with nothing carried
    // over from an earlier pose.
    spine::AnimationState state;
    state.SetAnimation(skeleton.Data().FindAnimation(animation), loop);
    state.Update(time);
    // Comes before Apply because keys that lie ahead of the time set nothing: at 0.25 s in kSlots
    // the first attachment key (0.5 s) is not reached, and slot a must show "open" from the setup
    // pose.
    skeleton.SetToSetupPose();
    state.Apply(skeleton);
    // Apply changes local values, so the world transforms that LocalToWorld and the meshes use are
    // brought up to date last.
    skeleton.UpdateWorldTransform();
}

// Two bones of length 10; the upper one turns from 0 to 90 degrees over one
// second with the given curve on its first key.
std::string Arm(JsonFormat format, const std::string& curve) {
    const char* key = format == JsonFormat::V41 ? "value" : "angle";
    // The curve is spliced in right behind the first key's value, so it must be empty or start
    // with a comma. The lower bone sits at the upper one's tip without a rotation of its own,
    // which keeps the arm straight and its end 20 from the root.
    return std::string(R"({"skeleton":{"spine":"x"},"bones":[{"name":"root"},)") +
           R"({"name":"upper","parent":"root","length":10},{"name":"lower","parent":"upper","x":10,"length":10}],)" +
           R"("animations":{"swing":{"bones":{"upper":{"rotate":[{"time":0,")" + key + R"(":0)" + curve +
           R"(},{"time":1,")" + key + R"(":90}]}}}}})";
}

struct ArmCase {
    const char* name;
    JsonFormat format;
    std::string curve;
    float degrees; // the upper bone's rotation at 0.5 s
};

// The tip is the point (10, 0) of the lower bone, so it lies at 20 * (cos, sin) of the upper
// bone's angle. Linear keys give 90 / 2 = 45 degrees, the curved ones 90 / 8 = 11.25, and a
// stepped key holds 0 until the next key.
TEST(SkeletonRuntime, ArmTipAtHalfTimeFollowsTheCurve) {
    // x(s) = s with these control times, so y = s^3 = 1/8 at half time.
    const ArmCase cases[] = {
        {"3.8 linear", JsonFormat::V38, "", 45},
        {"3.8 curved", JsonFormat::V38, R"(,"curve":0.3333333,"c2":0,"c3":0.6666667,"c4":0)", 11.25f},
        {"3.8 stepped", JsonFormat::V38, R"(,"curve":"stepped")", 0},
        {"4.1 linear", JsonFormat::V41, "", 45},
        {"4.1 curved", JsonFormat::V41, R"(,"curve":[0.3333333,0,0.6666667,0])", 11.25f},
        {"4.1 stepped", JsonFormat::V41, R"(,"curve":"stepped")", 0},
    };
    // Set explicitly because the setting is shared by all skeletons in the process; the expected
    // positive y needs y up.
    spine::Bone::SetYDown(false);
    for (const ArmCase& c : cases) {
        const Loaded loaded = Read(Arm(c.format, c.curve), c.format);
        ASSERT_TRUE(loaded.data) << c.name << ": " << loaded.error;
        spine::Skeleton skeleton(*loaded.data);
        Pose(skeleton, "swing", 0.5f, true);
        float x = 0, y = 0;
        skeleton.Bones()[2].LocalToWorld(10, 0, x, y);
        const float radians = c.degrees * 3.14159265f / 180;
        EXPECT_NEAR(x, 20 * std::cos(radians), 1e-3) << c.name;
        EXPECT_NEAR(y, 20 * std::sin(radians), 1e-3) << c.name;
    }
}

// At 1.5 s the one-second loop is back at 0.5 s and 45 degrees, so the tip is at 20 * 0.7071 =
// 14.14 on both axes, with y negated.
TEST(SkeletonRuntime, YDownMirrorsTheWorldAndLoopingWraps) {
    const Loaded loaded = Read(Arm(JsonFormat::V41, ""));
    ASSERT_TRUE(loaded.data) << loaded.error;
    spine::Skeleton skeleton(*loaded.data);
    spine::Bone::SetYDown(true);
    Pose(skeleton, "swing", 1.5f, true); // wraps to 0.5
    // Put back before the checks for the sake of the other cases. The tip still comes out
    // mirrored, since Pose has already worked the flip into the world transforms.
    spine::Bone::SetYDown(false);
    float x = 0, y = 0;
    skeleton.Bones()[2].LocalToWorld(10, 0, x, y);
    EXPECT_NEAR(x, 20 * std::sqrt(0.5f), 1e-3);
    EXPECT_NEAR(y, -20 * std::sqrt(0.5f), 1e-3);
}

// Half way to -10 is -5; blending the raw angles would give 175.
TEST(SkeletonRuntime, ThreeEightTurnsTheShortWay) {
    // 350 degrees after 0 is 10 degrees back in the 3.8 format.
    const std::string text = R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"root":{"rotate":[)"
                             R"({"time":0,"angle":0},{"time":1,"angle":350}]}}}}})";
    const Loaded loaded = Read(text, JsonFormat::V38);
    ASSERT_TRUE(loaded.data) << loaded.error;
    spine::Skeleton skeleton(*loaded.data);
    Pose(skeleton, "a", 0.5f, false);
    EXPECT_NEAR(skeleton.Bones()[0].rotation, -5, 1e-4);
}

// A weighted vertex is a bone count followed by bone number, x, y and weight for each bone; the
// flat mesh lists bare x, y pairs, as many numbers as its uvs. The deform's offset 2 skips the
// first vertex's pair, so [2,6] moves the second vertex from (4, 0) to (6, 6) at 1 s.
const char* const kMesh = R"({"bones":[{"name":"root"},{"name":"a","parent":"root"},
  {"name":"b","parent":"root","x":10,"y":20}],
  "slots":[{"name":"skin","bone":"root","attachment":"weighted"},{"name":"flat","bone":"a","attachment":"plain"}],
  "skins":[{"name":"default","attachments":{
    "skin":{"weighted":{"type":"mesh","uvs":[0,0,1,0,0,1],"triangles":[0,1,2],
      "vertices":[2, 1,0,0,0.5, 2,0,0,0.5,  1, 1,0,0,1,  1, 2,3,4,1]}},
    "flat":{"plain":{"type":"mesh","uvs":[0,0,1,0,0,1],"triangles":[0,1,2],"vertices":[0,0,4,0,0,4]}}}}],
  "animations":{"bend":{"attachments":{"default":{"flat":{"plain":{"deform":[
    {"time":0},{"time":1,"offset":2,"vertices":[2,6]}]}}}}}}})";

TEST(SkeletonRuntime, WeightedVertexLiesBetweenItsBones) {
    const Loaded loaded = Read(kMesh);
    ASSERT_TRUE(loaded.data) << loaded.error;
    spine::Skeleton skeleton(*loaded.data);
    // No animation is applied: this relies on a new skeleton already standing in its setup pose,
    // with its slots' attachments set.
    skeleton.UpdateWorldTransform();
    const spine::Slot& slot = skeleton.Slots()[0];
    ASSERT_TRUE(slot.attachment);
    float world[6] = {};
    // The cast is unchecked and holds because kMesh declares this attachment as a mesh. The output
    // takes two floats per vertex, six for three vertices.
    static_cast<const spine::MeshAttachment*>(slot.attachment)->ComputeWorldVertices(skeleton, slot, world);
    // Vertex 0 is half bone a's origin (0, 0) and half bone b's (10, 20), so (5, 10); vertex 1
    // sits on a's origin; vertex 2 is (3, 4) from b, so (13, 24).
    const float expected[6] = {5, 10, 0, 0, 13, 24};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(world[i], expected[i]) << i;
}

TEST(SkeletonRuntime, DeformMovesMeshVerticesAlongItsKeys) {
    // A deform's curve is one percent for all of its offsets: without one the
    // middle is half way, a symmetric curve passes half way at the middle, a
    // stepped one holds the first key.
    struct Case {
        const char* curve; // empty: the first key as kMesh has it
        // Half of the offset (2, 6) takes the second vertex from (4, 0) to (5, 3); the stepped row
        // leaves it at (4, 0). The other two vertices have no offset.
        float expected[6];
        float tolerance;
    } cases[] = {{"", {0, 0, 5, 3, 0, 4}, 1e-5f},
                 {R"("curve":[0.25,0,0.75,1])", {0, 0, 5, 3, 0, 4}, 1e-4f},
                 {R"("curve":"stepped")", {0, 0, 4, 0, 0, 4}, 1e-4f}};
    for (const Case& c : cases) {
        std::string text = kMesh;
        if (*c.curve != 0) {
            // The closing brace is part of the search, so only the deform's first key matches and
            // not the one at time 1. If kMesh loses this exact text, find gives npos and replace
            // throws.
            const std::string first = R"({"time":0})";
            text.replace(text.find(first), first.size(), std::string(R"({"time":0,)") + c.curve + "}");
        }
        const Loaded loaded = Read(text);
        ASSERT_TRUE(loaded.data) << loaded.error;
        spine::Skeleton skeleton(*loaded.data);
        Pose(skeleton, "bend", 0.5f, false);
        const spine::Slot& slot = skeleton.Slots()[1];
        float world[6] = {};
        static_cast<const spine::MeshAttachment*>(slot.attachment)->ComputeWorldVertices(skeleton, slot, world);
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(world[i], c.expected[i], c.tolerance) << c.curve << " " << i;
    }
}

// The draw order key moves slot a two places back, from "abc" to "bca", and the key without
// offsets restores the setup order. A null name takes the attachment away.
const char* const kSlots = R"({"bones":[{"name":"root"}],
  "slots":[{"name":"a","bone":"root","attachment":"open"},{"name":"b","bone":"root"},{"name":"c","bone":"root"}],
  "skins":[{"name":"default","attachments":{"a":{"open":{},"closed":{}}}}],
  "animations":{"act":{
    "slots":{"a":{"attachment":[{"time":0.5,"name":"closed"},{"time":0.75,"name":null}],
                  "rgba":[{"time":0,"color":"ffffffff"},{"time":1,"color":"00000000"}]}},
    "drawOrder":[{"time":0.5,"offsets":[{"slot":"a","offset":2}]},{"time":0.9}]}}})";

// The rows at 0.5 and 0.9 sit exactly on keys: a key counts from its own time on, not only after
// it.
TEST(SkeletonRuntime, AttachmentAndDrawOrderKeysSwitchAtTheirTimes) {
    const Loaded loaded = Read(kSlots);
    ASSERT_TRUE(loaded.data) << loaded.error;
    spine::Skeleton skeleton(*loaded.data);
    struct Case {
        float time;
        const char* attachment; // null: none
        const char* order;
    } cases[] = {{0.25f, "open", "abc"}, {0.5f, "closed", "bca"}, {0.6f, "closed", "bca"}, {0.8f, nullptr, "bca"},
                 {0.9f, nullptr, "abc"}};
    for (const Case& c : cases) {
        // One skeleton serves all rows, so it is the reset in Pose that keeps a row from seeing
        // the attachment or order left by the row before.
        Pose(skeleton, "act", c.time, false);
        const spine::Attachment* shown = skeleton.Slots()[0].attachment;
        // No attachment becomes an empty string on both sides, because a std::string cannot be
        // built from null.
        EXPECT_EQ(shown ? shown->Name() : std::string(), c.attachment ? c.attachment : "") << c.time;
        std::string order;
        // Slot names are single letters, so joining them spells the order.
        for (const spine::Slot* slot : skeleton.DrawOrder()) order += slot->data.name;
        EXPECT_EQ(order, c.order) << c.time;
    }
}

// From ffffffff to 00000000 over one second, a quarter of the way leaves 1 - 0.25 = 0.75 in each
// channel, alpha included.
TEST(SkeletonRuntime, ColourKeysBlendLinearly) {
    const Loaded loaded = Read(kSlots);
    ASSERT_TRUE(loaded.data) << loaded.error;
    spine::Skeleton skeleton(*loaded.data);
    Pose(skeleton, "act", 0.25f, false);
    for (float channel : skeleton.Slots()[0].color) EXPECT_FLOAT_EQ(channel, 0.75f);
}

struct BadCase {
    const char* name;
    std::string text;
    // Matched as a part of the message, so the reader may add details around it.
    const char* error;
};

TEST(SkeletonRuntime, RefusesBadSkeletonsWithAReason) {
    const std::string bones = R"("bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}])";
    // Ends inside the open attachment object; each mesh case adds its own fields and then closes
    // with }}}}]}.
    const std::string mesh = R"("skins":[{"name":"default","attachments":{"s":{"m":{"type":"mesh",)";
    // The mesh rows have a single uv pair and so one vertex, which makes index 1 the first bad
    // one. Bone 5 is named where only bone 0 exists, a count of 9 is followed by just four
    // numbers, and offset 3 is too far for one slot.
    const BadCase cases[] = {
        {"not JSON", "{\"bones\":[", "invalid JSON"},
        {"array root", "[]", "not a JSON object"},
        {"unknown parent", R"({"bones":[{"name":"b","parent":"nobody"}]})", "parent bone not found"},
        {"slot bone", R"({"slots":[{"name":"s","bone":"x"}]})", "slot bone not found"},
        {"triangle index", "{" + bones + "," + mesh + R"("uvs":[0,0],"vertices":[0,0],"triangles":[0,0,1]}}}}]})",
         "triangle index out of range"},
        {"bone number", "{" + bones + "," + mesh + R"("uvs":[0,0],"vertices":[1,5,0,0,1],"triangles":[]}}}}]})",
         "bone number out of range"},
        {"bone count", "{" + bones + "," + mesh + R"("uvs":[0,0],"vertices":[9,0,0,0,1],"triangles":[]}}}}]})",
         "bad bone count"},
        {"draw order", "{" + bones + R"(,"animations":{"a":{"drawOrder":[{"offsets":[{"slot":"s","offset":3}]}]}}})",
         "draw order offset out of range"},
        {"colour", "{" + bones + R"(,"animations":{"a":{"slots":{"s":{"rgba":[{"color":"zz"}]}}}}})", "bad colour"},
        {"number type", R"({"bones":[{"name":"b","x":"far"}]})", "not a number"},
    };
    for (const BadCase& c : cases) {
        const Loaded loaded = Read(c.text);
        // A refused text gives no data at all, not the part read before the error.
        EXPECT_FALSE(loaded.data) << c.name;
        EXPECT_NE(loaded.error.find(c.error), std::string::npos) << c.name << ": " << loaded.error;
    }
}

// The ik section and the clipping attachment are passed over without an error, even though the
// slot names that attachment; looking it up then gives null.
TEST(SkeletonRuntime, SkipsUnsupportedSectionsAndKeepsTheRest) {
    const Loaded loaded =
        Read(R"({"bones":[{"name":"root"}],"ik":[{"name":"x"}],"slots":[{"name":"s","bone":"root","attachment":"c"}],
        "skins":[{"name":"default","attachments":{"s":{"c":{"type":"clipping"}}}}],"animations":{"a":{}}})");
    ASSERT_TRUE(loaded.data) << loaded.error;
    EXPECT_EQ(loaded.data->animations.size(), 1u);
    EXPECT_FALSE(loaded.data->defaultSkin->GetAttachment(0, "c"));
}

// One set of checks covers both layouts, so the older xy, size, orig and offset lines must read
// the same as bounds and offsets, and "rotate: true" the same as 90.
TEST(SkeletonAtlas, ReadsBothLayouts) {
    const std::string old = "\nhero.png\nsize: 64,32\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                            "head\n  rotate: false\n  xy: 16, 8\n  size: 16, 8\n  orig: 20, 10\n  offset: 2, 1\n"
                            "  index: -1\narm\n  rotate: true\n  xy: 0, 0\n  size: 8, 16\n";
    const std::string modern = "hero.png\nsize:64,32\nfilter:Linear,Linear\npma:true\n"
                               "head\nbounds:16,8,16,8\noffsets:2,1,20,10\narm\nbounds:0,0,8,16\nrotate:90\n";
    for (const std::string& text : {old, modern}) {
        const spine::Atlas atlas(text.c_str(), static_cast<int>(text.size()), "chars/");
        ASSERT_EQ(atlas.Error(), "");
        ASSERT_EQ(atlas.Pages().size(), 1u);
        // The folder argument "chars/" does not become part of the page's name.
        EXPECT_EQ(atlas.Pages()[0]->name, "hero.png");
        const spine::AtlasRegion* head = atlas.FindRegion("head");
        ASSERT_TRUE(head);
        // On the 64 x 32 page head starts at 16 / 64 and 8 / 32, both 0.25, and ends at 32 / 64
        // and 16 / 32, both 0.5.
        EXPECT_FLOAT_EQ(head->u, 0.25f);
        EXPECT_FLOAT_EQ(head->v, 0.25f);
        EXPECT_FLOAT_EQ(head->u2, 0.5f);
        EXPECT_FLOAT_EQ(head->v2, 0.5f);
        EXPECT_EQ(head->originalWidth, 20);
        const spine::AtlasRegion* arm = atlas.FindRegion("arm");
        ASSERT_TRUE(arm);
        EXPECT_EQ(arm->degrees, 90);
        // Turned, the 8 x 16 region takes 16 x 8 on the page.
        EXPECT_FLOAT_EQ(arm->u2, 0.25f);
        EXPECT_FLOAT_EQ(arm->v2, 0.25f);
    }
}

// The first row ends at 60 + 8 = 68 on a page 64 wide. Without a size line no region fits, and a
// number with trailing letters or a missing second value is refused by the name of its field.
TEST(SkeletonAtlas, RefusesRegionsOutsideTheirPageAndBadNumbers) {
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"past the edge", "p.png\nsize:64,32\nr\nbounds:60,0,8,8\n", "outside its page"},
        {"negative", "p.png\nsize:64,32\nr\nbounds:-1,0,8,8\n", "outside its page"},
        {"no page size", "p.png\nr\nbounds:0,0,8,8\n", "outside its page"},
        {"bad number", "p.png\nsize:64,32\nr\nbounds:0,0,8x,8\n", "bad value for bounds"},
        {"missing number", "p.png\nsize:64,32\nr\nxy:0\n", "bad value for xy"},
    };
    for (const auto& c : cases) {
        const spine::Atlas atlas(c.text.c_str(), static_cast<int>(c.text.size()), "");
        EXPECT_NE(atlas.Error().find(c.error), std::string::npos) << c.name << ": " << atlas.Error();
        // An error leaves no regions behind, not even partly read ones.
        EXPECT_TRUE(atlas.Regions().empty()) << c.name;
    }
}

TEST(SkeletonAtlas, AttachmentsTakeTheirRegionsCoordinates) {
    const std::string atlasText = "p.png\nsize:64,32\nhead\nbounds:16,8,16,8\n";
    const spine::Atlas atlas(atlasText.c_str(), static_cast<int>(atlasText.size()), "");
    const std::string text = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"head"}],
        "skins":[{"name":"default","attachments":{"s":{"head":{"width":16,"height":8},
          "m":{"type":"mesh","path":"head","uvs":[0,0,1,1],"vertices":[0,0,1,1],"triangles":[]}}}}]})";
    // Built on the atlas itself, so each attachment must find its region: "head" by its own name,
    // the mesh "m" by its path.
    spine::SkeletonJson json(atlas, JsonFormat::V41);
    const auto data = json.ReadSkeletonData(text.c_str(), text.size());
    ASSERT_TRUE(data) << json.Error();
    const auto* region = static_cast<const spine::RegionAttachment*>(data->defaultSkin->GetAttachment(0, "head"));
    // The first corner pairs the region's left edge (0.25) with its larger v (0.5).
    EXPECT_FLOAT_EQ(region->uvs[0], 0.25f);
    EXPECT_FLOAT_EQ(region->uvs[1], 0.5f);
    const auto* mesh = static_cast<const spine::MeshAttachment*>(data->defaultSkin->GetAttachment(0, "m"));
    // Mesh uvs are given within the region and mapped onto the page: 0 becomes 0.25 and 1 becomes
    // 0.5 on both axes.
    const std::vector<float> uvs = {0.25f, 0.25f, 0.5f, 0.5f};
    EXPECT_EQ(mesh->uvs, uvs);

    const std::string missing = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],
        "skins":[{"name":"default","attachments":{"s":{"gone":{}}}}]})";
    // The same reader is used a second time, and its error now tells of this read.
    EXPECT_FALSE(json.ReadSkeletonData(missing.c_str(), missing.size()));
    EXPECT_NE(json.Error().find("region not found in atlas: gone"), std::string::npos);
}

} // namespace
