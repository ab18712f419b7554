/*
 * Caches the programs and scratch textures that a canvas and its painters draw with. Programs are
 * keyed by kind and variant and compiled when they are asked for; textures are keyed by name and
 * size and evicted oldest first to stay within a byte budget. The nodes are held here as well, and
 * the current one says in whose name a fill is reported.
 */
#include "doodle/doodle_renderer.h"

#include "doodle/canvas_gl.h"
#include "doodle/doodle_node.h"
#include "platform/text.h"

namespace tervyn {
namespace {

template <class Program, class Kind, class Create>
Program* cachedProgram(std::unordered_map<uint64_t, std::unique_ptr<Program>>& cache, Kind kind,
                       const DabProgramParams& params, Create create) {
    // The kind fills the upper 32 bits and the variant the lower ones: Gray (2) with variant 9
    // gives 0x200000009.
    const uint64_t key = static_cast<uint64_t>(kind) << 32 | params.variant();
    auto entry = cache.find(key);
    if (entry == cache.end()) {
        std::unique_ptr<Program> made = create(kind, params);
        if (!made) return nullptr;
        entry = cache.emplace(key, std::move(made)).first;
    }
    Program* program = entry->second.get();
    // releaseGLResources keeps the entries but drops their GL programs, so a cached program may
    // need compiling again.
    if (!program->isExecutable()) program->compileAndLink();
    return program;
}

uint32_t textureKey(const std::string& name, int width, int height) {
    uint32_t hash = 0;
    // The mask keeps each letter within 0 to 127 whether char is signed or not, and overflow wraps
    // as unsigned arithmetic does. Name a at 1 by 1 hashes the text a_1_1.
    for (const char letter : formatText("%s_%d_%d", name.c_str(), width, height)) hash = hash * 31 + (letter & 127);
    return hash;
}

}  // namespace

DoodleRenderer::DoodleRenderer() {
    textures_.setOnEntryRemovedListener(this);
}

DoodleRenderer::~DoodleRenderer() = default;

DoodleShaderProgram* DoodleRenderer::getDoodleProgram(DoodleProgramKind kind, const DabProgramParams& params) {
    return cachedProgram(doodlePrograms_, kind, params, createDoodleProgram);
}

ShaderProgram* DoodleRenderer::getPassProgram(PassProgramKind kind, const DabProgramParams& params) {
    // Kinds below AutoMask share their numbers with ProgramKind, and getProgram does their whole
    // setup.
    if (kind < PassProgramKind::AutoMask) {
        return getProgram(static_cast<ProgramKind>(kind), {params.alpha, params.blend, params.matrix});
    }
    ShaderProgram* program = cachedProgram(passPrograms_, kind, params, createPassProgram);
    if (!program) return nullptr;
    program->setUniform("u_matrix", params.matrix);
    program->setBlendFunc(params.blend);
    program->setSourceRect({0, 0, 1, 1});
    program->setTargetTransform({{0, 0, getViewSize().width, getViewSize().height}});
    return program;
}

AutoPtr<Texture2D> DoodleRenderer::getTexture(const std::string& name, int width, int height) {
    const uint32_t key = textureKey(name, width, height);
    if (const AutoPtr<Texture2D>& cached = textures_.get(key)) return cached;

    AutoPtr<Texture2D> texture = makeRef<Texture2D>(width, height);
    // Only a texture smaller than the budget can be made to fit. The loop evicts until it does,
    // and each eviction lowers cachedBytes_ through operator() below. With textures of 8 MiB,
    // seven fit into 60 MiB and the eighth pushes out the oldest.
    if (texture->byteSize() < kTextureBudget) {
        while (cachedBytes_ + texture->byteSize() > kTextureBudget) textures_.removeOldest();
        textures_.put(key, texture);
        cachedBytes_ += texture->byteSize();
    }
    return texture;
}

AutoPtr<Texture2D> DoodleRenderer::getViewTexture(const std::string& name) {
    const Size view = getViewSize();
    return getTexture(name, static_cast<int>(view.width), static_cast<int>(view.height));
}

AutoPtr<Texture2D> DoodleRenderer::drawAside(const std::string& name, const std::function<void()>& draw) {
    AutoPtr<Texture2D> texture = getViewTexture(name);
    // Must come before beginDrawingInto, so that it is the caller's target that gets bound again
    // on either return.
    const RenderTargetScope target(*this);
    if (!beginDrawingInto(*texture)) return nullptr;
    setSmoothSampling(*texture, false);
    draw();
    return texture;
}

void DoodleRenderer::operator()(const uint32_t&, AutoPtr<Texture2D>& texture) {
    // Balances the addition in getTexture; without it the eviction loop there would not end.
    cachedBytes_ -= texture->byteSize();
}

bool DoodleRenderer::drawOverView(const Texture2D& texture, const BlendFunc& blend) {
    ShaderProgram* copy = getProgram(ProgramKind::AlphaTexture, {.blend = blend});
    return copy && drawUpright(*copy, {&texture});
}

void DoodleRenderer::reportFill(bool filled) {
    // A fill that ends while no node is current goes unreported.
    if (!currentNode_) return;
    const DoodleNode::FillOrigin origin = currentNode_->fillOrigin();
    notifyHost(DoodleEvent::FillFinished, origin.block, origin.operation, {DOODLE_REPORT_FILL, 0, filled ? 1 : -1});
}

void DoodleRenderer::setCurrentNode(DoodleNode& node) {
    // This reference keeps the raw currentNode_ valid. A node with the same tag takes the earlier
    // one's place.
    nodes_[node.getTag()] = AutoPtr(&node);
    currentNode_ = &node;
}

void DoodleRenderer::releaseGLResources() {
    for (const auto& entry : doodlePrograms_) entry.second->releaseProgram();
    for (const auto& entry : passPrograms_) entry.second->releaseProgram();
    for (const auto& entry : nodes_) entry.second->releaseGLResources();
    // The nodes stay in the map, but none is current until setCurrentNode is called again.
    currentNode_ = nullptr;
    textures_.clear();
}

}  // namespace tervyn
