/*
 * Reads a typed text as a number, all or nothing, and passes a field's message to one hook that
 * the whole process shares, or to the log while no hook is set.
 */
#include "window/FieldNumberText.h"

#include "platform/Log.h"

#include <charconv>
#include <cmath>

const char* const kMsgNotANumber = "#MsgNotANumber";
const char* const kMsgNumberOutOfRange = "#MsgNumberOutOfRange";

namespace {

// Being a function-local static, the hook is constructed on first use, even from another file's
// static initialisation.
FieldMessageHook& MessageHook() {
    static FieldMessageHook hook;
    return hook;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

bool ParseFieldNumber(const std::string& text, double& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && IsBlank(*begin))
        ++begin;
    while (end > begin && IsBlank(end[-1]))
        --end;
    // from_chars takes no plus sign; a minus sign must stay its own.
    if (begin < end && *begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
    double parsed = 0;
    const auto [stop, error] = std::from_chars(begin, end, parsed, std::chars_format::general);
    // "1.5x" stops at the x, short of the end, and is refused; value then keeps what the caller
    // had in it.
    if (begin == end || error != std::errc() || stop != end || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

void SetFieldMessageHook(FieldMessageHook hook) {
    MessageHook() = std::move(hook);
}

void ShowFieldMessage(const std::string& text) {
    if (MessageHook()) {
        MessageHook()(text);
        return;
    }
    if (!text.empty() && GetLogLevel() >= 1) Log(1, L"%s", wxString::FromUtf8(text.data(), text.size()).wc_str());
}
