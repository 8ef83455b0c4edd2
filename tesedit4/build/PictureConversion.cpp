/*
 * Decides for each sprite picture whether it is packed as it is or through a WebP copy, and makes
 * that copy on a worker thread. ConvertPicture adds the container entry at once and points the
 * sprite at it, while StartConversion hands the file to a free slot of a shared pool. The pool's
 * lock guards the slots, and an atomic count of running workers lets callers wait without it.
 * WaitForPictureConversions has to run before the converted files are read, since until then a
 * target may be incomplete.
 */
#include "build/PictureConversion.h"
#include "build/OutsideFiles.h"

#include "build/BuildProgress.h"
#include "data/store/TSprite.h"
#include "files/TFile.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"
#include "platform/wxThread.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPictureMEM.h"
#include "render/pictures/TPixelPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A worker's place, with a pixel buffer that one conversion after another reuses. The path is the
// target, and it stays after the worker ends until the slot is reused or the pool is cleared.
struct PictureSlot {
    std::unique_ptr<TPixelPool> pixels;
    bool inUse = false;
    wxString path;
    std::thread worker;
};

struct PictureConversionPool {
    std::mutex lock;
    std::atomic<int32_t> running{0};
    std::vector<std::unique_ptr<PictureSlot>> slots;
};

PictureConversionPool& Pool() {
    static PictureConversionPool pool;
    return pool;
}

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Folds ASCII letters only; the bytes of other UTF-8 characters are left as they are.
wxString Lower(const wxString& text) {
    std::string s = text.ToUtf8();
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return wxString::FromUtf8(s.data(), s.size());
}

// Compares with the targets, not the sources, so it recognizes a sprite path that is itself a
// converted copy.
bool InPool(const wxString& path) {
    PictureConversionPool& pool = Pool();
    const std::lock_guard<std::mutex> guard(pool.lock);
    for (const auto& slot : pool.slots)
        if (slot->path == path) return true;
    return false;
}

// Equal times count as not older, so such a target is kept.
bool IsOlder(const wxString& target, const wxString& source) {
    int64_t targetTime = 0, sourceTime = 0;
    GetFileTimes(target, nullptr, &targetTime, nullptr);
    GetFileTimes(source, nullptr, &sourceTime, nullptr);
    return targetTime < sourceTime;
}

bool Decode(TPictureIO& picture, const wxString& source, TPixelPool* pixels) {
    picture.SetPixelData(pixels);
    return picture.LoadFile(NormalizePathCopy(source), 2);
}

// The scaled size is cut to whole pixels: a width of 101 at ratio 0.5 becomes 50.
bool Encode(TPictureIO& picture, const wxString& target, float ratioX, float ratioY) {
    if (ratioX == 1.0f && ratioY == 1.0f) return picture.SaveImage(target, true);
    TPictureIO scaled;
    const wxSize size(int32_t(float(picture.GetPixelWidth()) * ratioX),
                      int32_t(float(picture.GetPixelHeight()) * ratioY));
    return ScalePicture(scaled, picture, size, 0, false) && scaled.SaveImage(target, true);
}

bool Convert(const wxString& source, const wxString& target, float ratioX, float ratioY, TPixelPool* pixels) {
    TPictureIO picture;
    if (!Decode(picture, source, pixels)) {
        WriteBuildReportLine(wxString(L"Missing: ") + source);
        PostBuildMessage(wxString(L"Could not load: ") + source);
        if (GetLogLevel() >= 1) Log(1, L"Failed to load picture '%ls'", source.wc_str());
        return false;
    }
    return Encode(picture, target, ratioX, ratioY);
}

// Takes the paths by value because the thread outlives the call that started it. The slot is freed
// and the count lowered under one lock, so whoever sees the lower count and then takes the lock
// also finds the free slot.
void PictureConversionWorker(PictureSlot* slot, wxString source, wxString target, float ratioX,
                             float ratioY) {
    Convert(source, target, ratioX, ratioY, slot->pixels.get());
    PictureConversionPool& pool = Pool();
    const std::lock_guard<std::mutex> guard(pool.lock);
    slot->inUse = false;
    pool.running.fetch_sub(1);
}

void StartConversion(const wxString& source, const wxString& target, float ratioX, float ratioY) {
    PictureConversionPool& pool = Pool();
    const int32_t limit = PictureWorkerLimit();
    // Waits without the lock, which the workers need in order to finish.
    while (pool.running.load() >= limit)
        Sleep(5);
    const std::lock_guard<std::mutex> guard(pool.lock);
    while (int32_t(pool.slots.size()) < limit) {
        auto slot = std::make_unique<PictureSlot>();
        slot->pixels = std::make_unique<TPixelPool>(kPictureSlotBytes);
        slot->path = target;
        pool.slots.push_back(std::move(slot));
    }
    // Counted before the thread exists, so WaitForPictureConversions cannot miss it and the worker
    // cannot lower the count first.
    pool.running.fetch_add(1);
    // The old thread must be joined before a new one is assigned, because assigning over a
    // joinable std::thread ends the program. Joining under the lock cannot deadlock: a worker
    // clears inUse inside its last locked section.
    for (auto& slot : pool.slots) {
        if (slot->inUse) continue;
        // The slot's previous worker has cleared its flag; it ends at once.
        if (slot->worker.joinable()) slot->worker.join();
        slot->inUse = true;
        slot->path = target;
        slot->worker = std::thread(PictureConversionWorker, slot.get(), source, target, ratioX, ratioY);
        return;
    }
}

