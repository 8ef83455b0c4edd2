// The skeleton back ends over hand-made skeletons: loading from files and
// from memory, version detection and the cache, instances and playback.
#include "BonesTestSupport.h"

#include "animation/bones/BonesSystemSpine.h"
#include "animation/bones/KAttachmentLoader.h"
#include "animation/bones/SpineRenderObject.h"
#include "animation/skeleton/Animation.h"
#include "animation/skeleton/Atlas.h"
#include "animation/skeleton/Attachment.h"
#include "animation/skeleton/Skeleton.h"
#include "animation/skeleton/SkeletonData.h"
#include "platform/tests/LogCapture.h"
#include "render/pictures/TPictureIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace bonestest;

// The tests' expected angles and times rest on these numbers: swing turns the arm 90 degrees in
// 0.5 s, which is 180 degrees a second, tiny lasts 0.002 s, and rest leaves the arm at 0. The
// order matters too, since animations are also addressed by index.
const std::string kHero = Skeleton(Turn("swing", 0.5f, 90) + "," + Turn("tiny", 0.002f, 10) + "," +
                                   Turn("rest", 1, 0));

// Nothing is checked here, so a text that fails to load still gives a back end, with a
// SkeletonCount of 0. Without an atlas the length passed is 0 and strlen is not called on the null
// pointer.
std::unique_ptr<SpineBonesSystem> FromMemory(const std::string& skeleton, const char* atlas = nullptr,
                                             const wxString& path = L"chars/hero.json") {
    auto bones = std::make_unique<BonesSystem_Spine>();
    bones->LoadFromMemory(path, L"chars", skeleton.data(), int32_t(skeleton.size()), atlas,
                          atlas != nullptr ? int32_t(std::strlen(atlas)) : 0);
    return bones;
}

// Bone 1 is the arm, after the root. This reads the pose left by the last update and poses nothing
// itself, so a test has to call Update, SetTime or MixIn first.
float ArmRotation(const SpineBonesSystem& bones, int32_t skeleton = 0) {
    return bones.SkeletonAt(skeleton)->Bones()[1].rotation;
}

// Valid for a skeleton loaded with an atlas, where the attachment leads to its page and the page
// to the record with the picture. Without an atlas the first cast would be wrong, because the
// attachment then holds the record directly. The first slot in draw order must show an attachment.
std::string PagePicturePath(const spine::Skeleton& skeleton) {
    const spine::Attachment* arm = skeleton.DrawOrder().front()->attachment;
    const auto* page = static_cast<const spine::AtlasPage*>(arm->rendererObject.Get());
    const auto* record = static_cast<const SpineRenderObject*>(page->rendererObject.Get());
    return std::string(record->picture->PathRef().c_str());
}

// --- Loading ---

TEST(BonesLoading, BackslashNamesAreStoredWithSlashesAndFindTheirAtlas) {
    GameFolder game;
    game.Write("chars/hero.json", kHero);
    game.Write("chars/hero.atlas", kAtlas);
    BonesSystem_Spine bones;
    bones.Load({L"chars\\hero.json"});
    ASSERT_EQ(bones.GetFiles().size(), 1u);
    EXPECT_EQ(bones.GetFiles()[0], wxString(L"chars/hero.json"));
    ASSERT_EQ(bones.SkeletonCount(), 1);
    EXPECT_TRUE(bones.HasAtlas());
    // The picture was found beside the skeleton although the file was named with a backslash. The
    // doubled slash is part of the stored path and the comparison is exact.
    EXPECT_EQ(PagePicturePath(*bones.SkeletonAt(0)), "chars//hero.png");
}

TEST(BonesLoading, AMissingFileKeepsItsNameButAddsNoSkeleton) {
    GameFolder game;
    game.Write("a.json", Skeleton(Turn("one", 1, 10)));
    game.Write("c.json", Skeleton(Turn("three", 1, 10)));
    LogCapture log;
    BonesSystem_Spine bones;
    bones.Load({L"a.json", L"b.json", L"c.json"});
    EXPECT_EQ(bones.GetFiles().size(), 3u);
    EXPECT_EQ(bones.SkeletonCount(), 2);
    EXPECT_EQ(bones.CurrentSkeleton(), bones.SkeletonAt(0));
    // Skeletons are numbered without gaps while the file list keeps the missing name. So c.json is
    // file 2 but skeleton 1, and asking for skeleton 2 or -1 gives an empty list.
    EXPECT_EQ(bones.GetAnimationNames(1), std::vector<std::string>{"three"});
    EXPECT_TRUE(bones.GetAnimationNames(2).empty());
    EXPECT_TRUE(bones.GetAnimationNames(-1).empty());
    EXPECT_NE(log.Text().find("spine: missing file b.json"), std::string::npos);
}

