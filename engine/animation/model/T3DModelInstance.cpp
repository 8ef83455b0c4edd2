/*
 * Forwards update, draw and hit calls to a shared model while keeping this use's own animation
 * index, timing and frame numbers. Neither draw method selects the index in the model; MakeCurrent
 * does that, and IsCurrent tells whether it still holds. Without a model the forwarded calls do
 * nothing, return false or hand back their input.
 */
#include "animation/model/T3DModelInstance.h"

#include "animation/model/T3DModel.h"
#include "platform/Geometry.h"

void T3DModelInstance::Init(const std::shared_ptr<T3DModel>& model) {
    m_picture = nullptr;
    m_renderTarget = nullptr;
    m_animationName = wxString();
    m_modelName = wxString();
    m_animationIndex = 0;
    m_duration = 0.0;
    m_useCount = 0;
    m_currentFrame = 0;
    m_previousFrame = 0;
    m_ticksPerSecond = 15.0;
    m_model = model;
}

T3DModelInstance::~T3DModelInstance() = default;

void T3DModelInstance::Update(int32_t facingAngle) {
    if (m_model != nullptr) m_model->Update(facingAngle);
}

void T3DModelInstance::Draw(int64_t timeMs, int32_t* frameOut, double speed) {
    // A negative index holds the clock at 0.
    if (m_model != nullptr) m_model->Draw(m_animationIndex < 0 ? 0 : timeMs, frameOut, speed);
    m_previousFrame = m_currentFrame;
    if (frameOut != nullptr) m_currentFrame = *frameOut;
}

// Both frame numbers end up equal, so a preview does not show as a frame change afterwards.
void T3DModelInstance::DrawPreview(int64_t timeMs, double speed) {
    m_previousFrame = m_currentFrame;
    if (m_model != nullptr) m_model->Draw(m_animationIndex < 0 ? 0 : timeMs, &m_currentFrame, speed);
    m_previousFrame = m_currentFrame;
}

void T3DModelInstance::MakeCurrent() {
    if (m_model != nullptr) m_model->SetAnimation(m_animationIndex);
}

bool T3DModelInstance::IsCurrent() const {
    return m_model != nullptr && m_model->IsAnimation(m_animationIndex);
}

// A positive argument wins; otherwise the instance's own rate counts, with 15 in place of a stored
// 0 so that GetDurationMs has a nonzero divisor.
double T3DModelInstance::EffectiveSpeed(double speed) const {
    if (speed > 0.0) return speed;
    return m_ticksPerSecond == 0.0 ? 15.0 : m_ticksPerSecond;
}

int64_t T3DModelInstance::GetDurationMs(double speed) const {
    // Adding 0.5 rounds to the nearest millisecond: 20 ticks at 15 per second are 1333.33,
    // returned as 1333.
    return int64_t(m_duration / EffectiveSpeed(speed) * 1000.0 + 0.5);
}

double T3DModelInstance::GetEffectiveTicksPerSecond(double speed) const {
    return EffectiveSpeed(speed);
}

void T3DModelInstance::ProjectOrigin(int32_t& x, int32_t& y) {
    if (m_model != nullptr) m_model->ProjectOrigin(x, y);
}

TRect T3DModelInstance::GetDrawRect(const TRect& rect) {
    return m_model != nullptr ? m_model->GetDrawRect(rect) : rect;
}

bool T3DModelInstance::HitTest(const wxPoint& point, const TRect& rect) const {
    return m_model != nullptr && m_model->HitTest(point, rect);
}
