// The game's sound: one SDL audio device fed by a callback from the mixer, and the calls game
// code makes to it. The effects are synthesised when the output opens. With no output
// installed (headless runs, tests) every call does nothing; a machine without an audio device
// gets no output and one log line, and plays silently.
//
//   auto out = AudioOutput::open();        // nullptr: no device, the log says why
//   if (out) audio::install(out.get());
//   audio::play(Sound::Chime);
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/engine/system.h"

namespace brimwell {

// Where the game's sound calls go: the SDL output, or a log of them in tests.
class SoundSink {
  public:
    virtual ~SoundSink() = default;
    virtual void play(Sound s, float gain = 1) = 0;
    virtual void set_volume(float volume) = 0;
    virtual void set_muted(bool muted) = 0;
    // Counts a grain that landed in this frame.
    virtual void grain_landed() = 0;
};

// Records what was asked and plays nothing: for tests of when the game makes its sounds.
class SoundLog : public SoundSink {
  public:
    void play(Sound s, float /*gain*/) override { played.push_back(s); }
    void set_volume(float v) override { volume = v; }
    void set_muted(bool m) override { muted = m; }
    void grain_landed() override { ++landed; }

    std::vector<Sound> played;
    float volume = 1;
    bool muted = false;
    int landed = 0;
};

class AudioOutput : public EngineSystem, public SoundSink {
  public:
    // Opens the default playback device (mono floats at 44.1 kHz) and starts it.
    static std::unique_ptr<AudioOutput> open();
    ~AudioOutput() override;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    void play(Sound s, float gain = 1) override;
    void set_volume(float volume) override;
    void set_muted(bool muted) override;
    void grain_landed() override { ++landed_; }
    // The frame's landed grains become its patter (after_update does this every frame).
    void end_frame();
    void after_update(Engine&) override { end_frame(); }

  private:
    struct Device;
    explicit AudioOutput(std::unique_ptr<Device> device);
    static void callback(void* self, unsigned char* stream, int bytes);

    std::unique_ptr<Device> device_;
    std::mutex mutex_;  // the mixer is shared with SDL's audio thread
    int landed_ = 0;
};

namespace audio {
// The sink the calls below reach (nullptr: none, silent).
void install(SoundSink* sink);
SoundSink* installed();
void play(Sound s);
void grain_landed();
// Sound on or off and the effects' volume in percent (0..100), as the settings panel keeps them.
void apply(bool sound_on, int volume_percent);
}  // namespace audio

}  // namespace brimwell
