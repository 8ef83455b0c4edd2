// Defaults and completion of the tables' objects, and which handlers each
// table installs. Child objects created here get their own table's defaults
// but not its completed handler. The completed handlers run for every object
// a load reads: they set through the object, which the loader holds, without
// taking a reference of their own.
#include <iterator>

#include "data/schema/ActionPartText.h"
#include "data/schema/CommandExecutionValues.h"
#include "data/schema/GameSchemaHandlers.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/HandlerSupport.h"
#include "data/schema/TextLookup.h"

using namespace schemahandlers;

namespace {

// ---- Scenes, scene objects and area actions

void SceneDefaults(TTessarlineObject* object) {
    TTesObjRef scene(object);
    CreateOwned(scene, eTexts, xn::SceneName);
    scene.SetBool(xn::SceneScrollOnEdges, false, kQuiet);
    scene.SetInt(xn::SceneMusicVolume, 0, kQuiet);
    scene.SetInt(xn::SceneMusicBalance, 0, kQuiet);
    scene.SetInt(xn::SceneSavegameScrollStep, 1, kQuiet);
}

void SceneCompleted(TTessarlineObject* object) {
    TTessarlineObject& scene = *object;
    scene.SetInt(xn::SceneBrightness, 100, kQuiet);
    scene.SetInt(xn::SceneShaderSet, -1, kQuiet);
}

void ObjectDefaults(TTessarlineObject* object) {
    TTesObjRef item(object);
    CreateOwned(item, eTexts, xn::ObjectName);
    item.SetInt(xn::ObjectScrollFactorX, 100, kQuiet);
    item.SetInt(xn::ObjectScrollFactorY, 100, kQuiet);
    item.SetInt(xn::ObjectValueOperator, 0, kQuiet);
    item.SetInt(xn::ObjectValueInt, 0, kQuiet);
}

void ObjectCompleted(TTessarlineObject* object) {
    TTessarlineObject& item = *object;
    item.SetInt(xn::ObjectVisibility, 100, kQuiet);
    item.SetInt(xn::ObjectDestVisibility, 100, kQuiet);
    item.SetPoint(xn::ObjectOffset, wxPoint(0, 0), kQuiet);
    item.SetFloat(xn::ObjectRotation, 0.0f, kQuiet);
    item.SetPoint(xn::ObjectRotationCenter, wxPoint(-1, -1), kQuiet);
    item.SetInt(xn::ObjectShaderSet, -1, kQuiet);
    item.SetFloat(xn::ObjectScale, 1.0f, kQuiet);
    item.SetFloat(xn::ObjectScaleX, 1.0f, kQuiet);
    item.SetFloat(xn::ObjectScaleY, 1.0f, kQuiet);
    item.SetInt(xn::ObjectMatrixId, 1, kQuiet);
}

// An area action runs its action for any character until it names one.
void AreaActionDefaults(TTessarlineObject* object) {
    TTesObjRef areaAction(object);
    TTesObjRef action = CreateOwned(areaAction, eActions, xn::AreaActionAction);
    action.SetInt(xn::ActionExecutionType, kExecActionAreaEntered, kQuiet);
    object->SetAnyLink(xn::AreaActionCharacter, false);
}

// ---- Characters, outfits, animations and cursors

void CharacterDefaults(TTessarlineObject* object) {
    TTesObjRef character(object);
    CreateOwned(character, eTexts, xn::CharacterName);
    TTesObjRef outfit = CreateOwned(character, eOutfits, xn::CharacterOutfits);
    character.SetLink(xn::CharacterCurrentOutfit, outfit, false);
    character.SetBool(xn::CharacterScale, true, kQuiet);
    character.SetInt(xn::CharacterScaleFactor, 100, kQuiet);
    character.SetInt(xn::CharacterDialogVerticalSpace, 10, kQuiet);
    character.SetPoint(xn::CharacterActionDestPosition, wxPoint(-1, -1), kQuiet);
}

void CharacterCompleted(TTessarlineObject* object) {
    TTessarlineObject& character = *object;
    character.SetBool(xn::CharacterActive, true, kQuiet);
    character.SetInt(xn::CharacterAnimIndex, 0, kQuiet);
    character.SetInt(xn::CharacterVisibility, 100, kQuiet);
    character.SetInt(xn::CharacterDestVisibility, 100, kQuiet);
    character.SetInt(xn::CharacterTimeToDestVisibility, 0, kQuiet);
    character.SetInt(xn::CharacterDirection, 0, kQuiet);
    character.SetInt(xn::CharacterFollowReachDistance, -1, kQuiet);
    character.SetInt(xn::CharacterTint, -1, kQuiet);
    character.SetFloat(xn::CharacterSize, 100.0f, kQuiet);
    character.SetInt(xn::CharacterMatrixId, 1, kQuiet);
    character.SetInt(xn::CharacterShaderSet, -1, kQuiet);
    character.SetBool(xn::CharacterLightmapActive, true, kQuiet);
    character.SetFloat(xn::CharacterScaleX, 1.0f, kQuiet);
    character.SetFloat(xn::CharacterScaleY, 1.0f, kQuiet);
    character.SetBool(xn::CharacterSelectable, true, kQuiet);
}

struct TDirectedAnimation {
    int32_t direction;
    const char* name;
};

constexpr TDirectedAnimation kOutfitAnimations[] = {
    {270, "front"}, {90, "back"}, {180, "left"}, {0, "right"}};

void CreateDirectedAnimations(TTesObjRef& outfit, int32_t field) {
    for (const TDirectedAnimation& entry : kOutfitAnimations) {
        TTesObjRef animation = CreateOwned(outfit, eAnimations, field);
        animation.SetInt(xn::AnimationDirection, entry.direction, kQuiet);
        SetName(animation, entry.name);
    }
}

void SetOutfitModelDefaults(TTesObjRef& outfit) {
    outfit.SetInt(xn::OutfitCameraHeight, 0, kQuiet);
    outfit.SetInt(xn::OutfitCameraAngle, 0, kQuiet);
    outfit.SetFloat(xn::OutfitLightPosX, 1.0f, kQuiet);
    outfit.SetFloat(xn::OutfitLightPosY, 1.0f, kQuiet);
    outfit.SetFloat(xn::OutfitLightPosZ, 1.0f, kQuiet);
    outfit.SetInt(xn::OutfitLightColor, 0x8E9999, kQuiet);
    outfit.SetInt(xn::OutfitModelScaleFactor, 100, kQuiet);
    outfit.SetInt(xn::OutfitModelShadowVisibility, 50, kQuiet);
    outfit.SetInt(xn::OutfitModelShadow, 2, kQuiet);
    outfit.SetBool(xn::OutfitModelUseToonShading, false, kQuiet);
    outfit.SetInt(xn::OutfitModelToonNuances, 3, kQuiet);
    outfit.SetBool(xn::OutfitModelShowOutline, false, kQuiet);
    outfit.SetInt(xn::OutfitModelOutlineColor, 0, kQuiet);
    outfit.SetInt(xn::OutfitModelOutlineWidth, 5, kQuiet);
    outfit.SetInt(xn::OutfitAmbientLightColor, 0x667F7F, kQuiet);
    outfit.SetInt(xn::OutfitModelAmbientOcclusion, 50, kQuiet);
    outfit.SetInt(xn::OutfitRandomMinTime, 10000, kQuiet);
    outfit.SetInt(xn::OutfitRandomMaxTime, 30000, kQuiet);
    outfit.SetInt(xn::OutfitModelTurnSpeed, 100, kQuiet);
}

void OutfitDefaults(TTessarlineObject* object) {
    TTesObjRef outfit(object);
    outfit.SetInt(xn::OutfitCharacterSpeed, 350, kQuiet);
    outfit.SetBool(xn::OutfitSlideWalkAnimation, true, kQuiet);
    CreateDirectedAnimations(outfit, xn::OutfitWalkAnimations);
    CreateDirectedAnimations(outfit, xn::OutfitStandingAnimations);
    SetOutfitModelDefaults(outfit);
}

void AnimationDefaults(TTessarlineObject* object) {
    TTesObjRef animation(object);
    animation.SetPoint(xn::AnimationPosition, wxPoint(0, 0), kQuiet);
    animation.SetInt(xn::AnimationPause, 20, kQuiet);
    animation.SetInt(xn::AnimationNumberOfLoops, 1, kQuiet);
    animation.SetInt(xn::AnimationReplay, 0, kQuiet);
}

void AnimationFrameDefaults(TTessarlineObject* object) {
    TTesObjRef frame(object);
    frame.SetInt(xn::AnimationFrameSoundVolume, 100, kQuiet);
    frame.SetInt(xn::AnimationFrameSoundBalance, 0, kQuiet);
}

void CursorDefaults(TTessarlineObject* object) {
    TTesObjRef cursor(object);
    CreateOwned(cursor, eAnimations, xn::CursorActiveAnimation);
    CreateOwned(cursor, eAnimations, xn::CursorInactiveAnimation);
}

// ---- Interfaces, buttons and fonts

void InterfaceDefaults(TTessarlineObject* object) {
    TTesObjRef panel(object);
    panel.SetInt(xn::InterfaceDisplacement, 1, kQuiet);
    panel.SetInt(xn::InterfaceScrollStepSize, 1, kQuiet);
    panel.SetBool(xn::InterfaceVisible, true, kQuiet);
    TObjectVector classes;
    if (object->GetRoot()->GetGameObject().GetLinks(xn::GameInterfaceClasses, 0, classes))
        panel.SetLink(xn::InterfaceInterfaceClass, classes.front(), false);
}

void InterfaceCompleted(TTessarlineObject* object) {
    TTessarlineObject& panel = *object;
    panel.SetBool(xn::InterfaceVisible, true, kQuiet);
    panel.SetInt(xn::InterfaceVisibility, 100, kQuiet);
    panel.SetInt(xn::InterfaceDestVisibility, 100, kQuiet);
    panel.SetInt(xn::InterfaceTimeToDestVisibility, 0, kQuiet);
    panel.SetInt(xn::InterfaceItemsScrollPosition, 0, kQuiet);
    panel.SetInt(xn::InterfaceMatrixId, 1, kQuiet);
}

void ButtonDefaults(TTessarlineObject* object) {
    TTesObjRef button(object);
    CreateOwned(button, eTexts, xn::ButtonName);
    CreateOwned(button, eTexts, xn::ButtonConjunction);
    CreateOwned(button, eSprites, xn::ButtonActiveSprite);
    CreateOwned(button, eSprites, xn::ButtonInactiveSprite);
    button.SetInt(xn::ButtonType, 4, kQuiet);
    button.SetInt(xn::ButtonCommandType, 0, kQuiet);
    button.SetInt(xn::ButtonUse, 2, kQuiet);
    button.SetBool(xn::ButtonDraggable, false, kQuiet);
}

void ButtonCompleted(TTessarlineObject* object) {
    TTessarlineObject& button = *object;
    button.SetInt(xn::ButtonVisibility, 100, kQuiet);
    button.SetFloat(xn::ButtonRotation, 0.0f, kQuiet);
    button.SetPoint(xn::ButtonRotationCenter, wxPoint(-1, -1), kQuiet);
    button.SetInt(xn::ButtonShaderSet, -1, kQuiet);
    button.SetFloat(xn::ButtonScale, 1.0f, kQuiet);
    button.SetFloat(xn::ButtonScaleX, 1.0f, kQuiet);
    button.SetFloat(xn::ButtonScaleY, 1.0f, kQuiet);
    button.SetInt(xn::ButtonMatrixId, 1, kQuiet);
    button.SetPoint(xn::ButtonOffset, wxPoint(0, 0), kQuiet);
}

constexpr const char* kFontAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

void FontDefaults(TTessarlineObject* object) {
    TTesObjRef font(object);
    font.SetBool(xn::FontTrueTypeFont, false, kQuiet);
    font.SetFloat(xn::FontSize, 12.0f, kQuiet);
    font.SetInt(xn::FontColor, 0xFFFFFF, kQuiet);
    font.SetBool(xn::FontBorder, true, kQuiet);
    font.SetInt(xn::FontBorderColor, 0, kQuiet);
    font.SetFloat(xn::FontBorderSize, 2.0f, kQuiet);
    font.SetBool(xn::FontShadow, true, kQuiet);
    font.SetPoint(xn::FontShadowOffset, wxPoint(1, 1), kQuiet);
    font.SetStringWx(xn::FontAlphabet, wxString::FromCStr(kFontAlphabet), kQuiet);
    font.SetInt(xn::FontLetterSpacing, -4, kQuiet);
    font.SetInt(xn::VerticalLetterSpacing, 3, kQuiet);
    font.SetInt(xn::FontSpaceWidth, 10, kQuiet);
    font.SetBool(xn::FontAutoLineBreak, false, kQuiet);
    font.SetInt(xn::FontLineWidth, 100, kQuiet);
    // Opaque black, ARGB; the field is a signed int.
    font.SetInt(xn::FontShadowColor, static_cast<int32_t>(0xFF000000u), kQuiet);
}

// ---- Actions, action parts, conditions and scripts

bool IsOwnedByGameThrough(const TTesObjRef& object, const TTesObjRef& parent, int32_t field) {
    return parent.Get() == object.GetRoot()->GetGameObjectPtr() && object.GetParentField() == field;
}

// The action a character, the game's right click or its start runs is shown
// under the plain name "Action"; a scene object's action waits for the walk.
void ActionDefaults(TTessarlineObject* object) {
    TTesObjRef action(object);
    TTesObjRef parent = action.GetParent();
    if (parent.IsEmpty()) return;
    if (parent->GetTableIndex() == eCharacters) SetName(action, "Action");
    if (IsOwnedByGameThrough(action, parent, xn::GameRightClickAction)) SetName(action, "Action");
    if (IsOwnedByGameThrough(action, parent, xn::GameStartAction)) SetName(action, "Action");
    if (parent->GetTableIndex() == eObjects)
        action.SetInt(xn::ActionExecutionType, kExecActionCommand, kQuiet);
}

void ActionPartDefaults(TTessarlineObject* object) {
    TTesObjRef part(object);
    part.SetInt(xn::ActionPartCommand, 0, kQuiet);
    part.SetInt(xn::ActionPartAltInt, 0, kQuiet);
    part.SetInt(xn::ActionPartAltInt2, 0, kQuiet);
    part.SetInt(xn::ActionPartInt, 0, kQuiet);
}

void ConditionDefaults(TTessarlineObject* object) {
    TTesObjRef condition(object);
    condition.SetBool(xn::ConditionIsVariable, true, kQuiet);
    condition.SetInt(xn::ConditionOperator, 0, kQuiet);
}

void ScriptDefaults(TTessarlineObject* object) {
    TTesObjRef(object).SetInt(xn::ScriptType, 1, kQuiet);
}

// ---- Dialogs and comment sets

void DialogPartDefaults(TTessarlineObject* object) {
    TTesObjRef part(object);
    part.SetInt(xn::DialogPartReturn, 0, kQuiet);
    part.SetInt(xn::DialogPartValueOperator, 0, kQuiet);
    CreateOwned(part, eTexts, xn::DialogPartText);
    CreateOwned(part, eTexts, xn::DialogPartAnswerText);
    CreateOwned(part, eTexts, xn::DialogPartAltText);
}

void DialogPartCompleted(TTessarlineObject* object) {
    object->SetBool(xn::DialogPartAvailable, true, kQuiet);
}

void CommentSetEntryDefaults(TTessarlineObject* object) {
    CreateOwned(TTesObjRef(object), eTexts, xn::CommentSetEntryText);
}

// ---- Runtime tables

void ActiveTextDefaults(TTessarlineObject* object) {
    TTesObjRef(object).SetBool(xn::TextActive, false, kQuiet);
}

void ActiveActionDefaults(TTessarlineObject* object) {
    TTesObjRef action(object);
    action.SetInt(xn::ActionActionPartIndex, -1, kQuiet);
    action.SetInt(xn::ActionContinueWaitForEndIfElse, 0, kQuiet);
    action.SetBool(xn::ActionTimerStarted, false, kQuiet);
    action.SetBool(xn::ActionActionPartStarted, false, kQuiet);
}

void ActiveAnimationDefaults(TTessarlineObject* object) {
    TTesObjRef animation(object);
    animation.SetBool(xn::PlayOppositeDirection, false, kQuiet);
    animation.SetInt(xn::AnimationCurrentSpriteIndex, -1, kQuiet);
    animation.SetBool(xn::AnimationPreloaded, false, kQuiet);
    animation.SetBool(xn::AnimationActive, false, kQuiet);
    animation.SetInt(xn::FrameCount, 0, kQuiet);
    animation.SetFloat(xn::AnimationSize, -1.0f, kQuiet);
    animation.SetInt(xn::AnimationWaitingTime, 0, kQuiet);
    animation.SetBool(xn::AnimationStartedByUser, false, kQuiet);
}

// ---- Particles, shaders, blocks, curves and components

void ParticleContainerDefaults(TTessarlineObject* object) {
    TTesObjRef container(object);
    container.SetInt(xn::ParticleContainerLeadTime, 0, kQuiet);
    container.SetFloat(xn::ParticleContainerCameraZPosition, -3.0f, kQuiet);
    container.SetFloat(xn::ParticleContainerCameraZoom, 2.0f / 3.0f, kQuiet);
}

constexpr const char* kDefaultFragmentShader = "#ifdef GL_ES\n"
                                               "precision lowp float;\n"
                                               "precision lowp int;\n"
                                               "#endif\n"
                                               "uniform vec4 color;\n"
                                               "uniform sampler2D texel;\n"
                                               "varying vec2 uvVarying;\n"
                                               "void main ()\n"
                                               "{\n"
                                               "  gl_FragColor = (texture2D (texel, uvVarying) * color);\n"
                                               "}\n";

constexpr const char* kDefaultVertexShader =
    "#ifdef GL_ES\n"
    "precision lowp float;\n"
    "precision lowp int;\n"
    "#endif\n"
    "uniform mat4 mvp_mat;\n"
    "uniform sampler2D texel;\n"
    "attribute vec2 position;\n"
    "attribute vec2 uv;\n"
    "varying vec2 uvVarying;\n"
    "void main ()\n"
    "{\n"
    "  gl_Position = mvp_mat * vec4(position.x,position.y,0.0,1.0);\n"
    "  uvVarying = uv;\n"
    "}\n";

void ShaderDefaults(TTessarlineObject* object) {
    TTesObjRef shader(object);
    shader.SetStringWx(xn::ShaderFS, wxString::FromCStr(kDefaultFragmentShader), kQuiet);
    shader.SetStringWx(xn::ShaderVS, wxString::FromCStr(kDefaultVertexShader), kQuiet);
}

void BlockDefaults(TTessarlineObject* object) {
    TTesObjRef block(object);
    block.SetBool(xn::BlockActive, true, kQuiet);
    block.SetInt(xn::BlockType, 0, kQuiet);
}

void CurveDefaults(TTessarlineObject* object) {
    TTesObjRef(object).SetInt(xn::CurveType, 0, kQuiet);
}

void ComponentDefaults(TTessarlineObject* object) {
    TTesObjRef(object).SetInt(xn::ComponentType, 0, kQuiet);
}

// ---- Which table installs what

struct THandlerEntry {
    int32_t tableIndex;
    TGroupHandlers handlers;
};

constexpr THandlerEntry kHandlers[] = {
    {eGameObject, {GameObjectDefaults, GameObjectCompleted, nullptr}},
    {eScenes, {SceneDefaults, SceneCompleted, nullptr}},
    {eObjects, {ObjectDefaults, ObjectCompleted, nullptr}},
    {eAreaActions, {AreaActionDefaults, nullptr, nullptr}},
    {eCharacters, {CharacterDefaults, CharacterCompleted, nullptr}},
    {eOutfits, {OutfitDefaults, nullptr, nullptr}},
    {eAnimations, {AnimationDefaults, nullptr, nullptr}},
    {eAnimationFrames, {AnimationFrameDefaults, nullptr, nullptr}},
    {eCursors, {CursorDefaults, nullptr, nullptr}},
    {eInterfaces, {InterfaceDefaults, InterfaceCompleted, nullptr}},
    {eButtons, {ButtonDefaults, ButtonCompleted, nullptr}},
    {eFonts, {FontDefaults, nullptr, nullptr}},
    {eActions, {ActionDefaults, nullptr, nullptr}},
    {eActionParts, {ActionPartDefaults, nullptr, ActionPartDisplayText}},
    {eConditions, {ConditionDefaults, nullptr, nullptr}},
    {eScripts, {ScriptDefaults, nullptr, nullptr}},
    {eDialogParts, {DialogPartDefaults, DialogPartCompleted, nullptr}},
    {eCommentSetEntries, {CommentSetEntryDefaults, nullptr, nullptr}},
    {eTexts, {nullptr, nullptr, ObjectDisplayText}},
    {eActiveTexts, {ActiveTextDefaults, nullptr, nullptr}},
    {eActiveActions, {ActiveActionDefaults, nullptr, nullptr}},
    {eActiveAnimations, {ActiveAnimationDefaults, nullptr, nullptr}},
    {eParticleContainers, {ParticleContainerDefaults, nullptr, nullptr}},
    {eShaders, {ShaderDefaults, nullptr, nullptr}},
    {eBlocks, {BlockDefaults, nullptr, nullptr}},
    {eCurves, {CurveDefaults, nullptr, nullptr}},
    {eComponents, {ComponentDefaults, nullptr, nullptr}},
};

} // namespace

TGroupHandlers GetGroupHandlers(int32_t tableIndex) {
    for (const THandlerEntry& entry : kHandlers)
        if (entry.tableIndex == tableIndex) return entry.handlers;
    return {};
}
