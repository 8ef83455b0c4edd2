#pragma once

// The delete hook of a languages list: a game keeps at least one language,
// so deleting the last one, or all of them, is refused with a notice, and
// deleting some asks first.

#include <cstdint>
#include <functional>

class BaseContainer;

// Runs `deletion` with true only after the author confirms; the dialogs show
// over `root` (the process-wide root when null). Always 0.
int32_t ConfirmDeleteLanguage(int32_t selected, int32_t count, std::function<void(bool)> deletion,
                                BaseContainer* root = nullptr);
