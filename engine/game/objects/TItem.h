#pragma once

// The running form of an item while it is on screen: in a slot of an
// interface or in the player's hand. It shows the item's picture, or its
// animation, centred on the point its owner gives, and fades like a scene
// object; its owner decides where it goes, whether it shows and what a
// click on it means.

#include "data/store/TEventHandlerInterface.h"
#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <memory>

class TCAnimation;
class TPictureIO;

class TItem : public TTesObjRef, public TEventHandlerInterface {
public:
    // startAnimation: an interface's item plays its animation; the item in
    // hand plays it only when it has no picture.
    TItem(const TTesObjRef& item, bool startAnimation);
    virtual ~TItem();
    TItem(const TItem&) = delete;
    TItem& operator=(const TItem&) = delete;

    uint32_t GetEntity() const { return m_entity; }
    const TTesObjRef& GetDataObject() const { return *this; }
    bool IsActive() const;
    // Nothing when the item already is in that state.
    void SetActive(bool active, bool startAnimation);
    void RestartAnimation();
    // The picture, or the current animation frame, centred on the point.
    void SetPosition(const wxPoint& position);
    const wxPoint& GetPosition() const { return m_position; }
    // The middle of the drawn picture's right edge.
    wxPoint GetRightMidPoint();
    TPictureIO& GetPicture() { return *m_picture; }
    TCAnimation* GetCurrentAnimation() const { return m_currentAnimation; }

    void HandleEvent(int32_t fieldId, TTessarlineObject* object) override;
    void OnAnimationStopped(TCAnimation* animation);
    void OnAnimationStarted(TCAnimation* animation);

private:
    void Activate(bool startAnimation);
    void Deactivate();
    void ReleaseCurrentAnimation();
    void UpdateTransform();
    // The frame picture of a running animation with a valid frame, else the
    // item's own picture; null when the frame has none.
    TPictureIO* ShownPicture();

    uint32_t m_entity;
    wxPoint m_position;
    std::unique_ptr<TPictureIO> m_picture;
    TCAnimation* m_currentAnimation = nullptr;
};
