// The position dialog's canvas tool: one point (a cross) or one height (a
// horizontal line) picked with the mouse, with the animation or sprite of an
// object shown where it stands. The dialog sets the parameters "x", "y",
// "select" and "objId" and reads "x" and "y" back.
#pragma once

#include <memory>

#include "canvas/TTool.h"

class TEditableAnimation;
class TPictureIO;

class TSelectPosTool : public TTool {
public:
    explicit TSelectPosTool(IPaintBox* paintBox);
    ~TSelectPosTool() override;

    bool HandleEvent(Event* event) override;
    void Draw(IPaintBox* box) override;
    void SetParameter(const wxString& parameterName, const wxString& value) override;
    bool GetParameter(const wxString& parameterName, wxString& value) override;

    int32_t Mode() const { return mode; }
    const TEditableAnimation* Animation() const { return animation.get(); }
    const TPictureIO* Picture() const { return picture.get(); }

private:
    void LoadObject(const wxString& reference);
    void SetCoordinate(int32_t& coordinate, const wxString& value);
    // True when something was drawn.
    bool DrawAnimation(IPaintBox& box);
    void DrawMark(IPaintBox& box, uint32_t colour);

    int32_t x = 0;
    int32_t y = 0;
    int32_t mode = 0;
    std::unique_ptr<TEditableAnimation> animation;
    std::unique_ptr<TPictureIO> picture;
};
