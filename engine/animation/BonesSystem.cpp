/*
 * Supplies the back ends' shared defaults: skin and attachment calls do nothing unless overridden.
 */
#include "animation/BonesSystem.h"

BonesSystem::BonesSystem() = default;

BonesSystem::~BonesSystem() = default;

void BonesSystem::SetSkin(const std::string&) {}

void BonesSystem::SetAttachment(const std::string&, const std::string&) {}

float BonesSystem::GetInstanceTime(int32_t instance) const {
    return IsInstance(instance) ? instanceTimes[size_t(instance)] : 0.0f;
}

void BonesSystem::ReleaseInstance(int32_t instance) {
    // IsInstance checks the size of instanceTimes alone, so freeInstances must be at least as
    // long.
    if (IsInstance(instance)) freeInstances[size_t(instance)] = true;
}
