// The values the click road reads: the execution types of actions
// (ActionExecutionType) and the event kinds of a click that request them,
// the game's click and command behaviours, and the buttons' roles and
// command types. Each is one list: the names in code and the script
// constants the Lua binding registers come from it.
#pragma once

#include <cstdint>

// Each execution type as X(name, value, script constant or null,
// immediate, align), in value order. The values without a constant are
// used as they are: requests only (10, 11: a command click without or with
// the item in hand, matching type 6), and types that no constant names.
// Immediate: a requested value that runs without walking; align: one that
// turns the character toward the object first when the game asks for it.
// 4, 8 and 9 are requested by no event.
#define TES_EXECUTION_TYPES(X)                                                                               \
    X(RightMouseClick, 0, "eExecutionTypeRightMouseClick", false, false)                                     \
    X(MouseEntersArea, 1, "eExecutionTypeMouseEntersArea", true, false)                                      \
    X(MouseLeavesArea, 2, "eExecutionTypeMouseLeavesArea", true, false)                                      \
    X(FixtureDropped, 3, "eExecutionTypeFixtureDropped", false, false)                                       \
    X(CalledByOtherAction, 5, "eExecutionTypeCalledByOtherAction", false, false)                             \
    X(ActionCommand, 6, "eExecutionTypeActionCommand", false, false)                                         \
    X(LeftMouseClickIm, 7, "eExecutionTypeLeftMouseClickIm", true, false)                                    \
    X(CommandWithoutItem, 10, nullptr, false, false)                                                         \
    X(CommandWithItem, 11, nullptr, false, false)                                                            \
    X(LeftMouseDblClick, 12, "eExecutionTypeLeftMouseDblClick", false, false)                                \
    X(LeftMouseDblClickIm, 13, "eExecutionTypeLeftMouseDblClickIm", true, true)                              \
    X(LeftMouseHold, 14, "eExecutionTypeLeftMouseHold", false, false)                                        \
    X(LeftMouseHoldIm, 15, "eExecutionTypeLeftMouseHoldIm", true, true)                                      \
    X(RightMouseClickIm, 16, "eExecutionTypeRightMouseClickIm", true, true)                                  \
    X(ActionCommandIm, 17, "eExecutionTypeActionCommandIm", false, false)                                    \
    X(CommandMouseClickIm, 18, "eExecutionTypeCommandMouseClickIm", true, true)                              \
    X(CombinedCommandMouseClickIm, 19, "eExecutionTypeCombinedCommandMouseClickIm", true, true)              \
    X(FixtureDroppedIm, 20, "eExecutionTypeFixtureDroppedIm", true, true)                                    \
    X(ActionCommandBoth, 21, "eExecutionTypeActionCommandBoth", false, false)                                \
    X(ActionCommandImBoth, 22, "eExecutionTypeActionCommandImBoth", true, false)                             \
    X(ActionCommandOther, 23, "eExecutionTypeActionCommandOther", false, false)                              \
    X(ActionCommandImOther, 24, "eExecutionTypeActionCommandImOther", true, false)                           \
    X(FixtureDroppedBoth, 25, "eExecutionTypeFixtureDroppedBoth", false, false)                              \
    X(FixtureDroppedImBoth, 26, "eExecutionTypeFixtureDroppedImBoth", true, false)                           \
    X(FixtureDroppedOther, 27, "eExecutionTypeFixtureDroppedOther", false, false)                            \
    X(FixtureDroppedImOther, 28, "eExecutionTypeFixtureDroppedImOther", true, false)                         \
    X(ActionAreaEntered, 29, nullptr, false, false)                                                          \
    X(ActionAreaLeft, 30, nullptr, false, false)                                                             \
    X(AtBeginningOfScene, 31, "eAtBeginningOfScene", false, false)                                           \
    X(AtEndOfScene, 32, "eAtEndOfScene", false, false)                                                       \
    X(MiddleMouseClick, 33, nullptr, false, false)                                                           \
    X(MiddleMouseClickIm, 34, nullptr, true, true)                                                           \
    X(MouseWheelUp, 35, nullptr, true, false)                                                                \
    X(MouseWheelDown, 36, nullptr, true, false)

