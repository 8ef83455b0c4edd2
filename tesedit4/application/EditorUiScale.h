#pragma once

// The editor's UI scale and colour scheme as the settings and the display
// decide them. UI thread only.

#include <cstdint>
#include <string>

class TConfigFile;

constexpr float kMinUiScale = 1.0f;
constexpr float kMaxUiScale = 4.0f;

// The display's scale (its DPI over 96), the window's pixel ratio and the
// primary display's width give the scale; "General/DPI" of 1.0 or more
// wins. The result stays within 1 to 4, logged when cut.
float ChooseUiScale(float displayScale, float pixelRatio, int32_t primaryWidth, const TConfigFile* settings);
// The scale of the display the window is on; 1.0 when SDL knows no DPI.
float DisplayScaleOfWindow(void* sdlWindow);
// "UI/ColorScheme" within 0 to 3, logged when it was outside.
int32_t StoredColorScheme(const TConfigFile* settings);
// "skin0" to "skin3".
std::string SchemeClassName(int32_t scheme);
// The folder of skin 2's pictures below the program folder, ending in '/'.
std::string SkinImagePath();
// A workspace-bar picture: its SVG at a scale other than 1, else its PNG.
std::string WorkspacePicture(const std::string& name);
// The text shown for a file path: bytes that are not UTF-8 become U+FFFD.
std::string ShownPathText(const std::string& bytes);
