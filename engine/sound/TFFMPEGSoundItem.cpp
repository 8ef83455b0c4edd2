#include "sound/TFFMPEGSoundItem.h"

TFFMPEGSoundItem::~TFFMPEGSoundItem() {
    if (voice) voice->Stop();
}

void TFFMPEGSoundItem::Play() {
    if (voice) voice->Play();
}

void TFFMPEGSoundItem::Stop() {
    if (voice) voice->Stop();
}

void TFFMPEGSoundItem::Pause() {
    if (voice) voice->Pause();
}

// A silenced item stays silent through fades and volume changes until the
// sound system is unmuted.
void TFFMPEGSoundItem::ApplyGain() {
    if (voice) voice->SetGain(silenced ? 0.0f : volumePercent * 0.01f * fadeFactor);
}

void TFFMPEGSoundItem::Silence() {
    silenced = true;
    if (voice) voice->SetGain(0.0f);
}

void TFFMPEGSoundItem::SetFadeFactor(float factor) {
    fadeFactor = factor;
    ApplyGain();
}
