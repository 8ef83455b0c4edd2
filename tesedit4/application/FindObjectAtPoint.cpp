#include "application/FindObjectAtPoint.h"

#include "ui/toolkit/BaseContainer.h"
#include "window/ObjectAtPoint.h"

TTesObjRef FindObjectAtPoint(BaseContainer* root, float x, float y, float rect[4]) {
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    if (root == nullptr) return TTesObjRef();
    for (Component* at = root->FindComponentAt(x, y); at != nullptr && at != root; at = at->GetParent()) {
        auto* source = dynamic_cast<ObjectAtPointSource*>(at);
        if (source == nullptr) continue;
        TTesObjRef object;
        UiRect shown;
        if (!source->ObjectAtPoint(x, y, object, shown)) return TTesObjRef();
        rect[0] = shown.x;
        rect[1] = shown.y;
        rect[2] = shown.width;
        rect[3] = shown.height;
        return object;
    }
    return TTesObjRef();
}
