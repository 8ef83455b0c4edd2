#pragma once

// The builders of the graphical console's sixteen tabs. Each makes its
// view's container (the console hands it to the content area, which deletes
// the previous view) and installs the view's per-frame update in refresh.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class AlignSizer;
class Component;
class Container;
class ListBox;
class ScrollPane;
class TConsoleGUI;
class TextBox;

using ConsoleRefresh = std::function<void()>;
using ConsoleViewBuilder = Container* (*)(TConsoleGUI& console, ConsoleRefresh& refresh);

struct ConsoleTab {
    const char* text;
    char key; // 0 for none
    ConsoleViewBuilder build;
};
constexpr int32_t kConsoleTabCount = 16;
extern const ConsoleTab kConsoleTabs[kConsoleTabCount];

Container* BuildOverviewView(TConsoleGUI& console, ConsoleRefresh& refresh);
Container* BuildLogView(TConsoleGUI& console, ConsoleRefresh& refresh);
Container* BuildScenesView(TConsoleGUI& console, ConsoleRefresh& refresh);
Container* BuildCharactersView(TConsoleGUI& console, ConsoleRefresh& refresh);
Container* BuildInterfacesView(TConsoleGUI& console, ConsoleRefresh& refresh);
Container* BuildItemsView(TConsoleGUI& console, ConsoleRefresh& refresh);
Container* BuildValuesView(TConsoleGUI& console, ConsoleRefresh& refresh);
Container* BuildConditionsView(TConsoleGUI& console, ConsoleRefresh& refresh);
Container* BuildActionsView(TConsoleGUI& console, ConsoleRefresh& refresh);
Container* BuildSoundsView(TConsoleGUI& console, ConsoleRefresh& refresh);
Container* BuildAnimationsView(TConsoleGUI& console, ConsoleRefresh& refresh);
Container* BuildTexturesView(TConsoleGUI& console, ConsoleRefresh& refresh);
Container* BuildLuaExecuteView(TConsoleGUI& console, ConsoleRefresh& refresh);
Container* BuildLuaHandlersView(TConsoleGUI& console, ConsoleRefresh& refresh);
Container* BuildLuaErrorsView(TConsoleGUI& console, ConsoleRefresh& refresh);
Container* BuildSavegamesView(TConsoleGUI& console, ConsoleRefresh& refresh);

// Layout helpers of the views.
// A container with an empty skin name and an AlignSizer (0 row, else column).
Container* NewViewContainer(int32_t vertical);
// A nested sizer added at the end of parent.
AlignSizer* AddNestedSizer(AlignSizer& parent, int32_t vertical);
// The container's own AlignSizer.
AlignSizer& SizerOf(Container& container);
// c in a new scroll pane, added at the end of sizer; the pane.
ScrollPane* AddScrolled(AlignSizer& sizer, Component* c);
// A search box (placeholder "Search") added at the end of sizer.
TextBox* AddSearchBox(AlignSizer& sizer);

class TTesObjRef;
class TObjectVector;
// The running game's game object; an empty handle without a game.
TTesObjRef ConsoleGameObject();
// The name of the object a link field of the game object names, UTF-8.
std::string GameLinkName(int32_t fieldId);
// Every object of a table in table order.
TObjectVector ConsoleTableObjects(int32_t tableIndex);
// Keeps state alive until the view is deleted.
void KeepWithView(Container& view, std::shared_ptr<void> state);
