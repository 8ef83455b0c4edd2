/*
 * Copies a paint box event to the heap; the caller owns it.
 */
#include "paintbox/IPaintBox.h"

CustomDataEvent::~CustomDataEvent() = default;

Event* CustomDataEvent::Clone() const {
    return new CustomDataEvent(*this);
}
