// A media's filter list: everything that happens to its picture, in the form that travels with each frame.
// The caller holds the lock of the media's project.
#pragma once

#include <cstdint>

namespace tervyn {

struct Media;
struct VirtualVideoObj;

// Makes the list anew from all of the media's values and those of its scene. After a failure (a lookup image that
// cannot be used) the media keeps the nodes made until then. 1 also for null.
int32_t nkQZMediaBuildFilter(Media* media);

// Hands the list of a built media to the media engine, with that of its blurred background when it has one. 1 also
// when either argument is null.
int32_t nkQZMediaApplyFilter(VirtualVideoObj* project, Media* media);

// Makes the list of the media's blurred background anew.
int32_t QZBuildSecondaryElementFilter(Media* media);

}  // namespace tervyn
