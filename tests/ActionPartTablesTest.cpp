// The editor's action-part tables against the player's: every built-in part
// the player knows, read from the player's own part table (its name and the
// kinds of object its Link and AltLink may name), against the editor's
// shipped definitions (actionParts.xml, which rows a part shows and their
// labels) and valid-link rules (validlinks.xml, every target a link box
// offers). A row the player does not read is hidden, a link the player reads
// has a row, the row offers exactly the kinds the player reads, and every
// shown row is labelled by what the part reads; the demo's own parts name
// the kinds their parts read.

#include "application/GuiLanguageTable.h"
#include "data/schema/ActionPartCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/XmlNames.h"
#include "datalayer/ActionDefinitions.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/TDefinitionNode.h"
#include "datalayer/TTesObjFilter.h"
#include "datalayer/ValidLinks.h"
#include "files/ProjectFiles.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/PartDeclarations.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>

namespace {

const std::string kXml = std::string(TES_SOURCE_DIR) + "/data/editor/xml/";

// A kind in a form both sides give: the table, the owner's table (-1 any)
// and a field with its value (-1 none).
using TKind = std::tuple<int32_t, int32_t, int32_t, int32_t>;

std::string TableName(int32_t table) {
    return GetTessarline()->GetTableNameWx(table).ToUtf8();
}

std::string Text(const TKind& kind) {
    const auto& [table, owner, field, value] = kind;
    std::string text = TableName(table);
    if (owner != -1) text += " of " + TableName(owner);
    if (field != -1) text += "(" + GetXmlNameString(field).ToUtf8() + "=" + std::to_string(value) + ")";
    return text;
}

std::string Text(const std::set<TKind>& kinds) {
    std::string text;
    for (const TKind& kind : kinds)
        text += (text.empty() ? "" : ", ") + Text(kind);
    return text.empty() ? "nothing" : text;
}

std::set<TKind> PlayerKinds(const TLinkKinds& kinds) {
    std::set<TKind> out;
    for (const TLinkKind* kind : kinds)
        out.insert({kind->table, kind->ownerTable, kind->field, kind->value});
    return out;
}

// A target filter's kinds: its last step's table, the table of the step
// before (the owner the objects are walked from), and the field its last
// step tests, one kind for each value it may hold ("(VButtonType=3,
// VButtonType=6)" is two). A filter of another shape reads as table -1.
std::set<TKind> EditorKinds(const TTesObjFilter& filter) {
    const TTesObjFilter* last = filter.Last();
    const int32_t owner = last->Prev() != nullptr && last->Prev()->forward ? last->Prev()->table : -1;
    if (last->conditions.empty()) return {{last->table, owner, -1, 0}};
    std::set<TKind> kinds;
    for (const TObjFilterCondition& condition : last->conditions) {
        const bool plain = condition.kind == TObjFilterCondition::kField &&
                           condition.op == TObjFilterCondition::kEqual &&
                           condition.fieldId == last->conditions.front().fieldId;
        if (!plain || (last->combine != 0 && last->conditions.size() > 1)) return {{-1, -1, -1, 0}};
        const int32_t value = condition.valueType == 0 ? int32_t(condition.boolValue) : condition.intValue;
        kinds.insert({last->table, owner, condition.fieldId, value});
    }
    return kinds;
}

class ActionPartTables : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogLevel(1);
        InstallProjectFormatHooks();
        SetTessarline(&root);
        // The start-up enters every schema name before the valid links.
        for (int32_t id = 101; id <= 960; ++id)
            RegisterNameId(GetXmlNameString(id), id);
        ASSERT_TRUE(LoadValidLinks((kXml + "validlinks.xml").c_str()));
        ASSERT_TRUE(
            LoadDefinitionFile(ActionPartNodes(), ActionPartTemplates(), (kXml + "actionParts.xml").c_str()));
        ASSERT_TRUE(LoadLanguageFile((kXml + "language.2.english.xml").c_str()));
        SetTextLookup(TranslateText);
    }
    void TearDown() override {
        SetTextLookup(nullptr);
        GuiTexts().Clear();
        ActionPartNodes().clear();
        ActionPartTemplates().clear();
        ClearValidLinks();
        ClearNameIndex();
        SetTessarline(nullptr);
    }

    // A part of the command, for the rule lookups.
    TTesObjRef Part(int32_t command) {
        TTesObjRef part = root.CreateObject(eActionParts, TTesObjRef(), -1, true);
        part.SetInt(xn::ActionPartCommand, command, kSetQuiet);
        return part;
    }

    TTessarlineGame root;
};

