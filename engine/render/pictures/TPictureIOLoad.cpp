// How a TPictureIO gets from its path to a sprite: choosing the decoder,
// reading the header, decoding, making the sprite (or taking a cached one),
// the synchronous load on the main thread, the waiting road for a picture a
// preloader has, loading from memory and from pixels, and the bookkeeping of
// load failures.

#include "files/TFile.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/TMutex.h"
#include "platform/wxFileName.h"
#include "render/pictures/LoadedPictures.h"
#include "render/pictures/PictureProfiler.h"
#include "render/pictures/TPictureFormat.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPicturePreloadQueue.h"
#include "render/pictures/TPicturePreloader.h"
#include "render/pictures/TPixelPool.h"

#include <algorithm>
#include <vector>

namespace {

// Never destroyed: pictures that other statics hold leave the list when the
// process ends by exit(), as Xlib ends it when the X server goes, and the
// statics go in no order this file controls.
TMutex& LoadedMutex() {
    static auto* mutex = new TMutex;
    return *mutex;
}

std::vector<TPictureIO*>& LoadedList() {
    static auto* list = new std::vector<TPictureIO*>;
    return *list;
}

TPicturePreloadQueue* PreloadRegistry() {
    TPictureHost* host = GetPictureHost();
    return host != nullptr ? host->PictureRegistry() : nullptr;
}

bool QueueHasThreads() {
    TPicturePreloadQueue* queue = PreloadRegistry();
    return queue != nullptr && queue->HasThreads();
}

void LogHeaderError(const wxString& path) {
    if (GetLogLevel() >= 1)
        Log(1, L"Error reading header from image %s", wxFileName::GetFullName(path).wc_str());
}

void LogDataError(const wxString& path) {
    if (GetLogLevel() >= 1)
        Log(1, L"Error reading data from image %s", wxFileName::GetFullName(path).wc_str());
}

} // namespace

// Called after each load attempt, so a picture already listed is not added twice. The list holds
// bare pointers, which is why the destructor has to take its picture out.
void AddToLoadedPictures(TPictureIO* picture) {
    TMutexLocker lock(&LoadedMutex());
    std::vector<TPictureIO*>& list = LoadedList();
    if (std::find(list.begin(), list.end(), picture) == list.end()) list.push_back(picture);
}

void RemoveFromLoadedPictures(TPictureIO* picture) {
    TMutexLocker lock(&LoadedMutex());
    std::vector<TPictureIO*>& list = LoadedList();
    list.erase(std::remove(list.begin(), list.end(), picture), list.end());
}

// Lets listed pictures be tried again. The list mutex is taken before the state mutex; code that
// needs both must keep that order or risk a deadlock. Pictures return to the list at their next
// load attempt.
void ForgetPictureLoadFailures() {
    const bool threads = QueueHasThreads() || GetPictureHost() == nullptr;
    TMutexLocker lock(&LoadedMutex());
    for (TPictureIO* picture : LoadedList()) {
        picture->m_loadFailed.store(false);
        TMutexLocker state(&TPictureIO::PreloadStateMutex());
        // Only a finished picture goes back to none; one that is queued or being decoded still
        // belongs to the preloader. The field is written directly because the state mutex is
        // already held here.
        if (threads && picture->m_preloadState == kPreloadFinished) {
            picture->m_preloadState = kPreloadNone;
            picture->SetPixelData(nullptr);
        }
    }
    LoadedList().clear();
}

void TPictureIO::AddToLoadedPictures() {
    ::AddToLoadedPictures(this);
}

// Opens the file only if the caller has not. On failure the format may still be set, so that the
// caller can ask it whether the error was logged and close it.
bool TPictureIO::ReadHeader(TFile& file, std::unique_ptr<TPictureFormat>& format) {
    const wxString path = GetPath();
    if (!file.IsOpened() && !file.Open(path)) return false;
    format = ChooseFormat(file, wxFileName::GetExt(path));
    int32_t w = 0, h = 0;
    if (!format || !format->ReadHeader(file, w, h)) return false;
    SetAlpha(true);
    // An SVG is sized for its scale before pixels are allocated: 101 × 50 at 0.5 becomes 50 × 25.
    // Other formats keep the file's size here and are scaled when the sprite is made.
    if (format->GetType() == TPictureFormat::kSVG && m_scale != 1.0f) {
        w = int32_t(float(w) * m_scale);
        h = int32_t(float(h) * m_scale);
    }
    SetSize(w, h);
    return true;
}

