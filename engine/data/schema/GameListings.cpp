// The debug console's listings of characters, conditions, scenes and values:
// every object by name with its current state, in fixed line formats.
#include <algorithm>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TSCharacter.h"
#include "data/schema/TSCondition.h"
#include "data/schema/TSObject.h"
#include "data/schema/TSValue.h"
#include "data/store/TTessarline.h"
#include "platform/wxString.h"

namespace {

using Lines = std::vector<wxString>;

// False (and the empty line appended) when the table has no objects.
bool ReadSortedByName(const TTessarline& root, int32_t table, TObjectVector& objects, Lines& lines,
                      const wchar_t* emptyLine, const wchar_t* header) {
    // Fills objects and starts the output for all four listings. The header is written only when
    // there is something to list, so callers return at once on false and add nothing more.
    root.GetObjects(table, objects, false);
    if (objects.empty()) {
        lines.push_back(emptyLine);
        return false;
    }
    lines.push_back(header);
    // Objects with equal names may come out in any order, since std::sort does not keep the order
    // of ties.
    std::sort(objects.begin(), objects.end(), [](const TTesObjRef& a, const TTesObjRef& b) {
        return CompareObjectsByName(a.Get(), b.Get());
    });
    return true;
}

// Returns a temporary string. Callers take wc_str() from it inside the Format call, where it lives
// until the full expression ends; storing that pointer for later use would leave it dangling.
wxString NameOf(const TTesObjRef& object) {
    return object.GetName().ToWx();
}

const wchar_t* TrueFalse(bool value) {
    return value ? L"True" : L"False";
}

} // namespace

// Writes a block of two lines and a blank one for each character, sorted by name.
void TSCharacter::DumpAll(Lines& lines, const TTessarline& root) {
    TObjectVector objects;
    if (!ReadSortedByName(root, eCharacters, objects, lines, L"This Game Has No Characters",
                          L"All Characters:"))
        return;
    for (const TTesObjRef& character : objects) {
        // The scene link is not tested for being empty, so the line keeps its full format for a
        // character without a scene too.
        TTesObjRef scene = character.GetLink(xn::CharacterScene);
        lines.push_back(wxString::Format(L"Character: \"%s\" (Id: %d), Current Scene: \"%s\" (Id: %d)",
                                         NameOf(character).wc_str(), character.GetRef().objectId,
                                         NameOf(scene).wc_str(), scene.GetRef().objectId));
        // A doubled percent sign in the format prints one, so a visibility of 80 reads "80%".
        lines.push_back(wxString::Format(L"Active: %s, Visibility: %d%%",
                                         TrueFalse(character.GetBool(xn::CharacterActive)),
                                         character.GetInt(xn::CharacterVisibility)));
        lines.push_back(wxString());
    }
}

// One line for each condition, without blank lines between them. The value shown is the stored
// ConditionValue; the listing does not evaluate the condition's entries.
void TSCondition::DumpAll(Lines& lines, const TTessarline& root) {
    TObjectVector objects;
    if (!ReadSortedByName(root, eConditions, objects, lines, L"This Game Has No Conditions",
                          L"All Conditions:"))
        return;
    for (const TTesObjRef& condition : objects)
        lines.push_back(wxString::Format(L"Condition: \"%s\" (Id: %d), Value: %s", NameOf(condition).wc_str(),
                                         condition.GetRef().objectId,
                                         TrueFalse(condition.GetBool(xn::ConditionValue))));
}

// Writes two lines and a blank one for each scene. Menus are rows of the same table and are told
// apart only by the SceneIsMenu flag.
void TSScene::DumpAll(Lines& lines, const TTessarline& root) {
    TObjectVector objects;
    if (!ReadSortedByName(root, eScenes, objects, lines, L"This Game Has No Scenes", L"All Scenes:")) return;
    for (const TTesObjRef& scene : objects) {
        const wchar_t* kind = scene.GetBool(xn::SceneIsMenu) ? L"Menu" : L"Playable Scene";
        lines.push_back(wxString::Format(L"Scene: \"%s\" (Id: %d), %s, Brightness: %d%%",
                                         NameOf(scene).wc_str(), scene.GetRef().objectId, kind,
                                         scene.GetInt(xn::SceneBrightness)));
        // The volume carries no percent sign, unlike the brightness above: Step191 converts this
        // field to decibels, so negative numbers are normal here.
        lines.push_back(wxString::Format(L"Background Music: %s, Volume: %d, Balance: %d",
                                         scene.GetPathWx(xn::SceneBackgroundMusic).wc_str(),
                                         scene.GetInt(xn::SceneMusicVolume),
                                         scene.GetInt(xn::SceneMusicBalance)));
        lines.push_back(wxString());
    }
}

// Prints the stored integer of each value, one line each. Random values show the number they
// currently hold, not their bounds.
void TSValue::DumpAll(Lines& lines, const TTessarline& root) {
    TObjectVector objects;
    if (!ReadSortedByName(root, eValues, objects, lines, L"This Game Has No Values", L"All Values:")) return;
    for (const TTesObjRef& value : objects)
        lines.push_back(wxString::Format(L"Value: \"%s\" (Id: %d), Value: %d", NameOf(value).wc_str(),
                                         value.GetRef().objectId, value.GetInt(xn::ValueInt)));
}
