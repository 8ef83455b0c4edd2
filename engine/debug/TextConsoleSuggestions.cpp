// The text console's completion lists: which kind of word each position of
// the parsed line expects, and the words or object names of each kind.

#include "debug/TTextConsole.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "debug/ConsoleHost.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Suggestion kinds.
enum : int32_t {
    // Each number names one word list that BuildSuggestions can build, and ComputeExpectedKinds
    // puts these numbers into expectedKinds. There the first two kinds are written as plain 0 and
    // 1, so kCommandWords and kSubWords must keep those values.
    kCommandWords = 0, kSubWords = 1, kNoYes = 2, kFalseTrue = 3, kOffOn = 4, kAllCharacters = 5,
    kAllScenes = 6, kAllObjects = 7, kSceneObjects = 8, kAnimatedSceneObjects = 9, kAllConditions = 10,
    kAllValues = 11, kAllAnimations = 12, kCharacterAnimations = 13, kObjectAnimations = 14,
    kAllActions = 15, kAllItems = 16, kRunningActions = 17, kRunningAnimations = 18,
    kCharacterOutfits = 20, kTraceKinds = 21, kClearWords = 22, kPercentages = 23, kColorNames = 24,
    kFontNumbers = 25,
};

// Appends in the order written and does not sort, so the order inside the braces at each call is
// the order of the suggestions.
void AddWords(std::vector<wxString>& list, std::initializer_list<const wchar_t*> words) {
    for (const wchar_t* word : words)
        list.emplace_back(word);
}

// The objects' names in name order.
void AddSorted(std::vector<wxString>& list, TObjectVector& objects) {
    // Sorts the caller's vector in place, so its former order is lost. Nothing removes duplicates:
    // an object gathered twice gives two equal names side by side.
    std::sort(objects.begin(), objects.end(),
              [](const TTesObjRef& a, const TTesObjRef& b) { return CompareObjectsByName(a.Get(), b.Get()); });
    list.reserve(list.size() + objects.size());
    for (const TTesObjRef& object : objects)
        list.push_back(object.GetName().ToWx());
}

// Without a game root the list stays as it was, which for BuildSuggestions means empty.
void AddTable(std::vector<wxString>& list, int32_t table) {
    TTessarline* root = ConsoleHost().GetGameRoot();
    if (root == nullptr) return;
    TObjectVector objects;
    root->GetObjects(table, objects, false);
    AddSorted(list, objects);
}

// An empty name or a missing game root skips the search and gives back the default-constructed
// reference. Callers pass the result straight to AppendLinks, so GetLinks is also asked on such a
// reference.
TTesObjRef FindNamed(int32_t table, const std::wstring& name) {
    TTesObjRef found;
    TTessarline* root = ConsoleHost().GetGameRoot();
    if (root != nullptr && !name.empty()) root->FindObjectByName(found, table, wxString(name.c_str(), name.size()));
    return found;
}

// Adds to what out already holds, so a caller can gather several fields or owners into one vector.
// Empty links are dropped here because AddSorted later compares and names each object without
// checking it.
void AppendLinks(const TTesObjRef& owner, int32_t field, TObjectVector& out) {
    TObjectVector linked;
    owner.GetLinks(field, 0, linked);
    for (const TTesObjRef& object : linked)
        if (!object.IsEmpty()) out.push_back(object);
}

} // namespace

// The starting list, before any word is known; which words it holds still depends on viewMode.
void TTextConsole::FillCommandWords() {
    BuildSuggestions(kCommandWords);
}