bool TPictureIO::DecodeFile() {
    const wxString path = GetPath();
    if (!path.IsEmpty() && GetLogLevel() >= 3) Log(3, L"loading image '%s'", path.wc_str());
    TFile file;
    std::unique_ptr<TPictureFormat> format;
    if (!ReadHeader(file, format)) {
        // No format means that the file did not open or no decoder was chosen, so nothing has been
        // logged by a decoder yet.
        if (!format || !format->FailureLogged()) LogHeaderError(path);
        return false;
    }
    // The header must have been read by now, because it sets the size that the pixels are
    // allocated for.
    if (!Allocate(true)) return false;
    if (!format->Decode(file, *this)) {
        format->Close();
        if (!format->FailureLogged()) LogDataError(path);
        return false;
    }
    format->Close();
    return true;
}

bool TPictureIO::ReuseCachedSprite() {
    TPictureHost* host = GetPictureHost();
    if (host == nullptr) return false;
    TSpritePtr cached = host->FindSprite(GetName().ToUtf8());
    if (!cached) return false;
    m_sprite = std::move(cached);
    // Balances the ReleaseUse in ReleaseSprite.
    host->AddUse(*m_sprite);
    m_loadFailed.store(false);
    ForgetPixels();
    int32_t w = 0, h = 0;
    // No header is read on this road, so the sprite is the source of the size.
    host->GetSpriteSize(*m_sprite, w, h);
    SetSize(w, h);
    return true;
}

bool TPictureIO::MakeSprite() {
    TPictureHost* host = GetPictureHost();
    if (host == nullptr) return false;
    // The pixels of an SVG already have the scaled size. Scaling them again at 0.5 would take a
    // width of 100 to 50 and then to 25.
    if (m_scale != 1.0f && !GetPath().EndsWith(L".svg"))
        m_sprite = host->QueueScaledSprite(m_pixels, m_pixelWidth, m_pixelHeight, m_bytesPerPixel, m_scale,
                                           m_stride);
    else
        m_sprite =
            host->MakeSprite(m_pixels, m_pixelWidth, m_pixelHeight, m_bytesPerPixel, m_stride, m_noTrim);
    if (!m_sprite) return false;
    uint8_t* mask = nullptr;
    int32_t rowBytes = 0;
    // The mask is attached before the sprite enters the cache, so a picture that finds it there
    // gets the mask as well. The sprite takes the array over, so it is not freed here.
    if (m_hitMask && BuildHitMask(mask, rowBytes)) host->SetSpriteMask(*m_sprite, mask, rowBytes);
    host->AddSprite(GetName().ToUtf8(), m_sprite);
    return true;
}

void TPictureIO::ReleasePreloadResult() {
    TPicturePreloadQueue* queue = PreloadRegistry();
    if (queue != nullptr && queue->HasThreads() && GetPreloadStateRaw() != kPreloadNone)
        queue->ReleaseResult(this);
}

// Turns decoded pixels into a sprite. The cache is asked again because another picture with the
// same key may have made the sprite since this one was decoded. A caller that keeps the pixels
// skips the cache, as reusing a sprite drops them.
bool TPictureIO::Load(bool keepPixels) {
    bool result = false;
    if (m_pixels != nullptr) {
        if (!keepPixels && ReuseCachedSprite()) {
            ReleasePreloadResult();
            return true;
        }
        result = MakeSprite();
        if (!keepPixels) {
            FreePixels();
            SetPixelData(nullptr);
        }
    }
    // Runs even when there were no pixels, so a picture whose decoding failed also gives up its
    // place with the preloader.
    ReleasePreloadResult();
    return result;
}

// The path is stored first because the cache key and the decoder both read it. A picture marked as
// failed is refused until the mark is cleared, so a missing file is not opened again at each draw.
// In mode 0 a cached sprite saves reading the file at all.
bool TPictureIO::LoadFile(const wxString& path, uint32_t mode) {
    TStopWatch watch;
    this->path = TUtf8String::FromWx(path);
    if (m_loadFailed.load() || path.IsEmpty()) return false;
    TPictureHost* host = GetPictureHost();
    if (m_pool == nullptr && host != nullptr) SetPixelData(host->MainPixelPool());
    if (mode == 0 && ReuseCachedSprite()) return true;
    bool result = DecodeFile();
    int32_t readTime = 0;
    if (!result) {
        FreePixels();
    } else if (mode <= 1) {
        readTime = int32_t(watch.Time().GetValue());
        watch.Start();
        result = Load(mode == 1);
    }
    // Kept pixels must outlive the next load into the same pool.
    if (result && mode != 0 && !DetachFromPool()) result = false;
    if (GetLogLevel() >= 3)
        Log(3, L"%dms for %s %dms to read", int32_t(watch.Time().GetValue()), path.wc_str(), readTime);
    // Failed pictures are listed as well, which is how ForgetPictureLoadFailures finds them.
    m_loadFailed.store(!result);
    AddToLoadedPictures();
    return result;
}

