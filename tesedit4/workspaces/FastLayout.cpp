#include "workspaces/FastLayout.h"

#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kDocumentHead =
    R"({"hierarchy":[{"hierarchy":true,"staticSizing":false,"prefSize":0,"alignment":0,"vertical":false,"subContainer":[)";

// Openers end no entry, so their characters can sit inside the pending range
// of the description; they are skipped when it is read.
bool IsSkippedOpener(char c) {
    return c == '?' || c == '<' || c == '{' || c == '~' || c == '[';
}

// The pending text is never copied: it is the characters of the description
// from `start` up to the current position, less the openers above, so the
// translation allocates only its result.
struct PendingText {
    const char* start = nullptr;
    const char* end = nullptr;

    bool Empty() const {
        for (const char* c = start; c < end; ++c)
            if (!IsSkippedOpener(*c)) return false;
        return true;
    }
    bool Equals(std::string_view text) const {
        size_t matched = 0;
        for (const char* c = start; c < end; ++c) {
            if (IsSkippedOpener(*c)) continue;
            if (matched == text.size() || *c != text[matched]) return false;
            ++matched;
        }
        return matched == text.size();
    }
    // The first ':' of the pending text, or `end` without one.
    const char* Colon() const {
        for (const char* c = start; c < end; ++c)
            if (*c == ':') return c;
        return end;
    }
};

void AppendRaw(std::string& out, const char* from, const char* to) {
    for (const char* c = from; c < to; ++c)
        if (!IsSkippedOpener(*c)) out += *c;
}

// Ids reach JSON strings: quotes, backslashes and control characters are
// escaped so that an odd id cannot break the document.
void AppendEscaped(std::string& out, const char* from, const char* to) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char* c = from; c < to; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (IsSkippedOpener(*c)) continue;
        if (*c == '"' || *c == '\\') {
            out += '\\';
            out += *c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += *c;
        }
    }
}

const char* JsonBool(bool value) {
    return value ? "true" : "false";
}

class LayoutTranslator {
public:
    LayoutTranslator(const char* description, bool proportional) : proportional(proportional) {
        out.reserve(kDocumentHead.size() + 8 + std::strlen(description) * 24);
        out += kDocumentHead;
        pending.start = pending.end = description;
    }

    std::string Run(const char* description) {
        for (const char* c = description; *c != '\0' && depth >= 0; ++c) {
            pending.end = c;
            Step(c);
        }
        out += "]}";
        return std::move(out);
    }

private:
    std::string out;
    PendingText pending;
    bool proportional;
    // The stack of child counts is the open arrays themselves: an array has
    // a child exactly when the output does not end with its '['. The depth
    // is the stack's height less one, so a closer at depth -1 has nothing to
    // pop and ends the translation.
    int depth = 0;
    bool tabList = false;
    bool fixedSize = false;
    char alignment = '0';

    void Step(const char* c) {
        switch (*c) {
        case ',':
            EndEntry(c + 1);
            return;
        case ']':
            EndEntry(c + 1);
            tabList = false;
            Close();
            return;
        case '}':
            EndEntry(c + 1);
            fixedSize = false;
            Close();
            return;
        case '[':
            OpenTabGroup();
            return;
        case '?':
            OpenCentreTabs();
            return;
        case '<':
            OpenColumn();
            return;
        case '{':
            OpenSplit(depth == 0, depth == 0 ? "250" : "30");
            return;
        case '~':
            OpenSplit(false, "80");
            return;
        default:
            return;
        }
    }

    void Separate() {
        if (out.back() != '[') out += ',';
    }

    void Close() {
        out += "]}";
        --depth;
    }

    bool FixedLeaf() const { return fixedSize || depth == 0; }

    void WriteSize(const char* sizeEnd) {
        if (sizeEnd > pending.start) {
            AppendRaw(out, pending.start, sizeEnd);
            return;
        }
        out += FixedLeaf() ? "250" : "30";
    }

    void EndEntry(const char* next) {
        if (pending.Empty()) {
            pending.start = next;
            return;
        }
        if (pending.Equals("center")) {
            alignment = '1';
            pending.start = next;
            return;
        }
        const char* colon = pending.Colon();
        const char* idStart = colon == pending.end ? pending.start : colon + 1;
        const char* sizeEnd = colon == pending.end ? pending.start : colon;
        Separate();
        if (tabList) {
            out += '"';
            AppendEscaped(out, idStart, pending.end);
            out += '"';
        } else {
            out += R"({"hierarchy":false,"staticSizing":)";
            out += JsonBool(FixedLeaf());
            out += R"(,"prefSize":)";
            WriteSize(sizeEnd);
            out += R"(,"alignment":)";
            out += depth == 0 ? alignment : '0';
            out += R"(,"name":")";
            AppendEscaped(out, idStart, pending.end);
            out += R"("})";
        }
        pending.start = next;
    }

    void OpenTabGroup() {
        const char* colon = pending.Colon();
        const char* sizeEnd = colon == pending.end ? pending.start : colon;
        Separate();
        out += R"({"hierarchy":false,"staticSizing":)";
        out += JsonBool(FixedLeaf());
        out += R"(,"prefSize":)";
        WriteSize(sizeEnd);
        out += R"(,"alignment":)";
        out += alignment;
        out += R"(,"tabs":[)";
        ++depth;
        tabList = true;
        // Only the text after the size stays pending.
        if (colon != pending.end) pending.start = colon + 1;
    }

    void OpenCentreTabs() {
        Separate();
        out += R"({"hierarchy":false,"staticSizing":false,"prefSize":80,"alignment":)";
        out += alignment;
        out += R"(,"tabs":[)";
        ++depth;
        tabList = true;
        alignment = '1';
    }

    void OpenColumn() {
        fixedSize = !proportional;
        Separate();
        out += R"({"hierarchy":true,"staticSizing":false,"prefSize":80,"alignment":)";
        out += alignment;
        out += R"(,"vertical":true,"subContainer":[)";
        ++depth;
    }

    void OpenSplit(bool fixed, const char* size) {
        Separate();
        out += R"({"hierarchy":true,"staticSizing":)";
        out += JsonBool(fixed);
        out += R"(,"prefSize":)";
        out += size;
        out += R"(,"alignment":)";
        out += alignment;
        out += R"(,"vertical":)";
        out += JsonBool((depth + 1) % 2 == 1);
        out += R"(,"subContainer":[)";
        ++depth;
    }
};

} // namespace

std::string FastLayout(const char* description, bool proportional) {
    return LayoutTranslator(description, proportional).Run(description);
}
