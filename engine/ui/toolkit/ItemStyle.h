#pragma once

// The skin of a part that a widget draws itself (list rows, a scroll bar's
// thumb): never added to a container; the widget sets its parent so that
// its skin path resolves under the widget's.

#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"

class ItemStyle : public Component, public CssSkinnedObject {
public:
    explicit ItemStyle(const char* skinName) : Component(skinName), CssSkinnedObject(this) {}
    ~ItemStyle() override {
        // Never a child: the parent it names must not hear of its end.
        parent = nullptr;
    }
};
