/*
 * Converts the registered Lua handler names and the running object tweens to one line of text and
 * back. The text is a row of kind:value sections separated by semicolons; commas separate list
 * entries, bars separate mouse codes and tweens, and # separates the fields of a tween. Nothing is
 * escaped, so names have to pass IsStorableHandlerName to survive the round trip. The reader is
 * tolerant: it skips sections, handlers and tweens it cannot use and goes on with the rest.
 */
#include "game/control/EventHandlerForm.h"

#include "data/store/TTessarline.h"
#include "game/control/TGameControl.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Pieces between separators; runs of separators and separators at either
// end make no piece.
std::vector<std::string> Split(const std::string& text, char separator) {
    // For example "a,,b," split at commas gives "a" and "b", and an empty text gives no pieces at
    // all.
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        // After the last piece this becomes size + 1, which ends the loop.
        start = end + 1;
    }
    return pieces;
}

std::string Join(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty()) joined += ',';
        joined += name;
    }
    return joined;
}

// The whole text must be a decimal number within 32 bits: "12" passes, while "12a", an empty text
// and "2147483648" fail. On failure value is left as it was.
bool ParseInt(const std::string& text, int32_t& value) {
    // strtoll reports overflow through errno but does not reset it on success, so an old error
    // would otherwise look like a failed parse.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno != 0 || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

// Refuses trailing characters as well as infinities and NaN, which strtod itself accepts; overflow
// is caught the same way. Unlike ParseInt, it writes value even when it fails.
bool ParseNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && std::isfinite(value);
}

// Nine significant digits keep every millisecond count and 32-bit value.
void AppendNumber(std::string& out, const char* prefix, double value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s%.9g", prefix, value);
    out += buffer;
}

// Writes the nine fields ReadTweens expects, in its order. Table 3, object 12, field 7, first part
// 0 to 100 over 500, easing index 1, elapsed 250, second part 0 to 50 becomes
// "(3,12)#7#0#100#500#1#250#0#50|". Duration, easing and elapsed time are taken from the first
// part only, as both parts share them.
void AppendTween(std::string& out, const ObjectTween& tween) {
    char buffer[64];
    // An empty object has no reference to read, so a default id is written in its place.
    const TObjectId id = tween.object.IsEmpty() ? TObjectId() : tween.object.GetRef();
    std::snprintf(buffer, sizeof buffer, "(%d,%d)#%d", id.tableIndex, id.objectId, tween.fieldId);
    out += buffer;
    AppendNumber(out, "#", tween.first.from);
    AppendNumber(out, "#", tween.first.to);
    AppendNumber(out, "#", tween.first.duration);
    std::snprintf(buffer, sizeof buffer, "#%d", EasingIndexOf(tween.first.ease));
    out += buffer;
    AppendNumber(out, "#", tween.first.elapsed);
    AppendNumber(out, "#", tween.second.from);
    AppendNumber(out, "#", tween.second.to);
    out += '|';
}

TTesObjRef FindReferenced(const std::string& text, TTessarline* root) {
    // The extra %c catches trailing text: "(3,12)" converts two values and is accepted, "(3,12)x"
    // converts three and is refused.
    int32_t table = 0, object = 0;
    char tail = 0;
    if (root == nullptr ||
        std::sscanf(text.c_str(), "(%" SCNd32 ",%" SCNd32 ")%c", &table, &object, &tail) != 2)
        return TTesObjRef();
    TTesObjRef found;
    // The text has the table first, but TObjectId takes the object id first.
    root->FindObjectById(TObjectId{object, table}, found, false);
    return found;
}

// A tween with fewer than nine pieces or with numbers that do not parse is
// dropped.
void ReadTweens(const std::string& value, std::vector<ObjectTween>& tweens, TTessarline* root) {
    // The old tweens go even if no entry of the value can be read.
    tweens.clear();
    for (const std::string& entry : Split(value, '|')) {
        const std::vector<std::string> pieces = Split(entry, '#');
        if (pieces.size() < 9) continue;
        int32_t fieldId = 0, easing = 0;
        double number[9] = {};
        bool parsed = ParseInt(pieces[1], fieldId) && ParseInt(pieces[5], easing);
        // number is indexed by piece position, so the places of the integer pieces and of the
        // reference stay 0.
        for (int i : {2, 3, 4, 6, 7, 8})
            parsed = parsed && ParseNumber(pieces[i], number[i]);
        if (!parsed) continue;
        ObjectTween tween;
        // A reference that finds nothing leaves the object empty; the tween is kept all the same.
        tween.object = FindReferenced(pieces[0], root);
        tween.fieldId = fieldId;
        const EasingFunction ease = EaseByIndex(easing);
        tween.first.Init(ease, false, false, number[2], number[3], number[4]);
        // The second part reuses the first part's duration, piece 4, which is stored once.
        tween.second.Init(ease, false, false, number[7], number[8], number[4]);
        // Set after both Init calls so that nothing they assign can overwrite the restored
        // position.
        tween.first.elapsed = tween.second.elapsed = number[6];
        tweens.push_back(std::move(tween));
    }
}

