/*
 * Turns a component's destruction into a call: AddTo places it in a sizer, and the destructor runs
 * whatever callback holds by then, if anything.
 */
#include "workspaces/DeletionComponent.h"

#include "ui/toolkit/AlignSizer.h"

#include <utility>

DeletionComponent::DeletionComponent(std::function<void()> onDeletion)
    : Component(""), callback(std::move(onDeletion)) {
    Hide();
}

DeletionComponent::~DeletionComponent() {
    // Moved out first: the callback may delete what holds further state.
    std::function<void()> run = std::move(callback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    callback = nullptr;
    if (run) run();
}

DeletionComponent* DeletionComponent::AddTo(AlignSizer& sizer, std::function<void()> onDeletion) {
    auto* component = new DeletionComponent(std::move(onDeletion));
    sizer.Add(component, -1, 0);
    return component;
}
