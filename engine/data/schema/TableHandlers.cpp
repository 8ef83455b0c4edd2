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
    // SceneName links to a text object that the scene owns, not to a plain string; a text keeps
    // its entries per language. The eTexts row below has no defaults handler, so the new text gets
    // no further values from it.
    CreateOwned(scene, eTexts, xn::SceneName);
    scene.SetBool(xn::SceneScrollOnEdges, false, kSetQuiet);
    scene.SetInt(xn::SceneMusicVolume, 0, kSetQuiet);
    scene.SetInt(xn::SceneMusicBalance, 0, kSetQuiet);
    scene.SetInt(xn::SceneSavegameScrollStep, 1, kSetQuiet);
}

void SceneCompleted(TTessarlineObject* object) {
    TTessarlineObject& scene = *object;
    scene.SetInt(xn::SceneBrightness, 100, kSetQuiet);
    scene.SetInt(xn::SceneShaderSet, -1, kSetQuiet);
}

void ObjectDefaults(TTessarlineObject* object) {
    TTesObjRef item(object);
    CreateOwned(item, eTexts, xn::ObjectName);
    item.SetInt(xn::ObjectScrollFactorX, 100, kSetQuiet);
    item.SetInt(xn::ObjectScrollFactorY, 100, kSetQuiet);
    item.SetInt(xn::ObjectValueOperator, 0, kSetQuiet);
    item.SetInt(xn::ObjectValueInt, 0, kSetQuiet);
}

// Gives a loaded scene object its resting display state. Visibility and its destination both get
// 100, so the two do not differ at the start. The scales are floats that start at 1.0, so they
// must not be given 100 like the int visibility fields.
void ObjectCompleted(TTessarlineObject* object) {
    TTessarlineObject& item = *object;
    item.SetInt(xn::ObjectVisibility, 100, kSetQuiet);
    item.SetInt(xn::ObjectDestVisibility, 100, kSetQuiet);
    item.SetPoint(xn::ObjectOffset, wxPoint(0, 0), kSetQuiet);
    item.SetFloat(xn::ObjectRotation, 0.0f, kSetQuiet);
    item.SetPoint(xn::ObjectRotationCenter, wxPoint(-1, -1), kSetQuiet);
    item.SetInt(xn::ObjectShaderSet, -1, kSetQuiet);
    item.SetFloat(xn::ObjectScale, 1.0f, kSetQuiet);
    item.SetFloat(xn::ObjectScaleX, 1.0f, kSetQuiet);
    item.SetFloat(xn::ObjectScaleY, 1.0f, kSetQuiet);
    item.SetInt(xn::ObjectMatrixId, 1, kSetQuiet);
}

// An area action runs its action for any character until it names one.
void AreaActionDefaults(TTessarlineObject* object) {
    TTesObjRef areaAction(object);
    // An action under an area action passes ActionDefaults with neither a name nor an execution
    // type, since that handler sets the type only for a parent in eObjects. The type therefore has
    // to be set here, on the action CreateOwned returns.
    TTesObjRef action = CreateOwned(areaAction, eActions, xn::AreaActionAction);
    action.SetInt(xn::ActionExecutionType, kExecActionAreaEntered, kSetQuiet);
    object->SetAnyLink(xn::AreaActionCharacter, false);
}

// ---- Characters, outfits, animations and cursors

void CharacterDefaults(TTessarlineObject* object) {
    TTesObjRef character(object);
    CreateOwned(character, eTexts, xn::CharacterName);
    // The new outfit runs OutfitDefaults, which makes four walking and four standing animations. A
    // new character therefore starts with one name text, one outfit and eight animations below
    // that outfit.
    TTesObjRef outfit = CreateOwned(character, eOutfits, xn::CharacterOutfits);
    character.SetLink(xn::CharacterCurrentOutfit, outfit, false);
    character.SetBool(xn::CharacterScale, true, kSetQuiet);
    character.SetInt(xn::CharacterScaleFactor, 100, kSetQuiet);
    character.SetInt(xn::CharacterDialogVerticalSpace, 10, kSetQuiet);
    character.SetPoint(xn::CharacterActionDestPosition, wxPoint(-1, -1), kSetQuiet);
}

