/*
 * Carries sound requests from game code to the mixer, and mixed samples from there to SDL. The
 * free functions in `audio` forward to the installed sink; the SDL output passes them on under a
 * mutex, which the callback on SDL's audio thread also takes. Landed grains are only counted
 * during a frame, and end_frame() hands over the total.
 */
#include "platform/audio/audio.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/log/log.h"

namespace brimwell {

struct AudioOutput::Device {
    SDL_AudioDeviceID id = 0;
    Mixer mixer;
    explicit Device(SoundBank bank) : mixer(std::move(bank)) {}
};

namespace {
SoundSink* g_output = nullptr;
constexpr int kRate = 44100;
}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::write(std::string("Sound: no audio device (") + SDL_GetError() +
                   "); playing silently");
        return nullptr;
    }
    auto device = std::make_unique<Device>(SoundBank::synthesise(kRate));
    // The output must exist before the device opens, because its address is the callback's
    // userdata.
    std::unique_ptr<AudioOutput> out(new AudioOutput(std::move(device)));
    SDL_AudioSpec want{}, got{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &AudioOutput::callback;
    want.userdata = out.get();
    // Allowing no changes (the last 0) makes SDL convert for the hardware, so the callback can
    // rely on mono floats.
    out->device_->id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (out->device_->id == 0) {
        log::write(std::string("Sound: no audio device (") + SDL_GetError() +
                   "); playing silently");
        // The id is still 0 here, so the destructor skips its own shutdown and the subsystem is
        // released just once.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused; the callback starts running from here.
    SDL_PauseAudioDevice(out->device_->id, 0);
    return out;
}

AudioOutput::AudioOutput(std::unique_ptr<Device> device) : device_(std::move(device)) {}

AudioOutput::~AudioOutput() {
    if (g_output == static_cast<SoundSink*>(this)) g_output = nullptr;
    if (device_ && device_->id != 0) {
        // Closing stops the callback before the mixer it reads is destroyed with device_.
        SDL_CloseAudioDevice(device_->id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioOutput::callback(void* self, unsigned char* stream, int bytes) {
    auto* out = static_cast<AudioOutput*>(self);
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    std::lock_guard lock(out->mutex_);
    out->device_->mixer.mix(reinterpret_cast<float*>(stream),
                            bytes / static_cast<int>(sizeof(float)));
}

void AudioOutput::play(Sound s, float gain) {
    std::lock_guard lock(mutex_);
    device_->mixer.play(s, gain);
}

void AudioOutput::set_volume(float volume) {
    std::lock_guard lock(mutex_);
    device_->mixer.set_volume(volume);
}

void AudioOutput::set_muted(bool muted) {
    std::lock_guard lock(mutex_);
    device_->mixer.set_muted(muted);
}

void AudioOutput::end_frame() {
    // Taken before the lock, since the callback never touches this counter.
    const int n = landed_;
    landed_ = 0;
    std::lock_guard lock(mutex_);
    device_->mixer.pour(n);
}

namespace audio {
void install(SoundSink* sink) {
    g_output = sink;
}
SoundSink* installed() {
    return g_output;
}
void play(Sound s) {
    if (g_output != nullptr) g_output->play(s);
}
void grain_landed() {
    if (g_output != nullptr) g_output->grain_landed();
}
void apply(bool sound_on, int volume_percent) {
    if (g_output == nullptr) return;
    g_output->set_muted(!sound_on);
    g_output->set_volume(static_cast<float>(volume_percent) / 100.0f);
}
}  // namespace audio

}  // namespace brimwell
