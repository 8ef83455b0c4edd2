/*
 * Answers questions about a button from its own links and its parent interface, and cycles an
 * interface's active command. SelectNextCommand filters candidates through Selectable, which joins
 * the button type test with the condition test. That condition is evaluated afresh by TSCondition
 * on every call, so the next command depends on current game values.
 */
#include "data/schema/TSInterface.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TSCondition.h"
#include "data/schema/TextLookup.h"
#include "platform/wxString.h"

wxString TSButton::GetActionText() const {
    return GetTextInCurrentLanguage(GetLink(xn::ButtonName));
}

wxString TSButton::GetActionText2() const {
    return GetTextInCurrentLanguage(GetLink(xn::ButtonConjunction));
}

bool TSButton::LinkMatches() const {
    TTesObjRef standard = GetParent().GetLink(xn::InterfaceStandardCommand);
    return !standard.IsEmpty() && standard.GetRef() == GetRef();
}

bool TSButton::IsType3Or6() const {
    int32_t type = GetInt(xn::ButtonType);
    return type == 3 || type == 6;
}

bool TSButton::CheckCondition() const {
    bool passes = TSCondition(GetLink(xn::ButtonCondition)).Evaluate();
    // Unequal flags pass: a true condition with the negate flag set gives false.
    return passes != GetBool(xn::ButtonConditionNegate);
}

int32_t TSInterface::CountItemSlots() const {
    TObjectVector buttons;
    GetLinkObjects(xn::InterfaceButtons, 0, buttons);
    int32_t slots = 0;
    for (const TTesObjRef& button : buttons)
        if (button.GetInt(xn::ButtonType) == 0) ++slots;
    return slots;
}

namespace {

bool Selectable(const TTesObjRef& button) {
    TSButton wrapper(button);
    return wrapper.IsType3Or6() && wrapper.CheckCondition();
}

} // namespace

void TSInterface::SelectNextCommand() {
    TTesObjRef active = GetLink(xn::InterfaceActiveCommand);
    TObjectVector buttons;
    GetLinkedObjects(xn::InterfaceButtons, buttons);
    // The list size stands for "not found", here and for found below.
    size_t current = buttons.size();
    for (size_t i = 0; i < buttons.size() && !active.IsEmpty(); ++i)
        if (buttons[i].GetRef() == active.GetRef()) {
            current = i;
            break;
        }
    // Without an active command in the list there is no starting point, and the link stays
    // unchanged.
    if (current == buttons.size()) return;
    size_t found = buttons.size();
    for (size_t i = current + 1; i < buttons.size() && found == buttons.size(); ++i)
        if (Selectable(buttons[i])) found = i;
    // Wraps round but stops before the active button. With 5 buttons and current 3, the order
    // tried is 4, 0, 1, 2.
    for (size_t i = 0; i < current && found == buttons.size(); ++i)
        if (Selectable(buttons[i])) found = i;
    if (found == buttons.size()) return;
    SetLink(xn::InterfaceActiveCommand, buttons[found], true);
}
