// Every kind of field control of the property panels, bound to a demo
// object on its own panel and edited as an author edits it (keys typed, a
// drag, a click): the edit is exactly one undo step; the step's row in the
// command list names the field's label and the object; Ctrl+Z with the
// field still focused restores the old value in the data and on the
// screen, Ctrl+Y brings the edit back; and the saved project differs from
// the one before in that field only.

#include "../../../engine/ui/toolkit/tests/ToolkitTestSupport.h"

#include "application/GuiLanguageTable.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/TDataLink.h"
#include "datalayer/ValidLinks.h"
#include "fieldcontrols/TesColorCtrl.h"
#include "fieldcontrols/TesPointCtrl.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "panels/EditorFontProperties.h"
#include "panels/EditorGameProperties.h"
#include "panels/EditorSceneProperties.h"
#include "platform/tests/ScratchDir.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/Event.h"
#include "window/TesCheckBox.h"
#include "window/TesComboBox.h"
#include "window/TesFaderCtrl.h"
#include "window/TesLinkComboBox.h"
#include "window/TesSpinCtrl.h"
#include "window/TesTextCtrl.h"
#include "window/TypedEntry.h"

#include "DemoProjectTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The control bound to the field somewhere below the component.
template <class T> T* ControlFor(Component* at, int32_t field) {
    if (auto* control = dynamic_cast<T*>(at)) {
        const TDataLink* link = control->link;
        if (link != nullptr && link->field == field) return control;
    }
    auto* container = dynamic_cast<Container*>(at);
    if (container == nullptr) return nullptr;
    for (Component* child : container->GetChildren())
        if (T* found = ControlFor<T>(child, field)) return found;
    return nullptr;
}

void Key(Component& target, int32_t key) {
    Event event(kEventKeyDown, nullptr);
    event.key = key;
    target.ProcessEvent(&event);
}

// Into the focused box over its text, then Return.
void TypeEntry(TextBox& box, const std::string& text) {
    box.RequestFocus();
    TypeOver(box, text);
    Key(box, kKeyEnter);
}

void Pointer(Component& target, int32_t type, float x, float y, bool left) {
    Event event(type, nullptr);
    event.x = int32_t(x);
    event.y = int32_t(y);
    event.leftDown = left;
    target.ProcessEvent(&event);
}

// A left drag inside the component, in its own coordinates.
void DragAcross(Component& target, float fromX, float fromY, float toX, float toY) {
    Pointer(target, kEventLeftDown, fromX, fromY, true);
    for (int step = 1; step <= 4; ++step)
        Pointer(target, kEventMove, fromX + (toX - fromX) * float(step) / 4,
                fromY + (toY - fromY) * float(step) / 4, true);
    Pointer(target, kEventLeftUp, toX, toY, false);
}

// The lines of two saves that differ, as pairs; the texts must have as many
// lines.
std::vector<std::pair<std::string, std::string>> ChangedLines(const std::string& a, const std::string& b) {
    std::vector<std::pair<std::string, std::string>> changed;
    std::istringstream left(a), right(b);
    std::string x, y;
    while (std::getline(left, x)) {
        if (!std::getline(right, y)) y.clear();
        if (x != y) changed.push_back({x, y});
    }
    if (std::getline(right, y)) changed.push_back({"", y});
    return changed;
}

// A line's element name and attributes; lastModified, the object's stamp,
// is no value.
std::pair<std::string, std::map<std::string, std::string>> Parsed(const std::string& line) {
    std::smatch element;
    std::regex_search(line, element, std::regex("<(\\w+)"));
    std::map<std::string, std::string> attributes;
    const std::regex attribute("(\\w+)=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), attribute); it != std::sregex_iterator();
         ++it)
        if ((*it)[1] != "lastModified") attributes[(*it)[1]] = (*it)[2];
    return {element.empty() ? std::string() : element[1].str(), attributes};
}

// Whether every changed line is the field's: its attribute on the object's
// line, or the element that holds its value.
bool OnlyTheFieldDiffers(const std::string& before, const std::string& after, const std::string& field,
                         std::string& why) {
    const auto changed = ChangedLines(before, after);
    if (changed.empty()) why = "nothing changed";
    for (const auto& [was, now] : changed) {
        auto [elementWas, attributesWas] = Parsed(was);
        auto [elementNow, attributesNow] = Parsed(now);
        if (elementWas == field && elementNow == field) continue;
        attributesWas.erase(field);
        attributesNow.erase(field);
        if (elementWas != elementNow || attributesWas != attributesNow) why += "\n- " + was + "\n+ " + now;
    }
    return why.empty();
}

class FieldStepsTest : public DemoProjectTest {
protected:
    ScratchDir dir;

