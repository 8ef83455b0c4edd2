#include "ui/toolkit/CssFace.h"

#include <cstdint>
#include <span>

namespace {

using CssValues = std::span<const CssValue>;

const CssValue* FirstOfType(CssValues values, CssValueType type) {
    for (const CssValue& value : values)
        if (value.type == type) return &value;
    return nullptr;
}

void ApplyBorder(CssValues values, uint32_t& color, float& width) {
    const CssValue* firstColor = FirstOfType(values, CssValueType::Color);
    const CssValue* firstNumber = FirstOfType(values, CssValueType::Number);
    color = firstColor != nullptr ? firstColor->color : CssNoColor;
    width = firstNumber != nullptr ? float(firstNumber->number) : 0.0f;
}

void ApplyNineRect(CssValues values, float (&nineRect)[4]) {
    if (values.size() == 1) {
        for (float& inset : nineRect)
            inset = float(values[0].number);
    } else if (values.size() == 2) {
        nineRect[0] = nineRect[2] = float(values[0].number);
        nineRect[1] = nineRect[3] = float(values[1].number);
    } else if (values.size() == 4) {
        for (size_t i = 0; i < 4; ++i)
            nineRect[i] = float(values[i].number);
    }
}

uint32_t ByteChannel(uint32_t color, int shift) {
    return (color >> shift) & 0xff;
}

} // namespace

int32_t CssNumberToInt(double number) {
    if (!(number == number)) return 0;
    if (number >= 2147483647.0) return INT32_MAX;
    if (number <= -2147483648.0) return INT32_MIN;
    return int32_t(number);
}

bool CssDeclarationTooShort(const CssStyleSheet& sheet, const CssDeclaration& declaration) {
    const CssValues values = sheet.Values(declaration);
    switch (declaration.property) {
    case kCssBackgroundImage:
        if (values.empty()) return true;
        return values[0].type == CssValueType::LinearGradient && values[0].items.count < 2;
    case kCssBorderRadius:
    case kCssRight:
    case kCssTop:
    case kCssLeft:
    case kCssBottom:
    case kCssWidth:
    case kCssHeight:
    case kCssFontFamily:
    case kCssFontSize:
    case kCssOpacity:
    case kCssImageColor:
    case kCssTextTransform:
        return values.empty();
    case kCssShadow:
        return values.size() < 4;
    default:
        return false;
    }
}

void CssFace::Reset() {
    fontSize = -1.0;
    backgroundImage.clear();
    backgroundRepeat = false;
    backgroundPicture.reset();
    gradientStops.clear();
    borderLeftColor = borderRightColor = borderBottomColor = borderTopColor = CssNoColor;
    left = right = bottom = top = CssNoPosition;
    borderRadius = 0;
    shadowSoftness = 0;
    shadowOffsetX = shadowOffsetY = 0;
    shadowColor = 0;
    borderLeftWidth = borderRightWidth = borderBottomWidth = borderTopWidth = 0;
    backgroundColor = color = textBackgroundColor = CssNoColor;
    opacity = 1.0f;
    width = height = -1;
    imageColor = imageColor2 = -1;
    uppercase = 0;
}

