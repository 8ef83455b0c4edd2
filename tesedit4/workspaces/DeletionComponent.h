#pragma once

// An invisible component that runs a callback when its container destroys
// it: ties something that lives outside a page (a floating panel) to the
// page's lifetime.

#include "ui/toolkit/Component.h"

#include <functional>

class AlignSizer;

class DeletionComponent : public Component {
public:
    explicit DeletionComponent(std::function<void()> onDeletion);
    ~DeletionComponent() override;

    // Made at the end of the sizer, whose container owns it from then on.
    static DeletionComponent* AddTo(AlignSizer& sizer, std::function<void()> onDeletion);

    std::function<void()> callback;
};
