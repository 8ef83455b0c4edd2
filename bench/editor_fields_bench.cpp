// The composite fields against plain loops over the same data:
// - the action-part selector's search over 200 definitions, run once per
//   typed character of a six-letter text, against a lower-case contains loop
//   over the same names (goal: at most 3 times slower);
// - Refresh of a condition list of 1,000 links against reading the links and
//   their names directly (goal: at most 2 times slower).

#include <benchmark/benchmark.h>

#include <cwctype>
#include <string>
#include <vector>

#include "PairedBench.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDefinitionNode.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/ActionCommandSelector.h"
#include "fieldcontrols/TesObjLinksCtrl.h"
#include "platform/Log.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/TextBox.h"

namespace {

// Runs two editor fields without a window, each inside a bare BaseContainer, and times them
// against loops that compute the same list by hand. The selector takes its names from the global
// action-part lists, which LoadParts fills by parsing a generated XML text. The link list takes
// its rows from a local game that is installed as the global one for the length of the benchmark.
// Each side checks its row count, and both benchmarks clear away their global data at the end.
constexpr int kDefinitions = 200;
constexpr int kLinks = 1000;
const char* const kTyped = "script";

// Empties both lists first, so loading again replaces the parts. The text declares the structures
// ahead of the lists that use them.
void LoadParts() {
    ActionPartNodes().clear();
    ActionPartTemplates().clear();
    std::string text = "<Structures><Structure name=\"list\"><Structure name=\"group\"/><Structure name=\"actionpart\">"
                       "<Attribute name=\"id\" type=\"int\"/><Attribute name=\"group\" type=\"string\"/></Structure>"
                       "</Structure><list name=\"Groups\"><group name=\"flow\"/></list><list name=\"ActionParts\">";
    const char* words[] = {"Script", "Show", "Text", "Scene", "Play", "Sound", "Wait", "Jump"};
    // The two words change at different rates and the number keeps each name unique: i = 10 gives
    // "Text Show 10" with id 11. "Script" is the first word in 25 names and the second in 32, four
    // of them having it twice, so 53 of the 200 contain it.
    for (int i = 0; i < kDefinitions; ++i)
        text += std::string("<actionpart name=\"") + words[i % 8] + " " + words[(i / 8) % 8] + " " +
                std::to_string(i) + "\" id=\"" + std::to_string(i + 1) + "\" group=\"flow\"/>";
    text += "</list></Structures>";
    LoadDefinitionText(ActionPartNodes(), ActionPartTemplates(), text.data());
}

// Widens byte by byte, which fits the ASCII names and search text used here; a multi-byte UTF-8
// character would come out as several wrong ones.
std::wstring LowerWide(const std::string& text) {
    std::wstring out(text.begin(), text.end());
    for (wchar_t& c : out) c = wchar_t(std::towlower(wint_t(c)));
    return out;
}

void BM_SelectorSearchAgainstContainsLoop(benchmark::State& state) {
    SetLogLevel(0);
    LoadParts();
    BaseContainer root;
    auto* selector = new ActionCommandSelector;
    root.AddChild(selector);
    const TDefinitionNode* parts = FindDefinitionNode("ActionParts", ActionPartNodes(), false);
    std::vector<std::string> names;
    for (const TDefinitionNode& part : parts->children) names.push_back(part.name);
    const std::string typed = kTyped;
    // Outlives the closures so that the baseline can compare its own count with the selector's. It
    // is 0 until the selector has run, and the baseline accepts that case.
    size_t searched = 0;
    size_t plain = 0;
    for (auto _ : state)
        ComparePaired(state, "selector search / contains loop",
                      {"selector",
                       [&] {
                           // Replays the typing as "s", "sc", "scr" and so on to "script", with a
                           // full list update for each. Only the list after the last letter is
                           // checked.
                           for (size_t n = 1; n <= typed.size(); ++n) {
                               selector->GetSearchBox()->SetText(typed.substr(0, n));
                               selector->UpdateList();
                           }
                           searched = selector->GetShownNames().size();
                           return searched > 0;
                       }},
                      {"contains",
                       [&] {
                           std::vector<std::string> shown;
                           for (size_t n = 1; n <= typed.size(); ++n) {
                               shown.clear();
                               // The search text is lowered once per typed letter, but each name
                               // is lowered again for every search, so the baseline is a simple
                               // loop without any cached lower-case names.
                               const std::wstring needle = LowerWide(typed.substr(0, n));
                               for (const std::string& name : names) {
                                   const std::wstring lower = LowerWide(name);
                                   if (lower.find(needle) != std::wstring::npos) shown.push_back(name);
                               }
                           }
                           plain = shown.size();
                           return plain == searched || searched == 0;
                       }});
    ActionPartNodes().clear();
    ActionPartTemplates().clear();
}
BENCHMARK(BM_SelectorSearchAgainstContainsLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LinkListRefreshAgainstDirectRead(benchmark::State& state) {
    SetLogLevel(0);
    TTessarlineGame game;
    SetTessarline(&game);
    TObjectVector conditions;
    // Names every condition, since both sides read the names as well as the links.
    for (int i = 0; i < QuickSize(kLinks, 50); ++i) {
        TTesObjRef made = game.CreateObject(eConditions, TTesObjRef(), -1, true);
        made.SetName(TUtf8String::FromCStr(("Condition " + std::to_string(i)).c_str()));
        conditions.push_back(made);
    }
    // Made after the loop, so the owner is not among its own links and the expected count is
    // exactly conditions.size().
    TTesObjRef owner = game.CreateObject(eConditions, TTesObjRef(), -1, true);
    owner.SetLinks(xn::ConditionConditions, conditions, false);
    {
        // The inner block ends the container's life before the pending link events are dispatched
        // and the game is uninstalled below.
        BaseContainer root;
        auto* field = new TesObjLinksCtrl;
        root.AddChild(field);
        TTesObjFilter filter;
        filter.Parse(&game, "\\eConditions");
        field->SetObjFilter(&filter, TTesObjRef());
        field->SetNegateField(xn::ConditionConditionsNegate);
        field->SetObject(owner, xn::ConditionConditions);
        const size_t expected = conditions.size();
        for (auto _ : state)
            ComparePaired(state, "link list Refresh / direct read",
                          {"refresh",
                           [&] {
                               field->Refresh();
                               return field->GetTexts().size() == expected;
                           }},
                          {"direct",
                           [&] {
                               // Both vectors are new in each run, so the baseline includes their
                               // growth and one string copy per name.
                               TObjectVector links;
                               owner.GetLinkObjects(xn::ConditionConditions, 0, links);
                               std::vector<std::string> texts;
                               for (const TTesObjRef& link : links) texts.emplace_back(link.GetName().c_str());
                               return texts.size() == expected;
                           }});
    }
    // Leaves no link events pending while the game still exists; it is uninstalled only after
    // that, and being a local it is destroyed on return.
    DispatchLinkEvents();
    DiscardLinkNotifications();
    SetTessarline(nullptr);
}
BENCHMARK(BM_LinkListRefreshAgainstDirectRead)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
