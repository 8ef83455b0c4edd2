/*
 * Forwards each call to whichever of two owned services is current, and answers with an empty word
 * or false when there is none.
 */
#include "ui/toolkit/LangInterface.h"

// The current service needs no delete of its own, being one of the two, and a null field is
// harmless to delete. Whoever replaces first or second must delete the old service, since the
// fields are plain pointers.
LangInterfaceSwitch::~LangInterfaceSwitch() {
    // The same service put in twice is still deleted once.
    if (second == first) second = nullptr;
    delete first;
    delete second;
}

std::string LangInterfaceSwitch::WordAt(int32_t position) {
    return current != nullptr ? current->WordAt(position) : std::string();
}

void LangInterfaceSwitch::Reset() {
    if (current != nullptr) current->Reset();
}

void LangInterfaceSwitch::Parse() {
    if (current != nullptr) current->Parse();
}

void LangInterfaceSwitch::OnKeyUp() {
    if (current != nullptr) current->OnKeyUp();
}

void LangInterfaceSwitch::OnMouseUp() {
    if (current != nullptr) current->OnMouseUp();
}

void LangInterfaceSwitch::OnChar(uint32_t character) {
    if (current != nullptr) current->OnChar(character);
}

void LangInterfaceSwitch::SetContext(TTessarlineObject* object) {
    if (current != nullptr) current->SetContext(object);
}

void LangInterfaceSwitch::OnCursorMoved() {
    if (current != nullptr) current->OnCursorMoved();
}

bool LangInterfaceSwitch::WantsFunctionOutline() const {
    return current != nullptr && current->WantsFunctionOutline();
}
