#pragma once

// The skin pictures of the composite fields' buttons.

#include <string>

// "<skin pictures>/<name>" with ".png" at a UI scale of exactly 1.0 and
// ".svg" at any other.
std::string ScaledIconPath(const std::string& name);
// "<skin pictures>/<file>" as given, at every scale.
std::string FixedIconPath(const std::string& file);