    void SetUp() override {
        DemoProjectTest::SetUp();
        ASSERT_TRUE(LoadLanguageFile(
            (std::string(TES_SOURCE_DIR) + "/data/editor/xml/language.2.english.xml").c_str()));
        InstallLanguageLookup();
        // A link field offers what its valid-link rule names, its fields
        // named as the editor names them.
        RegisterXmlNames();
        for (int32_t id = 101; id <= 960; ++id)
            RegisterNameId(GetXmlNameString(id), id);
        ASSERT_TRUE(
            LoadValidLinks((std::string(TES_SOURCE_DIR) + "/data/editor/xml/validlinks.xml").c_str()));
    }
    void TearDown() override {
        ClearValidLinks();
        ClearNameIndex();
        GuiTexts().Clear();
        DemoProjectTest::TearDown();
    }

    std::string Saved(const char* name) {
        DispatchLinkEvents();
        const std::string path = dir / name;
        EXPECT_TRUE(SaveProject(data.get(), wxString::FromStdString(path), nullptr));
        return dir.Read(name);
    }
    TTesObjRef Object(int32_t table, int32_t id) const {
        TTesObjRef found;
        data->FindObjectById(TObjectId(id, table), found, false);
        return found;
    }
    // The panel in the root, laid out so its controls have their sizes.
    template <class Panel> Panel* Show(Panel* panel, const TTesObjRef& object) {
        root->AddChild(panel);
        panel->SetRect({0, 0, 1500, 850});
        panel->UpdateSize();
        panel->SetObject(object);
        root->Layout();
        DispatchLinkEvents();
        return panel;
    }
};

struct FieldKind {
    const char* kind;
    const char* label; // the key of the label the author reads
    int32_t field;
    // Shows the panel, finds the control and returns the object it edits.
    std::function<TTesObjRef(TesControl*&)> open;
    // The author's edit of the control.
    std::function<void(TesControl&)> edit;
    // What the control shows.
    std::function<std::string(TesControl&)> shown;
};

