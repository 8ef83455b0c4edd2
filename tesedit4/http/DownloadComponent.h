#pragma once

// An invisible one-shot fetch into memory: it takes no room in its sizer,
// draws nothing and polls its transfer every time it is drawn. The handler
// hears the reply once, at the first drawing after the request ended (an
// empty text when it failed), whichever poll noticed the end.

#include "http/HttpTransfer.h"
#include "ui/toolkit/Component.h"

#include <functional>
#include <string>

class DownloadComponent : public Component {
public:
    DownloadComponent();

    void Request(const std::string& url);
    void Draw() override;
    // The drawing's work: polls and delivers the result once.
    void Deliver();

    HttpTransfer& GetTransfer() { return transfer; }
    bool IsDelivered() const { return delivered; }

    std::function<void(const std::string&)> finishedHandler;
    HttpFormFields formFields;

private:
    HttpTransfer transfer;
    bool delivered = false;
};
