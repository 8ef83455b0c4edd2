#pragma once

// The two skeleton back ends: BonesSystem_Spine reads exports of the 4.x
// editor, BonesSystem_Spine3 those of the 3.8 editor. Beyond the format
// they differ in how a file of a list is named, where a reader's error goes
// and in computing a new skeleton's world transform at once.

#include "animation/bones/SpineBonesSystem.h"

class BonesSystem_Spine : public SpineBonesSystem {
protected:
    spine::JsonFormat Format() const override { return spine::JsonFormat::V41; }
    wxString LoadPath(const wxString& storedEntry) const override { return storedEntry; }
    void ReportReadError(const std::string& text) const override;
    SpineDrawScratch& DrawScratch() const override;
};

class BonesSystem_Spine3 : public SpineBonesSystem {
protected:
    spine::JsonFormat Format() const override { return spine::JsonFormat::V38; }
    wxString LoadPath(const wxString& storedEntry) const override;
    void ReportReadError(const std::string& text) const override;
    void FinishNewSkeleton(spine::Skeleton& skeleton) override;
    SpineDrawScratch& DrawScratch() const override;
};
