/*
 * Sets a project's frame size and fits pictures of a given ratio into a window. Without a running
 * preview a new size is just recorded, and the media are marked for the next build. With one, a
 * size of the same shape changes how large the preview is drawn, while another shape converts the
 * rectangles and captions and rebuilds at once. The display ratio links the calls: a new frame
 * shape overwrites it, and the window calls refuse to work until it is positive.
 */
#include <cmath>

#include "api/build/build.h"
#include "api/captions/caption_edit.h"
#include "api/guard.h"
#include "api/project/frame_size.h"
#include "api/project/playback.h"
#include "captions/layout/caption_size.h"
#include "core/log.h"
#include "core/numeric.h"
#include "pipeline/threads/render_object.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/window.h"
#include "tervyn_base/preview.h"
#include "tervyn_base/slide.h"

using namespace tervyn;

namespace {

constexpr char kSetFrameSize[] = "QZSetFrameSize";

// Drops the fraction, then raises an odd number by one: 721.9 gives 721 and then 722. The cap is
// applied first, so that an overlong side is cut before it is converted.
int32_t evenUp(float side) {
    const auto whole = truncated<int32_t>(std::min<float>(side, kMaxFrameSide));
    return whole + (whole & 1);
}

bool isFrameSize(PixelSize size) {
    return std::min(size.width, size.height) >= kMinFrameSide && std::max(size.width, size.height) <= kMaxFrameSide;
}

// Compares cross products, which avoids division: 1280x720 and 1920x1080 both give 1382400 and
// match. 854x480 against 1920x1080 gives 922320 and 921600, which is more than 2 apart, so it
// counts as another shape. The products are 64-bit to rule out overflow.
bool haveSameShape(PixelSize a, PixelSize b) {
    return std::abs(int64_t{a.width} * b.height - int64_t{a.height} * b.width) <= 2;
}

template <typename Visit>
void forEachMedia(VirtualVideoObj& project, Visit visit) {
    // Image captions keep their media in scenes too, so both lists are walked. The captions of
    // captionsOf are not among them.
    for (const auto* scenes : {&project.scenes, &project.imageCaptions}) {
        for (const auto& scene : *scenes) {
            for (const auto& media : scene->media) visit(*media);
        }
    }
}

int32_t adoptFrameSizeAndRatio(VirtualVideoObj& project, PixelSize size) {
    project.displayRatio = static_cast<float>(size.width) / static_cast<float>(size.height);
    return adoptFrameSize(project, size);
}

// The rectangle keeps its centre, its share of the height and its shape in pixels.
QZRect refitted(const QZRect& rect, PixelSize from, PixelSize to) {
    // An empty or inverted side counts as one hundredth of the frame, so the rectangle does not
    // vanish: on a side of 1080 it becomes 11 pixels.
    constexpr double kSmallestShare = 0.01;
    const auto pixels = [](double share, int32_t side) {
        return std::trunc((share > 0 ? share : kSmallestShare) * side + 0.5);
    };
    // Height comes first and width follows from the old shape. Taking 0.25 to 0.75 on both axes
    // from 1920x1080 to 1080x1920, the old 960x540 pixels become 960 high and 960 * 960 / 540 =
    // 1706 wide. Around the centre at 540 that spans -313 to 1393, so a rectangle may reach beyond
    // the frame.
    const double height = pixels(rect.bottom - rect.top, to.height);
    const double width = std::trunc(pixels(rect.right - rect.left, from.width) * height /
                                    std::max(pixels(rect.bottom - rect.top, from.height), 1.0));

    const double centerX = (rect.left + rect.right) / 2.0 * to.width;
    const double centerY = (rect.top + rect.bottom) / 2.0 * to.height;
    // Puts edges on whole pixels. The right and bottom edges get an extra 0.5 before the cut, the
    // left and top ones do not.
    const auto share = [](double edge, int32_t side) { return static_cast<float>(std::trunc(edge) / side); };
    return {share(centerX - width / 2, to.width), share(centerY - height / 2, to.height),
            share(centerX + width / 2 + 0.5, to.width), share(centerY + height / 2 + 0.5, to.height)};
}

int32_t QZRelayoutForFrameSize(VirtualVideoObj& project, OpenglCtx& preview, PixelSize size) {
    // Read before the new size is adopted, because the rectangles and captions below are converted
    // from it.
    const PixelSize old = project.renderSize();
    adoptFrameSizeAndRatio(project, size);
    apiOpenGLReshapeFrame(preview, size.width, size.height);
    apiOpenGLUpdateFrameSize(preview, size.width, size.height);
    forEachMedia(project, [&](Media& media) { media.showRect = refitted(media.showRect, old, size); });
    captionsOf(project).forEach([&](const std::shared_ptr<Caption>& caption) { refitCaption(*caption, old, size); });
    // Comes last, as it builds from the converted rectangles and captions.
    buildAllPictures(project);
    return kOk;
}

int32_t resizePreview(VirtualVideoObj& project, OpenglCtx& preview, PixelSize size) {
    const void* slide = project.slide;
    const PixelSize old = project.renderSize();
    pauseForEdit(project);
    // In this branch the project's frame, its ratio and the placement of its media stay as they
    // are; only the drawn size changes.
    if (haveSameShape(size, old)) {
        apiOpenGLUpdateFrameSize(preview, size.width, size.height);
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) OUT3 hSlide:%p old(%d %d) width:%d height:%d ret:%d \n", kSetFrameSize,
                   address(project), slide, old.width, old.height, size.width, size.height, kOk);
    } else {
        QZRelayoutForFrameSize(project, preview, size);
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) OUT2 hSlide:%p width:%d height:%d ret:%d \n", kSetFrameSize,
                   address(project), slide, size.width, size.height, kOk);
    }
    if (!project.playing) apiPrewRefresh(project.slide);
    return kOk;
}

