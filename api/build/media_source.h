#pragma once

#include "core/project.h"

namespace tervyn {

// Gives the media its engine source, if it has none, and hands that all of the media's settings.
int32_t buildMediaSource(VirtualVideoObj& project, Media& media);

// Hands the source the media's FFmpeg filter text, if that has changed.
int32_t sendVideoFilterText(VirtualVideoObj& project, Media& media);

// Hands the source the media's speed curve, or tells it that there is none.
int32_t sendSpeedCurve(VirtualVideoObj& project, const Media& media);

}  // namespace tervyn
