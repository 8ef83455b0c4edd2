#pragma once

// What a dialog's close callback holds of the field that opened it: the
// field's destructor clears it, so an answer given after the field went
// (its workspace closed meanwhile) finds nothing and writes nothing.

#include <memory>

template <typename T>
class FieldLife {
public:
    explicit FieldLife(T* owner) : self(std::make_shared<T*>(owner)) {}
    ~FieldLife() { *self = nullptr; }
    FieldLife(const FieldLife&) = delete;
    FieldLife& operator=(const FieldLife&) = delete;

    // Null once the owner is gone.
    std::shared_ptr<T* const> Watch() const { return self; }

private:
    std::shared_ptr<T*> self;
};
