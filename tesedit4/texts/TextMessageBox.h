#pragma once

// A message box of the text tools over the root, its buttons captioned in
// the editor's language (the toolkit keeps one set of captions for all).

#include <functional>
#include <string>

class BaseContainer;

void ShowTextMessageBox(BaseContainer* root, const std::string& text, const std::string& title, bool yesNo,
                        std::function<void(char)> handler = [](char) {});
