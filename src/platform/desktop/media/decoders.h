#pragma once

namespace desktop {

// Lets video players play MP4 files, with FFmpeg, and pictures be read from PNG and JPEG files,
// with SDL2_image. Neither needs a display or an audio device.
void InstallDecoders();

}  // namespace desktop
