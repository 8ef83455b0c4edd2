#pragma once

// The drawing side's record hung on an atlas page or an attachment; the
// holder runs the disposer on it when the record is replaced or the holder
// goes.

namespace spine {

class HasRendererObject {
public:
    using Disposer = void (*)(void*);

    HasRendererObject() = default;
    HasRendererObject(const HasRendererObject&) = delete;
    HasRendererObject& operator=(const HasRendererObject&) = delete;
    ~HasRendererObject() { Dispose(); }

    void* Get() const { return object; }
    void Set(void* newObject, Disposer newDisposer) {
        if (newObject != object) Dispose();
        object = newObject;
        disposer = newDisposer;
    }

private:
    void Dispose() {
        if (object && disposer) disposer(object);
        object = nullptr;
    }

    void* object = nullptr;
    Disposer disposer = nullptr;
};

} // namespace spine