bool TPictureIO::LoadSynchronously(bool keepPixels) {
    if (m_loadFailed.load() || IsPathEmpty()) return false;
    // With the state at none, ReleasePreloadResult leaves the queue alone during this load.
    SetPreloadState(kPreloadNone);
    const wxString path = GetPath();
    const std::string zoneName = path.ToUtf8();
    TPictureZone zone(kZonePictureLoad, zoneName.c_str(), -1);
    // A pool with something in use is let go here, so LoadFile then takes the main thread's pool.
    if (m_pool != nullptr && m_pool->used != 0) SetPixelData(nullptr);
    LoadFile(path, keepPixels ? 1 : 0);
    // The sprite decides, not LoadFile's result, which can be false after the sprite was made if
    // the pixels could not be detached from the pool.
    return m_sprite != nullptr;
}

bool TPictureIO::EnsureLoaded(bool keepPixels) {
    if (m_sprite) return true;
    TPicturePreloadQueue* queue = PreloadRegistry();
    // The order of the tests matters: RemoveQueued changes the queue, so it comes last and runs
    // only if nothing else has decided. A picture taken out of the queue is loaded here at once;
    // one a thread already has is waited for.
    const bool synchronous = (GetPictureHost() != nullptr && !QueueHasThreads()) ||
                             GetPreloadStateRaw() == kPreloadNone || IsPathEmpty() ||
                             (queue != nullptr && queue->RemoveQueued(this));
    if (synchronous || queue == nullptr) return LoadSynchronously(keepPixels);
    return WaitForPreloader();
}

// Must only be called with a queue present. Each pass collects what the threads have decoded and
// ends once this picture is among it or its state is finished. Pictures collected for others stay
// in the queue's own awaiting list, so they are not lost when the loop ends.
bool TPictureIO::WaitForPreloader() {
    TPicturePreloadQueue& queue = *PreloadRegistry();
    const std::string path = GetPath().ToUtf8();
    TPictureZone zone(kZonePictureLoad, ("wait for thread:" + path).c_str(), -1);
    queue.MoveToFront(this);
    std::vector<TPictureIO*>& awaiting = queue.PicturesAwaitingTexture();
    for (;;) {
        if (GetPreloadStateRaw() == kPreloadFinished) break;
        std::vector<TPictureIO*> decoded = queue.TakeAllDecoded();
        awaiting.insert(awaiting.end(), decoded.begin(), decoded.end());
        auto mine = std::find(awaiting.begin(), awaiting.end(), this);
        if (mine != awaiting.end()) {
            // Taken out before Load, so that the picture is not made a second time from the list.
            // The loop ends even if no sprite came of it; the return value tells.
            awaiting.erase(mine);
            TPictureZone create(kZonePictureLoad, ("create " + path).c_str(), -1);
            Load(false);
            break;
        }
        // A blocked preloader waits for its pool: make its pictures first.
        TPicturePreloader* preloader = GetPreloader();
        if (preloader != nullptr && preloader->IsBlocked()) {
            // Gathered into a separate list first, because erasing from awaiting while walking it
            // would invalidate the iterators.
            std::vector<TPictureIO*> same;
            for (TPictureIO* picture : awaiting)
                if (picture->GetPreloader() == preloader) same.push_back(picture);
            for (TPictureIO* picture : same) {
                awaiting.erase(std::find(awaiting.begin(), awaiting.end(), picture));
                const std::string name = "create " + picture->GetPath().ToUtf8();
                TPictureZone create(kZonePictureLoad, name.c_str(), -1);
                picture->Load(false);
            }
        }
        // Makes one texture for another picture instead of sleeping, then looks again for this
        // one.
        if (!awaiting.empty()) {
            queue.CreateFirstTexture();
            continue;
        }
        // Nothing is left to do, so the threads get time. The state is read again to avoid a
        // needless pause if the picture finished during this pass.
        if (GetPreloadStateRaw() != kPreloadFinished) SleepMs(3);
    }
    return m_sprite != nullptr;
}

