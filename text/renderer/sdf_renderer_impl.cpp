/*
 * Makes and keeps the GL programs, labels and textures with which a render object is drawn.
 * Programs, the label cache and the scratch target are made on first use and then handed out
 * again, so later frames reuse them. createLabel has to run before getLabel can return a label,
 * since it alone makes the label cache. releaseGLResources empties these stores, and the same
 * first-use checks fill them again afterwards.
 */
#include "text/renderer/sdf_renderer_impl.h"

#include <EGL/egl.h>

#include <algorithm>

#include "render/base/log_print.h"
#include "text/renderer/renderer_resources.h"

namespace tervyn {
namespace {

constexpr const char* kRendererLogTag = "Tervyn(RendererFilter)";
constexpr int kScratchSide = 500;

// Compiles and links only while the program is not yet executable, so asking again at every frame
// costs one check. A null program counts as a failure.
bool makeExecutable(ShaderProgram* program) {
    return program && (program->isExecutable() || program->compileAndLink());
}

}  // namespace

AutoPtr<SDFRendererImpl> SDFRendererImpl::create(int viewWidth, int viewHeight) {
    // The constructor queries GL_MAX_TEXTURE_SIZE, which has no meaningful answer without a
    // current context, so this check must come before it.
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) {
        LogPrint(Severity::Error, kLogTag, "Need EGL context");
        return nullptr;
    }
    return AutoPtr<SDFRendererImpl>::adopt(new SDFRendererImpl(viewWidth, viewHeight));
}

// resources_ is built from maxTextureSize_, which therefore has to stay declared before it in the
// header: members are initialised in the order of their declaration.
SDFRendererImpl::SDFRendererImpl(int viewWidth, int viewHeight)
    : maxTextureSize_(queryGlInteger(GL_MAX_TEXTURE_SIZE)),
      resources_(std::make_unique<RendererResources>(maxTextureSize_)) {
    setViewSize(viewWidth, viewHeight);
    releasePool_.reserve();
    LogPrint(Severity::Information, kRendererLogTag, "SDFRendererImpl::SDFRendererImpl");
}

SDFRendererImpl::~SDFRendererImpl() {
    LogPrint(Severity::Information, kRendererLogTag, "SDFRendererImpl::~SDFRendererImpl");
}

void SDFRendererImpl::setViewSize(int width, int height) {
    viewSize_ = {static_cast<float>(width), static_cast<float>(height)};
}

bool SDFRendererImpl::createLabel(int32_t id, const LabelFontDesc& font, const std::string& text) {
    if (!labels_) {
        labels_ = std::make_unique<LabelCacheInernal>();
    }
    LabelSkia* label = getLabel(id);
    if (!text.empty()) {
        label->setString(text);
    }
    return label->setFont(font);
}

LabelSkia* SDFRendererImpl::getLabel(int32_t id) {
    // A negative id turns into a large unsigned key: -1 asks for label 4294967295.
    return labels_ ? labels_->obtainLabel(static_cast<uint32_t>(id), &releasePool_).get() : nullptr;
}

void SDFRendererImpl::releaseGLResources() {
    programs_.clear();
    quadPrograms_.clear();
    if (labels_) {
        labels_->releaseGLResources();
    }
    scratch_.reset();
    resources_->releaseGLResources();
}

ShaderProgram* SDFRendererImpl::getProgram(ProgramKind kind, const ProgramParams& params) {
    std::unique_ptr<ShaderProgram>& program = programs_[kind];
    if (!program) {
        program = createGeneralProgram(kind);
    }
    if (!makeExecutable(program.get()) || !program->useProgram()) {
        return nullptr;
    }
    // OpenGL sets uniforms on the program in use, so this set-up has to follow useProgram above.
    if (kind == ProgramKind::AlphaTexture) {
        setUpAlphaTexture(*program, params.alpha);
    }
    return program.get();
}

void SDFRendererImpl::setUpAlphaTexture(ShaderProgram& program, float alpha) const {
    if (viewSize_.width < 1 || viewSize_.height < 1) {
        LogPrint(Severity::Error, kRendererLogTag, "error : invalid view size");
    }
    program.setUniform("u_PMatrix", Mat4::orthographic(viewSize_.width, viewSize_.height));
    program.setUniform("alpha", alpha);
    program.setSourceRect({0, 0, 1, 1});
    program.setTargetTransform({.rect = {0, 0, viewSize_.width, viewSize_.height}, .pivot = {0.5f, 0.5f}});
    program.setBlendFunc(kBlendSourceAlpha);
}

QuadShaderProgramBase<V3F_C4B_T2F_Quad>* SDFRendererImpl::getQuadProgram(QuadProgramKind kind, uint32_t flags) {
    // Each combination of flags is a program of its own. Unlike getProgram, this does not make the
    // program current.
    auto& program = quadPrograms_[{kind, flags}];
    if (!program) {
        program = createQuadProgram(kind, flags);
    }
    return makeExecutable(program.get()) ? program.get() : nullptr;
}

AutoPtr<PathTexture> SDFRendererImpl::getPathTexture(const Path& path) {
    return resources_->pathTextures.getTexture(path);
}

Texture2D& SDFRendererImpl::defaultTexture() {
    if (!scratch_) {
        scratch_ = makeRef<Texture2D>(kScratchSide, kScratchSide, GL_RGBA);
    }
    return *scratch_;
}

// A side above the GL limit is cut down to it: 8192 becomes 4096 where the limit is 4096.
Texture2D* SDFRendererImpl::getImageTexture(const std::string& path, int side) {
    return imageTextures_.get(path, std::min(side, maxTextureSize_));
}

}  // namespace tervyn
