/*
 * Starts a transfer and polls it on draws until it is done; delivered is set before the handler
 * runs, so a handler that requests again gets that reply too.
 */
#include "http/DownloadComponent.h"

DownloadComponent::DownloadComponent() : Component("") {
    SetMinSize(0, 0);
}

void DownloadComponent::Request(const std::string& url) {
    delivered = false;
    transfer.Request(url, formFields);
    transfer.Poll();
}

void DownloadComponent::Draw() {
    Deliver();
}

void DownloadComponent::Deliver() {
    if (delivered) return;
    transfer.Poll();
    if (!transfer.IsDone()) return;
    delivered = true;
    if (!finishedHandler) return;
    finishedHandler(transfer.IsFailed() ? std::string() : transfer.GetResponse());
}
