#include "render/pictures/PictureProfiler.h"

namespace {

// Set at start-up before any preloader thread runs, read afterwards.
TPictureProfilerHooks profilerHooks;

} // namespace

void SetPictureProfilerHooks(const TPictureProfilerHooks& hooks) {
    profilerHooks = hooks;
}

TPictureZone::TPictureZone(int32_t category, const char* name, int32_t id) : m_category(category), m_id(id) {
    if (profilerHooks.begin != nullptr) profilerHooks.begin(category, name, id);
}

TPictureZone::~TPictureZone() {
    if (profilerHooks.end != nullptr) profilerHooks.end(m_category, m_id);
}
