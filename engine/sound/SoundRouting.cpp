// The game's mixer strips and the choice of the strip a sound plays through.
// The strips' own settings (volumes, sends, automation, effects) are read
// with the effect units; here each strip of the game's list is made with its
// name and id, under the four volume strips the settings act on.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "data/store/TTesObjRef.h"
#include "sound/RunningContainers.h"
#include "sound/TFFMPEGSoundItem.h"
#include "sound/TSoundFFMPEG.h"

#include <array>

namespace {

using soundengine::AudioMixer;

constexpr int32_t kMixerStrip = 1;

// Builds the strip and, by recursion, everything below it. A linked object of another type is left
// out together with whatever hangs under it.
std::unique_ptr<AudioMixer> CreateDefaultMixer(const TTesObjRef& object) {
    auto strip = std::make_unique<AudioMixer>();
    strip->name = object.GetName().c_str();
    strip->objectId = object.GetRef().objectId;
    TObjectVector links;
    object.GetLinkObjects(xn::AudioBusLinks, 0, links);
    for (const TTesObjRef& child : links)
        if (child.GetInt(xn::AudioBusType) == kMixerStrip) strip->AddChild(CreateDefaultMixer(child));
    return strip;
}

// Depth first from the last root and the last child: of several strips of one
// name the one visited last counts.
void FindVolumeMixers(AudioMixer& strip, AudioMixer* (&found)[4]) {
    // This order is shared with VolumeMixerOfKind and with the percentages in UpdateVolumeMixers:
    // index 0 is music, 3 is movie. Change all three together.
    static const std::array<const char*, 4> names = {"eMusicVolume", "eSoundVolume", "eSpeechVolume",
                                                     "eMovieVolume"};
    // A later match overwrites an earlier one. A name that no strip carries leaves its entry as
    // the caller set it.
    for (size_t i = 0; i < names.size(); ++i)
        if (strip.name == names[i]) found[i] = &strip;
    for (auto child = strip.children.rbegin(); child != strip.children.rend(); ++child)
        FindVolumeMixers(**child, found);
}

// Checks the strip itself before its children, in list order, and returns the first match or null.
AudioMixer* FindIn(AudioMixer& strip, int32_t objectId) {
    if (strip.objectId == objectId) return &strip;
    for (auto& child : strip.children)
        if (AudioMixer* found = FindIn(*child, objectId)) return found;
    return nullptr;
}

// Gives the field of the game object that links to the kind's default strip; -1 means the kind has
// none, which ResolveOutputBus tests before reading the link.
int32_t DefaultBusField(int32_t kind) {
    switch (kind) {
    case kSoundMusic:
        return xn::GameDefaultMusicBus;
    case kSoundEffect:
        return xn::GameDefaultSoundBus;
    case kSoundSpeech:
        return xn::GameDefaultSpeechBus;
    case kSoundWalk:
        return xn::GameWalksoundBus;
    case kSoundMovie:
        return xn::GameDefaultMovieBus;
    default:
        return -1;
    }
}

// Music, sound, speech, movie: the volume strip of each kind.
int VolumeMixerOfKind(int32_t kind) {
    // Walk sounds have a default strip field of their own but share volume strip 1 with the
    // effects.
    switch (kind) {
    case kSoundMusic:
        return 0;
    case kSoundEffect:
    case kSoundWalk:
        return 1;
    case kSoundSpeech:
        return 2;
    case kSoundMovie:
        return 3;
    default:
        return -1;
    }
}

} // namespace

void TSoundFFMPEG::LoadSettings(const TTessarline& root) {
    TMutexLocker lock(&soundLock);
    // Sounds and container voices hold plain pointers to strips that mixerRoots owns, so both go
    // before the strips are destroyed. The running list's lock is taken inside soundLock, the same
    // order as in the audio thread.
    StopAllSounds();
    {
        TMutexLocker containers(&RunningContainers().lock);
        RunningContainers().voices.clear();
        mixerRoots.clear();
    }
    dataRoot = &root;
    // These pointers led into the strips just destroyed. Null also stays for a volume strip the
    // new data lacks, and the users of the array check for it.
    std::fill(std::begin(volumeMixers), std::end(volumeMixers), nullptr);
    TObjectVector strips;
    root.GetGameObject().GetLinkObjects(xn::GameAudioMixLinks, 1, strips);
    for (const TTesObjRef& strip : strips)
        if (strip.GetInt(xn::AudioBusType) == kMixerStrip) mixerRoots.push_back(CreateDefaultMixer(strip));
    for (auto root = mixerRoots.rbegin(); root != mixerRoots.rend(); ++root)
        FindVolumeMixers(**root, volumeMixers);
}

// The result belongs to mixerRoots and is valid until the next LoadSettings, so it is not to be
// deleted or kept beyond that.
AudioMixer* TSoundFFMPEG::FindMixer(const TTesObjRef& handle) const {
    if (handle.IsEmpty()) return nullptr;
    const int32_t objectId = handle.GetRef().objectId;
    for (const auto& root : mixerRoots)
        if (AudioMixer* found = FindIn(*root, objectId)) return found;
    return nullptr;
}

AudioMixer* TSoundFFMPEG::ResolveOutputBus(const TTesObjRef& owner, int32_t kind) const {
    if (dataRoot == nullptr) return nullptr;
    const TTesObjRef game = dataRoot->GetGameObject();
    // An owner that is no character is looked up as a strip itself; the kind's default link serves
    // only when there is no owner.
    TTesObjRef handle = owner;
    if (handle.IsEmpty() && DefaultBusField(kind) >= 0) handle = game.GetLink(DefaultBusField(kind));
    // A character speaks through its own strip, or the game's default speech strip if it links
    // none, whatever the kind.
    if (!owner.IsEmpty() && owner.GetRef().tableIndex == eCharacters) {
        handle = owner.GetLink(xn::CharacterAudioBus);
        if (handle.IsEmpty()) handle = game.GetLink(xn::GameDefaultSpeechBus);
    }
    if (AudioMixer* strip = FindMixer(handle)) return strip;
    // Reached when the handle names no loaded strip. An effect, for example, gets volumeMixers[1].
    // The result is still null if the kind is unknown or that strip was not found.
    const int volume = VolumeMixerOfKind(kind);
    return volume >= 0 ? volumeMixers[volume] : nullptr;
}

void TSoundFFMPEG::RefreshOutputBuses() {
    TMutexLocker lock(&soundLock);
    for (auto& item : items) {
        AudioMixer* strip = ResolveOutputBus(item->owner, item->kind);
        // Items whose choice is unchanged are left alone. The new strip is stored even without a
        // voice, since AdvanceFades later reads it from the item.
        if (strip == item->outputMixer) continue;
        item->outputMixer = strip;
        if (item->voice) item->voice->SetOutputMixer(strip);
    }
}
