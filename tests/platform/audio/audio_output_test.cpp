// The SDL output: it opens on SDL's dummy driver and plays through its callback; with no
// usable driver the game gets no output and one log line, and the calls stay harmless.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/audio/audio.h"
#include "platform/log/log.h"

namespace brimwell {
namespace {

TEST(AudioOutput, PlaysThroughTheDummyDeviceAndFallsSilentWithoutOne) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        auto out = AudioOutput::open();
        ASSERT_NE(out, nullptr) << log::last_line();
        audio::install(out.get());
        audio::apply(true, 50);
        audio::play(Sound::Fanfare);
        for (int i = 0; i < 20; ++i)
            audio::grain_landed();
        out->end_frame();
        SDL_Delay(60);  // the device's thread mixes meanwhile
        EXPECT_EQ(audio::installed(), out.get());
    }
    EXPECT_EQ(audio::installed(), nullptr);  // a closed output uninstalls itself

    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    EXPECT_EQ(AudioOutput::open(), nullptr);
    EXPECT_NE(log::last_line().find("playing silently"), std::string::npos) << log::last_line();
    audio::play(Sound::Click);  // nothing installed: no effect, no crash
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace brimwell
