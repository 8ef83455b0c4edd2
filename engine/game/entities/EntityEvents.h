#pragma once

// The event kinds the entity systems send to the objects attached to an
// entity. Each kind is a tag type whose Handler is the signature its handlers
// are registered with and called with; runtime classes add kinds of their own
// the same way.

class b2Contact;

struct TFrameUpdateEvent {
    using Handler = void (*)(void* object, float seconds);
};

// One per physics step.
struct TFixedUpdateEvent {
    using Handler = void (*)(void* object);
};

struct TContactBeginEvent {
    using Handler = void (*)(void* object, b2Contact* contact);
};

struct TContactEndEvent {
    using Handler = void (*)(void* object, b2Contact* contact);
};

class TCAnimation;

// An animation started or stopped for an owner entity.
struct TAnimationStartedEvent {
    using Handler = void (*)(void* object, TCAnimation* animation);
};

struct TAnimationStoppedEvent {
    using Handler = void (*)(void* object, TCAnimation* animation);
};
