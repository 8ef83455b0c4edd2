#pragma once

// The toolkit's window: a skinned frame with a title bar, an optional close
// button and one content container, shown as an overlay of the root, modal
// or not. The title bar moves it, its four edges resize it (never below
// 300 by 300 by dragging), and it folds in and out over 13 drawn frames.
// A shown dialog, modal or not, takes the focus. A modal dialog belongs to
// the root: removing it from the overlays deletes it. The result handler
// hears the result code when it closes (the close button and Escape give 0).

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssContainer.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/ItemStyle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GLCharBuffer;
class Sizer;

class DialogTitle : public ItemStyle {
public:
    DialogTitle() : ItemStyle("dialogtitle") {}
};

class Dialog : public Container, public CssSkinnedObject {
public:
    static constexpr float kMinDragSize = 300;
    static constexpr float kAnimationSeconds = 0.2f;
    static constexpr float kFrameStep = 0.016f;

    enum DragMode : int32_t { kDragNone = 0, kDragLeft, kDragRight, kDragTop, kDragBottom, kDragMove };
    enum AnimState : int32_t { kOpening = 0, kIdle = 1, kClosing = 2 };

    explicit Dialog(const std::string& title);
    ~Dialog() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;
    void Layout() override {}
    void DrawDebug() override;

    void SetTitle(const std::string& text);
    const std::string& GetTitle() const { return title; }
    void SetSizer(Sizer* sizer);
    void FitToContent() { fitToContent = true; }
    void ShowCloseButton(bool show) { showClose = show; }
    void SetRectScaled(float rx, float ry, float rw, float rh);
    void Show(BaseContainer* root);
    void ShowModal(BaseContainer* root, std::function<void(char)> handler);
    void Close(char result);

    CssContainer* GetContent() const { return content; }
    int32_t GetDragMode() const { return dragMode; }
    int32_t GetAnimState() const { return animState; }
    int32_t GetTitleHeight() const { return titleHeight; }
    bool WasDrawn() const { return drawn; }
    // The close button's rectangle in dialog coordinates.
    UiRect CloseRect() const;

    // Run as the dialog closes, before the result handler: what the content
    // put on the root beside the dialog (a popup) leaves with it.
    std::vector<std::function<void()>> closeHandlers;

private:
    std::string title;
    std::unique_ptr<GLCharBuffer> titleCache;
    DialogTitle titlePart;
    ItemStyle closePart{"close"};
    CssContainer* content; // the only child
    std::function<void(char)> resultHandler;
    UiPoint dragAnchor;
    UiPoint lastPointer;
    int32_t titleHeight = 0;
    int32_t dragMode = kDragNone;
    bool fitToContent = false;
    bool showClose = true;
    bool drawn = false;
    float animTime = 0;
    int32_t animState = kOpening;
    BaseContainer* closingRoot = nullptr;

    void CenterIn(BaseContainer& root);
    void FitHeight(float fitted);
    UiRect ContentRect() const;
    void PlaceContent();
    bool Press(float px, float py);
    bool Move(float px, float py);
    bool EndPress();
    void DragStep(float px, float py);
    void SetRootCursor(int32_t kind);
    void DrawFrame();
    // The fold and scale of the opening or closing animation; true when the
    // projection was changed.
    bool ApplyAnimation(float (&saved)[16]);
    void FinishAnimation();
};

// The process-wide captions of the OK, Yes and No buttons, empty until set.
void SetDialogButtonTexts(const std::string& ok, const std::string& yes, const std::string& no);

// A text with OK, or with Yes (1) and No (0); its height fits the text.
class MessageDialog : public Dialog {
public:
    MessageDialog(const std::string& message, const std::string& title, bool yesNo);
    // 400 × 200 × the UI scale, then Dialog::ShowModal.
    void ShowModal(BaseContainer* root, std::function<void(char)> handler);
};

// A text with one button per non-empty option; the chosen option's number
// (0 to 3, counting skipped ones) is in choice, -1 until one is chosen.
class OptionDialog : public Dialog {
public:
    OptionDialog(const std::string& message, const std::string& title, const std::string& option1,
                 const std::string& option2, const std::string& option3, const std::string& option4);
    // 600 × 600 × the UI scale, then Dialog::ShowModal.
    void ShowModal(BaseContainer* root, std::function<void(char)> handler);
    int32_t GetChoice() const { return choice; }

private:
    int32_t choice = -1;
};
