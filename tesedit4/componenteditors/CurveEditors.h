#pragma once

// The graph editors of piecewise-linear curves over a time of 0 to 1: one
// curve (FloatCurveEditor) or the band between two (MinMaxCurveEditor).
// They draw a value grid, the keys and their lines, show the selected key in
// a time and a value spinner, add keys by clicking, drag them, delete them
// with Delete and scroll the visible window with the right button. Values
// are stored in the curve's units and shown times scale. Every gesture
// ends in one call of onChange; the owner stores then. Key 0 keeps its time
// and cannot be deleted. UI thread only.

#include "animation/particles/ParticleCurves.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <functional>
#include <vector>

class Spinner;

// The six numbers an editor is built with, in display units.
struct CurveEditorRange {
    float scale = 1;
    float maximum = 1;
    float minimum = 0;
    float span = 1;
    float bottom = 0;
    float gridStep = 1;
};

// What both editors share: the geometry, the pointer mapping, key moves and
// the spinners.
class CurveEditorBase : public Container, public CssSkinnedObject {
public:
    CurveEditorBase(const CurveEditorRange& range, float minimumHeight, float graphHeight, int32_t rightInset,
                    int32_t valueDecimals);
    ~CurveEditorBase() override;

    void UpdateSize() override;

    float scale, maximum, minimum, span, bottom, gridStep;
    int32_t selected = -1;
    int32_t hovered = -1;
    std::vector<std::function<void(int32_t)>> onChange;
    Spinner* timeSpinner;
    Spinner* valueSpinner;

    // The graph height (scaled) and the geometry of the table.
    float GraphHeight() const;
    float EffectiveSpan() const { return span != 0 ? span : 1.0f; }
    int32_t YOf(float displayValue) const;
    int32_t XOf(float time) const;
    float ValueAt(int32_t y) const; // stored units, limited
    float TimeAt(int32_t x) const;
    bool HitsKey(const FloatCurve& curve, size_t key, int32_t x, int32_t y) const;

protected:
    // The selected key's new time: re-sorted, the selection follows.
    void Resort(FloatCurve& curve);
    void ShowKey(const FloatCurve& curve);
    void Notify();
    // The window follows a dragged key.
    void Follow(float storedValue);
    bool ChildTakes(Event* event);
    void ScrollBy(int32_t y);
    void DrawGrid(const char* format);
    void DrawKeys(const FloatCurve& curve, uint32_t colour, uint32_t highlight, bool isSelectedCurve,
                  bool isHoveredCurve);
    // Inserts before the first later key; gives the index.
    static size_t InsertKey(FloatCurve& curve, float time, float value);
    void SetFromValueSpinner(FloatCurve* curve, int32_t n);
    void SetFromTimeSpinner(FloatCurve* curve, int32_t n);

    float graphHeight;
    int32_t rightInset; // where lines and the grid end: W − rightInset
    int32_t decimals;
    float lastY = 0;
};

class FloatCurveEditor : public CurveEditorBase {
public:
    FloatCurveEditor(float scale, float maximum, float minimum, float span, float bottom, float gridStep);
    bool HandleEvent(Event* event) override;
    void Draw() override;
    FloatCurve* curve = nullptr;
};

class MinMaxCurveEditor : public CurveEditorBase {
public:
    MinMaxCurveEditor(float scale, float maximum, float minimum, float span, float bottom, float gridStep);
    bool HandleEvent(Event* event) override;
    void Draw() override;
    // The band's outline as drawn: the second curve left to right, then the
    // first right to left, each closed by its last value at the right end.
    std::vector<wxPoint> BandOutline() const;
    MinMaxCurve* curve = nullptr;
    int32_t selectedCurve = 0; // 1 the second (max) curve, 0 the first
    int32_t hoveredCurve = 0;
    int32_t Decimals() const { return decimals; }

private:
    FloatCurve* CurveOf(int32_t which) const;
    bool PointerStep(Event* event);
    bool HitSegment(FloatCurve& target, int32_t which, Event* event);
};

// The value spinner's decimals of a min-max editor.
int32_t MinMaxDecimals(float scale, float maximum);