// Sets the state a character starts with after a load. Mind the different scales: visibility is an
// int at 100, size a float at 100.0, and the X and Y scales are floats at 1.0.
// CharacterScaleFactor belongs to the defaults and is not touched here.
void CharacterCompleted(TTessarlineObject* object) {
    TTessarlineObject& character = *object;
    character.SetBool(xn::CharacterActive, true, kSetQuiet);
    character.SetInt(xn::CharacterAnimIndex, 0, kSetQuiet);
    character.SetInt(xn::CharacterVisibility, 100, kSetQuiet);
    character.SetInt(xn::CharacterDestVisibility, 100, kSetQuiet);
    character.SetInt(xn::CharacterTimeToDestVisibility, 0, kSetQuiet);
    character.SetInt(xn::CharacterDirection, 0, kSetQuiet);
    character.SetInt(xn::CharacterFollowReachDistance, -1, kSetQuiet);
    character.SetInt(xn::CharacterTint, -1, kSetQuiet);
    character.SetFloat(xn::CharacterSize, 100.0f, kSetQuiet);
    character.SetInt(xn::CharacterMatrixId, 1, kSetQuiet);
    character.SetInt(xn::CharacterShaderSet, -1, kSetQuiet);
    character.SetBool(xn::CharacterLightmapActive, true, kSetQuiet);
    character.SetFloat(xn::CharacterScaleX, 1.0f, kSetQuiet);
    character.SetFloat(xn::CharacterScaleY, 1.0f, kSetQuiet);
    character.SetBool(xn::CharacterSelectable, true, kSetQuiet);
}

struct TDirectedAnimation {
    int32_t direction;
    const char* name;
};

// The directions are 0 for right, 90 for back, 180 for left and 270 for front. The rows give the
// order of creation, which is not direction order; TTessarlineGame::PrepareSave renumbers the list
// to right, back, left, front before a save.
constexpr TDirectedAnimation kOutfitAnimations[] = {
    {270, "front"}, {90, "back"}, {180, "left"}, {0, "right"}};

// Adds the four animations to one list field of the outfit. AnimationDefaults sets no direction,
// so it is written here; without it the entries could be told apart by name only, and the sort by
// direction would have nothing to go by.
void CreateDirectedAnimations(TTesObjRef& outfit, int32_t field) {
    for (const TDirectedAnimation& entry : kOutfitAnimations) {
        TTesObjRef animation = CreateOwned(outfit, eAnimations, field);
        animation.SetInt(xn::AnimationDirection, entry.direction, kSetQuiet);
        SetName(animation, entry.name);
    }
}

// Toon nuances, outline colour and outline width get values although toon shading and the outline
// start off, so switching either flag on finds its settings filled in. Keep OutfitRandomMinTime at
// or below OutfitRandomMaxTime when changing them; here they are 10000 and 30000.
void SetOutfitModelDefaults(TTesObjRef& outfit) {
    outfit.SetInt(xn::OutfitCameraHeight, 0, kSetQuiet);
    outfit.SetInt(xn::OutfitCameraAngle, 0, kSetQuiet);
    outfit.SetFloat(xn::OutfitLightPosX, 1.0f, kSetQuiet);
    outfit.SetFloat(xn::OutfitLightPosY, 1.0f, kSetQuiet);
    outfit.SetFloat(xn::OutfitLightPosZ, 1.0f, kSetQuiet);
    outfit.SetInt(xn::OutfitLightColor, 0x8E9999, kSetQuiet);
    outfit.SetInt(xn::OutfitModelScaleFactor, 100, kSetQuiet);
    outfit.SetInt(xn::OutfitModelShadowVisibility, 50, kSetQuiet);
    outfit.SetInt(xn::OutfitModelShadow, 2, kSetQuiet);
    outfit.SetBool(xn::OutfitModelUseToonShading, false, kSetQuiet);
    outfit.SetInt(xn::OutfitModelToonNuances, 3, kSetQuiet);
    outfit.SetBool(xn::OutfitModelShowOutline, false, kSetQuiet);
    outfit.SetInt(xn::OutfitModelOutlineColor, 0, kSetQuiet);
    outfit.SetInt(xn::OutfitModelOutlineWidth, 5, kSetQuiet);
    outfit.SetInt(xn::OutfitAmbientLightColor, 0x667F7F, kSetQuiet);
    outfit.SetInt(xn::OutfitModelAmbientOcclusion, 50, kSetQuiet);
    outfit.SetInt(xn::OutfitRandomMinTime, 10000, kSetQuiet);
    outfit.SetInt(xn::OutfitRandomMaxTime, 30000, kSetQuiet);
    outfit.SetInt(xn::OutfitModelTurnSpeed, 100, kSetQuiet);
}