// The rows of a definition the part editor shows, each with its label.
std::vector<std::pair<std::string, std::string>> ShownRows(TDefinitionNode& definition) {
    std::vector<std::pair<std::string, std::string>> rows;
    const auto add = [&](const char* element, bool shown) {
        TDefinitionNode* node = definition.FindChild(element);
        if (node != nullptr && shown) rows.push_back({element, node->GetString("label", "")});
    };
    const TDefinitionNode* integers = definition.FindChild("integers");
    const int32_t use = integers != nullptr ? integers->GetInt("use", 0) : 0;
    for (const char* element : {"path", "link1", "link2"}) {
        const TDefinitionNode* node = definition.FindChild(element);
        add(element, node != nullptr && node->GetBool("use", false));
    }
    add("integer1", use > 1);
    add("integer2", use == 3);
    add("integer3", integers != nullptr && integers->GetBool("useint3", false));
    const TDefinitionNode* string = definition.FindChild("string");
    add("string", string != nullptr && string->GetInt("use", 0) != 0);
    if (use == 1 && integers != nullptr) rows.push_back({"point", integers->GetString("pointlabel", "")});
    return rows;
}

TEST_F(ActionPartTables, EveryLinkThePlayerReadsIsOfferedWithExactlyTheKindsItReads) {
    std::string found;
    int compared = 0;
    for (int32_t command = 0; command < ac::MaxActionpartCommand; ++command) {
        const TPartDeclaration* player = FindPartDeclaration(command);
        if (player == nullptr) continue;
        TDefinitionNode* definition = FindActionPartDefinition(command);
        if (definition == nullptr) {
            found += wxString(player->label).ToUtf8() + ": no definition in actionParts.xml\n";
            continue;
        }
        const std::string label = tr(definition->name);
        if (label != wxString(player->label).ToUtf8())
            found += label + ": the player names it '" + wxString(player->label).ToUtf8() + "'\n";
        const TTesObjRef part = Part(command);
        const struct {
            const char* row;
            int32_t field;
            const TLinkKinds& kinds;
        } links[] = {{"link1", xn::ActionPartLink, player->link},
                     {"link2", xn::ActionPartAltLink, player->altLink}};
        for (const auto& link : links) {
            const std::string where = label + ": " + link.row;
            const TDefinitionNode* row = definition->FindChild(link.row);
            // The Orlin parts' row holds the part's own code as blocks, which
            // the game's build compiles; no object the part reads at run time.
            if (row == nullptr || row->GetInt("control", 0) == 3) continue;
            const bool shown = row->GetBool("use", false);
            const std::set<TKind> reads = PlayerKinds(link.kinds);
            if (shown != !reads.empty()) {
                found += where + (shown ? " is shown, but the player does not read it\n"
                                        : " is read by the player (" + Text(reads) + ") but has no row\n");
                continue;
            }
            if (!shown) continue;
            ++compared;
            std::set<TKind> offered;
            if (const ValidLink* rule = GetValidLinkRule(part, link.field))
                for (const TTesObjFilter& target : rule->targetFilters)
                    for (const TKind& kind : EditorKinds(target))
                        offered.insert(kind);
            if (offered != reads)
                found += where + " offers " + Text(offered) + "; the player reads " + Text(reads) + "\n";
        }
    }
    EXPECT_EQ(found, "");
    EXPECT_GT(compared, 100) << "the links of most parts were compared";
}

