#pragma once

// One reference to a data object: a read-only name, a link button and a
// clear button. A click on the link button opens a chooser; a drag from it
// draws an orange curve to the pointer and fills the object row under it
// green when the field may link that object, red when not; a release there
// links it. Bound mode writes a link field (or an id text into a string
// field) as one command per choice; standalone mode keeps the value and
// tells its listeners.

#include "datalayer/TTesObjFilter.h"
#include "datalayer/ValidLinks.h"
#include "fieldcontrols/FieldLife.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/Tooltip.h"
#include "window/ObjectAtPoint.h"
#include "window/TesControl.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Bitmap;
class TextBox;

// The curve from the link button's centre to the pointer: four points and
// their stroke widths.
struct LinkStroke {
    std::array<UiPoint, 4> points;
    std::array<float, 4> widths{10, 7, 4, 1};
};
LinkStroke MakeLinkStroke(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// The fill over the row under the pointer while dragging.
struct LinkHighlight {
    uint32_t color = 0; // red in the low byte
    float alpha = 0.6f;
    UiRect rect;
};

// The whole field is one hit target, so the name's path tooltip is the
// field's own.
class TesLinkCtrl : public TesPanelCtrlBase,
                    public CssSkinnedObject,
                    public TooltipHolder,
                    public ObjectAtPointSource {
public:
    static constexpr uint32_t kLinkableFill = 0x00FF00;
    static constexpr uint32_t kRefusedFill = 0x0000FF;
    static constexpr uint32_t kStrokeColor = 0x0080FF;

    TesLinkCtrl();
    ~TesLinkCtrl() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void SetEnabled(bool enabled) override;
    Component* FindComponentAt(float, float) override { return this; }
    bool ApplyToData() override { return false; }
    bool UpdateFromData() override;
    bool ObjectAtPoint(float rootX, float rootY, TTesObjRef& object, UiRect& rect) override;

    void SetEmptyText(const std::wstring& text) { emptyText = text; }
    void SetToolTip(const std::string&) {}
    TTesObjRef GetLinkedObject() const;
    // Switches to standalone mode for good.
    void SetStandaloneValue(const TTesObjRef& newValue, const TTesObjFilter* ownFilter,
                            std::unique_ptr<TTesObjFilterPairArray> links);
    void OnLinkctrlBrowseClick();
    // Press, move and release on the link button, in its own coordinates.
    bool BrowseEvent(Event* event);
    void Clear();
    bool IsLinkable(const TTesObjRef& candidate) const;
    bool CanBrowse() const;
    bool CanClear() const;
    // The fill for a candidate under the pointer; none over empty space.
    std::optional<LinkHighlight> HighlightFor(const TTesObjRef& candidate, const UiRect& rect) const;

    bool IsStandalone() const { return standalone; }
    const TTesObjRef& GetValue() const { return value; }
    TextBox* GetTextBox() const { return textBox; }
    Bitmap* GetLinkButton() const { return linkButton; }
    Bitmap* GetClearButton() const { return clearButton; }

    std::vector<std::function<void()>> changeListeners;

private:
    std::wstring emptyText;
    bool standalone = false;
    TTesObjRef value;
    TTesObjFilter filter;
    std::unique_ptr<TTesObjFilterPairArray> validLinks;
    TextBox* textBox;
    Bitmap* linkButton;
    Bitmap* clearButton;
    FieldLife<TesLinkCtrl> life{this};

    bool IsLinkField() const;
    void Show(const TTesObjRef& shown);
    void Write(const TTesObjRef& object);
    void WriteText(const wxString& text);
    void SetValue(const TTesObjRef& object);
    void PaintDrag(const LinkStroke& stroke, const TTesObjRef& candidate, const UiRect& rect) const;
    void EndDrag();
};