TEST(BonesLoading, WithoutAtlasEveryAttachmentGetsItsOwnPicture) {
    const auto bones = FromMemory(kHero);
    EXPECT_FALSE(bones->HasAtlas());
    const spine::Attachment* arm = bones->SkeletonAt(0)->DrawOrder().front()->attachment;
    const auto* record = static_cast<const SpineRenderObject*>(arm->rendererObject.Get());
    // The adjacent literals join to chars///arm/upper.png, the folder followed by the attachment's
    // path and the extension. The slashes are not collapsed in the stored path, whereas the
    // attachment's own path below stays without folder and extension.
    EXPECT_EQ(std::string(record->picture->PathRef().c_str()), "chars/" "/" "" "/" "arm/upper.png");
    EXPECT_EQ(arm->path, "arm/upper");
}

TEST(BonesLoading, FromMemoryCutsThePathAtItsHash) {
    const auto bones = FromMemory(kHero, nullptr, L"a/b.json#3");
    EXPECT_EQ(bones->GetFiles(), std::vector<wxString>{L"a/b.json"});
}

TEST(BonesLoading, ComposedFilesCarryTheirAtlasAfterTheFirstMarker) {
    ComposedData composed;
    // The text is passed with a null atlas, so HasAtlas can be true just because the part after
    // the marker was taken as one.
    const std::string split = kHero + '\x01' + kAtlas;
    const auto bones = FromMemory(split);
    ASSERT_EQ(bones->SkeletonCount(), 1);
    EXPECT_TRUE(bones->HasAtlas());

    // The reader gets nothing before a leading marker, and the atlas made
    // from the rest goes again (the leak check sees it).
    const auto empty = FromMemory(std::string("\x01") + kAtlas);
    EXPECT_EQ(empty->SkeletonCount(), 0);
    EXPECT_EQ(empty->CurrentSkeleton(), nullptr);
}

TEST(BonesLoading, BadTextsAreRefusedNamingTheFile) {
    SetLogLevel(3);
    // The 8 is the length of the text being replaced. If the atlas text no longer holds it, find
    // gives npos and replace throws, so a change to kAtlas has to keep this line. The cases below
    // hold a pointer into this string, which therefore has to live to the end of the test.
    const std::string outside = std::string(kAtlas).replace(std::string(kAtlas).find("xy: 0, 0"), 8, "xy: 60, 60");
    // In the last case one uv pair against five vertex numbers marks a weighted mesh: one
    // influence, then bone 5, x, y and weight. The skeleton has a single bone, so number 5 must be
    // refused instead of being looked up.
    struct Case {
        const char* name;
        std::string skeleton;
        const char* atlas;
        const char* reason;
    } cases[] = {
        {"bad json", "{\"bones\":[", nullptr, "chars/hero.json"},
        {"region outside its page", kHero, outside.c_str(), "chars/hero.json: atlas"},
        {"bone number", R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],"skins":[{"name":"d",)"
                        R"("attachments":{"s":{"m":{"type":"mesh","uvs":[0,0],"vertices":[1,5,0,0,1],"triangles":[]}}}}]})",
         nullptr, "chars/hero.json"},
    };
    for (const Case& c : cases) {
        // A capture for each case keeps the message of an earlier case from satisfying a later
        // one.
        LogCapture log;
        const auto bones = FromMemory(c.skeleton, c.atlas);
        EXPECT_EQ(bones->SkeletonCount(), 0) << c.name;
        EXPECT_NE(log.Text().find(std::string("Error: ") + c.reason), std::string::npos) << c.name << log.Text();
    }
}