TEST_F(ActionPartTables, EveryShownRowIsLabelledByWhatThePartReads) {
    const std::regex numbered("Number [0-9]+");
    std::string found;
    for (int32_t command = 0; command < ac::MaxActionpartCommand; ++command) {
        TDefinitionNode* definition =
            *ac::CommandName(command) != 0 ? FindActionPartDefinition(command) : nullptr;
        if (definition == nullptr) continue;
        const std::string part = tr(definition->name);
        for (const auto& [row, key] : ShownRows(*definition)) {
            const std::string shown = tr(key);
            if (key.empty() || shown == key || shown.empty() || shown[0] == '#')
                found += part + ": " + row + " shows the raw key '" + key + "'\n";
            else if (std::regex_match(shown, numbered) || shown == "Second object")
                found += part + ": " + row + " reads '" + shown + "'\n";
        }
    }
    EXPECT_EQ(found, "");
}

// A part's number rows and the fields they write.
constexpr struct {
    const char* row;
    int32_t field;
} kNumberRows[] = {
    {"integer1", xn::ActionPartInt}, {"integer2", xn::ActionPartAltInt}, {"integer3", xn::ActionPartAltInt2}};

// A row's choices as (value, text): the editor writes a choice's position
// (its radio button, its list entry), which its value attribute gives too.
std::string ChoicesText(const std::vector<std::pair<int32_t, std::string>>& choices) {
    std::string text;
    for (const auto& [value, label] : choices)
        text += (text.empty() ? "" : ", ") + std::to_string(value) + " " + label;
    return "(" + text + ")";
}

std::vector<std::pair<int32_t, std::string>> RowChoices(const TDefinitionNode& row) {
    std::vector<std::pair<int32_t, std::string>> choices;
    for (size_t i = 0; i < row.children.size(); ++i) {
        const int32_t position = int32_t(i);
        const int32_t value = row.children[i].GetInt("value", position);
        choices.push_back({value == position ? value : -1 - position, tr(row.children[i].name)});
    }
    return choices;
}

const TPartChoices* DeclaredChoices(const TPartDeclaration& declaration, int32_t field) {
    for (const TPartChoices& choices : declaration.choices)
        if (choices.field == field) return &choices;
    return nullptr;
}

// Every radio and list row of a built-in part offers the values the part's
// code reads, in their order, each labelled by what it does there ("Load or
// save game" loads with 0); every field whose values the code reads as
// choices has such a row.
TEST_F(ActionPartTables, EveryRadioAndListRowSaysWhatThePartDoesWithItsValue) {
    std::string found;
    int compared = 0;
    for (int32_t command = 0; command < ac::MaxActionpartCommand; ++command) {
        const TPartDeclaration* player = FindPartDeclaration(command);
        TDefinitionNode* definition =
            *ac::CommandName(command) != 0 ? FindActionPartDefinition(command) : nullptr;
        if (definition == nullptr) continue;
        const std::string part = tr(definition->name);
        for (const auto& number : kNumberRows) {
            const TDefinitionNode* row = definition->FindChild(number.row);
            const int32_t control = row != nullptr ? row->GetInt("control", 0) : 0;
            const bool chosen = control == 3 || control == 4;
            const TPartChoices* declared =
                player != nullptr ? DeclaredChoices(*player, number.field) : nullptr;
            const std::string where = part + ": " + number.row;
            if (!chosen) {
                if (declared != nullptr) found += where + " reads choices but offers no radio or list\n";
                continue;
            }
            if (declared == nullptr) {
                found +=
                    where + " offers " + ChoicesText(RowChoices(*row)) + ", which the player does not read\n";
                continue;
            }
            ++compared;
            std::vector<std::pair<int32_t, std::string>> reads;
            for (const TPartChoice& choice : declared->values)
                reads.push_back({choice.value, wxString(choice.label).ToUtf8()});
            const std::vector<std::pair<int32_t, std::string>> offered = RowChoices(*row);
            if (offered != reads)
                found += where + " offers " + ChoicesText(offered) + "; the player reads " +
                         ChoicesText(reads) + "\n";
        }
    }
    EXPECT_EQ(found, "");
    EXPECT_GE(compared, 5) << "the radio and list rows were compared";
}