// "onClick|1|2,onMove" gives one handler, onClick with codes 1 and 2; onMove is dropped because it
// has no code. A code that does not parse is skipped without losing the others.
void ReadMouseHandlers(const std::string& value, std::vector<TLuaHandlers::MouseHandler>& mouse) {
    mouse.clear();
    for (const std::string& entry : Split(value, ',')) {
        const std::vector<std::string> pieces = Split(entry, '|');
        if (pieces.empty()) continue; // bars alone: no name
        TLuaHandlers::MouseHandler handler;
        handler.name = pieces.front();
        for (size_t i = 1; i < pieces.size(); ++i) {
            int32_t code = 0;
            if (ParseInt(pieces[i], code)) handler.codes.push_back(code);
        }
        if (!handler.codes.empty()) mouse.push_back(std::move(handler));
    }
}

} // namespace

// Refuses exactly the characters that separate sections, kinds, list entries and mouse codes. A #
// is allowed, since it has a meaning only inside tweens, where no handler names occur.
bool IsStorableHandlerName(const std::string& name) {
    return !name.empty() && name.find_first_of(";:,|") == std::string::npos;
}

std::string WriteEventHandlerForm(const TLuaHandlers& handlers, const TSingleHandlerNames& names,
                                  const std::vector<ObjectTween>& tweens) {
    // Every section is written in this fixed order even if its value is empty; the reader treats
    // such a section as absent.
    std::string out = "mainLoop:" + Join(handlers.mainLoop) + ";mouseEvent:";
    for (size_t i = 0; i < handlers.mouse.size(); ++i) {
        if (i > 0) out += ',';
        out += handlers.mouse[i].name;
        for (int32_t code : handlers.mouse[i].codes)
            out += '|' + std::to_string(code);
    }
    out += ";keyEvent:" + Join(handlers.key);
    out += ";engineEvent:" + Join(handlers.engineEvent);
    out += ";actionArea:" + Join(handlers.actionArea);
    out += ";animationStarted:" + names.animationStarted;
    out += ";animationStopped:" + names.animationStopped;
    out += ";textStarted:" + names.textStarted;
    out += ";textStopped:" + names.textStopped;
    out += ";objtweens:";
    // Looping tweens are left out, so reading the text back does not restore them.
    for (const ObjectTween& tween : tweens)
        if (!tween.first.loop) AppendTween(out, tween);
    return out;
}

// Sections are recognised by kind, so their order does not matter. A section that is missing,
// empty or unknown leaves the caller's value untouched: "keyEvent:" does not clear handlers.key.
// The result is true only if an objtweens section with a value was found, even if none of its
// tweens could be read.
bool ReadEventHandlerForm(const std::string& text, TLuaHandlers& handlers, TSingleHandlerNames& names,
                          std::vector<ObjectTween>& tweens, TTessarline* root) {
    bool tweensRead = false;
    for (const std::string& section : Split(text, ';')) {
        const std::vector<std::string> pieces = Split(section, ':');
        // An empty value yields one piece and a stray colon yields three; both are skipped.
        if (pieces.size() != 2) continue;
        const std::string& kind = pieces[0];
        const std::string& value = pieces[1];
        if (kind == "mainLoop")
            handlers.mainLoop = Split(value, ',');
        else if (kind == "mouseEvent")
            ReadMouseHandlers(value, handlers.mouse);
        else if (kind == "keyEvent")
            handlers.key = Split(value, ',');
        else if (kind == "engineEvent")
            handlers.engineEvent = Split(value, ',');
        else if (kind == "actionArea")
            handlers.actionArea = Split(value, ',');
        else if (kind == "animationStarted")
            names.animationStarted = value;
        else if (kind == "animationStopped")
            names.animationStopped = value;
        else if (kind == "textStarted")
            names.textStarted = value;
        else if (kind == "textStopped")
            names.textStopped = value;
        else if (kind == "objtweens") {
            ReadTweens(value, tweens, root);
            tweensRead = true;
        }
    }
    return tweensRead;
}
