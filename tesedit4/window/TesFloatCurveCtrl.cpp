/*
 * Edits a curve by its key samples, keeping samples and keys in memory until a write. A pointer
 * move sets hovered, a left press or drag changes that sample and re-blends around it, and
 * modified tells ApplyToData that there is something to write when the button comes up. RemoveKey
 * sets the same flag but writes at once. UpdateFromData replaces both lists together and clears
 * hovered, so a move has to choose a sample again before the next edit.
 */
#include "window/TesFloatCurveCtrl.h"

#include "commands/CommandGroup.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDataLink.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <string>

namespace {

// Level at both ends, so neighbouring spans meet in a key without a kink; t = 0.25 gives 0.0625 *
// 2.5 = 0.15625.
float Smoothstep(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// The two ends count as keys whatever the list holds; an inner index past the end of keys does
// not.
bool IsKeyAt(const std::vector<int32_t>& keys, int32_t index, int32_t last) {
    if (index <= 0 || index >= last) return true;
    return size_t(index) < keys.size() && keys[size_t(index)] != 0;
}

void Blend(std::vector<float>& samples, int32_t from, int32_t to) {
    if (to <= from) return;
    const float a = samples[size_t(from)], b = samples[size_t(to)];
    for (int32_t j = from + 1; j < to; ++j)
        samples[size_t(j)] = a + (b - a) * Smoothstep(float(j - from) / float(to - from));
}

} // namespace

// With keys at 0, 40 and 99, a change at 20 re-blends 0..20 and 20..40 and leaves the rest alone.
// At an end sample only the inner side is blended, as p or q then lies outside the vector.
void BlendCurveAround(std::vector<float>& samples, const std::vector<int32_t>& keys, int32_t i) {
    const int32_t last = int32_t(samples.size()) - 1;
    if (i < 0 || i > last) return;
    int32_t p = i - 1;
    while (p > 0 && !IsKeyAt(keys, p, last))
        --p;
    int32_t q = i + 1;
    while (q < last && !IsKeyAt(keys, q, last))
        ++q;
    if (i > 0) Blend(samples, p, i);
    if (i < last) Blend(samples, i, q);
}

int32_t CurveSampleAt(int32_t x, int32_t w, int32_t count) {
    const int32_t span = w - 8;
    if (span <= 0 || count <= 0) return -1;
    // A width of 208 leaves a span of 200: with 100 samples, x = 103 gives 100 * 100 / 200 = 50.
    return std::clamp(count * (x - 3) / span, 0, count - 1);
}

float CurveValueAt(int32_t y, int32_t h, float minimum, float maximum) {
    const int32_t hh = h - 5;
    if (hh <= 0) return minimum;
    int32_t e = 0;
    // Rows up to 1 snap to the maximum, which also keeps a pointer dragged above the control from
    // exceeding it. With h = 105 and a range of 0..1, y = 25 gives 75 / 100 = 0.75.
    if (y <= 1)
        e = hh;
    else if (y - 2 > hh)
        e = 0;
    else
        e = std::max(hh - y, 0);
    return minimum + (maximum - minimum) * float(e) / float(hh);
}

std::string CurveEditCaption(const std::string& caption, const std::string& tableName, const std::string& name) {
    const std::string filling = tableName + " \"" + name + "\"";
    std::string text = caption;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, filling);
    return text;
}

TesFloatCurveCtrl::TesFloatCurveCtrl() : TesPanelCtrlBase("tesfloatcurvectrl") {
    Reset();
}

void TesFloatCurveCtrl::Reset() {
    samples.assign(kCurveSampleCount, 0.0f);
    keys.assign(kCurveSampleCount, 0);
    keys.front() = keys.back() = 1;
    sampleCount = kCurveSampleCount;
}

void TesFloatCurveCtrl::SetRange(int32_t low, int32_t high) {
    minimum = float(low);
    maximum = float(high);
}

float TesFloatCurveCtrl::GetSample(int32_t index) const {
    return index >= 0 && size_t(index) < samples.size() ? samples[size_t(index)] : 0.0f;
}

bool TesFloatCurveCtrl::IsKey(int32_t index) const {
    return index >= 0 && size_t(index) < keys.size() && keys[size_t(index)] != 0;
}

