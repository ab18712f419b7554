#pragma once

#include "effects/filter_program.h"
#include "effects/package/effect_pass.h"
#include "render/context/target_pool.h"

namespace tervyn {

// Progress is in percent.
inline constexpr double kFullProgress = 100;

// What the passes of an effect share in one frame.
struct EffectFrame {
    GLuint from = 0;
    GLuint to = 0;        // 0 outside transitions
    double progress = 0;  // percent
    double duration = kDefaultEffectSeconds;
    // How long the script is told that the effect lasts, and the clock that it is sought on; 0 for `duration`. A
    // media's special effect lasts its own span, while its shaders keep the three-second clock.
    double scriptDuration = 0;
    // A transition of one pass takes its images with straight alpha, spreads them over its whole length, and writes
    // what its shader gives.
    bool isSinglePassTransition = false;

    double fraction() const { return progress / kFullProgress; }
    double seconds() const { return (duration > 0 ? duration : kDefaultEffectSeconds) * fraction(); }
    double scriptSeconds() const {
        if (scriptDuration > 0) return scriptDuration;
        return duration > 0 ? duration : kDefaultEffectSeconds;
    }
};

// Runs the pass's script and fills `target` with the pass. The passes that it reads must have been drawn into their
// targets, of the same size. 1 or the code of a failed build.
int32_t eglRenderMultipleShader(OpenglCtx& ctx, FilterProgram& program, const EffectFrame& frame,
                                const FrameBufferNode& target);

}  // namespace tervyn
