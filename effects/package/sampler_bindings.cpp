/*
 * Records textures per sampler and hands out units at bind time: samplers that hold the primary
 * share unit 0, the others count up from 1.
 */
#include "effects/package/sampler_bindings.h"

#include "effects/package/effect_uniform.h"
#include "render/context/texture.h"

namespace tervyn {

void SamplerBindings::set(std::string_view sampler, GLuint texture) {
    if (hasSampler(program_, sampler)) textures_[sampler] = texture;
}

void SamplerBindings::bind() const {
    int unit = 0;
    for (const auto& [sampler, texture] : textures_) {
        program_.setTexture(sampler, texture == primary_ ? 0 : ++unit, texture);
    }
    bindTexture(0, primary_);
}

}  // namespace tervyn
