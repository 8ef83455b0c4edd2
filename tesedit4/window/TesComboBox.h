#pragma once

// A combo box bound to an int, string or path field, its entries filled by
// the panel. An int field is the item index, or with useClientData the
// item's client data read as an int; an item whose client data is
// kNotAValueItem is never written (choosing it puts the selection back). A
// field value that matches no item keeps the selection, and without a
// selection nothing is written.

#include "window/ComboBox.h"
#include "window/TesControl.h"

#include <cstdint>

constexpr int32_t kNotAValueItem = 999999999;

// Client data that carries an int.
inline void* IntClientData(int32_t value) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(value));
}
inline int32_t ClientDataInt(void* data) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(data));
}

class TesComboBox : public ComboBox, public TesControl {
public:
    TesComboBox();
    ~TesComboBox() override = default;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void SetEnabled(bool on) override { ApplyEnabled(on); }
    bool ApplyToData() override;
    bool UpdateFromData() override;

    bool useClientData = false;
};
