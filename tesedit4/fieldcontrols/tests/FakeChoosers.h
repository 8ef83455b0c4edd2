// Choosers that show nothing: a test sets what Setup answers and what is
// chosen, and reads what the field handed over.
#pragma once

#include "fieldcontrols/FieldDialogs.h"

// Shared by a test and the choosers made for it: `offers` and `chosen` are the test's answers, the
// other members are filled in by the chooser. It lives outside the chooser, so a test can still
// read it after the dialog is gone.
struct ChooserScript {
    bool offers = true;
    TTesObjRef chosen;
    // Stays at -2 until a setup call arrives, which shows a test that none came.
    int32_t setupField = -2;
    TTesObjRef setupSource;
    bool listSetup = false;
    bool gotValidLinks = false;
    TTesObjFilterPairArray validLinks;
    TTesObjRef preselected;
};

class FakeChooserAdv : public ObjectChooserAdv {
public:
    explicit FakeChooserAdv(ChooserScript& s) : ObjectChooserAdv(""), script(s) {}
    // The rules are copied into the script because the array handed over is freed when this call
    // ends.
    void SetValidLinks(std::unique_ptr<TTesObjFilterPairArray> links) override {
        script.gotValidLinks = links != nullptr;
        if (links) script.validLinks = *links;
    }
    bool InitForLink(int32_t fieldId, const TTesObjRef& source) override {
        script.setupField = fieldId;
        script.setupSource = source;
        return script.offers;
    }
    // Notes that the list form was used and then records the rest as for a single link, so
    // `setupField` and `setupSource` are filled either way.
    bool InitForLinkList(int32_t fieldId, const TTesObjRef& source) override {
        script.listSetup = true;
        return InitForLink(fieldId, source);
    }
    void SelectObject(const TTesObjRef& object) override { script.preselected = object; }
    TTesObjRef GetChosenObject() const override { return script.chosen; }

private:
    ChooserScript& script;
};

// The factory keeps a reference to the script, so the script must outlive the choosers made from
// it. The other two factories are emptied by the same call.
inline void UseFakeChooser(ChooserScript& script) {
    SetFieldDialogFactories({[&script] { return new FakeChooserAdv(script); }, {}, {}});
}