TEST(BonesLoading, TheThreeEightBackEndPoses) {
    const std::string text = Skeleton(Turn("swing", 1, 90, true), "3.8.99");
    BonesSystem_Spine3 bones;
    bones.LoadFromMemory(L"old.json", L"", text.data(), int32_t(text.size()), nullptr, 0);
    const int32_t instance = bones.AddInstance("swing", true);
    // The swing here takes 1 s for 90 degrees, so half a second gives 45.
    bones.Update(instance, true, 0.5f);
    EXPECT_NEAR(ArmRotation(bones), 45, 1e-3);
}

TEST(BonesLoading, TheThreeEightBackEndPrintsReadErrorsToStandardOutput) {
    const std::string text = "{\"skeleton\":{\"spine\":\"3.8.99\"},\"bones\":[";
    BonesSystem_Spine3 bones;
    // Capturing has to begin before the load and end before the checks, so that the text holds the
    // back end's output alone.
    testing::internal::CaptureStdout();
    bones.LoadFromMemory(L"old.json", L"", text.data(), int32_t(text.size()), nullptr, 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(bones.SkeletonCount(), 0);
    // Searching backwards from position 0 can match at the very start, which makes this a test for
    // the prefix.
    EXPECT_EQ(printed.rfind("Error: old.json: ", 0), 0u) << printed;
}

TEST(BonesPlayback, SkinsAndAttachmentsActOnTheCurrentSkeleton) {
    const std::string text = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"a"}],)"
                             R"("skins":[{"name":"default","attachments":{"s":{"a":{},"b":{}}}},)"
                             R"({"name":"red","attachments":{"s":{"a":{"width":7}}}}]})";
    const auto bones = FromMemory(text);
    // The reference stays on the live slot, so each later check sees what the call before it
    // changed.
    const spine::Slot& slot = bones->SkeletonAt(0)->Slots()[0];
    bones->SetAttachment("s", "b");
    EXPECT_EQ(slot.attachment->Name(), "b");
    // The red skin has an entry for a but none for b, so the slot has to show a again before the
    // skin changes. The width of 7 then tells red's a from the default one, since both have the
    // same name.
    bones->SetAttachment("s", "a");
    bones->SetSkin("red");
    EXPECT_EQ(static_cast<const spine::RegionAttachment*>(slot.attachment)->width, 7);
    // An unknown name leaves the skin as it was instead of clearing it.
    bones->SetSkin("no such skin");
    EXPECT_EQ(bones->SkeletonAt(0)->GetSkin()->Name(), "red");
}

// --- Detection and the cache ---

TEST(BonesCache, DetectsTheRuntimeVersionFromTheText) {
    // The second text has its key at byte 29, so looking at the start is not enough. A quoted 3.8
    // counts even as a bone's name, while a skeleton key inside an array's element does not. The
    // last text is not JSON as a whole, because atlas text follows the marker.
    struct Case {
        const char* name;
        std::string text;
        int version; // 0 none, 3 or 4
    } cases[] = {
        {"key at byte 1, not JSON after it", R"({"skeleton": broken)", 4},
        {"key further back, parsed", R"({"bones":[],"more":"padding","skeleton":{}})", 4},
        {"quoted 3.8 anywhere", R"({"bones":[{"name":"3.8"}]})", 3},
        {"neither", "just some text", 0},
        {"array root", R"(["padding beyond twenty bytes", {"skeleton":{}}])", 0},
        {"composed: skeleton key late, atlas after the marker",
         R"({"bones":[],"padding":"xxxxxxxx","skeleton":{}})" + std::string("\x01") + kAtlas, 4},
    };
    for (const Case& c : cases) {
        // The caller owns the detected back end. When there is none, both casts of the null
        // pointer give null and the version becomes 0.
        std::unique_ptr<BonesSystem> bones(DetectSpineVersion(c.text.data(), int32_t(c.text.size())));
        const int version = dynamic_cast<BonesSystem_Spine3*>(bones.get()) ? 3
                            : dynamic_cast<BonesSystem_Spine*>(bones.get()) ? 4
                                                                            : 0;
        EXPECT_EQ(version, c.version) << c.name;
    }
}

