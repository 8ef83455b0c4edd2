// Every literal default of the schema rows against what the handlers set on a
// new, completed object: a handler that sets the wrong field, value or type,
// or forgets one, fails here with the field's name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "data/schema/GameSchemaTable.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"

using gameschema::FieldRow;
using gameschema::GroupRow;

namespace {

// The value a row promises once the object is complete: the completed
// handler's when it names one, else the defaults handler's. Empty when the
// default is not a plain value (a new child object, a link, a rule).
std::optional<std::string> LiteralDefault(const FieldRow& row) {
    std::string text = row.defaultText;
    size_t completed = text.find("completed: ");
    if (completed != std::string::npos) text = text.substr(completed + 11);
    size_t note = text.find(" (");
    if (note != std::string::npos && text.front() != '(') text = text.substr(0, note);
    if (text.empty()) return std::nullopt;
    if (text == "true" || text == "false" || text.front() == '(' || text.front() == '"') return text;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') return std::nullopt;
    return text;
}

std::string Unquoted(const std::string& text) {
    return text.substr(1, text.size() - 2);
}

wxPoint ParsePoint(const std::string& text) {
    int x = 0, y = 0;
    std::sscanf(text.c_str(), "(%d, %d)", &x, &y);
    return wxPoint(x, y);
}

void ExpectValue(const TTesObjRef& object, const FieldRow& row, const std::string& value) {
    SCOPED_TRACE(row.name);
    switch (row.type) {
    case gameschema::Bool:
        EXPECT_EQ(object.GetBool(row.id), value == "true");
        break;
    case gameschema::Int:
        EXPECT_EQ(object.GetInt(row.id), std::stol(value));
        break;
    case gameschema::Float:
        EXPECT_NEAR(object.GetFloat(row.id), std::stod(value), 1e-6);
        break;
    case gameschema::Point:
        EXPECT_EQ(object.GetPoint(row.id), ParsePoint(value));
        break;
    case gameschema::String:
        EXPECT_EQ(object.GetStringWx(row.id).ToUtf8(), Unquoted(value));
        break;
    default:
        ADD_FAILURE() << "no literal default expected for type " << int(row.type);
    }
}

// Fields without a default keep the value every new object starts with.
void ExpectInitialValue(const TTesObjRef& object, const FieldRow& row) {
    SCOPED_TRACE(row.name);
    switch (row.type) {
    case gameschema::Bool:
        EXPECT_FALSE(object.GetBool(row.id));
        break;
    case gameschema::Int:
        EXPECT_EQ(object.GetInt(row.id), -1);
        break;
    case gameschema::Float:
        EXPECT_EQ(object.GetFloat(row.id), -1.0f);
        break;
    case gameschema::String:
        EXPECT_TRUE(object.GetStringWx(row.id).IsEmpty());
        break;
    default:
        break;
    }
}

bool InCurrentLayout(const TTesObjRef& object, const FieldRow& row) {
    return object->GetSchema()->HasField(row.id) != nullptr;
}

void ExpectDefaults(const TTesObjRef& object, const GroupRow& group, bool checkUnset) {
    for (const FieldRow& row : group.fields) {
        if (!InCurrentLayout(object, row)) continue;
        std::optional<std::string> value = LiteralDefault(row);
        if (value)
            ExpectValue(object, row, *value);
        else if (checkUnset && std::string(row.defaultText).empty())
            ExpectInitialValue(object, row);
    }
}

} // namespace

TEST(HandlerDefaults, NewCompletedObjectsHoldTheRowDefaults) {
    TTessarlineGame root;
    for (const GroupRow& group : gameschema::Groups()) {
        if (group.tableIndex == eGameObject) continue;
        SCOPED_TRACE(group.tableName);
        TTesObjRef object = root.CreateObject(group.tableIndex, TTesObjRef(), -1, true);
        ASSERT_FALSE(object.IsEmpty());
        ExpectDefaults(object, group, true);
    }
}

// The game object is reset rather than created, so only its defaults are
// checked, not the values of the fields it leaves alone.
TEST(HandlerDefaults, CompletedGameObjectHoldsTheRowDefaults) {
    TTessarlineGame root;
    TTesObjRef game = root.GetGameObject();
    root.GetGameTypeGroup()->CallCompletedHandler(game.Get());
    ExpectDefaults(game, gameschema::Groups().front(), false);
}

// The constructor applies the defaults handler only: runtime fields that the
// completed handler sets keep their reset values until a project is read.
TEST(HandlerDefaults, NewRootDoesNotRunTheGameCompletedHandler) {
    TTessarlineGame root;
    EXPECT_NE(root.GetGameObject().GetInt(xn::GameTextSpeed), 100);
}
