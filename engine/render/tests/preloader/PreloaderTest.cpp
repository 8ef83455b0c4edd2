// The picture preloader: the queue's choice of the next picture, its threads
// decoding into their own pools, the hand-over to the main thread and its
// frame budget, pools that fill up, cancelling and orphans. Built a second
// time under ThreadSanitizer by the test command.

#include "PictureTestHost.h"
#include "platform/Clock.h"
#include "platform/tests/ScratchDir.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPicturePreloadQueue.h"
#include "render/pictures/TPicturePreloader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

wxString Path(const ScratchDir& dir, const std::string& name) {
    return wxString::FromCStr((dir / name).c_str());
}

// An opaque PNG whose every pixel is (seed, width, height).
void WritePicture(const ScratchDir& dir, const std::string& name, int32_t width, int32_t height,
                  uint8_t seed) {
    TPictureIO picture;
    picture.SetSize(width, height);
    ASSERT_TRUE(picture.Allocate(false));
    for (int32_t i = 0; i < width * height; ++i)
        picture.WritePixel(picture.GetPixelData() + 3 * i, seed, uint8_t(width), uint8_t(height), 255);
    ASSERT_TRUE(picture.SaveImage(Path(dir, name), false));
}

// Runs the main loop's hand-over until the condition holds (10 s at most).
bool HandOverUntil(TPicturePreloadQueue& queue, const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
        queue.CreateDecodedTextures(GetTicksMs(), [] { return GetTicksMs(); });
        SleepMs(2);
    }
    return done();
}

} // namespace

TEST(PreloadQueue, TakeNextPrefersTheLowestPriorityUnlessTheFirstIsUnranked) {
    struct Case {
        std::vector<int32_t> priorities;
        size_t taken;
    } cases[] = {{{999, 999, -2}, 2}, {{-1, -2, 5}, 0}, {{999, 5, 5}, 1}, {{9999999, 10000000}, 0}};
    for (const Case& c : cases) {
        TPicturePreloadQueue queue;
        queue.Resume();
        std::vector<std::unique_ptr<TPictureIO>> pictures;
        for (int32_t priority : c.priorities) {
            pictures.push_back(std::make_unique<TPictureIO>());
            pictures.back()->SetPriority(priority);
            queue.Queue(pictures.back().get());
        }
        EXPECT_EQ(queue.TakeNext(), pictures[c.taken].get()) << c.priorities[0];
        EXPECT_EQ(pictures[c.taken]->GetPreloadStateRaw(), kPreloadDecoding);
        pictures[c.taken]->SetPreloadState(kPreloadFinished);
    }
}

TEST(PreloadQueue, SuspendedQueueHandsOutNothing) {
    TPicturePreloadQueue queue;
    TPictureIO picture;
    queue.Queue(&picture);
    EXPECT_EQ(queue.TakeNext(), nullptr);
    queue.Resume();
    EXPECT_EQ(queue.TakeNext(), &picture);
    picture.SetPreloadState(kPreloadFinished);
}

// The main loop checks its 12 ms before each texture: one started at 11 ms
// is made, none after 12.
TEST(PreloadQueue, HandOverStopsOnceTheFrameBudgetIsSpent) {
    TPicturePreloadQueue queue;
    TPictureIO pictures[3];
    for (TPictureIO& picture : pictures)
        queue.PushDecoded(&picture);
    const uint64_t times[] = {100, 111, 113};
    int call = 0;
    queue.CreateDecodedTextures(100, [&] { return times[std::min(call++, 2)]; });
    ASSERT_EQ(queue.PicturesAwaitingTexture().size(), 1u);
    EXPECT_EQ(queue.PicturesAwaitingTexture()[0], &pictures[2]);
    queue.PicturesAwaitingTexture().clear();
    for (TPictureIO& picture : pictures)
        picture.SetPreloadState(kPreloadNone);
}

class Preloader : public ::testing::Test {
protected:
    void Start(int32_t threads, int64_t poolSize = 65536) {
        m_host = std::make_unique<PictureTestHost>(threads, poolSize);
        m_host->Install();
    }
    TPicturePreloadQueue& Queue() { return *m_host->Queue(); }

    ScratchDir m_dir;
    std::unique_ptr<PictureTestHost> m_host;
};

// While the game loads the queue is suspended: a queued picture that must
// be drawn is taken back and loaded on the main thread.
TEST_F(Preloader, SuspendedQueueFallsBackToASynchronousLoad) {
    Start(1);
    WritePicture(m_dir, "a.png", 4, 4, 1);
    TPictureIO picture(TSprite(Path(m_dir, "a.png")), false);
    Queue().Queue(&picture);
    EXPECT_EQ(picture.GetPreloadState(), kPreloadQueued);
    EXPECT_TRUE(picture.EnsureLoaded(false));
    EXPECT_EQ(Queue().QueuedCount(), 0u);
}

