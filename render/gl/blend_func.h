#pragma once

#include <GLES3/gl3.h>

#include <optional>

namespace tervyn {

struct BlendFactors {
    GLenum source = GL_ONE;
    GLenum destination = GL_ZERO;

    bool operator==(const BlendFactors&) const = default;
};

// (GL_ONE, GL_ZERO) means no blending, whatever the alpha pair. Without that pair, alpha blends like the colours.
struct BlendFunc {
    GLenum source = GL_ONE;
    GLenum destination = GL_ZERO;
    std::optional<BlendFactors> alpha = std::nullopt;

    bool isEnabled() const { return source != GL_ONE || destination != GL_ZERO; }

    // Makes it the context's blend state.
    void apply() const;

    bool operator==(const BlendFunc&) const = default;
};

inline constexpr BlendFunc kBlendDisabled{GL_ONE, GL_ZERO};
inline constexpr BlendFunc kBlendPremultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};

// The source's alpha scales all four of its channels, so a transparent target receives that alpha squared.
inline constexpr BlendFunc kBlendSourceAlpha{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};

// Lays a straight-alpha source over a premultiplied target and keeps the target premultiplied.
inline constexpr BlendFunc kBlendStraightOver{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                              BlendFactors{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}};

}  // namespace tervyn