// Runs for each new outfit, including the one CharacterDefaults creates. The walking and standing
// lists are filled with four animations each; OutfitTalkAnimations gets none, so code that reads
// it has to cope with an empty list.
void OutfitDefaults(TTessarlineObject* object) {
    TTesObjRef outfit(object);
    outfit.SetInt(xn::OutfitCharacterSpeed, 350, kSetQuiet);
    outfit.SetBool(xn::OutfitSlideWalkAnimation, true, kSetQuiet);
    CreateDirectedAnimations(outfit, xn::OutfitWalkAnimations);
    CreateDirectedAnimations(outfit, xn::OutfitStandingAnimations);
    SetOutfitModelDefaults(outfit);
}

// Also runs for the animations that outfits and cursors create for themselves. It sets no
// direction and creates no frames.
void AnimationDefaults(TTessarlineObject* object) {
    TTesObjRef animation(object);
    animation.SetPoint(xn::AnimationPosition, wxPoint(0, 0), kSetQuiet);
    animation.SetInt(xn::AnimationPause, 20, kSetQuiet);
    animation.SetInt(xn::AnimationNumberOfLoops, 1, kSetQuiet);
    animation.SetInt(xn::AnimationReplay, 0, kSetQuiet);
}

void AnimationFrameDefaults(TTessarlineObject* object) {
    TTesObjRef frame(object);
    frame.SetInt(xn::AnimationFrameSoundVolume, 100, kSetQuiet);
    frame.SetInt(xn::AnimationFrameSoundBalance, 0, kSetQuiet);
}

void CursorDefaults(TTessarlineObject* object) {
    TTesObjRef cursor(object);
    CreateOwned(cursor, eAnimations, xn::CursorActiveAnimation);
    CreateOwned(cursor, eAnimations, xn::CursorInactiveAnimation);
}

// ---- Interfaces, buttons and fonts

void InterfaceDefaults(TTessarlineObject* object) {
    TTesObjRef panel(object);
    panel.SetInt(xn::InterfaceDisplacement, 1, kSetQuiet);
    panel.SetInt(xn::InterfaceScrollStepSize, 1, kSetQuiet);
    panel.SetBool(xn::InterfaceVisible, true, kSetQuiet);
    TObjectVector classes;
    // The first interface class of the game becomes the panel's class. The result of GetLinks
    // guards front(), which must not be called on an empty vector; in a game without classes the
    // link stays unset. The object must already have its root, since the game object is reached
    // through it.
    if (object->GetRoot()->GetGameObject().GetLinks(xn::GameInterfaceClasses, 0, classes))
        panel.SetLink(xn::InterfaceInterfaceClass, classes.front(), false);
}

void InterfaceCompleted(TTessarlineObject* object) {
    TTessarlineObject& panel = *object;
    // InterfaceVisible is set here as well as in InterfaceDefaults, so a loaded interface starts
    // shown even when the data said otherwise. Visibility and destination are both 100 with 0 time
    // left, so no change is under way.
    panel.SetBool(xn::InterfaceVisible, true, kSetQuiet);
    panel.SetInt(xn::InterfaceVisibility, 100, kSetQuiet);
    panel.SetInt(xn::InterfaceDestVisibility, 100, kSetQuiet);
    panel.SetInt(xn::InterfaceTimeToDestVisibility, 0, kSetQuiet);
    panel.SetInt(xn::InterfaceItemsScrollPosition, 0, kSetQuiet);
    panel.SetInt(xn::InterfaceMatrixId, 1, kSetQuiet);
}

void ButtonDefaults(TTessarlineObject* object) {
    TTesObjRef button(object);
    CreateOwned(button, eTexts, xn::ButtonName);
    CreateOwned(button, eTexts, xn::ButtonConjunction);
    CreateOwned(button, eSprites, xn::ButtonActiveSprite);
    CreateOwned(button, eSprites, xn::ButtonInactiveSprite);
    button.SetInt(xn::ButtonType, 4, kSetQuiet);
    button.SetInt(xn::ButtonCommandType, 0, kSetQuiet);
    button.SetInt(xn::ButtonUse, 2, kSetQuiet);
    button.SetBool(xn::ButtonDraggable, false, kSetQuiet);
}

// Mirrors ObjectCompleted for the transform fields: offset 0, no rotation, scales of 1.0, matrix
// id 1. Unlike objects, characters and interfaces, a button gets no destination visibility.
void ButtonCompleted(TTessarlineObject* object) {
    TTessarlineObject& button = *object;
    button.SetInt(xn::ButtonVisibility, 100, kSetQuiet);
    button.SetFloat(xn::ButtonRotation, 0.0f, kSetQuiet);
    button.SetPoint(xn::ButtonRotationCenter, wxPoint(-1, -1), kSetQuiet);
    button.SetInt(xn::ButtonShaderSet, -1, kSetQuiet);
    button.SetFloat(xn::ButtonScale, 1.0f, kSetQuiet);
    button.SetFloat(xn::ButtonScaleX, 1.0f, kSetQuiet);
    button.SetFloat(xn::ButtonScaleY, 1.0f, kSetQuiet);
    button.SetInt(xn::ButtonMatrixId, 1, kSetQuiet);
    button.SetPoint(xn::ButtonOffset, wxPoint(0, 0), kSetQuiet);
}