void CssFace::Apply(const CssStyleSheet& sheet, const CssDeclaration& declaration) {
    if (CssDeclarationTooShort(sheet, declaration)) return;
    const CssValues values = sheet.Values(declaration);
    const CssValue* first = values.empty() ? nullptr : &values[0];
    switch (declaration.property) {
    case kCssBackgroundImage:
        if (first->type == CssValueType::LinearGradient) {
            const CssValues stops = sheet.Items(*first);
            gradientStops = {{stops[0].color, 0.0f}, {stops[1].color, 1.0f}};
        } else {
            if (backgroundImage != first->text) backgroundPicture.reset();
            backgroundImage = first->text;
        }
        break;
    case kCssBackgroundRepeat:
        backgroundRepeat = true;
        break;
    case kCssBackgroundColor:
        if (first != nullptr && first->type == CssValueType::Color) backgroundColor = first->color;
        break;
    case kCssBorderTop:
        ApplyBorder(values, borderTopColor, borderTopWidth);
        break;
    case kCssBorderLeft:
        ApplyBorder(values, borderLeftColor, borderLeftWidth);
        break;
    case kCssBorderBottom:
        ApplyBorder(values, borderBottomColor, borderBottomWidth);
        break;
    case kCssBorderRight:
        ApplyBorder(values, borderRightColor, borderRightWidth);
        break;
    case kCssBorderRadius:
        borderRadius = float(first->number);
        break;
    case kCssRight:
        right = CssNumberToInt(first->number);
        break;
    case kCssTop:
        top = CssNumberToInt(first->number);
        break;
    case kCssLeft:
        left = CssNumberToInt(first->number);
        break;
    case kCssBottom:
        bottom = CssNumberToInt(first->number);
        break;
    case kCssWidth:
        width = CssNumberToInt(first->number);
        break;
    case kCssHeight:
        height = CssNumberToInt(first->number);
        break;
    case kCssColor:
        if (first == nullptr)
            color = 0xfefefc;
        else if (first->type == CssValueType::Color)
            color = first->color & 0xffffff;
        break;
    case kCssFontFamily:
        fontFamily = first->text;
        break;
    case kCssFontSize:
        fontSize = first->number;
        break;
    case kCssOpacity:
        opacity = float(first->number);
        break;
    case kCssNineRect:
        ApplyNineRect(values, nineRect);
        break;
    case kCssTextBackgroundColor: {
        const CssValue* firstColor = FirstOfType(values, CssValueType::Color);
        textBackgroundColor = firstColor != nullptr ? firstColor->color : CssNoColor;
        break;
    }
    case kCssImageColor:
        imageColor = int32_t(first->color & 0xffffff);
        if (values.size() == 2) imageColor2 = int32_t(values[1].color & 0xffffff);
        break;
    case kCssShadow:
        shadowSoftness = float(values[0].number);
        shadowOffsetX = CssNumberToInt(values[1].number);
        shadowOffsetY = CssNumberToInt(values[2].number);
        shadowColor = values[3].color;
        break;
    case kCssTextTransform:
        uppercase = first->text == "uppercase" ? 1 : 0;
        break;
    default:
        break;
    }
}

UiRect CssFace::PlaceRect(const UiRect& parent) const {
    UiRect r = parent;
    if (right != CssNoPosition) r.x = r.x + r.width - float(right) - float(width);
    if (top != CssNoPosition) r.y = r.y + float(top);
    if (bottom != CssNoPosition) r.y = r.y + parent.height - float(bottom) - float(height);
    if (left != CssNoPosition) r.x = r.x + float(left);
    r.width = width != -1 ? float(width) : parent.width;
    r.height = height != -1 ? float(height) : parent.height;
    return r;
}

CssFace CssFace::TransitionSnapshot() const {
    CssFace copy;
    copy.gradientStops = gradientStops;
    copy.borderLeftColor = borderLeftColor;
    copy.borderRightColor = borderRightColor;
    copy.borderBottomColor = borderBottomColor;
    copy.borderTopColor = borderTopColor;
    copy.left = left;
    copy.right = right;
    copy.bottom = bottom;
    copy.top = top;
    copy.borderLeftWidth = borderLeftWidth;
    copy.borderRightWidth = borderRightWidth;
    copy.borderBottomWidth = borderBottomWidth;
    copy.borderTopWidth = borderTopWidth;
    copy.backgroundColor = backgroundColor;
    copy.color = color;
    copy.textBackgroundColor = textBackgroundColor;
    copy.opacity = opacity;
    copy.width = width;
    copy.height = height;
    copy.imageColor = imageColor;
    copy.imageColor2 = imageColor2;
    copy.uppercase = uppercase;
    return copy;
}

uint32_t BlendColorOver(uint32_t base, uint32_t top) {
    const float a = float(ByteChannel(top, 24)) / 255.0f;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= uint32_t(float(ByteChannel(base, shift)) * (1 - a) + float(ByteChannel(top, shift)) * a)
                  << shift;
    return result;
}

uint32_t AverageColor(uint32_t a, uint32_t b) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= ((ByteChannel(a, shift) >> 1) + (ByteChannel(b, shift) >> 1)) << shift;
    return result;
}

uint32_t LerpColor(uint32_t from, uint32_t to, float t) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float v = float(ByteChannel(from, shift)) * (1 - t) + float(ByteChannel(to, shift)) * t;
        result |= (uint32_t(v) & 0xff) << shift;
    }
    return result;
}
