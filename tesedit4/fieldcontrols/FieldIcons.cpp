/*
 * Builds button picture paths from the skin folder and a name, adding no slash between them.
 */
#include "fieldcontrols/FieldIcons.h"

#include "application/EditorUiScale.h"
#include "ui/toolkit/UiScale.h"

std::string ScaledIconPath(const std::string& name) {
    return SkinImagePath() + name + (UiScale() == 1.0f ? ".png" : ".svg");
}

std::string FixedIconPath(const std::string& file) {
    return SkinImagePath() + file;
}