template <class T> T& As(TesControl& control) {
    return dynamic_cast<T&>(control);
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

TEST_F(FieldStepsTest, EachKindOfFieldIsOneNamedStepUndoneInPlaceAndSavedAlone) {
    const auto onGame = [this](int32_t field) {
        return [this, field](TesControl*& control) {
            control = ControlFor<TesControl>(Show(new EditorGameProperties(), data->GetGameObject()), field);
            return data->GetGameObject();
        };
    };
    const FieldKind kinds[] = {
        {"text", "CompanyName", xn::GameCompanyName, onGame(xn::GameCompanyName),
         [](TesControl& c) { TypeEntry(As<TesTextCtrl>(c), "Orchard"); },
         [](TesControl& c) { return As<TesTextCtrl>(c).GetText(); }},
        {"number", "FadeInDelay", xn::GameFadeDelay, onGame(xn::GameFadeDelay),
         [](TesControl& c) { TypeEntry(As<TesSpinCtrl>(c), "750"); },
         [](TesControl& c) { return As<TesSpinCtrl>(c).GetText(); }},
        {"spin", "ScrollSpeed", xn::GameScrollSpeed, onGame(xn::GameScrollSpeed),
         [](TesControl& c) {
             auto& spin = As<TesSpinCtrl>(c);
             spin.RequestFocus();
             DragAcross(spin, spin.width - 4, 20, spin.width - 4, 8);
         },
         [](TesControl& c) { return As<TesSpinCtrl>(c).GetText(); }},
        {"slider", "SceneMusicVolume", xn::SceneMusicVolume,
         [this](TesControl*& control) {
             const TTesObjRef garden = Object(eScenes, 0);
             control = ControlFor<TesFaderCtrl>(Show(new EditorSceneProperties(false), garden),
                                                xn::SceneMusicVolume);
             return garden;
         },
         [](TesControl& c) {
             auto& fader = As<TesFaderCtrl>(c);
             DragAcross(fader, fader.width * 0.9f, 10, fader.width * 0.5f, 10);
         },
         [](TesControl& c) { return Number(As<TesFaderCtrl>(c).GetLevel()); }},
        {"combo", "TextAlignment", xn::GameTextAlignment, onGame(xn::GameTextAlignment),
         [](TesControl& c) {
             auto& combo = As<TesComboBox>(c);
             combo.RequestFocus();
             Key(combo, combo.GetSelection() > 0 ? kKeyUp : kKeyDown);
         },
         [](TesControl& c) { return std::to_string(As<TesComboBox>(c).GetSelection()); }},
        {"link", "FirstScene", xn::GameFirstScene, onGame(xn::GameFirstScene),
         [](TesControl& c) {
             auto& combo = As<TesLinkComboBox>(c);
             combo.RequestFocus();
             Key(combo, kKeyDown);
         },
         [](TesControl& c) {
             const ComboBox& combo = As<TesLinkComboBox>(c);
             return combo.GetSelection() < 0 ? std::string() : combo.GetItem(combo.GetSelection())->text;
         }},
        {"point", "VGameActionTextOffset", xn::GameActionTextOffset, onGame(xn::GameActionTextOffset),
         [](TesControl& c) { TypeEntry(*As<TesPointCtrl>(c).GetX(), "24"); },
         [](TesControl& c) { return As<TesPointCtrl>(c).GetX()->GetText(); }},
        {"rectangle", "ActionTextRect", xn::GameActionTextRect,
         [this, onGame](TesControl*& control) {
             // The rectangle is the action text's while it is drawn there.
             data->GetGameObject().SetInt(xn::GameDrawActionText, 2, kSetAlways);
             return onGame(xn::GameActionTextRect)(control);
         },
         [](TesControl& c) { TypeEntry(*As<TesRectCtrl>(c).Get(TesRectCtrl::kWidth), "120"); },
         [](TesControl& c) { return As<TesRectCtrl>(c).Get(TesRectCtrl::kWidth)->GetText(); }},
        {"colour", "FontColor", xn::FontColor,
         [this](TesControl*& control) {
             const TTesObjRef console = Object(eFonts, 0);
             control = ControlFor<TesColorCtrl>(Show(new EditorFontProperties(), console), xn::FontColor);
             return console;
         },
         [](TesControl& c) {
             // The popup opens on a click; a drag over its square, then
             // the popup closing, is the author's one change.
             ColorPicker& picker = *As<TesColorCtrl>(c).GetPicker();
             Pointer(picker, kEventLeftUp, 4, 4, false);
             ColorPickerPopup& popup = *picker.GetPopup();
             DragAcross(popup, 10, 10, 60, 40);
             Event lost(kEventFocusLost, nullptr);
             popup.ProcessEvent(&lost);
         },
         [](TesControl& c) {
             return std::to_string(As<TesColorCtrl>(c).GetPicker()->GetColor() & 0xFFFFFF);
         }},
        {"check", "SmoothScrolling", xn::GameSmoothScrolling, onGame(xn::GameSmoothScrolling),
         [](TesControl& c) {
             // Space on the focused box, as a click on it.
             auto& box = As<TesCheckBox>(c);
             box.RequestFocus();
             Key(box, kKeySpace);
             Event up(kEventKeyUp, nullptr);
             up.key = kKeySpace;
             box.ProcessEvent(&up);
         },
         [](TesControl& c) { return As<TesCheckBox>(c).checked ? "on" : "off"; }},
    };
    for (const FieldKind& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        CommandQueue()->Clear();
        TesControl* control = nullptr;
        const TTesObjRef object = kind.open(control);
        const std::string before = Saved("before.ked");
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->widget->IsEnabledInTree());
        const std::string old = kind.shown(*control);
        kind.edit(*control);
        DispatchLinkEvents();
        const std::string edited = kind.shown(*control);
        EXPECT_NE(edited, old) << "the control shows the edit";
        ASSERT_GE(CommandQueue()->CurrentIndex(), 0) << "the edit was written";

        const TCommand& opening = *CommandQueue()->CommandAt(0);
        const wxString row =
            opening.CallerCaption().IsEmpty() ? opening.CommandCaption() : opening.CallerCaption();
        EXPECT_NE(row.ToUtf8().find(tr(kind.label)), std::string::npos) << row.ToUtf8();
        EXPECT_NE(row.ToUtf8().find(ObjectCaption(object).ToUtf8()), std::string::npos) << row.ToUtf8();
        const std::string after = Saved("after.ked");
        std::string why;
        EXPECT_TRUE(OnlyTheFieldDiffers(before, after, GetXmlName(kind.field), why)) << why;

        // Ctrl+Z and Ctrl+Y as the frame runs them, the field still focused.
        EndOpenTypedEntry();
        ASSERT_TRUE(CommandQueue()->Undo());
        DispatchLinkEvents();
        EXPECT_EQ(CommandQueue()->CurrentIndex(), -1) << "exactly one step";
        EXPECT_EQ(kind.shown(*control), old) << "the screen shows the old value";
        EXPECT_EQ(Saved("undone.ked"), before) << "the data holds it";
        EndOpenTypedEntry();
        ASSERT_TRUE(CommandQueue()->Redo());
        DispatchLinkEvents();
        EXPECT_EQ(kind.shown(*control), edited);
        EXPECT_EQ(Saved("redone.ked"), after);
    }
}

} // namespace
