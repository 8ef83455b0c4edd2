#pragma once

// The chooser of a link target: one radio button per target filter path
// that the field's valid links (or a list its opener hands over) allow, and
// for the chosen kind one list of targets, a list of parents beside a list
// of their targets, or the tree of audio busses. It preselects the field's
// current value and changes no data; the opener reads GetChosenObject when
// it closes with 1. UI thread only.

#include "fieldcontrols/FieldDialogs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RadioButtonCollector;
class ScrollPane;
class TesObjListCtrl;
class TesObjTreeCtrl;
class TextBox;

class DlgChooseTesObjAdv : public ObjectChooserAdv {
public:
    DlgChooseTesObjAdv();

    void SetValidLinks(std::unique_ptr<TTesObjFilterPairArray> links) override {
        explicitLinks = std::move(links);
    }
    bool InitForLink(int32_t fieldId, const TTesObjRef& owner) override;
    bool InitForLinkList(int32_t fieldId, const TTesObjRef& owner) override;
    void SelectObject(const TTesObjRef& object) override;
    TTesObjRef GetChosenObject() const override;
    bool HasChoice() const override;

    // The target shown now; -1 for none.
    int32_t GetCurrentTarget() const { return currentTarget; }
    RadioButtonCollector* GetTargetChoice() const { return targetChoice; }
    TesObjListCtrl* GetParentList() const { return parentList; }
    TesObjListCtrl* GetTargetList() const { return targetList; }
    TesObjTreeCtrl* GetBusTree() const { return busTree; }
    TextBox* GetParentSearch() const { return parentSearch; }
    TextBox* GetTargetSearch() const { return targetSearch; }
    ScrollPane* GetParentPane() const { return parentPane; }
    ScrollPane* GetTargetPane() const { return targetPane; }
    ScrollPane* GetBusPane() const { return busPane; }
    const std::string& GetBusModel() const { return busModel; }
    void SelectTarget(int32_t index);

private:
    void CreateControls();
    TesObjListCtrl* NewList(ScrollPane*& pane);
    TesObjTreeCtrl* NewBusTree();
    bool BuildTargetChoices();
    void CollectTargets();
    const TTesObjFilter* Target(int32_t index) const;
    bool TargetListVisible() const;
    bool BusTreeVisible() const;
    void ShowBusTree(const TTesObjFilter& target);
    void ShowLists(const TTesObjFilter& target);
    bool PreselectParent();
    void FillTargetsOfParent();
    void OnParentSearch();
    void OnTargetSearch();
    void OnTargetObjectSelected(const TTesObjRef& object);
    bool Init(int32_t fieldId, const TTesObjRef& owner);
    void EmptyList(TesObjListCtrl* list);

    int32_t table = -1;
    int32_t field = -1;
    int32_t currentTarget = -1;
    TTesObjRef owner;
    TTesObjRef rememberedParent;
    std::unique_ptr<TTesObjFilterPairArray> explicitLinks;
    std::vector<const TTesObjFilter*> targets; // in the valid links in use
    bool syncing = false;
    std::string busModel;

    RadioButtonCollector* targetChoice = nullptr;
    TextBox* parentSearch = nullptr;
    TextBox* targetSearch = nullptr;
    ScrollPane* parentPane = nullptr;
    ScrollPane* targetPane = nullptr;
    ScrollPane* busPane = nullptr;
    TesObjListCtrl* parentList = nullptr;
    TesObjListCtrl* targetList = nullptr;
    TesObjTreeCtrl* busTree = nullptr;
};

// How many parents up from an object the walk of a target filter matched
// it: with a match, levels holds the count that leads to the object shown
// in the parent list. Exposed for the chooser's tests.
bool MatchTargetWalk(const TTesObjRef& object, const TTesObjFilter& target, int32_t& levels);
