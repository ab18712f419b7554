// How the engine asks about the files of a project. These run on its threads; `project` is a handle.
#pragma once

#include "core/project.h"
#include "tervyn_base/slide.h"

namespace tervyn {

void QZEngineLogCallback(void* context, int32_t level, const char* format, va_list arguments);

// The size pass limits a picture to 1920 pixels on its longer side; the pixel pass decodes it at that size.
int32_t QZLoadImageCallback(const char* path, int32_t pass, ImageDescription* description, void* project);

int32_t QZLoadVideoCallback(const char* path, VideoDescription* description, void* project);

// The larger picture of an image caption, in a full-screen preview only. The pixels stay ours, and
// valid until the calling thread asks again.
int32_t QZLoadBigImageCallback(const char* path, int32_t unused, ImageDescription* description, void* project);

// Names the larger picture of an image caption's media; an empty path removes it. It needs the edit lock.
void setBigImagePath(VirtualVideoObj& project, Media& media, const std::string& path);

}  // namespace tervyn
