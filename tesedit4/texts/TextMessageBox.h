#pragma once

// What the text tools' dialogs share: a message box over the root, its
// buttons captioned in the editor's language (the toolkit keeps one set of
// captions for all), and the row of OK and Cancel below a dialog's content.

#include <functional>
#include <string>

class AlignSizer;
class BaseContainer;

void ShowTextMessageBox(BaseContainer* root, const std::string& text, const std::string& title, bool yesNo,
                        std::function<void(char)> handler = [](char) {});

void AddOkCancelRow(AlignSizer& column, std::function<void()> onOk, std::function<void()> onCancel);
