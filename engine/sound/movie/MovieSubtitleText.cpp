/*
 * Turns ASS subtitle events into plain text by walking the input one event at a time. For each
 * event it counts commas to reach the text field, strips the markup up to the line's end and
 * appends what is left. The search then resumes on the next line, until no line break or no
 * further event is found.
 */
#include "sound/movie/MovieSubtitleText.h"

namespace {

// The position after the given number of commas from start; npos when the
// line ends first.
size_t AfterCommas(const std::string& text, size_t start, int commas) {
    size_t at = start;
    for (int i = 0; i < commas; ++i) {
        at = text.find(',', at);
        if (at == std::string::npos) return at;
        const size_t lineEnd = text.find('\n', start);
        // A comma beyond the line's end belongs to the next event, so a short line must not borrow
        // it.
        if (lineEnd != std::string::npos && at > lineEnd) return std::string::npos;
        ++at;
    }
    return at;
}

// The text field from start to the line's end, its markup taken out.
std::string PlainField(const std::string& text, size_t start) {
    std::string out;
    int depth = 0;
    for (size_t i = start; i < text.size() && text[i] != '\n'; ++i) {
        const char c = text[i];
        if (c == '{') {
            ++depth;
            continue;
        }
        // A closing brace outside a block is ordinary text and is kept.
        if (c == '}' && depth > 0) {
            --depth;
            continue;
        }
        if (depth > 0) continue;
        if (c == '\\' && i + 1 < text.size()) {
            // The letter after the backslash is consumed as well, so an unlisted escape vanishes
            // whole.
            const char next = text[++i];
            if (next == 'N' || next == 'n') out += '\n';
            if (next == 'h') out += ' ';
            continue;
        }
        out += c;
    }
    while (!out.empty() && (out.back() == '\r' || out.back() == '\n')) out.pop_back();
    return out;
}

} // namespace

std::string AssSubtitleText(const std::string& ass) {
    std::string result;
    size_t position = 0;
    for (;;) {
        const size_t dialogue = ass.find("Dialogue:", position);
        size_t field;
        if (dialogue != std::string::npos) {
            field = AfterCommas(ass, dialogue, 9);
        } else {
            // Decoded events come without the "Dialogue:" prefix.
            if (ass.find(',', position) == std::string::npos) return result;
            // There is one comma fewer to skip here, and commas inside the text itself survive.
            field = AfterCommas(ass, position, 8);
        }
        if (field == std::string::npos) return std::string();
        if (!result.empty()) result += '\n';
        result += PlainField(ass, field);
        const size_t next = ass.find('\n', field);
        if (next == std::string::npos) return result;
        position = next + 1;
    }
}