enum TExecutionType : int32_t {
#define TES_EXECUTION_TYPE_NAME(name, value, constant, immediate, align) kExec##name = value,
    TES_EXECUTION_TYPES(TES_EXECUTION_TYPE_NAME)
#undef TES_EXECUTION_TYPE_NAME
};

// The event kinds of a command's execution, as X(name, value): what the
// click road hands the scenes for a mouse code, and the cursor entering or
// leaving an object. None: a mouse code that executes nothing.
// clang-format off
#define TES_COMMAND_EVENT_KINDS(X) \
    X(None, 0)                     \
    X(LeftClick, 1)                \
    X(RightClick, 2)               \
    X(DoubleClick, 3)              \
    X(Hold, 4)                     \
    X(CursorEnters, 5)             \
    X(CursorLeaves, 6)             \
    X(MiddleClick, 7)              \
    X(WheelUp, 8)                  \
    X(WheelDown, 9)
// clang-format on

enum TCommandEventKind : int32_t {
#define TES_COMMAND_EVENT_KIND_NAME(name, value) kKind##name = value,
    TES_COMMAND_EVENT_KINDS(TES_COMMAND_EVENT_KIND_NAME)
#undef TES_COMMAND_EVENT_KIND_NAME
};

// The game's click behaviours (GameLeftClickBehaviour and its kin), as
// X(name, value, script constant).
// clang-format off
#define TES_CLICK_BEHAVIOURS(X)                                                 \
    X(DoNotSendCharacter, 0, "eMouseActionBehaviourDoNotSendCharacter")         \
    X(SendCharacterToCursor, 1, "eMouseActionBehaviourSendCharacterToCursor")   \
    X(SendCharacterToObjects, 2, "eMouseActionBehaviourSendCharacterToObjects")
// clang-format on

enum TClickBehaviour : int32_t {
#define TES_CLICK_BEHAVIOUR_NAME(name, value, constant) kClick##name = value,
    TES_CLICK_BEHAVIOURS(TES_CLICK_BEHAVIOUR_NAME)
#undef TES_CLICK_BEHAVIOUR_NAME
};

// When the active command goes back to its interface's standard command
// (GameCommandBehaviour), as X(name, value, script constant).
// clang-format off
#define TES_COMMAND_BEHAVIOURS(X)              \
    X(Always, 0, "eSetStdCommandAlways")       \
    X(Never, 1, "eSetStdCommandNever")         \
    X(OnSuccess, 2, "eSetStdCommandOnSuccess")
// clang-format on

enum TCommandBehaviour : int32_t {
#define TES_COMMAND_BEHAVIOUR_NAME(name, value, constant) kStdCommand##name = value,
    TES_COMMAND_BEHAVIOURS(TES_COMMAND_BEHAVIOUR_NAME)
#undef TES_COMMAND_BEHAVIOUR_NAME
};

// A button's role (ButtonType), as X(name, value, script constant).
// clang-format off
#define TES_BUTTON_ROLES(X)                       \
    X(Placeholder, 0, "eButtonPlaceholder")       \
    X(ScrollUp, 1, "eButtonScrollUp")             \
    X(ScrollDown, 2, "eButtonScrollDown")         \
    X(Command, 3, "eButtonCommand")               \
    X(ActionArea, 4, "eButtonActionArea")         \
    X(CommandGroup, 5, "eButtonCommandGroup")     \
    X(CommandInGroup, 6, "eButtonCommandInGroup")
// clang-format on

enum TButtonRole : int32_t {
#define TES_BUTTON_ROLE_NAME(name, value, constant) kButtonRole##name = value,
    TES_BUTTON_ROLES(TES_BUTTON_ROLE_NAME)
#undef TES_BUTTON_ROLE_NAME
};

// What a command button does with the item in hand (ButtonCommandType), as
// X(name, value, script constant).
// clang-format off
#define TES_BUTTON_COMMAND_TYPES(X)   \
    X(Normal, 0, "eButtonNormal")     \
    X(Combined, 1, "eButtonCombined") \
    X(Give, 2, "eButtonGive")
// clang-format on

enum TButtonCommandType : int32_t {
#define TES_BUTTON_COMMAND_TYPE_NAME(name, value, constant) kCommandType##name = value,
    TES_BUTTON_COMMAND_TYPES(TES_BUTTON_COMMAND_TYPE_NAME)
#undef TES_BUTTON_COMMAND_TYPE_NAME
};