// 26 small letters, 26 capitals and 10 digits make 62 characters. There is no space, whose width
// has a field of its own, and no punctuation.
constexpr const char* kFontAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

void FontDefaults(TTessarlineObject* object) {
    TTesObjRef font(object);
    font.SetBool(xn::FontTrueTypeFont, false, kSetQuiet);
    font.SetFloat(xn::FontSize, 12.0f, kSetQuiet);
    // Font and border colour are given without a top byte, while the shadow colour below carries
    // 0xFF there for full opacity. That value is 4278190080, above the int32_t maximum of
    // 2147483647, so the cast stores it as -16777216.
    font.SetInt(xn::FontColor, 0xFFFFFF, kSetQuiet);
    font.SetBool(xn::FontBorder, true, kSetQuiet);
    font.SetInt(xn::FontBorderColor, 0, kSetQuiet);
    font.SetFloat(xn::FontBorderSize, 2.0f, kSetQuiet);
    font.SetBool(xn::FontShadow, true, kSetQuiet);
    font.SetPoint(xn::FontShadowOffset, wxPoint(1, 1), kSetQuiet);
    font.SetStringWx(xn::FontAlphabet, wxString::FromCStr(kFontAlphabet), kSetQuiet);
    font.SetInt(xn::FontLetterSpacing, -4, kSetQuiet);
    font.SetInt(xn::VerticalLetterSpacing, 3, kSetQuiet);
    font.SetInt(xn::FontSpaceWidth, 10, kSetQuiet);
    font.SetBool(xn::FontAutoLineBreak, false, kSetQuiet);
    font.SetInt(xn::FontLineWidth, 100, kSetQuiet);
    // Opaque black, ARGB; the field is a signed int.
    font.SetInt(xn::FontShadowColor, static_cast<int32_t>(0xFF000000u), kSetQuiet);
}

// ---- Actions, action parts, conditions and scripts

bool IsOwnedByGameThrough(const TTesObjRef& object, const TTesObjRef& parent, int32_t field) {
    // Both tests are needed: the game object also owns actions through other fields such as
    // GameActions, so the parent alone would not single out the right click or start action.
    return parent.Get() == object.GetRoot()->GetGameObjectPtr() && object.GetParentField() == field;
}

// The action a character, the game's right click or its start runs is shown
// under the plain name "Action"; a scene object's action waits for the walk.
void ActionDefaults(TTessarlineObject* object) {
    TTesObjRef action(object);
    TTesObjRef parent = action.GetParent();
    // The parent has to be set before this handler runs. An action without one leaves here with no
    // name and no execution type, as does one in the game's GameActions list, which matches none
    // of the tests below.
    if (parent.IsEmpty()) return;
    if (parent->GetTableIndex() == eCharacters) SetName(action, "Action");
    if (IsOwnedByGameThrough(action, parent, xn::GameRightClickAction)) SetName(action, "Action");
    if (IsOwnedByGameThrough(action, parent, xn::GameStartAction)) SetName(action, "Action");
    if (parent->GetTableIndex() == eObjects)
        action.SetInt(xn::ActionExecutionType, kExecActionCommand, kSetQuiet);
}

void ActionPartDefaults(TTessarlineObject* object) {
    TTesObjRef part(object);
    part.SetInt(xn::ActionPartCommand, 0, kSetQuiet);
    part.SetInt(xn::ActionPartAltInt, 0, kSetQuiet);
    part.SetInt(xn::ActionPartAltInt2, 0, kSetQuiet);
    part.SetInt(xn::ActionPartInt, 0, kSetQuiet);
}

void ConditionDefaults(TTessarlineObject* object) {
    TTesObjRef condition(object);
    condition.SetBool(xn::ConditionIsVariable, true, kSetQuiet);
    condition.SetInt(xn::ConditionOperator, 0, kSetQuiet);
}

void ScriptDefaults(TTessarlineObject* object) {
    TTesObjRef(object).SetInt(xn::ScriptType, 1, kSetQuiet);
}

// ---- Dialogs and comment sets