TEST_F(Preloader, ThreadsDecodeAndTheMainThreadMakesTheTextures) {
    Start(3);
    std::vector<std::unique_ptr<TPictureIO>> pictures;
    std::vector<TPictureIO*> list;
    for (int i = 0; i < 24; ++i) {
        const std::string name = "p" + std::to_string(i) + ".png";
        WritePicture(m_dir, name, 8 + i, 5, uint8_t(i));
        pictures.push_back(std::make_unique<TPictureIO>(TSprite(Path(m_dir, name)), false));
        list.push_back(pictures.back().get());
    }
    Queue().QueueMany(list);
    Queue().Resume();
    ASSERT_TRUE(HandOverUntil(Queue(), [&] {
        for (TPictureIO* picture : list)
            if (!picture->SpriteHandleRef()) return false;
        return true;
    }));
    for (int i = 0; i < 24; ++i) {
        const TestSprite& sprite = m_host->Sprite(list[size_t(i)]->SpriteHandleRef());
        EXPECT_EQ(sprite.width, 8 + i);
        EXPECT_EQ(sprite.pixels[0], uint8_t(i)) << i;
        EXPECT_EQ(list[size_t(i)]->GetPreloadState(), kPreloadFinished);
    }
}

// A picture that does not fit its preloader's pool waits until the pool is
// empty; the main thread, waiting for a picture of that preloader, makes the
// pending textures first. The pool grows to whole MiB: one 400 × 400 picture
// (640000 bytes) fills a pool of 1 MiB.
TEST_F(Preloader, FullPoolDrainsWhenTheMainThreadWaits) {
    Start(1, 65536);
    std::vector<std::unique_ptr<TPictureIO>> pictures;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "big" + std::to_string(i) + ".png";
        WritePicture(m_dir, name, 400, 400 + i, uint8_t(i));
        pictures.push_back(std::make_unique<TPictureIO>(TSprite(Path(m_dir, name)), false));
        Queue().Queue(pictures.back().get());
    }
    Queue().Resume();
    TPicturePreloader* preloader = nullptr;
    for (int i = 0; i < 5000 && (preloader == nullptr || !preloader->IsBlocked()); ++i) {
        SleepMs(2);
        if (pictures[0]->GetPreloadStateRaw() == kPreloadDecoded) preloader = pictures[0]->GetPreloader();
    }
    ASSERT_NE(preloader, nullptr);
    ASSERT_TRUE(preloader->IsBlocked());
    EXPECT_EQ(preloader->GetPool()->capacity, 1048576);
    ASSERT_TRUE(pictures[1]->EnsureLoaded(false));
    EXPECT_TRUE(pictures[0]->SpriteHandleRef()) << "made first, so the pool could drain";
    EXPECT_EQ(pictures[1]->GetPreloader(), preloader) << "decoded by the thread, not on the main thread";
    ASSERT_TRUE(pictures[2]->EnsureLoaded(false));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_host->Sprite(pictures[size_t(i)]->SpriteHandleRef()).height, 400 + i);
}

TEST_F(Preloader, MissingFileIsHandedOverWithoutPixelsAndFails) {
    Start(1);
    TPictureIO picture(TSprite(Path(m_dir, "none.png")), false);
    Queue().Queue(&picture);
    Queue().Resume();
    ASSERT_TRUE(HandOverUntil(Queue(), [&] { return picture.GetPreloadState() == kPreloadFinished; }));
    EXPECT_TRUE(picture.IsLoadFailed());
    EXPECT_FALSE(picture.EnsureLoaded(false));
}

// Destroying an animation does not wait for frames in decode: they become
// the queue's and are deleted when their decode ends; the others are
// cancelled or stay with their owner.
TEST_F(Preloader, CancelManyOrphansPicturesInDecode) {
    Start(2);
    std::vector<TPictureIO*> frames;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "f" + std::to_string(i) + ".png";
        WritePicture(m_dir, name, 120, 90, uint8_t(i));
        frames.push_back(new TPictureIO(TSprite(Path(m_dir, name)), false));
    }
    Queue().QueueMany(frames);
    Queue().Resume();
    SleepMs(3);
    Queue().CancelMany(frames);
    for (TPictureIO* frame : frames)
        delete frame;
    ASSERT_TRUE(HandOverUntil(Queue(), [&] { return Queue().OrphanCount() == 0; }));
    EXPECT_EQ(Queue().QueuedCount(), 0u);
}

// A picture that lets its sprite go while queued leaves the queue.
TEST_F(Preloader, ReleasingAQueuedPictureCancelsIt) {
    Start(1);
    WritePicture(m_dir, "a.png", 4, 4, 1);
    auto picture = std::make_unique<TPictureIO>(TSprite(Path(m_dir, "a.png")), false);
    Queue().Queue(picture.get());
    picture.reset();
    EXPECT_EQ(Queue().QueuedCount(), 0u);
}
