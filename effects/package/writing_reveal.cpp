/*
 * Plays a hand-written reveal of a picture on one WritingAnimNode. For a frame, advance turns the
 * subject into strokes up to a progress and reports the pen, and draw then paints the written
 * part. The strokes stay in the node between the two calls, so advance has to come first.
 */
#include "effects/package/writing_reveal.h"

#include "text/renderer/sdf_renderer_impl.h"
#include "text/writing/writing_anim_node.h"
#include "text/writing/writing_path_tracer.h"

namespace tervyn {

WritingReveal::WritingReveal() : node_(makeRef<WritingAnimNode>()), image_(makeRef<Texture2D>()) {}

WritingReveal::~WritingReveal() = default;

void WritingReveal::enable(bool enabled, int32_t mode) {
    node_->setEnabled(enabled);
    node_->setMode(static_cast<uint32_t>(mode));
}

bool WritingReveal::advance(const WritingSubject& subject, float progress, Vec2& pen) {
    SDFRendererImpl& renderer = subject.renderer;
    // Outline mode needs traced points, but a key that the cache already holds is not traced
    // again, even if the pixels have changed since.
    if (node_->mode() == WritingAnimNode::kModeOutlines &&
        !renderer.writingPointsCache().find(static_cast<uint32_t>(subject.key))) {
        QZTraceWritingPoints(&renderer, subject.pixels(), subject.imageSize.width, subject.imageSize.height,
                             subject.key);
    }
    node_->setRotation(static_cast<float>(subject.rotation));
    node_->setFlips(subject.flipX, subject.flipY);
    node_->generateDrawPoints(renderer, subject.rect, subject.key);
    return node_->buildDrawNode(progress, pen);
}

Mat4 WritingReveal::draw(const WritingSubject& subject, GLuint image, float alpha, PixelSize targetSize) {
    if (!node_->isEnabled()) return node_->resultMatrix();
    SDFRendererImpl& renderer = subject.renderer;
    // The view size belongs to the shared renderer, so it is kept here and put back after the
    // draw; a return in between would leave later draws with this target's size.
    const Size sharedViewSize = renderer.getViewSize();
    renderer.setViewSize(targetSize.width, targetSize.height);
    image_->wrapTexture(image, subject.imageSize.width, subject.imageSize.height);
    node_->setAlpha(alpha);
    node_->draw(renderer,
                Mat4::orthographic(static_cast<float>(targetSize.width), static_cast<float>(targetSize.height)),
                image_.get());
    renderer.setViewSize(static_cast<int>(sharedViewSize.width), static_cast<int>(sharedViewSize.height));
    return node_->resultMatrix();
}

}  // namespace tervyn
