// The decoders on small files: WAV put together by hand, the others encoded
// by ffmpeg from a tone.

#include "SoundFixtures.h"
#include "platform/tests/LogCapture.h"
#include "platform/wxString.h"
#include "sound/decoders/AudioDataSource.h"
#include "sound/decoders/AudioDataSourceFFMPEG.h"
#include "sound/decoders/AudioDataSourceOggOpus.h"
#include "sound/decoders/AudioDataSourceOggVorbis.h"
#include "sound/mixer/AlMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using soundengine::AudioDataSource;
using soundengine::CreateAudioDataSource;
using soundtest::Chunk;
using soundtest::DecodedByFfmpeg;
using soundtest::Encoded;
using soundtest::EncodedWith;
using soundtest::ExtensibleBody;
using soundtest::FormatBody;
using soundtest::PutLe;
using soundtest::Riff;
using soundtest::Tone;
using soundtest::Wave;

const uint8_t* Bytes(const std::string& file) {
    // The result points into the string, so it is valid only while that string lives unchanged.
    return reinterpret_cast<const uint8_t*>(file.data());
}

// A decoder with the bytes it reads, which must outlive it.
struct Decoded {
    // The string sits on the heap behind a pointer, so its characters stay put when a Decoded is
    // moved or copied. A plain member would not do: a short string keeps its characters inside
    // itself. Members are destroyed in reverse order, so the decoder goes before the bytes it
    // reads.
    std::shared_ptr<const std::string> bytes;
    std::unique_ptr<AudioDataSource> source;
    AudioDataSource* operator->() const { return source.get(); }
    AudioDataSource& operator*() const { return *source; }
    AudioDataSource* get() const { return source.get(); }
    // Lets a test compare the whole with nullptr, which asks whether a decoder was made; the bytes
    // are there in both cases.
    bool operator==(std::nullptr_t) const { return source == nullptr; }
};

Decoded Decoder(std::string file) {
    Decoded decoded{std::make_shared<const std::string>(std::move(file)), nullptr};
    // The address is taken after the string has reached its final place, not from the parameter it
    // was moved out of.
    decoded.source = CreateAudioDataSource(Bytes(*decoded.bytes), static_cast<int64_t>(decoded.bytes->size()));
    return decoded;
}

std::vector<int16_t> ReadAll(AudioDataSource& source) {
    std::vector<int16_t> samples;
    int16_t block[2048];
    // Read takes and returns bytes, so half the result is the number of samples. Zero or a
    // negative result ends the loop.
    for (int got; (got = source.Read(block, sizeof(block))) > 0;)
        samples.insert(samples.end(), block, block + got / 2);
    return samples;
}

// Builds the sample data of a float WAV: the bits of each value, lowest byte first. 0.5f is
// 0x3F000000 and gives the bytes 00 00 00 3F.
std::string FloatSamples(std::initializer_list<float> values) {
    std::string samples;
    for (float v : values) {
        uint32_t bits;
        // Copying the bytes gives the bit pattern; a cast would convert the number and turn 0.5
        // into 0.
        std::memcpy(&bits, &v, 4);
        PutLe(samples, bits, 4);
    }
    return samples;
}

