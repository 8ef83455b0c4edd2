/*
 * Collects filled rectangles in one list shared by the whole program and hands them to the
 * renderer in a single call, while a nesting depth tells which run is the outermost and so draws
 * at its end.
 */
#include "ui/toolkit/FaceFillRun.h"

#include <vector>

namespace {

struct WaitingFills {
    std::vector<TRenderer::FilledRect> rects;
    int32_t depth = 0;
};

WaitingFills& Waiting() {
    static WaitingFills waiting;
    return waiting;
}

} // namespace

FaceFillRun::FaceFillRun() : m_outer(Waiting().depth == 0) {
    ++Waiting().depth;
}

FaceFillRun::~FaceFillRun() {
    --Waiting().depth;
    if (m_outer) DrawFaceFillRun();
}

bool FaceFillRunOpen() {
    return Waiting().depth > 0;
}

void KeepInFaceFillRun(const TRenderer::FilledRect& rect) {
    Waiting().rects.push_back(rect);
}

void DrawFaceFillRun() {
    std::vector<TRenderer::FilledRect>& rects = Waiting().rects;
    if (rects.empty()) return;
    if (TRenderer* renderer = GetRenderer()) renderer->FillRects(rects.data(), int32_t(rects.size()));
    // The list is emptied even when there is no renderer, so those rects are dropped, not kept.
    rects.clear();
}
