#include "ui/toolkit/SkinColorFormula.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* kOperators = "()+-:<>?sv|";

// The index of the first token with that operator after i, or the end.
size_t NextOperator(const ColorFormula& program, size_t i, char op) {
    for (size_t j = i + 1; j < program.size(); ++j)
        if (program[j].op == op) return j;
    return program.size();
}

int32_t OperandAfter(const ColorFormula& program, size_t i) {
    return i + 1 < program.size() ? program[i + 1].value : 0;
}

// Runs the program on the value; true when it changed it.
bool RunFormula(const ColorFormula& program, float saturation, float& value) {
    float o = 0;
    float t = value;
    bool changed = false;
    size_t i = 0;
    while (i < program.size()) {
        const ColorFormulaToken& token = program[i];
        switch (token.op) {
        case 0:
            o = float(token.value);
            ++i;
            break;
        case 'v':
            o = t;
            ++i;
            break;
        case 's':
            o = saturation;
            ++i;
            break;
        case '+':
        case '-': {
            const bool valueOperand = i + 1 < program.size() && program[i + 1].op == 'v';
            const float operand = valueOperand ? t : float(OperandAfter(program, i));
            o = token.op == '+' ? o + operand : o - operand;
            t = o;
            changed = true;
            i += 2;
            break;
        }
        case '<':
            o = float(OperandAfter(program, i)) > o ? 1.0f : 0.0f;
            i += 2;
            break;
        case '>':
            o = o > float(OperandAfter(program, i)) ? 1.0f : 0.0f;
            i += 2;
            break;
        case '?':
            i = o == 0 ? NextOperator(program, i, ':') + 1 : i + 1;
            break;
        case ':':
            i = program.size();
            break;
        case '(':
            i = o == 0 ? program.size() : i + 1;
            break;
        case '|':
            i = o == 1 ? NextOperator(program, i, '(') + 1 : i + 1;
            break;
        default:
            ++i;
            break;
        }
    }
    if (changed) value = t;
    return changed;
}

uint32_t ClampChannel(float channel) {
    if (!(channel > 0)) return 0;
    return uint32_t(std::min(channel, 255.0f));
}

// Hue, saturation and value on the toolkit's 0..255 scales (hue a fraction
// of a turn × 255, negative for greys).
void ToHsv(float red, float green, float blue, float& hue, float& saturation, float& value) {
    const float largest = std::max({red, green, blue});
    const float smallest = std::min({red, green, blue});
    const float delta = largest - smallest;
    value = largest;
    saturation = largest == 0 ? 0.0f : delta / largest * 255.0f;
    if (saturation == 0) {
        hue = -255.0f / 360.0f;
        return;
    }
    float degrees = 0;
    if (red == largest)
        degrees = (green - blue) / delta;
    else if (green == largest)
        degrees = (blue - red) / delta + 2;
    else
        degrees = (red - green) / delta + 4;
    degrees *= 60;
    if (degrees < 0) degrees += 360;
    hue = degrees * 255.0f / 360.0f;
}

void FromHsv(float hue, float saturation, float value, float& red, float& green, float& blue) {
    if (saturation == 0) {
        red = green = blue = value;
        return;
    }
    const float s = saturation / 255.0f;
    float h = hue * 360.0f / 255.0f;
    if (h >= 360) h = 0;
    h /= 60;
    const int sector = int(std::floor(h));
    const float f = h - float(sector);
    const float p = value * (1 - s);
    const float q = value * (1 - s * f);
    const float t = value * (1 - s * (1 - f));
    switch (sector) {
    case 0:
        red = value, green = t, blue = p;
        break;
    case 1:
        red = q, green = value, blue = p;
        break;
    case 2:
        red = p, green = value, blue = t;
        break;
    case 3:
        red = p, green = q, blue = value;
        break;
    case 4:
        red = t, green = p, blue = value;
        break;
    default:
        red = value, green = p, blue = q;
        break;
    }
}

} // namespace

void ParseColorFormula(const std::string& text, ColorFormula& program) {
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            int64_t number = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                number = std::min<int64_t>(number * 10 + (text[i] - '0'), INT32_MAX);
                ++i;
            }
            program.push_back({int32_t(number), 0});
            continue;
        }
        if (c != '\0' && std::strchr(kOperators, c) != nullptr) program.push_back({0, c});
        ++i;
    }
}

uint32_t ApplyColorFormula(uint32_t color, const ColorFormula& program) {
    float hue = 0, saturation = 0, value = 0;
    ToHsv(float(color & 0xff), float((color >> 8) & 0xff), float((color >> 16) & 0xff), hue, saturation,
             value);
    RunFormula(program, saturation, value);
    float red = 0, green = 0, blue = 0;
    FromHsv(hue, saturation, value, red, green, blue);
    return ClampChannel(red) | ClampChannel(green) << 8 | ClampChannel(blue) << 16 | (color & 0xff000000u);
}
