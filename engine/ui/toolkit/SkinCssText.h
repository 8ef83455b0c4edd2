#pragma once

// The rules that style one widget as readable CSS-like text, for skin
// authors inspecting a widget. A listing, never read back.

#include "ui/toolkit/CssStyle.h"

#include <string>

class Component;

// Empty when the widget is not below the root container.
std::string SkinCssOfComponent(Component& component);
std::string CssRulesToText(const CssStyleSheet& sheet, const CssPath& path);
// One declaration as a line without its line break.
std::string CssDeclarationToText(const CssStyleSheet& sheet, const CssDeclaration& declaration);
