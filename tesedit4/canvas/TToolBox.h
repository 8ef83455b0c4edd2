// The canvas of the workspace pages and of the dialogs that pick a position
// or load a graphic: a scrolled paint box that shows the picture of a bound
// object's sprite field, holds the tools made by name, draws them over the
// picture and hands them the pointer and key events in canvas coordinates.
// It owns the selection through which tools select what they edit.
#pragma once

#include <memory>
#include <vector>

#include "canvas/TTool.h"
#include "paintbox/TScrolledPaintBox.h"
#include "window/SelectionContext.h"

class TDataLink;
class TPictureIO;
class TSprite;
class TesLinkEvent;

class TToolBox : public TScrolledPaintBox {
public:
    TToolBox();
    ~TToolBox() override;

    void AddTool(TTool* tool, bool activate, bool replace);
    void RemoveTools(bool all);
    void RemoveTool(TTool* tool);
    // Names joined by "|": a listed tool, then the sub-tools of each.
    TTool* FindTool(const wxString& path);
    void SetObject(const TTesObjRef& newObject);
    void SetSpriteField(int32_t fieldId);
    void SetFrameRect(const wxSize& size, int32_t pointFieldId);
    void SetPicture(const TSprite& sprite, int32_t loadMode);
    TPictureIO* GetPicture() const { return picture.get(); }

    bool HandleEvent(Event* event) override;
    int32_t GetCanvasWidth() const override;
    int32_t GetCanvasHeight() const override;

    SelectionContext& Selection() { return selection; }
    const std::vector<TTool*>& Tools() const { return tools; }
    const TTesObjRef& BoundObject() const { return object; }

private:
    static void DrawCanvas(void* context);
    void Update();
    void LoadPicture(const TSprite& sprite, uint32_t loadMode);
    void ReadPoint();
    TTool* ActiveTool() const;
    // False: the active tool asked to stop, the box answers handled at once.
    bool RoutePointer(Event& event);
    bool HandToTools(Event& event, TTool* activeTool, const TCanvasPoint& point);
    void RouteKey(Event& event, TTool* activeTool);
    void RouteLinkEvent(const TesLinkEvent& event);
    void OnObjectSelected(const TTesObjRef& selected);
    bool InBarZone(const Event& event) const;
    void DeleteTool(size_t index);

    std::vector<TTool*> tools;
    SelectionContext selection;
    TTesObjRef object;
    bool objectChanged = false;
    TDataLink* link;
    std::unique_ptr<TPictureIO> picture;
    bool pictureChanged = false;
    int32_t spriteFieldId = -1;
    wxSize referenceSize;
    int32_t pointFieldId = -1;
    wxPoint point;
};
