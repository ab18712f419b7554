// How media are made and leave their scenes.
#pragma once

#include <memory>

#include "core/scene.h"

namespace tervyn {

// A free-standing media for a file; null, with the code in the last-error slot, on failure.
std::shared_ptr<Media> createFileMedia(const char* path);

// Takes a media and its sound out of the engine and its scene, and releases them. It needs the edit lock.
int32_t deleteMedia(Media& media);

}  // namespace tervyn