TEST(BonesCache, ObjectsOfOnePathShareOneBackEnd) {
    GameFolder game;
    game.Write("hero.json", kHero);
    SpineCache& cache = SpineCache::Instance();
    BonesSystem* first = cache.Load(L"hero.json");
    ASSERT_NE(first, nullptr);
    // Each Load of the path adds a use, so two Loads need two Releases: after the first the back
    // end is still found, after the second it is gone. FindPath adds no use and compares case
    // exactly.
    EXPECT_EQ(cache.Load(L"hero.json"), first);
    EXPECT_EQ(cache.FindPath(L"Hero.json"), nullptr);
    cache.Release(first);
    EXPECT_EQ(cache.FindPath(L"hero.json"), first);
    cache.Release(first);
    EXPECT_EQ(cache.FindPath(L"hero.json"), nullptr);
    EXPECT_EQ(cache.Load(L"missing.json"), nullptr);
}

TEST(BonesCache, OutfitsShareWhileTheirListStaysTheSame) {
    GameFolder game;
    game.Write("chars/hero.json", kHero);
    game.Write("chars/cape.json", Skeleton(Turn("flap", 1, 5)));
    SpineCache& cache = SpineCache::Instance();
    CacheUses uses;
    BonesSystem* first = uses.Keep(CreateBonesSystem(cache, 7, {L"chars\\hero.json", L"chars/cape.json"}));
    ASSERT_NE(first, nullptr);
    // Names are compared after backslashes become slashes and the part from the hash is cut, so
    // this list equals the first one. The order counts: the same two files reversed make another
    // back end, which takes the place of the first under outfit 7.
    EXPECT_EQ(uses.Keep(CreateBonesSystem(cache, 7, {L"chars/hero.json#2", L"chars/cape.json"})), first);
    BonesSystem* other = uses.Keep(CreateBonesSystem(cache, 7, {L"chars/cape.json", L"chars/hero.json"}));
    EXPECT_NE(other, first);
    EXPECT_EQ(cache.FindOutfit(7), other);
    // An empty list gives null and also makes the cache forget the outfit.
    EXPECT_EQ(CreateBonesSystem(cache, 7, {}), nullptr);
    EXPECT_EQ(cache.FindOutfit(7), nullptr);
}

// --- Playback ---

TEST(BonesPlayback, EachInstanceIsPosedFromTheSetupPose) {
    const auto bones = FromMemory(kHero);
    const int32_t swing = bones->AddInstance("swing", true);
    const int32_t rest = bones->AddInstance("rest", true);
    EXPECT_EQ(swing, 0);
    EXPECT_EQ(rest, 1);
    bones->Update(swing, true, 0.25f);
    // 0.25 s at 180 degrees a second gives 45. Both instances share one skeleton, so the 0
    // expected after updating rest shows that swing's 45 degrees did not carry over.
    EXPECT_NEAR(ArmRotation(*bones), 45, 1e-3);
    bones->Update(rest, true, 0.25f);
    EXPECT_NEAR(ArmRotation(*bones), 0, 1e-3);
}

TEST(BonesPlayback, AReleasedInstanceIsReusedAtTimeZero) {
    const auto bones = FromMemory(kHero);
    const int32_t swing = bones->AddInstance("swing", true);
    bones->AddInstance("rest", true);
    bones->Update(swing, true, 0.3f);
    bones->ReleaseInstance(swing);
    // The freed number 0 is handed out again instead of a new 2, and the count stays at 2. The old
    // time of 0.3 must not pass to the new animation.
    EXPECT_EQ(bones->AddInstance("tiny", true), 0);
    EXPECT_EQ(bones->GetInstanceTime(0), 0.0f);
    EXPECT_EQ(bones->StateOf(0)->Current()->Name(), "tiny");
    EXPECT_EQ(bones->InstanceCount(), 2);
}

TEST(BonesPlayback, InstanceNumbersOutsideTheListChangeNothing) {
    const auto bones = FromMemory(kHero);
    EXPECT_EQ(bones->GetInstanceTime(0), 0.0f);
    bones->AddInstance("swing", true);
    bones->Update(0, true, 0.2f);
    // With one instance present, 1 is the first number past the end. None of these calls may reach
    // instance 0, which keeps its 0.2 s and is not released, so the next instance added gets
    // number 1. An unknown instance reports the floor of 0.001 as its duration.
    for (const int32_t instance : {-1, 1, 99}) {
        EXPECT_EQ(bones->GetInstanceTime(instance), 0.0f);
        bones->ReleaseInstance(instance);
        bones->Update(instance, true, 0.4f);
        bones->SetTime(instance, 0.4f);
        EXPECT_EQ(bones->GetInstanceDuration(instance), 0.001f);
    }
    EXPECT_FLOAT_EQ(bones->GetInstanceTime(0), 0.2f);
    EXPECT_EQ(bones->AddInstance("swing", true), 1);
}

