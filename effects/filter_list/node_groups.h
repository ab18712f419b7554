// The groups of nodes that a media's filter list is written from.
#pragma once

#include "core/scene.h"
#include "effects/filter_list/filter_list_writer.h"

namespace tervyn {

void addAdjustments(FilterListWriter& list, const Media& media);
// 1, or the failure of a lookup image.
int32_t addLut(FilterListWriter& list, Lut& lut);
void addChromaKey(FilterListWriter& list, const ChromaKey& key);

// Mosaics, de-logos, blurs and zooms.
void addRegions(FilterListWriter& list, const Media& media);
void addMask(FilterListWriter& list, const Media& media);
void addDoodleMosaic(FilterListWriter& list, const Media& media);
// The three animations and the special effect.
void addAnimations(FilterListWriter& list, const Media& media);
void addKeyFrames(FilterListWriter& list, const Media& media);

// Skin beauty, matting, dehaze, HDR, erasure and flow.
void addRetouching(FilterListWriter& list, const Media& media);
// Face reshaping and face beauty.
void addFaces(FilterListWriter& list, const Media& media);

}  // namespace tervyn
