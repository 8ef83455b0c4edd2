#pragma once

// The animation's properties beside its editor, until the property panels
// have theirs: the three lists the animation editor fills (the 3D model's
// animations, the skeleton's files and the chosen file's animations), each
// with its choice and its special-entry flag. UI thread only.

#include "window/TesEditor.h"

#include <cstdint>
#include <string>
#include <vector>

class Label;

struct AnimationNameList {
    std::vector<std::string> names;
    int32_t selected = -1;
    // The list holds an entry that is no name of the source.
    bool specialEntry = false;

    void Clear() {
        names.clear();
        selected = -1;
    }
    // The entry equal to the text, or -1.
    int32_t Find(const std::string& text) const;
};

class EditorAnimationProperties : public TesEditor {
public:
    EditorAnimationProperties();

    void UpdateControls() override;

    AnimationNameList modelAnimations;
    AnimationNameList skeletonFiles;
    AnimationNameList skeletonAnimations;

private:
    Label* caption = nullptr; // a child
};