TEST(WaveDecoder, RefusesShortAndForeignRiffFiles) {
    // Some cases rest on sizes. The file cut to 34 bytes has 12 of RIFF header and 8 of chunk
    // header, which leaves 14 of the 16 format bytes. The extensible format body is 40 bytes long,
    // and swapping the last one for an X spoils the GUID, after which the format is reported as
    // -1. Tag 0x11 appears as 17 in its message.
    struct Case {
        const char* name;
        std::string file;
        const char* message; // empty: no message
    } cases[] = {
        {"29 bytes", "RIFF" + std::string(25, '\0'), ""},
        {"no WAVE", "RIFF" + std::string(4, '\0') + "AVI " + std::string(30, '\0'),
         "Error: RIFF file but not a wave file\n"},
        {"no fmt", Riff(Chunk("data", std::string(40, '\0'))), ""},
        {"no data", Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 16)) + Chunk("LIST", std::string(8, '\0'))),
         ""},
        // The fields read lie in the first 16 bytes of the format chunk.
        {"fmt of 14 bytes",
         Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 16).substr(0, 14)) + Chunk("data", std::string(40, '\0'))),
         "Error: wave format chunk too short\n"},
        {"fmt cut by the end", Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 16))).substr(0, 34),
         "Error: wave format chunk too short\n"},
        {"no channels", Wave(1, 0, 8000, 16, std::string(40, '\0')),
         "Error: wave file without channels, sample rate or sample size\n"},
        {"no rate", Wave(1, 1, 0, 16, std::string(40, '\0')),
         "Error: wave file without channels, sample rate or sample size\n"},
        {"no bits", Wave(1, 1, 8000, 0, std::string(40, '\0')),
         "Error: wave file without channels, sample rate or sample size\n"},
        // Encodings read as something else would play as noise or silence.
        {"64-bit float", Wave(3, 1, 8000, 64, std::string(40, '\0')),
         "Error: 64-bit float wave files are not supported\n"},
        {"extensible 64-bit float",
         Riff(Chunk("fmt ", ExtensibleBody(3, 3, 8000, 64, 7)) + Chunk("data", std::string(48, '\0'))),
         "Error: 64-bit float wave files are not supported\n"},
        {"ADPCM", Wave(0x11, 1, 8000, 4, std::string(40, '\0')),
         "Error: unsupported wave format 17 with 4-bit samples\n"},
        {"16-bit mu-law", Wave(7, 1, 8000, 16, std::string(40, '\0')),
         "Error: unsupported wave format 7 with 16-bit samples\n"},
        {"extensible of another GUID",
         Riff(Chunk("fmt ", ExtensibleBody(1, 3, 8000, 16, 7).substr(0, 39) + "X") +
              Chunk("data", std::string(48, '\0'))),
         "Error: unsupported wave format -1 with 16-bit samples\n"},
        {"extensible cut short",
         Riff(Chunk("fmt ", ExtensibleBody(1, 3, 8000, 16, 7).substr(0, 24)) +
              Chunk("data", std::string(48, '\0'))),
         "Error: wave format chunk too short\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_TRUE(Decoder(c.file) == nullptr);
        // No expected message means that the log must stay empty. Otherwise the message need only
        // occur somewhere in it.
        if (*c.message == '\0')
            EXPECT_EQ(log.Text(), "");
        else
            EXPECT_NE(log.Text().find(c.message), std::string::npos) << log.Text();
    }
}

