#pragma once

// The editor's table of built-in component kinds: each kind's number (the
// component object's ComponentType), its label, its colour, whether an
// owner may hold one only, and its parameters in display order. Built once
// on first use and kept for the life of the program; the panel builds the
// parameters of a behaviour from its script class instead. UI thread only.

#include <cstdint>
#include <string>
#include <vector>

class EnumDef;

// What kind of value one parameter holds; the stored forms and controls
// follow from it.
enum ParamType : int32_t {
    kParamInt = 1,
    kParamFloat = 2,
    kParamRect = 4,
    kParamPath = 5,
    kParamPoint = 6,
    kParamBool = 7,
    kParamText = 8,
    kParamEnum = 9,
    kParamBoolArray = 10,
    kParamIntArray = 11,
    kParamFloatArray = 12,
    kParamEnumArray = 13,
    kParamTextArray = 14,
    kParamPointArray = 15,
    kParamLangText = 20,
    kParamFont = 22,
    kParamClass = 23,
    kParamParticles = 24,
    kParamShader = 25,
    kParamAudioBus = 26,
    kParamObjectBase = 30, // plus a table index
    kParamObjectLast = 73,
    kParamPolygon = 102,
    kParamPathList = 103,
    kParamAlignment = 150,
};

// Which member of a kind's record receives a parameter's value.
enum ComponentPlace : int32_t {
    kPlaceNone = 0,
    kPlacePosition,
    kPlaceScaleX,
    kPlaceScaleY,
    kPlaceRotation,
    kPlaceOffset,
    kPlaceText,
    kPlaceFont,
    kPlaceAlignment,
    kPlaceApplyRotateScale,
    kPlaceParticles,
    kPlacePoints,
    kPlaceRadius,
    kPlaceBox,
    kPlaceFile,
    kPlaceMovie,
    kPlaceAdditive,
    kPlaceScale,
    kPlaceLoop,
    kPlaceAudioBus,
    kPlaceShader,
};

struct ComponentParam {
    int32_t type = 0;
    std::string label;
    std::string key;
    float defaultValue = 0.0f;
    int32_t place = kPlaceNone;
    EnumDef* enumDef = nullptr; // not owned
};

struct SComponent {
    int32_t id = 0;
    std::string label;
    int32_t colour = 0;
    bool unique = false;
    std::vector<ComponentParam> params;
};

std::vector<SComponent>& ComponentKinds();
// Appends the eleven built-in kinds; call only while the table is empty.
void BuildComponentKinds();
// Builds the table when it is empty; the last entry of the id, or null.
const SComponent* FindComponentKind(int32_t id);

bool IsArrayParam(int32_t type);
// The parameter types whose setting is a position in the component's links.
bool IsLinkParam(int32_t type);
