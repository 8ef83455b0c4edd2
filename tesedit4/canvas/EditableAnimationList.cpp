/*
 * Hands out one shared list, built on the first call.
 */
#include "canvas/EditableAnimationList.h"

std::vector<TEditableAnimation*>& EditableAnimationList() {
    static std::vector<TEditableAnimation*> list;
    return list;
}
