#pragma once

// The command ids of action parts (ActionPartCommand), by their names in
// the scripts' enumeration ActionCommand. Ids of 1000 and above belong to
// the parts that plug-ins declare. The action interpreter's enumeration
// (game/actions/ActionCommand.h) and the scripting runtime's ActionCommand
// (orlin/codegen/EngineBindings.cpp) are built from this list.

// Each command as X(name, id), in id order: the enumeration and the names
// come from this one list.
// clang-format off
#define TES_ACTION_COMMANDS(X) \
    X(Empty, 0) X(Else, 5) X(Endif, 6) X(ChangeScene, 10) X(ChangeMusic, 11) X(ChangeCharacter, 12) \
    X(StartDialog, 13) X(StopDialog, 14) X(ExitAction, 16) X(ShowHideAnimation, 19) X(WaitonAnimation, 22) \
    X(ShowText, 23) X(PlaySound, 24) X(MakePause, 30) X(CharacterGoto, 31) X(WaitonCharacter, 32) \
    X(SetCommand, 45) X(ShowScene, 46) X(CharacterGotoXy, 47) X(ScrollScene, 48) X(ScrollSceneXy, 49) \
    X(SetCharacterToObject, 50) X(ChangeOutfit, 51) X(ChangeCommentset, 52) X(ChangeLanguage, 53) \
    X(ShowCharacter, 54) X(QuitGame, 55) X(ShowHideInterface, 56) X(AlignCharacter, 58) X(SetMusic, 59) \
    X(SetScrollcharacter, 60) X(ShowCharacteranimation, 61) X(PlayVideo, 66) X(IfValue, 69) X(SetValue, 70) \
    X(ShowTextXy, 71) X(PlayLoopedSound, 72) X(StopSound, 73) X(ChangeSoundSettings, 77) X(Goto, 78) \
    X(IfCharacter, 79) X(RemoveAllItemsFromCharacter, 80) X(GiveAllItemsToCharacter, 81) \
    X(SetCharacterspeed, 82) X(SetRandomValue, 83) X(IfCharacterOnScene, 84) X(FollowCharacter, 85) \
    X(StopFollow, 86) X(StopCharacter, 87) X(ChangeWalkingsound, 88) X(ChangeFont, 89) \
    X(ChangeInterface, 90) X(ChangeInventory, 91) X(IfLanguage, 92) X(SetCursor, 94) X(IfCommand, 95) \
    X(CharacterGotoXyp, 96) X(CharacterGotoP, 97) X(HideCharacter, 98) X(SaveObject, 99) \
    X(ExecSavedobject, 100) X(IfCurrentObject, 103) X(SetActiveSprite, 105) X(ClearSavedobject, 106) \
    X(SkipCurrentText, 107) X(SetFadeEffect, 110) X(FadeObject, 111) X(FadeInterface, 112) \
    X(SetLightmap, 114) X(SetBrightness, 115) X(FadeCharacter, 116) X(SetPickupItem, 117) \
    X(DeleteSavegame, 121) X(IfBookmarkExists, 122) X(IfSavegameExists, 123) X(SetCharacteranimIndex, 124) \
    X(WaitonSound, 125) X(SetHorizontalScrollableArea, 126) X(SetVerticalScrollableArea, 127) \
    X(SetTextOutput, 131) X(SetCharacterToPosition, 132) X(ChangeWaysystem, 133) \
    X(SetFirstAnimationFrame, 134) X(SetLastAnimationFrame, 135) X(SetTextSpeed, 136) X(CallScript, 137) \
    X(ExecuteScript, 138) X(SetCondition, 139) X(IfCondition, 140) X(ShowHideCursor, 141) \
    X(ShowHideInterfaces, 142) X(StartStopEarthquake, 143) X(BeginEndCutscene, 144) \
    X(LoadSaveBookmark, 145) X(LoadSaveGame, 146) X(SetVolume, 147) X(CallExitAction, 148) \
    X(PreloadUnloadAnimation, 149) X(AddRemoveItem, 150) X(ScrollSavegames, 151) \
    X(SetAnimationPosition, 152) X(ShowHideSnoopAnimations, 153) X(PreloadUnloadCharacter, 154) \
    X(ShowObjectText, 155) X(HideObjectText, 156) X(WaitonCharacterText, 157) X(MoveObject, 158) \
    X(MoveObjectTo, 159) X(IfCharacterIsAlignedTo, 160) X(IfCharacterHasItem, 161) X(FadeToColor, 162) \
    X(IfLua, 163) X(WaitonValueChanged, 164) X(WaitonConditionChanged, 165) X(FadeSound, 166) \
    X(TweenValue, 167) X(SetOutputBus, 168) X(FadeBus, 169) X(CommentAp, 170) X(IfOrlin, 171) \
    X(ExecOrlin, 172) X(WaitonNarrationText, 173) X(ResetGame, 174) X(RunActionPart, 175) \
    X(ChangeCharacterInteractionPosition, 176) X(IfStringEq, 177) X(IfCharacterIsCurrentOutfit, 178) \
    X(MaxActionpartCommand, 179)
// clang-format on