TEST(WaveDecoder, TurnsEverySampleWidthIntoSixteenBits) {
    // 8-bit samples are unsigned with 0x80 as zero, so 0xff becomes 127 * 256. Wider integers keep
    // their top 16 bits: 0x123456 gives 0x1234, which is 4660. Floats are scaled by 32767 and cut
    // towards zero, so 0.5 gives 16383 and -0.5 gives -16383. The byte strings carry explicit
    // lengths because a zero byte would otherwise end them.
    struct Case {
        const char* name;
        int tag, bits;
        std::string samples;
        std::vector<int16_t> expected;
    } cases[] = {
        {"8-bit", 1, 8, std::string("\x80\xff\x00", 3), {0, 127 * 256, -128 * 256}},
        {"16-bit", 1, 16, std::string("\x34\x12\xff\xff", 4), {0x1234, -1}},
        {"24-bit", 1, 24, std::string("\x56\x34\x12", 3), {4660}},
        {"32-bit", 1, 32, std::string("\x00\x00\x34\x12", 4), {0x1234}},
        {"float", 3, 32, FloatSamples({0.5f, -0.5f}), {16383, -16383}},
        // Beyond full scale clamps; not a number is silence.
        {"float beyond", 3, 32, FloatSamples({1.5f, -3.0f, std::numeric_limits<float>::quiet_NaN()}),
         {32767, -32767, 0}},
        // The ends and the middle of the G.711 scales.
        {"A-law", 6, 8, std::string("\xd5\x55\xaa\x2a", 4), {8, -8, 32256, -32256}},
        {"mu-law", 7, 8, std::string("\xff\x7f\x80\x00", 4), {0, 0, 32124, -32124}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Padding so every file is long enough to open.
        const std::string file = Wave(c.tag, 1, 8000, c.bits, c.samples) + Chunk("pad ", std::string(16, '\0'));
        auto source = Decoder(file);
        ASSERT_FALSE(source == nullptr);
        std::vector<int16_t> samples = ReadAll(*source);
        // Just the samples listed in the case are compared; whatever is read after them does not
        // count.
        samples.resize(c.expected.size());
        EXPECT_EQ(samples, c.expected);
    }
}

TEST(WaveDecoder, FindsItsChunksAmongOthers) {
    // Chunks the decoder has no use for stand before the format and between it and the data, so it
    // has to step over them by their sizes.
    const std::string file = Riff(Chunk("LIST", "abcd") + Chunk("fmt ", FormatBody(1, 2, 22050, 16)) +
                                  Chunk("fact", "wxyz") + Chunk("data", std::string("\x01\x00\x02\x00", 4)));
    auto source = Decoder(file);
    ASSERT_FALSE(source == nullptr);
    EXPECT_EQ(source->channels, 2);
    EXPECT_EQ(source->sampleRate, 22050);
    EXPECT_EQ(source->formatCode, AL_FORMAT_STEREO16);
    // One stereo frame, left 1 and right 2.
    EXPECT_EQ(ReadAll(*source), (std::vector<int16_t>{1, 2}));
}

TEST(WaveDecoder, SeeksAndTimesByWholeFrames) {
    const std::string file = soundtest::SineWave16(440, 8000, 16000, 2);
    auto source = Decoder(file);
    ASSERT_FALSE(source == nullptr);
    // 16000 frames at 8000 Hz are 2000 ms.
    EXPECT_EQ(source->GetDuration(), 2000);
    source->Seek(500);
    EXPECT_EQ(source->GetPosition(), 500);
    // The position counts bytes: 500 ms are 4000 frames of two channels with two bytes each. It
    // has to be a multiple of the frame's 4 bytes, or the channels would swap or samples be torn
    // apart.
    EXPECT_EQ(source->position, 4000 * 2 * 2);
    // A time before the start is taken as the start.
    source->Seek(-20);
    EXPECT_EQ(source->GetPosition(), 0);
    // The bit rate is 8000 frames * 2 channels * 16 bits = 256000 bits a second.
    EXPECT_EQ(source->GetInfo(), "WAV 16-Bit Signed 8000Hz Channels:2 2.00s 256kb/s");
}

TEST(WaveDecoder, FilesOfThreeToEightChannelsPlayAsStereo) {
    struct Case {
        int channels, formatCode;
        // These files carry no channel mask, so the count alone places the channels. Channel 2 is
        // heard on both sides in a file of three but on the left in one of four. Channel 3 of six,
        // the low-frequency one in the usual 5.1 order, is dropped.
        int loudChannel;     // the one channel holding a signal
        bool left, right; // where it is heard
    } cases[] = {{3, -1, 2, true, true}, {4, 0, 2, true, false}, {6, 0, 3, false, false}, {8, 0, 7, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        std::string samples;
        for (int frame = 0; frame < 100; ++frame)
            for (int channel = 0; channel < c.channels; ++channel)
                PutLe(samples, channel == c.loudChannel ? 10000 : 0, 2);
        auto source = Decoder(Wave(1, c.channels, 8000, 16, samples));
        ASSERT_FALSE(source == nullptr);
        // The format code still reflects the file's channel count while channels gives what Read
        // delivers. Buffer sizes must be worked out from channels.
        EXPECT_EQ(source->formatCode, c.formatCode);
        EXPECT_EQ(source->channels, 2);
        const std::vector<int16_t> stereo = ReadAll(*source);
        // 100 frames of two channels, whatever the file had.
        ASSERT_EQ(stereo.size(), 200u);
        EXPECT_EQ(stereo[0] != 0, c.left);
        EXPECT_EQ(stereo[1] != 0, c.right);
    }
}

TEST(WaveDecoder, GSevenElevenFilesSoundAsFfmpegDecodesThem) {
    for (const char* codec : {"pcm_alaw", "pcm_mulaw"}) {
        SCOPED_TRACE(codec);
        // The codec is part of the name, so the two encodings do not share a file.
        const std::string path =
            EncodedWith(std::string(codec) + ".wav", Tone(440, 8000, 0.5), "", {"-c:a", codec});
        ASSERT_FALSE(path.empty());
        const std::vector<int16_t> expected = DecodedByFfmpeg(path);
        // Half a second at 8000 Hz. Checking the reference first keeps an empty decode from
        // matching an empty result.
        ASSERT_EQ(expected.size(), 4000u);
        auto source = Decoder(soundtest::ReadBytes(path));
        ASSERT_FALSE(source == nullptr);
        // G.711 maps each byte to one fixed value, so the comparison can be exact.
        EXPECT_EQ(ReadAll(*source), expected);
    }
}

// ffmpeg writes every file of more than two channels in the extensible
// format, with its channel mask.
TEST(WaveDecoder, ExtensibleFloatIsReadAsFloatAndItsMaskPlacesTheChannels) {
    const std::string tone = Tone(440, 8000, 0.5);
    // The tone decoded on its own gives the level that each output channel is measured against.
    const std::vector<int16_t> reference = DecodedByFfmpeg(tone, true);
    ASSERT_EQ(reference.size(), 4000u);
    // 2.1: the low-frequency channel is dropped, the front ones stay as they are.
    const std::string path =
        EncodedWith("two-one-float.wav", tone, "pan=2.1|FL=c0|FR=0.5*c0|LFE=c0", {"-c:a", "pcm_f32le"});
    ASSERT_FALSE(path.empty());
    auto source = Decoder(soundtest::ReadBytes(path));
    ASSERT_FALSE(source == nullptr);
    const std::vector<int16_t> stereo = ReadAll(*source);
    ASSERT_EQ(stereo.size(), 2 * reference.size());
    for (size_t i = 0; i < reference.size(); ++i) {
        // The low-frequency channel carries the full tone too, so mixing it in would push the left
        // side well above the reference. The tolerance of 2 leaves room for rounding on the way
        // through float.
        ASSERT_NEAR(stereo[2 * i], reference[i], 2) << "frame " << i;
        // The right side was made at half level, so swapped channels would fail here as well.
        ASSERT_NEAR(stereo[2 * i + 1], reference[i] / 2, 2) << "frame " << i;
    }
}

TEST(WaveDecoder, CentreChannelsOfTheMaskAreHeardInTheMiddle) {
    // Each filter fills one channel of the four, the front or the back centre, and leaves the rest
    // silent.
    for (const char* filter : {"pan=4.0|FC=c0", "pan=4.0|BC=c0"}) {
        SCOPED_TRACE(filter);
        // The filter holds characters that do not suit a file name; its hash gives each filter a
        // name of its own.
        const std::string name =
            std::string("centre-") + std::to_string(std::hash<std::string>()(filter)) + ".wav";
        const std::string path = EncodedWith(name, Tone(440, 8000, 0.5), filter, {"-c:a", "pcm_s16le"});
        ASSERT_FALSE(path.empty());
        auto source = Decoder(soundtest::ReadBytes(path));
        ASSERT_FALSE(source == nullptr);
        const std::vector<int16_t> stereo = ReadAll(*source);
        ASSERT_EQ(stereo.size(), 8000u);
        // Equal channels alone would also be found in silence, so the loudest sample shows that
        // the centre was heard at all.
        int16_t loudest = 0;
        for (size_t i = 0; i < stereo.size(); i += 2) {
            ASSERT_EQ(stereo[i], stereo[i + 1]) << "frame " << i / 2;
            loudest = std::max(loudest, stereo[i]);
        }
        EXPECT_GT(loudest, 500);
    }
}

TEST(WaveDecoder, MaskOfOneSideLeavesTheOtherSilent) {
    std::string samples;
    for (int frame = 0; frame < 10; ++frame)
        for (int channel = 0; channel < 3; ++channel)
            PutLe(samples, 10000, 2);
    // Front left, back left, side left.
    auto source =
        Decoder(Riff(Chunk("fmt ", ExtensibleBody(1, 3, 8000, 16, 0x211)) + Chunk("data", samples)));
    ASSERT_FALSE(source == nullptr);
    const std::vector<int16_t> stereo = ReadAll(*source);
    ASSERT_EQ(stereo.size(), 20u);
    // Three channels of 10000 come out as 10000 and not 30000: the weights of the channels on one
    // side add up to one, so a mix of full-scale channels does not overflow.
    EXPECT_EQ(stereo[0], 10000);
    EXPECT_EQ(stereo[1], 0);
}

TEST(OggDecoders, MoreChannelsThanSupportedAreRefusedWithTheirCount) {
    for (const char* codec : {"libvorbis", "libopus"}) {
        SCOPED_TRACE(codec);
        const std::string path = Encoded(std::string("three-") + codec + ".ogg", Tone(440, 48000, 0.5),
                                         std::string("-af \"pan=3.0|c0=c0|c1=c0|c2=c0\" -c:a ") + codec);
        ASSERT_FALSE(path.empty());
        LogCapture log;
        // Three channels are refused for Ogg although the WAV decoder plays them. Six are taken,
        // as the next test shows.
        EXPECT_TRUE(Decoder(soundtest::ReadBytes(path)) == nullptr);
        EXPECT_NE(log.Text().find("File contained more channels than we support (3).\n"), std::string::npos)
            << log.Text();
    }
}

// The bus graph renders one or two channels: more play as stereo.
TEST(OggDecoders, SixChannelsPlayAsStereo) {
    for (const char* codec : {"libvorbis", "libopus"}) {
        SCOPED_TRACE(codec);
        const std::string path = Encoded(std::string("six-") + codec + ".ogg", Tone(440, 48000, 0.5),
                                         std::string("-af \"pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0\" -c:a ") +
                                             codec);
        auto source = Decoder(soundtest::ReadBytes(path));
        ASSERT_FALSE(source == nullptr);
        // The count describes the samples delivered, not those stored in the file.
        EXPECT_EQ(source->channels, 2);
        EXPECT_EQ(source->formatCode, 0) << "the mixer's value for a six-channel format";
        const std::vector<int16_t> samples = ReadAll(*source);
        // Half a second at 48000 Hz is 24000 frames. Five percent is left for what the codecs add
        // or drop at the ends.
        EXPECT_NEAR(samples.size() / 2, 24000u, 1200u);
        // The length would also be right for silence, so the mixed signal itself is checked for a
        // level.
        int16_t loudest = 0;
        for (int16_t v : samples)
            loudest = std::max<int16_t>(loudest, v);
        EXPECT_GT(loudest, 1000);
    }
}

TEST(OggDecoders, OpusPlaysAt48000HzWhateverItWasMadeFrom) {
    const std::string path = Encoded("mono-22050.opus", Tone(440, 22050, 0.5), "-c:a libopus");
    auto source = Decoder(soundtest::ReadBytes(path));
    ASSERT_FALSE(source == nullptr);
    // Vorbis and Opus share the Ogg container, so the class shows which decoder took the file.
    EXPECT_NE(dynamic_cast<soundengine::AudioDataSourceOggOpus*>(source.get()), nullptr);
    EXPECT_EQ(source->sampleRate, 48000);
    EXPECT_EQ(source->channels, 1);
    // 24000 samples for half a second, and not the 11025 of the source tone: the count follows the
    // output rate.
    EXPECT_NEAR(ReadAll(*source).size(), 24000u, 1000u);
}

TEST(OggDecoders, VorbisDeliversItsSamplesAndRewinds) {
    const std::string path = Encoded("stereo.ogg", Tone(440, 44100, 1.0), "-ac 2 -c:a libvorbis");
    const std::string file = soundtest::ReadBytes(path);
    auto source = Decoder(file);
    ASSERT_FALSE(source == nullptr);
    EXPECT_NE(dynamic_cast<soundengine::AudioDataSourceOggVorbis*>(source.get()), nullptr);
    EXPECT_EQ(source->sampleRate, 44100);
    EXPECT_EQ(source->formatCode, AL_FORMAT_STEREO16);
    EXPECT_NEAR(source->GetDuration(), 1000, 5);
    const std::vector<int16_t> first = ReadAll(*source);
    // One second of 44100 frames in two channels is 88200 samples.
    EXPECT_NEAR(first.size(), 88200u, 100u);
    source->Seek(0);
    // The first pass ran to the end of the stream, so a full match shows that seeking back clears
    // the end state and leaves no decoded remains in front.
    EXPECT_EQ(ReadAll(*source), first);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix. The bit rate after it depends on the encoder and is left open.
    EXPECT_EQ(source->GetInfo().rfind("OGG Vorbis V0 44100Hz 2 Channels 1.00s Bitrate: ", 0), 0u)
        << source->GetInfo();
}

TEST(FfmpegDecoder, DeliversSixteenBitsAt48000HzInTheStreamsChannels) {
    struct Case {
        const char* name;
        std::string output;
        // The channels that Read delivers, not those of the file: the FLAC has six and plays as
        // two.
        int channels;
    } cases[] = {
        {"stereo.mp3", "-ac 2 -c:a libmp3lame", 2},
        // A mono stream is known as mono before its first frame.
        {"mono.mp3", "-ac 1 -c:a libmp3lame", 1},
        {"six.flac", "-af pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0 -c:a flac", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Encoded(c.name, Tone(440, 44100, 1.0), c.output);
        auto source = Decoder(soundtest::ReadBytes(path));
        ASSERT_FALSE(source == nullptr);
        // These formats are handled by the FFmpeg decoder, which the class confirms.
        EXPECT_NE(dynamic_cast<soundengine::AudioDataSourceFFMPEG*>(source.get()), nullptr);
        EXPECT_EQ(source->channels, c.channels);
        // The tone was made at 44100 Hz, so each of these files passes through the rate converter.
        EXPECT_EQ(source->sampleRate, 48000);
        EXPECT_EQ(source->bytesPerSample, 2);
        const std::vector<int16_t> samples = ReadAll(*source);
        EXPECT_EQ(source->formatCode, c.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16);
        // The count was checked before reading too. It must not change with the first decoded
        // frame, since a caller may have sized its buffers by it.
        EXPECT_EQ(source->channels, c.channels) << "after reading";
        // One second at 48000 Hz: a frame larger than the conversion buffer
        // (FLAC's 4096 samples) loses nothing.
        EXPECT_NEAR(samples.size() / c.channels, 48000u, 2400u);
    }
}

TEST(FfmpegDecoder, SeekingToTheStartPlaysTheSameSamplesAgain) {
    const std::string path = Encoded("loop.flac", Tone(440, 48000, 0.5), "-ac 1 -c:a flac");
    auto source = Decoder(soundtest::ReadBytes(path));
    ASSERT_FALSE(source == nullptr);
    const std::vector<int16_t> first = ReadAll(*source);
    // The first pass has drained both decoder and converter. Samples left over in either would
    // show up at the front of the second pass.
    source->Seek(0);
    const std::vector<int16_t> again = ReadAll(*source);
    EXPECT_EQ(again, first);
    // A quarter of a second remains, 12000 samples. The tolerance of 4800 is 0.1 s, room for a
    // seek that lands on the edge of a compressed frame.
    source->Seek(250);
    EXPECT_NEAR(ReadAll(*source).size(), 12000u, 4800u);
}

// Cryo APC: a header with the sample rate, then IMA ADPCM (any bytes decode).
std::string Apc(uint32_t rate) {
    // The signature and version are 12 bytes, and five fields of 4 bytes follow, lowest byte
    // first.
    std::string file = "CRYO_APC1.20";
    PutLe(file, 4000, 4); // samples
    PutLe(file, rate, 4);
    PutLe(file, 0, 4); // the two channels' first predictions
    PutLe(file, 0, 4);
    PutLe(file, 1, 4); // stereo
    // Each byte holds two 4-bit samples, so 4000 bytes are 8000 samples, or 4000 for each of the
    // two channels, as the header says.
    return file + std::string(4000, '\x37');
}

// The converter's set-up takes time that grows with the input rate: a
// damaged header's rate of hundreds of megahertz is refused at once instead
// of stalling the decoder for seconds; the highest recorded rates convert.
TEST(FfmpegDecoder, ARateAboveTheHighestRecordedOnesIsRefusedAtOnce) {
    // 768000 and 768001 pin the limit to the exact value: the highest rate that converts and the
    // first that does not.
    const struct {
        uint32_t rate;
        bool converts;
    } cases[] = {{768000, true}, {768001, false}, {775369518, false}};
    for (const auto& c : cases) {
        LogCapture log;
        auto source = Decoder(Apc(c.rate));
        // A decoder is returned even for a refused rate. The refusal shows on reading, which
        // yields no samples.
        ASSERT_FALSE(source == nullptr) << c.rate;
        EXPECT_NE(dynamic_cast<soundengine::AudioDataSourceFFMPEG*>(source.get()), nullptr);
        EXPECT_EQ(!ReadAll(*source).empty(), c.converts) << c.rate;
        // Two truth values are compared, so the message must appear for a refused rate and must be
        // absent for one that converts.
        EXPECT_EQ(log.Text().find("Cannot create sample rate converter for conversion of " +
                                  std::to_string(c.rate) + " Hz") != std::string::npos,
                  !c.converts)
            << log.Text();
    }
}

TEST(Decoders, AClosedDecoderLastsOneMillisecond) {
    // The decoders are constructed but not given any data. Their duration is 1 and not 0, so code
    // that divides by it does not meet a zero.
    soundengine::AudioDataSourceOggVorbis vorbis;
    soundengine::AudioDataSourceOggOpus opus;
    soundengine::AudioDataSourceFFMPEG ffmpeg;
    EXPECT_EQ(vorbis.GetDuration(), 1);
    EXPECT_EQ(opus.GetDuration(), 1);
    EXPECT_EQ(ffmpeg.GetDuration(), 1);
    EXPECT_EQ(ffmpeg.GetInfo(), "");
}

TEST(Decoders, DataNoDecoderTakesGivesNoDecoder) {
    LogCapture log;
    // The four letters are enough for the data to be tried as Ogg, and the failure is logged when
    // the rest does not fit.
    EXPECT_TRUE(Decoder("OggS" + std::string(100, 'x')) == nullptr);
    EXPECT_NE(log.Text().find("Ogg/Vorbis failed"), std::string::npos);
    EXPECT_TRUE(Decoder(std::string(500, '\x11')) == nullptr);
    // No data at all gives null as well, and not a crash.
    EXPECT_EQ(CreateAudioDataSource(nullptr, 0), nullptr);
}

TEST(AnalyseWaveform, SummarisesBlocksOf128Samples) {
    ScratchDir dir;
    // 6400 samples at 8000 Hz are 800 ms. The tone has 8 samples to a period, so even 64 samples
    // hold 8 whole periods, and each block sees both peaks.
    dir.Write("tone.wav", soundtest::SineWave16(1000, 8000, 6400, 1, 1.0));
    std::vector<int16_t> peaks, loudness;
    int rate = 0, channels = 0, duration = 0;
    ASSERT_TRUE(soundengine::AnalyseWaveform(wxString::FromStdString(dir / "tone.wav"), peaks, loudness, rate,
                                             channels, duration));
    EXPECT_EQ(rate, 8000);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(duration, 800);
    // Each read's blocks of 128 samples (of a mono sound the first 64 of
    // them count); what is left of a read is skipped.
    EXPECT_NEAR(loudness.size(), 6400u / 128, 1u);
    // Each block gives one loudness value and two peaks, stored as highest, then lowest. Block n
    // has its peaks at 2 * n and 2 * n + 1.
    EXPECT_EQ(peaks.size(), 2 * loudness.size());
    EXPECT_NEAR(peaks[0], 32767, 10);
    EXPECT_NEAR(peaks[1], -32767, 10);
    // The fourth root of the mean square of a full sine: sqrt(32767 / sqrt 2).
    EXPECT_NEAR(loudness[0], 152, 2);
}

TEST(AnalyseWaveform, APeakFileBesideTheSoundWins) {
    ScratchDir dir;
    dir.Write("tone.wav", soundtest::SineWave16(1000, 8000, 800, 1));
    // The sound is a valid file and would be analysed on its own. The empty file with the added
    // .pk is enough to make the analysis fail.
    dir.Write("tone.wav.pk", "");
    // Both lists start with an entry, so finding them empty shows that they are cleared even when
    // the call returns false.
    std::vector<int16_t> peaks{1}, loudness{1};
    int rate = 0, channels = 0, duration = 0;
    EXPECT_FALSE(soundengine::AnalyseWaveform(wxString::FromStdString(dir / "tone.wav"), peaks, loudness, rate,
                                              channels, duration));
    EXPECT_TRUE(peaks.empty());
    EXPECT_TRUE(loudness.empty());
}

} // namespace
