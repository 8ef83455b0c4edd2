#include "render/pictures/TPictureHost.h"

namespace {

// Registered on the main thread before any preloader thread starts.
TPictureHost* pictureHost = nullptr;

} // namespace

TPictureHost* GetPictureHost() {
    return pictureHost;
}

void SetPictureHost(TPictureHost* host) {
    pictureHost = host;
}
