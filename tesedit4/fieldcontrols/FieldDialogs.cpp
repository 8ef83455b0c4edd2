/*
 * Hands out dialogs from registered factories, so that a field can open one without knowing its
 * class. The New functions here go through Make, which calls the factory or logs and gives null.
 */
#include "fieldcontrols/FieldDialogs.h"

#include "platform/Log.h"

namespace {

FieldDialogFactories& Factories() {
    static FieldDialogFactories factories;
    return factories;
}

template <typename T>
T* Make(const std::function<T*()>& factory, const wchar_t* what) {
    // An empty std::function must be caught here, since calling it would throw
    // std::bad_function_call.
    if (factory) return factory();
    Log(0, L"No %ls dialog is registered", what);
    return nullptr;
}

} // namespace

void SetFieldDialogFactories(FieldDialogFactories factories) {
    Factories() = std::move(factories);
}

ObjectChooserAdv* NewObjectChooserAdv() {
    return Make(Factories().chooseAdv, L"link chooser");
}

ObjectChooser* NewObjectChooser() {
    return Make(Factories().choose, L"object chooser");
}

ActionDialog* NewActionDialog() {
    return Make(Factories().editAction, L"edit-action");
}

std::function<GraphicDialog*()>& GraphicFactory() {
    static std::function<GraphicDialog*()> factory;
    return factory;
}

void SetGraphicDialogFactory(std::function<GraphicDialog*()> factory) { GraphicFactory() = std::move(factory); }

GraphicDialog* NewGraphicDialog() {
    return Make(GraphicFactory(), L"graphic");
}
