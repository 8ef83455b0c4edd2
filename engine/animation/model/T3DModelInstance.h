#pragma once

// One use of a 3D model with one animation index: what a running animation
// needs per frame (duration, speed, frame numbers, the picture), forwarding
// its calls to the model. Made and owned by its model; the instance holds a
// reference on the model, so the model outlives every instance in use.

#include "platform/wxString.h"

#include <cstdint>
#include <memory>

class T3DModel;
class TFramebuffer;
class TPictureIO;
class TRect;
class wxPoint;

class T3DModelInstance {
public:
    void Init(const std::shared_ptr<T3DModel>& model);
    ~T3DModelInstance();

    void Update(int32_t facingAngle);
    void Draw(int64_t timeMs, int32_t* frameOut, double speed);
    void DrawPreview(int64_t timeMs, double speed);
    void MakeCurrent();
    bool IsCurrent() const;
    int64_t GetDurationMs(double speed) const;
    double GetEffectiveTicksPerSecond(double speed) const;
    int64_t GetDuration() const { return int64_t(m_duration); }
    void AddRef() { ++m_useCount; }
    int32_t Release() { return --m_useCount; }
    int32_t GetUseCount() const { return m_useCount; }

    void ProjectOrigin(int32_t& x, int32_t& y);
    TRect GetDrawRect(const TRect& rect);
    bool HitTest(const wxPoint& point, const TRect& rect) const;

    TPictureIO* GetPicture() const { return m_picture; }
    void SetPicture(TPictureIO* picture) { m_picture = picture; }
    TFramebuffer* GetFramebuffer() const { return m_renderTarget; }
    void SetFramebuffer(TFramebuffer* target) { m_renderTarget = target; }
    int32_t GetAnimationIndex() const { return m_animationIndex; }
    void SetAnimationIndex(int32_t index) { m_animationIndex = index; }
    double GetDurationTicks() const { return m_duration; }
    void SetDuration(double ticks) { m_duration = ticks; }
    double GetTicksPerSecond() const { return m_ticksPerSecond; }
    void SetTicksPerSecond(double ticks) { m_ticksPerSecond = ticks; }
    const wxString& GetAnimationName() const { return m_animationName; }
    void SetAnimationName(const wxString& name) { m_animationName = name; }
    wxString GetModelName() const { return m_modelName; }
    void SetModelName(const wxString& name) { m_modelName = name; }
    T3DModel* GetModel() const { return m_model.get(); }
    void SetModel(const std::shared_ptr<T3DModel>& model) { m_model = model; }
    int32_t GetCurrentFrame() const { return m_currentFrame; }
    int32_t GetPreviousFrame() const { return m_previousFrame; }

private:
    double EffectiveSpeed(double speed) const;

    TPictureIO* m_picture = nullptr;
    TFramebuffer* m_renderTarget = nullptr;
    int32_t m_animationIndex = 0;
    double m_duration = 0.0;
    int32_t m_useCount = 0;
    int32_t m_currentFrame = 0;
    int32_t m_previousFrame = 0;
    double m_ticksPerSecond = 15.0;
    wxString m_animationName;
    wxString m_modelName;
    std::shared_ptr<T3DModel> m_model;
};
