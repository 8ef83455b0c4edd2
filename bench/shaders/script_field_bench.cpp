// A keystroke in the script field of a 2,000-line script (the textUpdate
// command, its notices and the editor's own work) against the same
// keystroke in a plain text box of the same text, which writes nothing
// (goal: the field's keystroke at most 5 ms).

#include "../PairedBench.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "fieldcontrols/TesScriptCtrl.h"
#include "platform/Log.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Event.h"

#include <memory>
#include <string>

namespace {

constexpr int kLines = 2000;

std::string Script(const char* lineBreak) {
    std::string text;
    for (int i = 0; i < kLines; ++i) text += "local value" + std::to_string(i) + " = " + std::to_string(i) + lineBreak;
    return text;
}

void Keystroke(TextBox& box, uint64_t at) {
    // Replaces all carets by a single one at the given offset, so every keystroke lands in the
    // same place wherever the previous one left the caret.
    box.GetCarets().assign(1, TextCaret{at, at, at, 0});
    Event typed(kEventText, nullptr);
    typed.key = 'x';
    box.ProcessEvent(&typed);
    // Delivers the pending link notices within the timed keystroke; otherwise their cost would be
    // missing from the result.
    DispatchLinkEvents();
}

void BM_ScriptFieldKeystrokeAgainstTextBox(benchmark::State& state) {
    SetLogLevel(0);
    auto data = std::make_unique<TTessarlineGame>();
    SetTessarline(data.get());
    InitEditorCommands(data.get());
    {
        TTesObjRef script = data->CreateObject(eScripts, TTesObjRef(), -1, true);
        script.SetStringWx(xn::ScriptScript, wxString::FromStdString(Script("<br/>")), kSetAlways);
        BaseContainer root;
        root.SetSize(1200, 800);
        auto* field = new TesScriptCtrl;
        auto* plain = new TextBox;
        plain->SetMultiLine(true);
        plain->SetText(Script("\n"));
        // Both boxes get the same size, so neither has a larger area to lay out. The casts give
        // the list one element type.
        for (Component* box : {static_cast<Component*>(field), static_cast<Component*>(plain)}) {
            root.AddChild(box);
            box->SetRect({0, 0, 1000, 700});
        }
        field->SetObject(script, xn::ScriptScript);
        // Taken once, before any typing, and used for both boxes, so they insert at the same
        // offset.
        const uint64_t middle = field->GetText().size() / 2;
        const size_t stored = std::string(script.GetString(xn::ScriptScript).c_str()).size();
        size_t typed = 0;
        for (auto _ : state)
            ComparePaired(state, "script field keystroke / text box keystroke",
                          {"field",
                           [&] {
                               // The check reads the script object and not the box, so it shows
                               // that the typed character reached the stored data. The text is
                               // never reset, so the count runs over all repetitions: after the
                               // third keystroke the stored text must be three bytes longer.
                               Keystroke(*field, middle);
                               ++typed;
                               return std::string(script.GetString(xn::ScriptScript).c_str()).size() ==
                                      stored + typed;
                           }},
                          {"textbox", [&] {
                               Keystroke(*plain, middle);
                               return true;
                           }});
    }
    // The boxes are gone by now, as root's scope has ended, while data is still alive; the global
    // pointer to it is cleared last, before data is destroyed.
    ShutdownEditorCommands();
    DiscardLinkNotifications();
    SetTessarline(nullptr);
}
BENCHMARK(BM_ScriptFieldKeystrokeAgainstTextBox)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
