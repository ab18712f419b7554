/* Tervyn: the rendering and composition core of a video and picture editor.
 *
 * This is the one header that a host includes; it is valid C99 and C++. Unless a function says otherwise:
 *  - it returns QZ_OK (1) on success and a negative error code on failure, or a handle and NULL;
 *  - times are microseconds, texts and paths are UTF-8, and pictures are stored top row first;
 *  - it copies what it is given, so the caller keeps its blocks and texts.
 */
#ifndef TERVYN_H
#define TERVYN_H

#include "tervyn/audio.h"
#include "tervyn/caption.h"
#include "tervyn/caption_blocks.h"
#include "tervyn/caption_item.h"
#include "tervyn/caption_measure.h"
#include "tervyn/doodle.h"
#include "tervyn/draw_element.h"
#include "tervyn/effect_layer.h"
#include "tervyn/export.h"
#include "tervyn/image_caption.h"
#include "tervyn/log.h"
#include "tervyn/mask.h"
#include "tervyn/media.h"
#include "tervyn/media_blocks.h"
#include "tervyn/media_effects.h"
#include "tervyn/media_info.h"
#include "tervyn/media_properties.h"
#include "tervyn/media_regions.h"
#include "tervyn/picture.h"
#include "tervyn/playback_types.h"
#include "tervyn/preview.h"
#include "tervyn/project.h"
#include "tervyn/retouch.h"
#include "tervyn/reverse.h"
#include "tervyn/scene.h"
#include "tervyn/snapshot.h"
#include "tervyn/transition.h"
#include "tervyn/types.h"

#endif