void DialogPartDefaults(TTessarlineObject* object) {
    TTesObjRef part(object);
    part.SetInt(xn::DialogPartReturn, 0, kSetQuiet);
    part.SetInt(xn::DialogPartValueOperator, 0, kSetQuiet);
    CreateOwned(part, eTexts, xn::DialogPartText);
    CreateOwned(part, eTexts, xn::DialogPartAnswerText);
    CreateOwned(part, eTexts, xn::DialogPartAltText);
}

// DialogPartDefaults leaves this field alone, so creating a part is not enough to make it
// available; that happens here.
void DialogPartCompleted(TTessarlineObject* object) {
    object->SetBool(xn::DialogPartAvailable, true, kSetQuiet);
}

void CommentSetEntryDefaults(TTessarlineObject* object) {
    CreateOwned(TTesObjRef(object), eTexts, xn::CommentSetEntryText);
}

// ---- Runtime tables

void ActiveTextDefaults(TTessarlineObject* object) {
    TTesObjRef(object).SetBool(xn::TextActive, false, kSetQuiet);
}

void ActiveActionDefaults(TTessarlineObject* object) {
    TTesObjRef action(object);
    // -1 lies before the first index 0, so a fresh active action is on no part yet.
    action.SetInt(xn::ActionActionPartIndex, -1, kSetQuiet);
    action.SetInt(xn::ActionContinueWaitForEndIfElse, 0, kSetQuiet);
    action.SetBool(xn::ActionTimerStarted, false, kSetQuiet);
    action.SetBool(xn::ActionActionPartStarted, false, kSetQuiet);
}

void ActiveAnimationDefaults(TTessarlineObject* object) {
    TTesObjRef animation(object);
    animation.SetBool(xn::PlayOppositeDirection, false, kSetQuiet);
    // As with the action part index, -1 selects no sprite. AnimationSize also starts at -1, which
    // no real size can be, so it can be told from a set one.
    animation.SetInt(xn::AnimationCurrentSpriteIndex, -1, kSetQuiet);
    animation.SetBool(xn::AnimationPreloaded, false, kSetQuiet);
    animation.SetBool(xn::AnimationActive, false, kSetQuiet);
    animation.SetInt(xn::FrameCount, 0, kSetQuiet);
    animation.SetFloat(xn::AnimationSize, -1.0f, kSetQuiet);
    animation.SetInt(xn::AnimationWaitingTime, 0, kSetQuiet);
    animation.SetBool(xn::AnimationStartedByUser, false, kSetQuiet);
}

// ---- Particles, shaders, blocks, curves and components

void ParticleContainerDefaults(TTessarlineObject* object) {
    TTesObjRef container(object);
    container.SetInt(xn::ParticleContainerLeadTime, 0, kSetQuiet);
    container.SetFloat(xn::ParticleContainerCameraZPosition, -3.0f, kSetQuiet);
    // Float literals matter here: the quotient is about 0.667, while 2 / 3 in ints would give 0.
    container.SetFloat(xn::ParticleContainerCameraZoom, 2.0f / 3.0f, kSetQuiet);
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

// Widens the 2D position to z 0 and w 1; with w 1 the translation in mvp_mat takes effect.
// uvVarying must keep the same name and type as in the fragment shader, or the two do not link.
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
    shader.SetStringWx(xn::ShaderFS, wxString::FromCStr(kDefaultFragmentShader), kSetQuiet);
    shader.SetStringWx(xn::ShaderVS, wxString::FromCStr(kDefaultVertexShader), kSetQuiet);
}

void BlockDefaults(TTessarlineObject* object) {
    TTesObjRef block(object);
    block.SetBool(xn::BlockActive, true, kSetQuiet);
    block.SetInt(xn::BlockType, 0, kSetQuiet);
}

void CurveDefaults(TTessarlineObject* object) {
    TTesObjRef(object).SetInt(xn::CurveType, 0, kSetQuiet);
}

void ComponentDefaults(TTessarlineObject* object) {
    TTesObjRef(object).SetInt(xn::ComponentType, 0, kSetQuiet);
}

// ---- Which table installs what

struct THandlerEntry {
    int32_t tableIndex;
    // Filled by position in kHandlers: defaults, completed, display text. nullptr in a slot means
    // the table installs no such handler.
    TGroupHandlers handlers;
};

// GetGroupHandlers takes the first row that matches, so a second row for the same table would have
// no effect. A new handler function does nothing until it is entered here. Only eActionParts and
// eTexts supply a display text.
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
    // A table without a row gets a value-initialised set, so its handlers are null just like the
    // nullptr slots above.
    return {};
}