void TesFloatCurveCtrl::SetHoveredSample(const Event& event) {
    hovered = CurveSampleAt(event.x, int32_t(width), sampleCount);
}

// Needs hovered on an inner key, which HandleEvent checks. Recompute starts from the next key,
// whose left span now runs across the removed one: with keys 0, 30, 60 and 99, removing 30 blends
// 0..60 anew.
void TesFloatCurveCtrl::RemoveKey() {
    keys[size_t(hovered)] = 0;
    int32_t next = hovered + 1;
    while (next < sampleCount - 1 && keys[size_t(next)] == 0)
        ++next;
    Recompute(next);
    modified = true;
    ApplyToData();
}

bool TesFloatCurveCtrl::HandleEvent(Event* event) {
    if (HandleLinkEvent(event)) return true;
    if (!event->IsPointerEvent()) return true;
    const bool leftDrag = event->type == kEventLeftDown || (event->type == kEventMove && event->leftDown);
    // This branch returns before hovered is updated, so a drag keeps changing the height of the
    // sample it started on, even when the pointer moves sideways.
    if (leftDrag && hovered >= 0) {
        if (event->type == kEventLeftDown) CaptureMouse();
        keys[size_t(hovered)] = 1;
        samples[size_t(hovered)] = CurveValueAt(event->y, int32_t(height), minimum, maximum);
        Recompute(hovered);
        modified = true;
        return true;
    }
    if (event->rightDown && hovered > 0 && hovered < sampleCount - 1) {
        if (keys[size_t(hovered)] != 0) RemoveKey();
        return true;
    }
    if (leftDrag) return true;
    if (event->type == kEventLeftUp) {
        ApplyToData();
        if (HasCapture()) ReleaseMouse();
    }
    SetHoveredSample(*event);
    return true;
}

bool TesFloatCurveCtrl::ApplyToData() {
    if (IsUnbound() || !modified) return true;
    const TTesObjRef object = GetObject();
    TTessarline* data = object.GetRoot();
    const std::string table =
        data != nullptr ? tr(data->GetTableNameWx(object.GetRef().tableIndex).ToUtf8()) : std::string();
    const wxString caption =
        wxString::FromStdString(CurveEditCaption(tr("CmdSetParticleBlendTiles%s"), table, object.GetName().c_str()));
    WriteFrame([this, &caption](const TDataLink& bound) {
        // The step reads as the curve's edit when the field's row gives it
        // no name of its own.
        const CommandGroup named(caption);
        bound.SetFloatList(samples);
        TEditCommand::SetValue(bound.object, keyField, TCommandValue::ListOf(keys, TCommandValue::Int)).Run();
    });
    modified = false;
    return true;
}

bool TesFloatCurveCtrl::UpdateFromData() {
    return RefreshFrame([this] {
        TFloatList floats;
        TIntList ints;
        link->object.GetFloats(link->field, floats);
        link->object.GetInts(keyField, ints);
        // HandleEvent indexes both lists by hovered without a size check, so if either has another
        // length both are replaced by a flat zero curve.
        if (floats.size() != size_t(kCurveSampleCount) || ints.size() != size_t(kCurveSampleCount)) {
            Reset();
        } else {
            samples.assign(floats.begin(), floats.end());
            keys.assign(ints.begin(), ints.end());
        }
        hovered = -1;
    });
}

void TesFloatCurveCtrl::Draw() {
    BeforeDraw();
    const UiPoint o = DrawOrigin();
    const int32_t span = int32_t(width) - 8;
    const float range = maximum - minimum;
    if (span <= 0 || range == 0) return;
    const float hh = height - 5;
    for (int32_t i = 0; i < sampleCount; ++i) {
        const float x = o.x + 3 + float(i) * float(span) / float(sampleCount);
        // Mirrors CurveValueAt: at height 105 and a range of 0..1, a sample of 0.75 lands 100 - 75
        // = 25 below the top.
        const float y = o.y + hh - (GetSample(i) - minimum) / range * hh;
        const int32_t size = IsKey(i) || i == hovered ? 4 : 2;
        const uint32_t colour = i == hovered ? 0x00FFFF : IsKey(i) ? 0x0080FF : 0xCCCCCC;
        UiFillRect(int32_t(x) - size / 2, int32_t(y) - size / 2, size, size, colour, 1.0f);
    }
}