// The shipped demo plays every one of its built-in parts: none is refused
// for a link of another kind than the part reads.
TEST_F(ActionPartTables, EveryBuiltInPartOfTheDemoNamesTheKindsItReads) {
    const std::string project = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
    ASSERT_TRUE(
        LoadProject(&root, wxString::FromStdString(project), wxString(), 0, 2, nullptr, nullptr, nullptr));
    TObjectVector parts;
    root.GetObjects(eActionParts, parts, true);
    std::string found;
    int linked = 0;
    for (const TTesObjRef& part : parts) {
        const TPartDeclaration* declaration = FindPartDeclaration(part.GetInt(xn::ActionPartCommand));
        if (declaration == nullptr) continue;
        const struct {
            int32_t field;
            const TLinkKinds& kinds;
        } links[] = {{xn::ActionPartLink, declaration->link}, {xn::ActionPartAltLink, declaration->altLink}};
        for (const auto& link : links) {
            TTessarlineObject* target = part.Get()->GetLink(link.field);
            if (target == nullptr || target->IsEmpty() || target == root.GetAnyObjectPtr() ||
                link.kinds.IsEmpty())
                continue;
            ++linked;
            if (!link.kinds.Accepts(*target))
                found += wxString(declaration->label).ToUtf8() + " " + part.GetName().c_str() + ": " +
                         DescribeLinkedObject(*target).ToUtf8() + "\n";
        }
    }
    EXPECT_EQ(found, "");
    EXPECT_GT(linked, 5);
}

// The one list of part commands names what the player runs and what the
// editor defines: every command of the player's dispatch table and of
// actionParts.xml is in it, and every command in it but the first and the
// end mark is in both, but for the four the player leaves to plug-ins. (The
// scripts' enumeration is the list's too: EngineBindingsTest.)
TEST_F(ActionPartTables, TheCommandListNamesTheDispatchAndTheDefinitions) {
    std::map<int32_t, std::string> listed;
#define TES_LISTED_COMMAND(name, id) listed.emplace(id, #name);
    TES_ACTION_COMMANDS(TES_LISTED_COMMAND)
#undef TES_LISTED_COMMAND
    std::set<int32_t> dispatched, defined;
    for (int32_t command = 0; command < 1000; ++command)
        if (FindPartDeclaration(command) != nullptr) dispatched.insert(command);
    TDefinitionNode* parts = FindDefinitionNode("ActionParts", ActionPartNodes(), false);
    ASSERT_NE(parts, nullptr);
    for (const TDefinitionNode& part : parts->children)
        defined.insert(part.GetInt("id", -1));
    std::string found;
    for (const int32_t command : dispatched)
        if (listed.count(command) == 0) found += "dispatched, not listed: " + std::to_string(command) + "\n";
    for (const int32_t command : defined)
        if (listed.count(command) == 0) found += "defined, not listed: " + std::to_string(command) + "\n";
    // The named commands the player leaves to a part a plug-in registers.
    const std::set<int32_t> registeredOnly = {ac::ChangeMusic, ac::ShowCharacteranimation,
                                              ac::ChangeInventory, ac::IfBookmarkExists};
    for (const auto& [command, name] : listed) {
        if (command == ac::Empty || command == ac::MaxActionpartCommand) continue;
        if (dispatched.count(command) == registeredOnly.count(command))
            found += name + (registeredOnly.count(command) ? ": in" : ": not in") + " the dispatch table\n";
        if (defined.count(command) == 0) found += name + ": not in actionParts.xml\n";
    }
    EXPECT_EQ(found, "");
}

} // namespace
