#pragma once

// Showing work and state: ProgressDialog runs one job on a worker thread
// behind a modal dialog with a progress bar and vanishes at the first pass
// of the UI thread after the job returns (no result handler, no closing
// animation); ProgressBar eases its fill to each new value over 13 drawn
// frames; StatusBar is a one-line text strip with an optional background
// colour; Bar is a bare container laid out in one row or one column.

#include "platform/wxThread.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/Dialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class GLCharBuffer;

class ProgressBar : public Component, public CssSkinnedObject {
public:
    static constexpr int32_t kEaseMs = 200;
    static constexpr int32_t kFrameMs = 16;

    ProgressBar();

    void Draw() override;

    void SetMaximum(int32_t m) { maximum = m; }
    int32_t GetMaximum() const { return maximum; }
    // Starts a new ease from the previous target, not from what shows.
    void SetValue(int32_t v);
    int32_t GetValue() const { return value; }
    // The filled share of the width at the last draw, 0..1.
    float GetDrawnFraction() const { return drawnFraction; }

private:
    int32_t maximum = 100;
    int32_t value = 0;
    int32_t animMs = kEaseMs;
    int32_t startValue = 0;
    float drawnFraction = 0;
};

class ProgressDialog : public Dialog, public wxThread {
public:
    ProgressDialog(const std::string& title, std::function<void()> work);
    // Waits for the worker.
    ~ProgressDialog() override;

    // 400 × 200 × the UI scale; takes a reference for the worker, starts it,
    // then Dialog::ShowModal.
    void ShowModal(BaseContainer* root, std::function<void(char)> handler);
    void* Entry() override;
    ProgressBar* GetBar() const { return bar; }

private:
    std::function<void()> work;
    ProgressBar* bar; // a child of the content
    BaseContainer* workerRoot = nullptr;
    std::shared_ptr<BaseContainer::TLife> rootLife;
    // Set by the destructor: the worker's posted end must not reach a
    // dialog that the root deleted first.
    std::shared_ptr<bool> gone = std::make_shared<bool>(false);
    bool started = false;
};

class StatusBar : public Container, public CssSkinnedObject {
public:
    static constexpr size_t kMaxTextBytes = 300;

    StatusBar();
    ~StatusBar() override;

    void Draw() override;

    // Longer than 300 bytes: cut on a whole character, then "...".
    void SetText(const std::string& newText);
    const std::string& GetText() const { return text; }
    // 0x00BBGGRR, -1 for none.
    void SetColor(int32_t c) { color = c; }

private:
    std::string text;
    std::unique_ptr<GLCharBuffer> textCache;
    int32_t color = -1;
};

class Bar : public Container {
public:
    static constexpr float kThickness = 25;

    explicit Bar(bool vertical);
};