PixelSize fittedIntoWindow(PixelSize window, float ratio) {
    const auto [width, height] = window.even();
    // A window wider than the ratio keeps its height, otherwise its width: 1920x1000 at 1.5 gives
    // 1500x1000. The quotient is narrowed to float like the ratio itself, or the extra digits of a
    // double could make a window of exactly that shape look wider.
    if (static_cast<float>(static_cast<double>(width) / height) > ratio) {
        return {evenUp(static_cast<float>(height) * ratio), height};
    }
    return {width, evenUp(static_cast<float>(width) / ratio)};
}

// Centres the largest picture of this ratio in the area: 1000x800 at ratio 2 gives 1000x500 with
// 150 pixels above and below. If the frame is 1000x800 as well, the result is 0, 0.1875, 1,
// 0.8125. The shares are of the frame, even when the area is a window of another size.
QZRect centeredPicture(PixelSize area, float ratio, PixelSize frame) {
    const auto areaWidth = static_cast<float>(area.width);
    const auto areaHeight = static_cast<float>(area.height);
    const auto madeEven = [](float side) { return truncated<int32_t>(side) % 2 != 0 ? side + 1 : side; };
    const bool wider = ratio > areaWidth / areaHeight;
    const float width = madeEven(wider ? areaWidth : ratio * areaHeight);
    const float height = madeEven(wider ? areaWidth / ratio : areaHeight);
    const float left = std::trunc((areaWidth - width) / 2);
    const float top = std::trunc((areaHeight - height) / 2);
    const auto frameWidth = static_cast<float>(frame.width);
    const auto frameHeight = static_cast<float>(frame.height);
    return {left / frameWidth, top / frameHeight, (left + width) / frameWidth, (top + height) / frameHeight};
}

}  // namespace

// What is built holds rectangles in pixels of the old frame, so all of it is marked as changed.
int32_t tervyn::adoptFrameSize(VirtualVideoObj& project, PixelSize size) {
    // The engine is asked first; if it refuses, the project's own size and its media stay
    // untouched.
    if (const int32_t result = apiSetFrameSize(project.slide, size.width, size.height); result < 0) return result;
    project.frameWidth = size.width;
    project.frameHeight = size.height;
    forEachMedia(project, [](Media& media) { media.markPlacementChanged(); });
    return kOk;
}

int32_t QZSetDisplayRatio(QZProject* hVirtualVideo, float fRatio) {
    return withProject(hVirtualVideo, [&](VirtualVideoObj& project) { project.displayRatio = fRatio; });
}

int32_t QZSetFrameSize(QZProject* hVirtualVideo, int32_t nWidth, int32_t nHeight) {
    // Made even before the check, so the limits apply to the size that is really used.
    const PixelSize size = PixelSize{nWidth, nHeight}.even();
    if (!isFrameSize(size)) return invalidError();
    return withProject(hVirtualVideo, [&](VirtualVideoObj& project) {
        if (const auto preview = previewRenderObject(project)) return resizePreview(project, *preview, size);
        const int32_t result = adoptFrameSizeAndRatio(project, size);
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) OUT hSlide:%p width:%d height:%d ret:%d \n", kSetFrameSize,
                   address(project), static_cast<void*>(project.slide), size.width, size.height, result);
        return result;
    });
}

int32_t QZSetPreviewWindowsHwnd(QZProject* hVirtualVideo, QZWindow hWnd) {
    return withProject(hVirtualVideo, [&](VirtualVideoObj& project) {
        // Written as a negation so that a ratio that is not a number is refused too.
        // QZSetDisplayRatio stores what it is given, so the check belongs here.
        if (!(project.displayRatio > 0)) return invalidError();
        const auto window = windowClientSize(hWnd);
        // A zero handle is accepted and detaches the window. Its size then stays zero, and the
        // frame is left alone. Another handle without a client size is refused before it is
        // stored.
        if (!window && hWnd != 0) return invalidError();
        project.previewWindow = hWnd;

        // A preview that runs keeps the frame that its media are placed in.
        const PixelSize size = window ? fittedIntoWindow(*window, project.displayRatio) : PixelSize{};
        writeDebuggerOutput(formatText("QZSetPreviewWindowsHwnd %dx%d", size.width, size.height));
        return isFrameSize(size) && !previewRenderObject(project) ? adoptFrameSize(project, size) : kOk;
    });
}

int32_t QZGetValidShowRect(QZProject* hVirtualVideo, QZRect* rtShow) {
    QZLogPrint(SdkLogLevel::Debug, "QZGetValidShowRect IN ");
    return withProject(hVirtualVideo, [&](VirtualVideoObj& project) {
        if (!rtShow || !(project.displayRatio > 0)) return invalidError();
        const PixelSize frame{apiGetFrameWidth(project.slide), apiGetFrameHeight(project.slide)};
        PixelSize area = frame;
        // Once a preview is built, the picture is centred in its window; before that, in the frame
        // itself.
        if (project.previewBuilt) {
            const auto window = windowClientSize(project.previewWindow);
            if (!window) return invalidError();
            area = window->even();
        }
        *rtShow = centeredPicture(area, project.displayRatio, frame);
        QZLogPrint(SdkLogLevel::Debug,
                   "QZGetValidShowRect rtShow->left:%g rtShow->right:%g rtShow->top:%g rtShow->bottom:%g", rtShow->left,
                   rtShow->right, rtShow->top, rtShow->bottom);
        return kOk;
    });
}