TEST(BonesPlayback, SetTimeHandsTheRuntimeOnlyTheDifference) {
    const auto bones = FromMemory(kHero);
    const int32_t a = bones->AddInstance("rest", true);
    const int32_t b = bones->AddInstance("swing", true);
    bones->Update(a, true, 0.1f);
    bones->SetTime(b, 0.2f); // another instance: the whole time
    EXPECT_FLOAT_EQ(bones->StateOf(b)->Time(), 0.2f);
    // The state advances by 0.3 - 0.2 = 0.1. Handing over the whole 0.3 again would put it at 0.5.
    // The arm then stands at 0.3 × 180 = 54 degrees.
    bones->SetTime(b, 0.3f); // the same one: the difference
    EXPECT_FLOAT_EQ(bones->StateOf(b)->Time(), 0.3f);
    EXPECT_NEAR(ArmRotation(*bones), 54, 1e-3);
}

TEST(BonesPlayback, DurationsKeepAMarginAndAFloor) {
    const auto bones = FromMemory(kHero);
    // An instance's duration is the animation's less 0.002: 0.5 gives 0.498. For tiny that leaves
    // 0, so the floor of 0.001 applies. GetAnimationDuration gives the full length, and 0 for
    // index 3, which is past the last animation.
    EXPECT_NEAR(bones->GetInstanceDuration(bones->AddInstance("swing", true)), 0.498f, 1e-6);
    EXPECT_NEAR(bones->GetInstanceDuration(bones->AddInstance("tiny", true)), 0.001f, 1e-6);
    EXPECT_NEAR(bones->GetAnimationDuration(0), 0.5f, 1e-6);
    EXPECT_EQ(bones->GetAnimationDuration(3), 0.0f);
}

TEST(BonesPlayback, InstancesByFileAndAnimationIds) {
    GameFolder game;
    game.Write("hero.json", Skeleton(Turn("a", 1, 1) + "," + Turn("b", 1, 2) + "," + Turn("c", 1, 3)));
    game.Write("cape.json", Skeleton(Turn("d", 1, 4) + "," + Turn("e", 1, 5)));
    BonesSystem_Spine bones;
    bones.Load({L"hero.json", L"cape.json"});
    std::vector<int32_t> ids;
    for (const auto& [id, name] : bones.GetAnimations())
        ids.push_back(id);
    // An id is the skeleton's number times 1000 plus the animation's index, so e, the second
    // animation of the second file, is 1 × 1000 + 1 = 1001.
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2, 1000, 1001}));

    LogCapture log;
    // The part from the hash is ignored when the file is looked up, and the skeleton found becomes
    // the current one.
    EXPECT_EQ(bones.AddInstanceOf("cape.json#2", "e", true), 0);
    EXPECT_EQ(bones.CurrentSkeleton(), bones.SkeletonAt(1));
    // AddInstance always plays on the first skeleton, and finds the name
    // there, whichever skeleton is current.
    EXPECT_EQ(bones.AddInstance("b", true), 1);
    EXPECT_EQ(bones.CurrentSkeleton(), bones.SkeletonAt(0));
    EXPECT_EQ(bones.StateOf(1)->Current()->Name(), "b");
    // Each failure returns -1 and logs its own message, with the file name quoted as given, hash
    // included. For CreateInstance the first number selects the skeleton and the second the
    // animation.
    EXPECT_EQ(bones.AddInstanceOf("boots.json#1", "a", true), -1);
    EXPECT_EQ(bones.AddInstanceOf("hero.json", "zzz", true), -1);
    EXPECT_EQ(bones.CreateInstance(5, 0, true), -1);
    EXPECT_EQ(bones.CreateInstance(0, 9, true), -1);
    const std::string text = log.Text();
    EXPECT_NE(text.find("File boots.json#1 is not in container"), std::string::npos);
    EXPECT_NE(text.find("Animation zzz is not in spine file"), std::string::npos);
    EXPECT_NE(text.find("Id 5 is not in container"), std::string::npos);
    EXPECT_NE(text.find("Animation 9 is not in spine file"), std::string::npos);
}

