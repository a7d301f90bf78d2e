#pragma once
// The OpenAL Soft device. Opens the default output; on a machine without a sound device it opens
// OpenAL Soft's loopback device instead and renders into nothing at the pace of real time, so
// clips keep their timing and the game runs silent. The recorder is the same loopback device
// writing its stereo mix to a WAV file, rendered at the game's clock: frame by frame, never ahead
// of the game nor behind it, so a run with fixed frame times records the same samples each time.
#include "engine/audio/AudioDevice.h"

#include <memory>
#include <string>

namespace engine {

// nullptr when neither the output nor the loopback device opens. name: the device opened.
std::unique_ptr<AudioDevice> openOpenALDevice(std::string& name);
// nullptr when the file cannot be created or the loopback device does not open. 44.1 kHz,
// 16-bit stereo; sample n is n / 44100 seconds of real time after the device opened. The file is
// complete once the device is destroyed.
std::unique_ptr<AudioDevice> openOpenALRecorder(const std::string& wavPath);

} // namespace engine
