#pragma once

// What the animation timeline calls of its owner, the animation editor (a
// higher library): the reset of the walk cycle that its button asks for.

class TimelineOwner {
public:
    virtual void ResetWalkCycle() = 0;

protected:
    ~TimelineOwner() = default;
};
