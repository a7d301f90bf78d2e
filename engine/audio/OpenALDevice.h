#pragma once
// The OpenAL Soft device. Opens the default output; on a machine without a sound device it opens
// OpenAL Soft's loopback device instead and renders into nothing at the pace of real time, so
// clips keep their timing and the game runs silent.
#include "engine/audio/AudioDevice.h"

#include <memory>
#include <string>

namespace engine {

// nullptr when neither the output nor the loopback device opens. name: the device opened.
std::unique_ptr<AudioDevice> openOpenALDevice(std::string& name);

} // namespace engine
