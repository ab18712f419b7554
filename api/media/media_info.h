#pragma once

#include "tervyn_base/media.h"

namespace tervyn {

// Copies what the engine found into those of the host's blocks that are not null.
void fillHostInfo(const EngineAudioInfo& audio, const EngineVideoInfo& video, QZAudioInfo* hostAudio,
                  QZVideoInfo* hostVideo);

}  // namespace tervyn
