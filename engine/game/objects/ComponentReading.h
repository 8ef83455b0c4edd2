#pragma once

// Reading the settings of components (JSON objects stored single-quoted) and
// building what both scene objects and buttons make of them: particle
// systems and shaders. Settings are game data: a member of the wrong type is
// noted, never trusted.

// The settings reader comes first: it reads RapidJSON, whose functions it
// exempts from one sanitizer check, before any standard header.
#include "game/entities/ComponentSettings.h"

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ParticleNode;
class TShader;

enum TComponentKind : int32_t {
    TransformComponent = 0,
    TextComponent = 1,
    ParticleComponent = 2,
    Box2DBodyComponent = 3,
    ShaderComponent = 7,
    BehaviourComponent = 8,
    MovieComponent = 9,
    Box2DFixtureBoxComponent = 100,
    Box2DFixtureCircleComponent = 101,
    Box2DFixtureEdgesComponent = 102,
    TMXComponent = 103,
};

constexpr std::string_view kGamePathPrefix = "tespath:";
std::string WithoutGamePrefix(const std::string& path);

// Members read with their defaults (0, false, (0, 0), empty); the first
// member of the wrong type is kept in wrong.
class TSettingsReader {
public:
    explicit TSettingsReader(const rapidjson::Value& value) : m_value(value) {}

    bool Has(const char* key) const { return m_value.HasMember(key); }
    double Number(const char* key) { return Number(m_value, key); }
    bool Flag(const char* key, bool absent = false) {
        const rapidjson::Value* member = Member(m_value, key);
        if (member == nullptr) return absent;
        if (!member->IsBool()) return Wrong(key, absent);
        return member->GetBool();
    }
    wxPoint Point(const char* key) {
        const rapidjson::Value* member = Member(m_value, key);
        if (member == nullptr) return wxPoint();
        if (!member->IsObject()) return Wrong(key, wxPoint());
        return wxPoint(Pixel(Number(*member, "x")), Pixel(Number(*member, "y")));
    }
    std::string Text(const char* key) {
        const rapidjson::Value* member = Member(m_value, key);
        if (member == nullptr) return std::string();
        if (!member->IsString()) return Wrong(key, std::string());
        return std::string(member->GetString(), member->GetStringLength());
    }
    // An index into links; empty outside the list.
    TTesObjRef Link(const char* key, const TObjectVector& links) {
        const double index = Number(key);
        if (!Has(key) || index < 0 || index >= double(links.size())) return TTesObjRef();
        return links[size_t(index)];
    }
    // A flat array of numbers; empty when absent.
    std::vector<int32_t> Numbers(const char* key) {
        std::vector<int32_t> numbers;
        const rapidjson::Value* member = Member(m_value, key);
        if (member == nullptr) return numbers;
        if (!member->IsArray()) return Wrong(key, numbers);
        for (const rapidjson::Value& entry : member->GetArray()) {
            if (!entry.IsNumber()) return Wrong(key, std::vector<int32_t>());
            numbers.push_back(Pixel(entry.GetDouble()));
        }
        return numbers;
    }
    // A nested object's reader; an empty object when absent.
    const rapidjson::Value& Object(const char* key) {
        static const rapidjson::Value empty(rapidjson::kObjectType);
        const rapidjson::Value* member = Member(m_value, key);
        if (member == nullptr) return empty;
        if (!member->IsObject()) return Wrong(key, std::cref(empty)).get();
        return *member;
    }
    void Adopt(const TSettingsReader& other) {
        if (wrong == nullptr) wrong = other.wrong;
    }

    const char* wrong = nullptr;

private:
    static const rapidjson::Value* Member(const rapidjson::Value& value, const char* key) {
        const auto member = value.FindMember(key);
        return member != value.MemberEnd() ? &member->value : nullptr;
    }
    double Number(const rapidjson::Value& value, const char* key) {
        const rapidjson::Value* member = Member(value, key);
        if (member == nullptr) return 0.0;
        if (!member->IsNumber() || !std::isfinite(member->GetDouble())) return Wrong(key, 0.0);
        return member->GetDouble();
    }
    // Pixels beyond 32 bits are no place in a scene.
    static int32_t Pixel(double value) { return int32_t(std::clamp(value, -1e9, 1e9)); }
    template <class T> T Wrong(const char* key, T fallback) {
        if (wrong == nullptr) wrong = key;
        return fallback;
    }

    const rapidjson::Value& m_value;
};

// Runs "return particleSystem:new(settings)" with the container's settings
// and takes the system it gives over from its script value; null with a log
// line when there is none.
ParticleNode* RunParticleSettings(const TTesObjRef& container);
// Compiles the shader from the program's ShaderCompiled text and sets the
// pixel stage's uniforms from uniforms ("time" follows the clock, "color"
// is never set); false when the text lacks either stage's reflection, which
// leaves the shader compiled but not to be drawn with.
bool LoadComponentShader(TShader& shader, const TTesObjRef& program, const rapidjson::Value& uniforms);