// Replaces the whole suggestion list with that of one kind. Several kinds also read the parsed
// line: kSubWords needs commandType, kSceneObjects needs sceneArgument, and the outfit and
// animation kinds need arguments[0]. These must therefore be current before the call.
void TTextConsole::BuildSuggestions(int32_t kind) {
    suggestions.clear();
    // Both positions refer to the old list, and the new one may be shorter or empty.
    firstMatch = selectedRow = 0;
    std::vector<wxString>& list = suggestions;
    TConsoleHost& host = ConsoleHost();
    TObjectVector objects;
    switch (kind) {
    case kCommandWords:
        // Outside the output view SHOW is the one command offered, and its sub words below are cut
        // down to match.
        if (viewMode != kViewOutput)
            AddWords(list, {L"SHOW"});
        else
            AddWords(list, {L"ADD", L"CHANGE", L"CLEAR", L"EXEC", L"HELP", L"PRINT", L"REMOVE", L"SET", L"SHOW",
                            L"SAVE", L"LOAD"});
        break;
    case kSubWords:
        switch (commandType) {
        case kChange:
            AddWords(list, {L"CHARACTER", L"SCENE"});
            break;
        case kSet:
            AddWords(list, {L"CHARACTERTOOBJECT", L"CHARACTERTOSCENE", L"CHARACTERTOSCENEOBJECT", L"CONDITION",
                            L"CONSOLEALPHA", L"CONSOLEBGCOLOR", L"CONSOLEBGALPHA", L"CONSOLECOMMANDBGCOLOR",
                            L"CONSOLECOMMANDBGALPHA", L"CONSOLEFONT", L"CONSOLETEXTWRAP", L"OUTFIT", L"TRACE",
                            L"VALUE"});
            break;
        case kPrint:
            AddWords(list, {L"ANIMATIONS", L"ACTIONS", L"CACHE", L"CHARACTERS", L"CONDITIONS", L"LOG",
                            L"PRELOADEDANIMATIONS", L"SCENES", L"SOUNDS", L"TEXTURES", L"VALUES"});
            break;
        case kShow:
            AddWords(list, {L"ANIMATIONDETAILS"});
            // Three calls keep the words in alphabetical order in both views: the output view gets
            // six words, the others just ANIMATIONDETAILS and TEXTURES.
            if (viewMode == kViewOutput)
                AddWords(list, {L"CHARACTER", L"CHARACTERANIMATION", L"OBJECTANIMATION", L"SCENE"});
            AddWords(list, {L"TEXTURES"});
            break;
        case kClear:
            AddWords(list, {L"LOG", L"TRACE"});
            break;
        case kAdd:
            AddWords(list, {L"ITEM"});
            break;
        case kRemove:
            AddWords(list, {L"ACTION", L"ANIMATION", L"ITEM"});
            break;
        case kLoad:
        case kSave:
            // Gives eighteen names, B00 to B08 and then S00 to S08. The digit is a single
            // character with no terminator, so its length of 1 must be passed along.
            for (const wchar_t* letter : {L"B0", L"S0"})
                for (wchar_t digit = L'0'; digit <= L'8'; ++digit)
                    list.push_back(wxString(letter) + wxString(&digit, 1));
            break;
        default:
            break;
        }
        break;
    case kNoYes:
        AddWords(list, {L"NO", L"YES"});
        break;
    case kFalseTrue:
        AddWords(list, {L"FALSE", L"TRUE"});
        break;
    case kOffOn:
        AddWords(list, {L"OFF", L"ON"});
        break;
    case kAllCharacters:
        AddTable(list, eCharacters);
        break;
    case kAllScenes:
        AddTable(list, eScenes);
        break;
    case kAllObjects:
        AddTable(list, eObjects);
        break;
    case kSceneObjects: {
        // A sceneArgument of 0 to 2 picks the typed argument that names the scene; the check also
        // keeps -1 from being used as an index. The active scene stands in just for a command
        // without a scene argument, not for a typed name that isn't found.
        const TTesObjRef scene = sceneArgument >= 0 && sceneArgument <= 2
                                     ? FindNamed(eScenes, arguments[sceneArgument])
                                     : host.GetActiveScene();
        AppendLinks(scene, xn::SceneObjects, objects);
        AddSorted(list, objects);
        break;
    }
    case kAnimatedSceneObjects: {
        TObjectVector sceneObjects;
        AppendLinks(host.GetActiveScene(), xn::SceneObjects, sceneObjects);
        // Objects without an entry in their animation list are left out, since kObjectAnimations
        // would have nothing to offer for them as the next word.
        for (const TTesObjRef& object : sceneObjects)
            if (object.GetListCount(xn::ObjectAnimations) > 0) objects.push_back(object);
        AddSorted(list, objects);
        break;
    }
    case kAllConditions:
        AddTable(list, eConditions);
        break;
    case kAllValues:
        AddTable(list, eValues);
        break;
    case kAllAnimations:
        AddTable(list, eAnimations);
        break;
    // Walks from the character named by the first argument to its outfits, then through four
    // animation fields of each outfit. An animation linked from two fields or two outfits appears
    // once for each.
    case kCharacterAnimations: {
        TObjectVector outfits;
        AppendLinks(FindNamed(eCharacters, arguments[0]), xn::CharacterOutfits, outfits);
        for (const TTesObjRef& outfit : outfits)
            for (int32_t field : {xn::OutfitRandomAnimations, xn::OutfitStandingAnimations, xn::OutfitTalkAnimations,
                                  xn::OutfitWalkAnimations})
                AppendLinks(outfit, field, objects);
        AddSorted(list, objects);
        break;
    }
    case kObjectAnimations: {
        TObjectVector sceneObjects;
        AppendLinks(host.GetActiveScene(), xn::SceneObjects, sceneObjects);
        // Object names are compared as bytes, so the typed wide text is turned into UTF-8 first.
        // The match is exact, including upper and lower case.
        const std::string name = wxString(arguments[0].c_str(), arguments[0].size()).ToUtf8();
        for (const TTesObjRef& object : sceneObjects) {
            if (name != object.GetName().c_str()) continue;
            AppendLinks(object, xn::ObjectAnimations, objects);
            // Leaves the loop, not the switch: the first object with this name decides, and its
            // animations are still sorted below.
            break;
        }
        AddSorted(list, objects);
        break;
    }
    case kAllActions:
        AddTable(list, eActions);
        break;
    // Items have no table of their own here; they are the entries of the object table whose
    // ObjectIsItem flag is set.
    case kAllItems: {
        TTessarline* root = host.GetGameRoot();
        if (root == nullptr) break;
        TObjectVector all;
        root->GetObjects(eObjects, all, false);
        for (const TTesObjRef& object : all)
            if (object.GetBool(xn::ObjectIsItem)) objects.push_back(object);
        AddSorted(list, objects);
        break;
    }
    // The host supplies what is running at this moment, so the list is a snapshot and goes out of
    // date until it is built again.
    case kRunningActions:
        host.ListRunningActionObjects(objects);
        AddSorted(list, objects);
        break;
    case kRunningAnimations:
        host.ListRunningAnimationObjects(objects);
        AddSorted(list, objects);
        break;
    case kCharacterOutfits:
        AppendLinks(FindNamed(eCharacters, arguments[0]), xn::CharacterOutfits, objects);
        AddSorted(list, objects);
        break;
    case kTraceKinds:
        AddWords(list, {L"ACTION", L"ANIMATION"});
        break;
    case kClearWords:
        AddWords(list, {L"LOG", L"TRACE"});
        break;
    // Kept in numeric order; sorting these as text would put 100 before 20.
    case kPercentages:
        AddWords(list, {L"0", L"20", L"40", L"60", L"80", L"100"});
        break;
    case kColorNames:
        AddWords(list, {L"BLACK", L"BLUE", L"CYAN", L"GRAY", L"GREEN", L"DARKBLUE", L"DARKGREEN", L"DARKRED",
                        L"PURPLE", L"RED", L"WHITE", L"YELLOW"});
        break;
    default:
        break;
    }
    // All words count as matches until something narrows them. The cases above leave by break and
    // not by return, so that this count is set for an empty list too.
    matchCount = list.size();
}

