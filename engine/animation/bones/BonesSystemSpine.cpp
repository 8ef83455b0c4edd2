/*
 * Fills in the points where the two skeleton back ends differ, called through the virtual hooks of
 * their shared base.
 */
#include "animation/bones/BonesSystemSpine.h"

#include "animation/skeleton/Skeleton.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"

#include <cstdio>

void BonesSystem_Spine::ReportReadError(const std::string& text) const {
    if (GetLogLevel() >= 2) Log(2, L"Error: %s\n", wxString::FromStdString(text).wc_str());
}

// All back ends of this class share one scratch, so its contents last only until the next mesh is
// drawn.
SpineDrawScratch& BonesSystem_Spine::DrawScratch() const {
    static SpineDrawScratch scratch;
    return scratch;
}

wxString BonesSystem_Spine3::LoadPath(const wxString& storedEntry) const {
    return NormalizePathCopy(storedEntry);
}

// The 3.x reader's errors go to standard output, whatever the log level.
void BonesSystem_Spine3::ReportReadError(const std::string& text) const {
    std::printf("Error: %s\n", text.c_str());
    std::fflush(stdout);
}

// Gives the bones their world transforms before any update or draw has run.
void BonesSystem_Spine3::FinishNewSkeleton(spine::Skeleton& skeleton) {
    skeleton.UpdateWorldTransform();
}

SpineDrawScratch& BonesSystem_Spine3::DrawScratch() const {
    static SpineDrawScratch scratch;
    return scratch;
}