// The answer is in width, not in the return value, which is true on each path. A width other than
// zero counts as known. If it is still zero after the header was tried, the picture is marked as
// failed and later loads are refused.
bool TPictureIO::ReadSize() {
    if (width != 0 || IsPathEmpty() || m_loadFailed.load()) return true;
    TStopWatch watch;
    TFile file;
    std::unique_ptr<TPictureFormat> format;
    ReadHeader(file, format);
    if (format) format->Close();
    if (width == 0) m_loadFailed.store(true);
    if (GetLogLevel() >= 3)
        Log(3, L"size valid '%s', %dms", GetPath().wc_str(), int32_t(watch.Time().GetValue()));
    return true;
}

// This picture serves as the probe: it takes the other's path, reads the header and writes the
// size into the other. If that fails, the other keeps its size.
bool TPictureIO::ReadSizeFrom(TPictureIO& other) {
    SetPath(other.PathRef());
    TFile file;
    std::unique_ptr<TPictureFormat> format;
    const bool read = ReadHeader(file, format);
    if (format) format->Close();
    if (read) other.SetSize(width, height);
    return read;
}

bool TPictureIO::LoadFromMemory(TPictureFormat* rawFormat, const uint8_t* data, int64_t size) {
    // Owned from the first line, so the decoder is freed on each return.
    std::unique_ptr<TPictureFormat> format(rawFormat);
    if (!format) return false;
    int32_t w = 0, h = 0;
    if (!format->ReadHeaderFromMemory(data, size, w, h)) {
        format->Close();
        return false;
    }
    SetAlpha(true);
    if (format->GetType() == TPictureFormat::kSVG && m_scale != 1.0f) {
        w = int32_t(float(w) * m_scale);
        h = int32_t(float(h) * m_scale);
    }
    SetSize(w, h);
    if (!Allocate(true)) {
        format->Close();
        return false;
    }
    const bool decoded = format->DecodeFromMemory(*this);
    format->Close();
    if (!decoded) {
        LogDataError(GetPath());
        return false;
    }
    // Looks in the cache by path and settings, so a sprite already stored under that key is used
    // in place of these pixels. True is returned once decoding worked, even if no sprite could be
    // made.
    Load(false);
    return true;
}

bool TPictureIO::LoadFromPixels(uint8_t* buffer, int32_t w, int32_t h, int32_t bytesPerPixel) {
    FreePixels();
    // The buffer is only borrowed. The picture's own pixels are freed before this, and
    // ForgetPixels at the end drops the pointer so that a later FreePixels does not free the
    // caller's memory.
    m_pixels = buffer;
    SetPixelLayout(w, h, bytesPerPixel);
    SetSize(w, h);
    MakeSprite();
    ReleasePreloadResult();
    ForgetPixels();
    return true;
}

// Returns the size in one number, width in the low half and height in the high half: 640 × 480
// gives 0x1E000000280. -1 means failure. With the file already open the header is not read again,
// so a second call just repeats the size.
int64_t TPictureIO::OpenForPreload(const wxString& pathText) {
    if (GetPath() != pathText) path = TUtf8String::FromWx(pathText);
    if (m_loadFailed.load() || pathText.IsEmpty()) return -1;
    if (!m_file || !m_file->IsOpened()) {
        m_file = std::make_unique<TFile>();
        if (GetLogLevel() >= 3) Log(3, L"loading image '%s'", pathText.wc_str());
        if (!ReadHeader(*m_file, m_format)) {
            CloseSource();
            m_loadFailed.store(true);
            AddToLoadedPictures();
            return -1;
        }
    }
    // The casts through uint32_t keep a width's sign bit from spreading into the height.
    return int64_t(uint32_t(width)) | int64_t(uint32_t(height)) << 32;
}

// Needs a successful OpenForPreload first; without its file and decoder it returns false. The file
// is closed on success and failure alike, so another attempt has to open it again.
bool TPictureIO::ReadPixels(int32_t threadIndex) {
    const std::string name = GetPath().ToUtf8();
    bool decoded = false;
    {
        TPictureZone zone(kZonePictureLoad, name.c_str(), threadIndex);
        if (m_format && m_file && Allocate(true)) {
            decoded = m_format->Decode(*m_file, *this);
            if (!decoded) {
                // CloseSource closes the decoder once more, so a decoder's Close has to bear a
                // second call.
                m_format->Close();
                if (!m_format->FailureLogged()) LogDataError(GetPath());
            }
        }
    }
    CloseSource();
    return decoded;
}

// The decoder goes before the file it reads from. Calling this with nothing open does no harm.
void TPictureIO::CloseSource() {
    if (m_format) m_format->Close();
    m_format.reset();
    m_file.reset();
}
