// The writer of a particle system's settings: the text of the Lua table
// constructor that makes the same system again through particleSystem:new.
// One line without blanks; numbers as printf's "%f" (six decimals), "%d",
// "%g" for the frame interval and "0x%x" for colours, written without the
// C library's locale, so the text reads back the same everywhere.
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "animation/particles/ParticleNode.h"

namespace {

void AppendFixed(std::string& text, double value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    text.append(buffer, result.ptr);
}

void AppendGeneral(std::string& text, double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 6);
    text.append(buffer, result.ptr);
}

void AppendInt(std::string& text, int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    text.append(buffer, result.ptr);
}

void AppendColour(std::string& text, uint32_t colour) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), colour, 16);
    text += "0x";
    text.append(buffer, result.ptr);
}

// Each key and value followed by a comma.
void AppendKeyValues(std::string& text, const FloatCurve& curve) {
    const size_t n = std::min(curve.keys.size(), curve.values.size());
    for (size_t i = 0; i < n; ++i) {
        AppendFixed(text, curve.keys[i]);
        text += ',';
        AppendFixed(text, curve.values[i]);
        text += ',';
    }
}

void DropTrailingComma(std::string& text) {
    if (!text.empty() && text.back() == ',') text.pop_back();
}

bool HasPairs(const FloatCurve& curve) {
    return !curve.keys.empty() && !curve.values.empty();
}

// A path as a Lua string that reads back as itself: quotes, backslashes and
// control characters escaped, so no path can end the string and add code.
// Plain paths come out between the quotes unchanged.
void AppendQuotedPath(std::string& text, const char* prefix, const std::string& path) {
    text += '"';
    text += prefix;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\%03u", unsigned(byte));
            text += escape;
        } else {
            text += c;
        }
    }
    text += '"';
}

template <class Curve> struct TCurveField {
    const char* key;
    Curve Emitter::*member;
};

const TCurveField<MinMaxCurve> kMinMaxFields[] = {
    {",emissionDirection=", &Emitter::emissionDirection},
    {",visibility=", &Emitter::visibility},
    {",velocity=", &Emitter::velocity},
    {",life=", &Emitter::life},
    {",size=", &Emitter::size},
    {",spin=", &Emitter::spin},
    {",rotation=", &Emitter::rotation},
    {",angularVelocity=", &Emitter::angularVelocity},
    {",motionRandomness=", &Emitter::motionRandomness},
    {",weight=", &Emitter::weight},
};

const TCurveField<FloatCurve> kFloatFields[] = {
    {",velocityOverLife=", &Emitter::velocityOverLife},
    {",angularVelocityOverLife=", &Emitter::angularVelocityOverLife},
    {",motionRandomnessOverLife=", &Emitter::motionRandomnessOverLife},
    {",sizeOverLife=", &Emitter::sizeOverLife},
    {",spinOverLife=", &Emitter::spinOverLife},
    {",weightOverLife=", &Emitter::weightOverLife},
    {",visibilityOverLife=", &Emitter::visibilityOverLife},
    {",numberOfEmitted=", &Emitter::numberOfEmitted},
};

const struct {
    const char* key;
    float Emitter::*member;
} kScalarFields[] = {
    {"},length=", &Emitter::length},       {",angle=", &Emitter::angle},
    {",sizeX=", &Emitter::sizeX},          {",sizeY=", &Emitter::sizeY},
    {",radius=", &Emitter::radius},        {",innerRadius=", &Emitter::innerRadius},
    {",duration=", &Emitter::duration},
};

} // namespace

void FloatCurve::ToLuaTable(std::string& text) const {
    text += '{';
    AppendKeyValues(text, *this);
    DropTrailingComma(text);
    text += '}';
}

void MinMaxCurve::ToLuaTable(std::string& text) const {
    text += '{';
    if (HasPairs(min)) AppendKeyValues(text, min);
    text += "-10000,";
    if (HasPairs(max)) {
        AppendKeyValues(text, max);
        DropTrailingComma(text);
    } else if (!max.keys.empty()) {
        DropTrailingComma(text);
    }
    text += '}';
}

void ColorCurve::ToLuaTable(std::string& text) const {
    text += '{';
    const size_t n = std::min(keys.size(), colours.size());
    for (size_t i = 0; i < n; ++i) {
        AppendFixed(text, keys[i]);
        text += ',';
        AppendColour(text, colours[i]);
        text += ',';
    }
    DropTrailingComma(text);
    text += '}';
}

void Emitter::FieldsToLuaTable(std::string& text) const {
    text += "center={";
    AppendFixed(text, centerX);
    text += ',';
    AppendFixed(text, centerY);
    for (const auto& field : kScalarFields) {
        text += field.key;
        AppendFixed(text, this->*field.member);
    }
    text += ",loops=";
    AppendInt(text, loops);
    text += ",directionToRotation=";
    text += directionToRotation ? "true" : "false";
    text += ",directionToRotationOffset=";
    AppendFixed(text, directionToRotationOffset);
    // A curve without a key is left out, as a description that never set
    // it has it: it reads back as the same empty curve, and saving a
    // system changes only what was edited.
    for (const auto& field : kMinMaxFields) {
        const MinMaxCurve& curve = this->*field.member;
        if (!HasPairs(curve.min) && !HasPairs(curve.max)) continue;
        text += field.key;
        curve.ToLuaTable(text);
    }
    for (const auto& field : kFloatFields) {
        const FloatCurve& curve = this->*field.member;
        if (!HasPairs(curve)) continue;
        text += field.key;
        curve.ToLuaTable(text);
    }
    if (colorOverLife.keys.empty() || colorOverLife.colours.empty()) return;
    text += ",colorOverLife=";
    colorOverLife.ToLuaTable(text);
}

// The base emitter is written as "basic" like the shapes, so that its text
// is a table that makes it again.
void Emitter::ToLuaTable(std::string& text) const {
    text += "{emitterType=\"";
    text += TypeWord();
    text += "\",";
    FieldsToLuaTable(text);
    text += '}';
}

void ImageEmitter::ToLuaTable(std::string& text) const {
    text += "{emitterType=\"image\",image=";
    AppendQuotedPath(text, "tespath:", imagePath);
    text += ",imageType=\"";
    text += imageType == kImageEmitterAlpha ? "alpha" : "color";
    text += "\",";
    FieldsToLuaTable(text);
    text += '}';
}

void ParticleNode::ToLuaTable(std::string& text) const {
    text += "{warmup=";
    AppendInt(text, warmup);
    text += ",creationRate=";
    AppendInt(text, creationRate);
    text += ",maximum=";
    AppendInt(text, maximum);
    text += ",transferMode=\"";
    text += additive ? "add" : "blend";
    text += "\",images={";
    for (const std::string& path : imagePaths) {
        AppendQuotedPath(text, "tespath:", path);
        text += ',';
    }
    text += "},imageChoice=";
    if (randomImage)
        text += "\"rnd\"";
    else
        AppendGeneral(text, frameInterval);
    // A system without an emitter has no emitter entry.
    if (emitter) {
        text += ",emitter=";
        emitter->ToLuaTable(text);
    }
    text += '}';
}