// Fills expectedKinds so that its index is the word's position in the line: 0 the command, 1 the
// sub word, 2 the first argument. It reads commandType and subCommand, so both must be parsed
// first.
void TTextConsole::ComputeExpectedKinds() {
    // Cleared first, or the scene position of an earlier command would carry over into one that
    // has none.
    sceneArgument = -1;
    // Returns nothing, which lets the branches below write "return kinds(...)" to set the list and
    // leave in one statement.
    auto kinds = [this](std::initializer_list<int32_t> list) { expectedKinds.assign(list); };
    switch (commandType) {
    case kChange:
        if (subCommand == kScene) {
            kinds({0, 1, kAllScenes, kSceneObjects});
            // In CHANGE SCENE the scene is word 2 of the line and so arguments[0]; the objects
            // offered for word 3 come from that scene.
            sceneArgument = 0;
        } else if (subCommand == kCharacter) {
            kinds({0, 1, kAllCharacters});
        } else {
            kinds({0, 1});
        }
        return;
    case kSet:
        switch (subCommand) {
        case kCondition:
            return kinds({0, 1, kAllConditions, kFalseTrue});
        case kValue:
            return kinds({0, 1, kAllValues, kPercentages});
        case kCharacterToObject:
            return kinds({0, 1, kAllCharacters, kAllObjects});
        case kCharacterToScene:
            return kinds({0, 1, kAllCharacters, kAllScenes});
        case kCharacterToSceneObject:
            kinds({0, 1, kAllCharacters, kAllScenes, kSceneObjects});
            // Here the character comes first, so the scene is word 3 and arguments[1], and word 4
            // lists that scene's objects.
            sceneArgument = 1;
            return;
        case kOutfit:
            return kinds({0, 1, kAllCharacters, kCharacterOutfits});
        case kTrace:
            return kinds({0, 1, kTraceKinds, kOffOn});
        case kConsoleAlpha:
        case kConsoleBgAlpha:
        case kConsoleCommandBgAlpha:
            return kinds({0, 1, kPercentages});
        case kConsoleFont:
            return kinds({0, 1, kFontNumbers});
        case kConsoleBgColor:
        case kConsoleCommandBgColor:
            return kinds({0, 1, kColorNames});
        case kConsoleTextWrap:
            return kinds({0, 1, kOffOn});
        default:
            return kinds({0, 1});
        }
    case kShow:
        switch (subCommand) {
        case kCharacterAnimation:
            return kinds({0, 1, kAllCharacters, kCharacterAnimations});
        case kObjectAnimation:
            // The order matters: kObjectAnimations looks up the object typed as arguments[0],
            // which is the word kAnimatedSceneObjects suggested.
            return kinds({0, 1, kAnimatedSceneObjects, kObjectAnimations});
        case kScene:
            return kinds({0, 1, kAllScenes});
        case kCharacter:
            return kinds({0, 1, kAllCharacters});
        case kTextures:
        case kAnimationDetails:
            return kinds({0, 1, kOffOn});
        default:
            return kinds({0, 1});
        }
    case kClear:
        // CLEAR TRACE takes a third word, ACTION or ANIMATION, while CLEAR LOG ends after two.
        return subCommand == kTrace ? kinds({0, kClearWords, kTraceKinds}) : kinds({0, kClearWords});
    case kAdd:
        return kinds({0, 1, kAllItems});
    case kRemove:
        // ADD offers items whatever the sub word is, but REMOVE must know it, because items,
        // actions and animations come from different lists. Until then just two words are
        // expected.
        if (subCommand == kItem) return kinds({0, 1, kAllItems});
        if (subCommand == kAction) return kinds({0, 1, kRunningActions});
        if (subCommand == kAnimation) return kinds({0, 1, kRunningAnimations});
        return kinds({0, 1});
    case kPrint:
    case kLoad:
    case kSave:
        return kinds({0, 1});
    default:
        // With no known command, the first word is still being typed and command words are all
        // there is to suggest.
        return kinds({0});
    }
}
