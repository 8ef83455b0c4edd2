// Audio settings documents come from game files: building a container or a
// mixer strip from any text must never crash, and a container that was built
// writes a document that builds again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "platform/Log.h"
#include "sound/bus/AudioBus.h"
#include "sound/bus/AudioMixer.h"
#include "sound/bus/BusBuilder.h"
#include "sound/bus/MixerBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TTessarlineGame root;
    static TTesObjRef object = root.CreateObject(eAudioBusses, root.GetGameObject(), xn::GameAudioMixLinks, true);
    SetLogLevel(-1);
    if (size == 0) return 0;
    object.SetInt(xn::AudioBusType, data[0] % 8, kSetQuiet);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    object.SetStringUtf8(xn::AudioBusSettings, TUtf8String::FromCStr(text.c_str()), kSetQuiet);
    soundengine::CreateDefaultMixer(object);
    std::unique_ptr<soundengine::AudioBus> bus = soundengine::CreateDefaultBus(object);
    if (!bus) return 0;
    std::string written;
    std::vector<TObjectId> ids;
    // A built bus holds only numbers that JSON can hold.
    if (!soundengine::SerializeBusSettings(*bus, written, ids)) __builtin_trap();
    object.SetStringUtf8(xn::AudioBusSettings, TUtf8String::FromCStr(written.c_str()), kSetQuiet);
    if (!soundengine::CreateDefaultBus(object)) __builtin_trap();
    return 0;
}
