// The named constants of game scripts: event and key codes, enumerations of
// field values and the tween easing ids. Each is a plain global holding a
// float, so it compares equal with integer field values.
#include "lua/LuaEnvironment.h"

#include <string>

#include "data/schema/CommandExecutionValues.h"
#include "lua/LuaApi.h"

namespace {

struct TConstant {
    const char* name;
    int value;
};

// The constants of the values the click road reads, from their lists; an
// execution type without one is left out when they are set.
const TConstant kListed[] = {
#define TES_EXECUTION_TYPE_CONSTANT(name, value, constant, immediate, align) {constant, value},
#define TES_LISTED_CONSTANT(name, value, constant) {constant, value},
    TES_EXECUTION_TYPES(TES_EXECUTION_TYPE_CONSTANT) TES_BUTTON_COMMAND_TYPES(TES_LISTED_CONSTANT)
        TES_BUTTON_ROLES(TES_LISTED_CONSTANT) TES_COMMAND_BEHAVIOURS(TES_LISTED_CONSTANT)
            TES_CLICK_BEHAVIOURS(TES_LISTED_CONSTANT)
#undef TES_LISTED_CONSTANT
#undef TES_EXECUTION_TYPE_CONSTANT
};

// The others, in assignment order.
const TConstant kConstants[] = {
    // Animation replay
    {"eReplayNormal", 0},
    {"eReplayReverse", 1},
    {"eReplayRandom", 2},
    // Use targets
    {"eUseOnAll", 0},
    {"eUseOnCharacters", 1},
    {"eUseOnObjects", 2},
    // Character animation kinds
    {"eNoAnim", 0},
    {"eWalkAnim", 1},
    {"eTalkAnim", 2},
    {"eStandingAnim", 3},
    {"eCharacterAnim", 4},
    {"eRandomAnim", 5},
    {"eTurningAnimation", 6},
    // Dialog return
    {"eDialogReturnToSame", 0},
    {"eDialogReturnToUpper", 1},
    {"eDialogReturnToEnd", 2},
    // Scaling interpolation
    {"eLinearInterpolation", 0},
    {"eNearestNeighborInterpolation", 1},
    {"eTriLinearInterpolation", 2},
    // Containers
    {"eMainContainer", 0},
    {"eSingleContainer", 1},
    {"eMultipleContainers", 2},
    // Speech output
    {"eTextAndSpeechOutput", 0},
    {"eOnlySpeechOutput", 1},
    {"eOnlyTextOutput", 2},
    // Action text
    {"eDrawNoActionText", 0},
    {"eDrawActionTextAtCurrentPos", 1},
    {"eDrawActionTextAtRect", 2},
    // Interaction lock
    {"eDisableInteractionNever", 0},
    {"eDisableInteractionCharacterAnim", 1},
    {"eDisableInteractionAlways", 2},
    // Shader exclusion
    {"eShaderExcludeNothing", 0},
    {"eShaderExcludeInterfaces", 1},
    {"eShaderExcludeTextsAndCursor", 2},
    {"eShaderExcludeCursor", 3},
    // Scene transitions
    {"eFadeNo", 0},
    {"eFadeIn", 1},
    {"eFadeOut", 2},
    {"eFadeInAndOut", 3},
    {"eFadeToNew", 4},
    {"eShiftLeft", 5},
    {"eShiftRight", 6},
    {"eShiftDown", 10},
    {"eShiftUp", 9},
    {"eTunnelEffect", 7},
    {"eTunnelEffectFadeOut", 11},
    {"eTunnelEffectFadeIn", 12},
    {"eFadeKeep", 13},
    {"eFadeShader", 8},
    // Interface displacement
    {"eInterfaceDisplacementTop", 0},
    {"eInterfaceDisplacementBottom", 1},
    {"eInterfaceDisplacementLeft", 2},
    {"eInterfaceDisplacementRight", 3},
    {"eInterfaceDisplacementAbsolute", 4},
    {"eInterfaceDisplacementRelative", 5},
    // Script types
    {"eScriptTypeExecution", 0},
    {"eScriptTypeDefinition", 1},
    // Text alignment
    {"eAlignLeft", 0},
    {"eAlignRight", 1},
    {"eAlignCentered", 2},
    {"eAlignLeftWithCenterPos", 3},
    {"eAlignRightWithCenterPos", 4},
    {"eAlignCenteredWithLeftPos", 5},
    // Volume channels
    {"eMusicVolume", 0},
    {"eSoundVolume", 1},
    {"eSpeechVolume", 2},
    {"eMovieVolume", 3},
    {"eGlobalVolume", 4},
    // Mouse and touch events
    {"eEvtMouseMove", 1},
    {"eEvtMouseLeftButtonDoubleClick", 2},
    {"eEvtMouseLeftButtonDown", 3},
    {"eEvtMouseLeftButtonUp", 4},
    {"eEvtMouseLeftButtonHold", 5},
    {"eEvtMouseLeftButtonHolding", 6},
    {"eEvtMouseRightButtonDoubleClick", 7},
    {"eEvtMouseRightButtonDown", 8},
    {"eEvtMouseRightButtonUp", 9},
    {"eEvtMouseMiddleButtonDown", 10},
    {"eEvtMouseMiddleButtonUp", 11},
    {"eEvtMouseWheelUp", 12},
    {"eEvtMouseWheelDown", 13},
    {"eEvtMultiGesture", 14},
    {"eEvtDollarGesture", 15},
    {"eEvtTouchDown", 16},
    {"eEvtTouchUp", 17},
    {"eEvtTouchMove", 18},
    // Key and controller events, numbered on their own
    {"eEvtKeyUp", 2},
    {"eEvtKeyDown", 1},
    {"eEvtKeyTextInput", 3},
    {"eEvtControllerKeyUp", 5},
    {"eEvtControllerKeyDown", 4},
    {"eEvtControllerAxis", 6},
    {"eMsgControllerConnected", 7},
    {"eMsgControllerDisconnected", 8},
    {"eMsgControllerRemapped", 9},
    // Key modifier bits (the combined masks are the unions of left and right)
    {"eKeyModLShift", 1},
    {"eKeyModRShift", 2},
    {"eKeyModLCtrl", 64},
    {"eKeyModRCtrl", 128},
    {"eKeyModLAlt", 256},
    {"eKeyModRAlt", 512},
    {"eKeyModLGui", 1024},
    {"eKeyModRGui", 2048},
    {"eKeyModNum", 4096},
    {"eKeyModCaps", 8192},
    {"eKeyModMode", 16384},
    {"eKeyModCtrl", 192},
    {"eKeyModShift", 3},
    {"eKeyModAlt", 768},
    {"eKeyModGui", 3072},
    // Key codes
    {"eKeyReturn", 13},
    {"eKeyEscape", 27},
    {"eKeyBackspace", 8},
    {"eKeyTab", 9},
    {"eKeySpace", 32},
};

// "ease" + family + variant = 3 * family + variant, the ids the tweens take.
const char* const kEaseFamilies[] = {"Back", "Bounce", "Circ",  "Cubic", "Elastic", "Linear",
                                     "None", "Quad",   "Quart", "Quint", "Sine"};
const char* const kEaseVariants[] = {"In", "Out", "InOut"};

void SetFloatGlobal(lua_State* L, const char* name, int value) {
    lua_pushnumber(L, static_cast<lua_Number>(value));
    lua_setglobal(L, name);
}

} // namespace

void SetEngineConstants(lua_State* L) {
    for (const TConstant& constant : kListed)
        if (constant.name != nullptr) SetFloatGlobal(L, constant.name, constant.value);
    for (const TConstant& constant : kConstants)
        SetFloatGlobal(L, constant.name, constant.value);
    int family = 0;
    for (const char* familyName : kEaseFamilies) {
        int variant = 0;
        for (const char* variantName : kEaseVariants) {
            std::string name = std::string("ease") + familyName + variantName;
            SetFloatGlobal(L, name.c_str(), 3 * family + variant);
            ++variant;
        }
        ++family;
    }
}