// On failure the sprite keeps its old path; on success it takes the entry name that AddFile gave
// back.
bool AddEntry(TSprite& sprite, TComposedFile& container, FileEntryMap& entries, const wxString& path,
              uint64_t flags) {
    wxString entry;
    if (!container.AddFile(path, entry, entries, flags)) return false;
    sprite.SetPath(TUtf8String::FromWx(entry));
    return true;
}

// Scaling converts every format, even WebP. Otherwise convertWebp converts all but WebP, and
// without it PNG, WebP and, with keepJpeg, JPEG stay as they are. In that last case a missing BMP
// also gives false, so that ConvertPicture tries to add it and reports it.
bool NeedsConversion(const wxString& source, const wxString& ext, bool convertWebp, bool keepJpeg,
                     bool scale) {
    if (scale) return true;
    if (convertWebp) return ext != L"webp";
    const bool jpeg = ext == L"jpg" || ext == L"jpeg";
    return ext != L"png" && ext != L"webp" && !(keepJpeg && jpeg) && FileExists(source);
}

} // namespace

// The processors this build may run on, not all the machine has: a build
// pinned to a few would otherwise start a worker for every processor.
int32_t PictureWorkerLimit() {
    return std::max(1, int32_t(GetUsableProcessorCount()) - 1);
}

// The old extension goes into the name so that Hero.png and Hero.jpg get different targets. The
// normalized path "../art/Hero.png" becomes "tmp/__/art/Hero_png.webp".
wxString PictureTargetPath(const wxString& source) {
    wxString path = NormalizePathCopy(source);
    while (path.StartsWith(L"/"))
        path = path.Mid(1);
    wxString safe;
    const wxArrayString parts = SplitString(path, L'/');
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) safe += L"/";
        safe += parts[i] == L".." ? wxString(L"__") : parts[i];
    }
    const wxString ext = wxFileName::GetExt(safe);
    wxFileName::SetFullName(safe, wxFileName::GetNameOnly(safe) + L"_" + ext + L".webp");
    return wxString(L"tmp/") + safe;
}

void ConvertPicture(TSprite& sprite, TComposedFile& container, FileEntryMap& entries, bool convertWebp,
                    bool keepJpeg, float ratioX, float ratioY) {
    const wxString source = sprite.GetPath();
    if (source.IsEmpty() || wxFileName::GetNameOnly(source).IsEmpty()) return;
    const wxString ext = Lower(wxFileName::GetExt(source));
    const bool jpeg = ext == L"jpg" || ext == L"jpeg";
    // The sprite already points at a copy from the pool, whose worker may still be writing, so its
    // size is left for the writing of the container.
    if (InPool(source)) {
        AddEntry(sprite, container, entries, source, kEntryPictureSizeScrambled | kEntryMeasuredAtWriting);
        return;
    }
    // Paths beginning with "tmp" are not scaled, which keeps a converted copy from being scaled
    // twice.
    const bool scale = (ratioX != 1.0f || ratioY != 1.0f) && !source.StartsWith(L"tmp");
    if (!NeedsConversion(source, ext, convertWebp, keepJpeg, scale)) {
        if (!AddEntry(sprite, container, entries, source, kEntryPictureSizeScrambled))
            ReportMissingFile(source);
        return;
    }
    // Noted now because the entry will name the copy, and the source would otherwise escape
    // OutsideProjectFiles.
    NoteBuildInput(source);
    const wxString target = PictureTargetPath(source);
    const wxString folder = GetPathDirectory(target);
    if (!DirExists(folder)) MakeDirectories(folder);
    // Another sprite has already brought in this target, so no second worker may write the same
    // file.
    if (entries.count(std::wstring(target.wc_str(), target.Len())) != 0) {
        const uint64_t flags =
            jpeg ? kEntryMeasuredAtWriting : kEntryMeasuredAtWriting | kEntryPictureSizeScrambled;
        AddEntry(sprite, container, entries, target, flags);
        return;
    }
    // A copy left by an earlier run is used again unless its source is newer.
    if (!FileExists(target) || IsOlder(target, source)) StartConversion(source, target, ratioX, ratioY);
    AddEntry(sprite, container, entries, target, kEntryPictureSizeScrambled | kEntryMeasuredAtWriting);
}

// No conversion may be started meanwhile. A count of zero means the work is done, though a thread
// may still be ending, hence the joins. Clearing the slots frees their pixel buffers and forgets
// the paths that InPool compares.
void WaitForPictureConversions() {
    PictureConversionPool& pool = Pool();
    while (pool.running.load() > 0)
        Sleep(2);
    const std::lock_guard<std::mutex> guard(pool.lock);
    for (auto& slot : pool.slots)
        if (slot->worker.joinable()) slot->worker.join();
    pool.slots.clear();
}

bool ConvertPictureFile(const wxString& source, const wxString& target, float ratioX, float ratioY) {
    TPixelPool pixels(kPictureSlotBytes);
    return Convert(source, target, ratioX, ratioY, &pixels);
}
