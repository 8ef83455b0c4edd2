/*
 * Copies events to the heap; subclasses must override Clone to keep their own fields.
 */
#include "ui/toolkit/Event.h"

Event::~Event() = default;

Event* Event::Clone() const {
    return new Event(*this);
}
