#pragma once
// The OpenAL Soft device. Opens the default output; on a machine without a sound device it opens
// OpenAL Soft's loopback device instead and renders into nothing at the pace of real time, so
// clips keep their timing and the game runs silent. The recorder is the same loopback device
// writing its stereo mix to a WAV file, rendered at the game's clock: frame by frame, never ahead
// of the game nor behind it, so a run with fixed frame times records the same samples each time.
//
// An output that goes away (unplugged headphones, a sound server that quits: OpenAL's
// ALC_CONNECTED reads 0) is closed with one log line; the voices go on silent with the null
// device's clip timing, and every two seconds of real time the default output is tried again.
// Once one opens, every voice is made again on it with its clip, settings, position and state.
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

// For tests of a lost output: while true, an open output reads as disconnected and no output
// opens, as if the machine had none.
void setOpenALOutputUnplugged(bool unplugged);

} // namespace engine
