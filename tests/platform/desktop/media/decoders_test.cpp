/*
 * Plays small media files through the video player with the desktop decoders and checks the
 * picture, the sound and the errors, then reads still pictures. The fixture installs the decoders,
 * gives the player an image to draw into and gathers its errors. Tests start a file with Play,
 * move the test clock by hand and step the engine until the expected colour shows, so timing does
 * not hang on the speed of the machine.
 */
#include "platform/desktop/media/decoders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/video/pictures.h"
#include "platform/video/video_player.h"
#include "support/engine_fixture.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

const std::filesystem::path kMedia = MEDIA_FOLDER;

// Looks at the last pixel, four bytes in the order red, green, blue, alpha, so a picture that is
// filled only in part does not pass. The limits leave room for the small colour shifts of lossy
// video. Needs at least four bytes.
std::string ColourOf(core::ByteView pixels) {
  const core::ByteView last = pixels.last(4);
  if (last[1] > 20 || last[3] != 255) return "other";
  return last[0] > 235 ? "red" : last[2] > 235 ? "blue" : "other";
}

class Decoders : public EngineFixture {
 protected:
  Decoders() {
    setenv("SDL_AUDIODRIVER", "none", 1);
    desktop::InstallDecoders();
    player->target = player->gameObject()->AddComponent<ui::RawImage>();
    player->onError += [this](const auto&, std::string_view text) { errors.emplace_back(text); };
  }

  void Play(const std::filesystem::path& file) {
    player->setUrl(file);
    player->Prepare();
    // Stops at the first error as well, so a bad file does not use up the wait. Errors left from
    // an earlier file would end it at once, so they must be cleared before the next Play.
    StepUntil([&] { return player->isPrepared() || !errors.empty(); }, 0ms);
    if (player->isPrepared()) player->Play();
  }

  [[nodiscard]] std::string Colour() const { return ColourOf(player->target->texture->pixels); }

  void AwaitColourAfter(std::chrono::milliseconds time, std::string_view colour) {
    // The clock jumps once and then stands still while the picture catches up.
    clock.Advance(time);
    StepUntil([&] { return Colour() == colour; }, 0ms);
  }

  const engine::Ref<video::VideoPlayer> player = Spawn<video::VideoPlayer>();
  std::vector<std::string> errors;
};

TEST_F(Decoders, AVideoFollowsTheClockAndLoopsWithoutAnAudioDevice) {
  player->isLooping = true;
  for (const char* file : {"clip.mp4", "mute.mp4", "late.mp4"}) {
    Play(kMedia / file);
    EXPECT_EQ(player->target->texture->width, 34);
    EXPECT_EQ(player->target->texture->height, 18);
    EXPECT_EQ(Colour(), "red");
    // For late.mp4 the checks fall at 510, 1030 and 1530 ms. With a pass of 1023 ms, the second is
    // 7 ms into the next pass, so red again, and the third 507 ms into it, so blue.
    AwaitColourAfter(510ms, "blue");
    // A pass lasts as long as the longest track, and late.mp4's sound is 1.023 seconds long.
    AwaitColourAfter(520ms, "red");
    AwaitColourAfter(500ms, "blue");
  }
  EXPECT_THAT(errors, IsEmpty());
}

TEST_F(Decoders, AVideoThatDoesNotLoopHoldsItsLastFrame) {
  Play(kMedia / "clip.mp4");
  AwaitColourAfter(10s, "blue");
  // Further frames after the end must neither clear the picture nor raise an error.
  Step(100);
  EXPECT_EQ(Colour(), "blue");
  EXPECT_THAT(errors, IsEmpty());
}

TEST_F(Decoders, TheSoundReachesTheDeviceAtTheSetVolume) {
  const std::filesystem::path recording = folder / "sound.raw";
  // SDL reads these variables when it opens the audio device, so they are set before Play. The
  // disk driver writes the samples to a file instead of playing them.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "10", 1);
  player->directVolume = 0.5f;
  Play(kMedia / "clip.mp4");

  // The device runs on real time, so the clock stands still lest the clip end before it is heard.
  core::File device(recording, core::File::Mode::Read);
  std::uint64_t position = 0;
  std::vector<float> heard;
  const auto hasHeardEnough = [&] {
    // Takes what was added since the last call. The division rounds down, so a sample of which
    // only some bytes are written waits for the next call: 4098 new bytes give 1024 samples and
    // leave 2.
    std::vector<float> samples((device.Size() - position) / sizeof(float));
    position += device.Read(
        {reinterpret_cast<std::uint8_t*>(samples.data()), samples.size() * sizeof(float)});
    for (std::size_t i = 0; i < samples.size() && heard.size() < 20000; ++i) {
      // Silence before the sound starts would lower the measured level, so zeros are left out.
      if (samples[i] != 0) heard.push_back(samples[i]);
    }
    return heard.size() == 20000;
  };
  StepUntil(hasHeardEnough, std::chrono::nanoseconds(0));
  double energy = 0;
  for (const float sample : heard) energy += sample * sample;
  // The amplitude of a sine wave is the root of twice its mean square. Half volume should bring
  // 1/8 down to 0.0625.
  EXPECT_NEAR(std::sqrt(2 * energy / static_cast<double>(heard.size())), 0.5 / 8, 0.005);
}

TEST_F(Decoders, AnUnplayableVideoIsOneErrorThatNamesTheFile) {
  const std::string clip = ReadText(kMedia / "clip.mp4");
  // The media data starts right after the four letters, so everything before it can be kept while
  // the data is overwritten at the same length.
  const std::size_t data = clip.find("mdat") + 4;
  WriteText(folder / "other.mp4", clip);
  // The keys serve as file names and must turn up in the error. "missing" has no content and is
  // not written; "playlist" points at a playable copy beside it and must still be refused.
  const std::map<std::string, std::optional<std::string>> files = {
      {"missing", std::nullopt},
      {"empty", ""},
      {"garbage", std::string(5000, 'x')},
      {"cut in the index", clip.substr(0, 200)},
      {"cut in the data", clip.substr(0, clip.size() - 50)},
      {"garbage for data", clip.substr(0, data) + std::string(clip.size() - data, 'x')},
      {"only sound", ReadText(kMedia / "sound.mp4")},
      {"playlist", "ffconcat version 1.0\nfile other.mp4\n"},
  };
  for (const auto& [name, content] : files) {
    if (content) WriteText(folder / name, *content);
    errors.clear();
    Play(folder / name);
    // Some faults show only once playing has begun, after Play has returned. The five steps that
    // follow would bring out a second error.
    StepUntil([&] { return !errors.empty(); });
    Step(5);
    EXPECT_THAT(errors, ElementsAre(HasSubstr(name)));
  }
}

TEST_F(Decoders, APictureIsReadWholeOrNotAtAll) {
  const auto picture = video::Pictures::Read(kMedia / "red.png");
  EXPECT_EQ(picture->width, 34);
  EXPECT_EQ(ColourOf(picture->pixels), "red");

  const std::string png = ReadText(kMedia / "red.png");
  // The last text keeps its start and loses 30 bytes at the end, so it must throw and not give a
  // partial picture.
  for (const std::string& bad :
       {std::string(), std::string(99, 'x'), png.substr(0, png.size() - 30)}) {
    EXPECT_THROW(video::Pictures::decoder(core::AsBytes(bad)), core::FormatError);
  }
}

}  // namespace
