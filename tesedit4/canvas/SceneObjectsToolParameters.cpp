/*
 * Keeps a fixed table of name=value texts and copies it into a new vector on each call, so a
 * caller may change its list freely.
 */
#include "canvas/SceneObjectsToolParameters.h"

namespace {

// Neighbouring literals without a comma between them join, so the ToolWindowLabels lines form one
// entry with ten labels.
const char* const kParameters[] = {
    "Active=false",
    "Condition=VObjectCondition",
    "ConditionNegate=VObjectConditionNegate",
    "DefaultAnimation=VObjectAnimation",
    "Sprite=VObjectSprite",
    "SpriteLabel=#SceneObjectSprite",
    "Animations=VObjectAnimations",
    "ObjectCenter=VObjectCenter",
    "ToolWindowLabels=#GraphToolSpritesLabel,#GraphToolSpritesLabelAll,#GraphToolVisibility,#GraphToolVisibilityAll,"
    "#GraphToolSpritesAll,#GraphToolSpritesStd,#GraphToolSpritesNone,#GraphToolSpritesAllAll,#GraphToolSpritesStdAll,"
    "#GraphToolSpritesNoneAll",
    "ViewToolBarLabels=#GraphToolPlayAnimations,GraphToolStopAnimations",
    "ViewToolBarPath=SceneObjectsViewToolBar",
};

} // namespace

std::vector<TUtf8String> SceneObjectsToolParameters() {
    std::vector<TUtf8String> parameters;
    for (const char* text : kParameters) parameters.push_back(TUtf8String::FromCStr(text));
    return parameters;
}
