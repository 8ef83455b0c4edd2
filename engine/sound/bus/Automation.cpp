/*
 * Stores a curve as a flat list and in a form that can be evaluated, and maps the current value
 * through the transform m selects.
 */
#include "sound/bus/Automation.h"

#include "data/schema/GameXmlIds.h"

#include <cmath>

namespace soundengine {

void AutomationRecord::SetCurve(std::vector<float> list) {
    c = std::move(list);
    curve.SetFromList(c);
}

float AutomationRecord::Transformed() const {
    switch (m) {
    case 0:
        return EvaluateCurve(curve, currentValue);
    case 1:
        // 0 dB gives 1, and -20 dB gives 0.1.
        return std::pow(10.0f, currentValue / 20.0f);
    case 3:
        return std::sqrt(currentValue);
    case 4:
        return currentValue * 0.01f;
    case 5:
        return currentValue * 100.0f;
    default:
        return currentValue;
    }
}

int32_t AutomationRecord::ValueFloatField() {
    return xn::ValueFloat;
}

} // namespace soundengine
