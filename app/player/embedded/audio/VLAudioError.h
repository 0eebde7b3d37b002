#pragma once

#include <stdexcept>
#include <string>

// An audio output cannot be made: no sound system, no decoders, no audio device.
class VLAudioError : public std::runtime_error
{
public:
    explicit VLAudioError(const std::string& reason) : std::runtime_error(reason) {}
};