TEST(BonesPlayback, MixInLaysOverThePoseOfTheSameSkeletonOnly) {
    GameFolder game;
    game.Write("hero.json", Skeleton(Turn("swing", 1, 90) + "," + Turn("other", 1, 30)));
    game.Write("cape.json", Skeleton(Turn("flap", 1, 60)));
    BonesSystem_Spine bones;
    bones.Load({L"hero.json", L"cape.json"});
    const int32_t swing = bones.AddInstanceOf("hero.json", "swing", true);
    const int32_t other = bones.AddInstanceOf("hero.json", "other", true);
    const int32_t flap = bones.AddInstanceOf("cape.json", "flap", true);
    bones.Update(swing, true, 0.5f);
    EXPECT_NEAR(ArmRotation(bones), 45, 1e-3);
    {
        LogCapture log;
        // The flap belongs to the cape while the hero is current, so the call is refused with a
        // message and neither skeleton moves: the hero's arm stays at 45, the cape's at 0.
        bones.MixIn(flap, 0.5f);
        EXPECT_NE(log.Text().find("Cannot mix in spine animation because it's not the same skeleton"),
                  std::string::npos);
    }
    EXPECT_NEAR(ArmRotation(bones), 45, 1e-3);
    EXPECT_NEAR(ArmRotation(bones, 1), 0, 1e-3);
    bones.MixIn(other, 0.5f);
    // At 0.5 s the other animation stands at 30 × 0.5 = 15. It replaces swing's 45 for the same
    // bone; the two are neither added nor averaged.
    EXPECT_NEAR(ArmRotation(bones), 15, 1e-3);
}

TEST(BonesPlayback, PlacementScaleAndBounds) {
    const auto bones = FromMemory(kHero);
    const int32_t instance = bones->AddInstance("rest", true);
    bones->Update(instance, true, 0);
    bones->SetPosition(instance, 100, 50);
    bones->SetScale(instance, -2, 2);
    // The arm region: 20 × 10 around x 10 of the arm bone, mirrored and
    // doubled; y grows downwards.
    const TRect bounds = bones->GetBounds(instance);
    // The region spans x 0 to 20 and y -5 to 5. Scaling by -2, 2 gives x -40 to 0 and y -10 to 10,
    // and moving by 100, 50 gives x 60 to 100 and y 40 to 60. The mirrored side still yields a
    // positive width.
    EXPECT_EQ(bounds.x, 60);
    EXPECT_EQ(bounds.y, 40);
    EXPECT_EQ(bounds.width, 40);
    EXPECT_EQ(bounds.height, 20);
    EXPECT_EQ(bones->GetBounds(-1).width, 0);
}

TEST(BonesPlayback, MeshesBeyondTheScratchAreLeftOutOfTheBounds) {
    std::string uvs, vertices;
    // The vertices run from x 0 to 1500 at y 5, so a counted mesh would be 1500 wide; the height
    // would be 0 either way. Both lists get 3002 numbers, and equal lengths make the vertices
    // plain x, y pairs.
    for (int i = 0; i < 1501; ++i) {
        uvs += std::string(i ? "," : "") + "0,0";
        vertices += std::string(i ? "," : "") + std::to_string(i) + ",5";
    }
    const std::string text =
        R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"m"}],"skins":[{"name":"default",)"
        R"("attachments":{"s":{"m":{"type":"mesh","uvs":[)" + uvs + R"(],"vertices":[)" + vertices +
        R"(],"triangles":[0,1,2]}}}}]})";
    const auto bones = FromMemory(text);
    // The mesh has to load, otherwise empty bounds would prove nothing.
    ASSERT_EQ(bones->SkeletonCount(), 1);
    const TRect bounds = bones->GetBounds(0);
    EXPECT_EQ(bounds.width, 0);
    EXPECT_EQ(bounds.height, 0);
}

} // namespace
