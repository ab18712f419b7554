// Counts the GL objects that the library makes, by standing in front of the functions that make them.
#include <GLES3/gl3.h>
#include <dlfcn.h>

#include <atomic>

#include "tests/support/clips.h"
#include "tests/support/patterns.h"
#include "tests/support/test_project.h"

namespace {

// Atomic, so that calls from several threads are counted without a race.
std::atomic<int> objectsMade = 0;

// Counts one call, however many names it asks for, and finds the next definition of the function
// after this program's own. A plain call by name would come back to the wrapper and recurse.
template <typename Function>
Function* counted(const char* name) {
    ++objectsMade;
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The wrappers stand outside the namespaces and keep the exact GL names, as the linker must pick
// them in place of the library's. __func__ then yields the name to look up.
void glGenTextures(GLsizei count, GLuint* names) {
    counted<decltype(glGenTextures)>(__func__)(count, names);
}
void glGenFramebuffers(GLsizei count, GLuint* names) {
    counted<decltype(glGenFramebuffers)>(__func__)(count, names);
}
void glGenRenderbuffers(GLsizei count, GLuint* names) {
    counted<decltype(glGenRenderbuffers)>(__func__)(count, names);
}
void glGenBuffers(GLsizei count, GLuint* names) {
    counted<decltype(glGenBuffers)>(__func__)(count, names);
}
GLuint glCreateProgram() {
    return counted<decltype(glCreateProgram)>(__func__)();
}

namespace tervyn::test {
namespace {

TEST(SteadyState, DraggingSlidersMakesNoGlObjects) {
    TestProject project;
    QZMedia* video = project.add(makeClip("sweep.mp4", {colorSweep(128, 72)})).media;
    QZMedia* still = project.addPictureInPicture(stillFile(Picture::quadrants(64, 36)), {0, 0, 0.5f, 0.5f}).media;
    const QZRect region{0.5f, 0.5f, 0.9f, 0.9f};
    // The points form a linked list, so the last is declared first for the other to point to.
    const QZCurvePoint end{1, 0.8f}, start{0, 0, &end};
    const QZRgbCurve curves{.luma = &start};
    ASSERT_OK(QZSetMediaRGBCurve(video, &curves));
    ASSERT_OK(QZSetMediaLUT(video, scratchFile("look.cube", "LUT_3D_SIZE 17").c_str(), 1));
    ASSERT_NE(QZMediaAddMosaic(video, &region), nullptr);
    ASSERT_OK(QZSetMediaBlendMode(still, QZ_BLEND_SCREEN));
    ASSERT_NE(QZAddMediaMaskFromConfig(still, sourcePath("examples/packages/masks/image/config.json").c_str()),
              nullptr);
    QZScene* blur = QZAddGaussBlur(project, &region, 1, 0, seconds(1));
    project.startPreview();

    // Moves the sliders to values that depend on the step, then renders a frame. Steps 1 to 8 fall
    // at 0.1 to 0.8 s, within the blur's single second.
    const auto drag = [&](int step) {
        const auto value = static_cast<float>(10 * step);
        const QZFilterAdjustment adjustments{.bright = value, .sharpness = value, .highlight = value, .fade = value};
        EXPECT_OK(QZSetMediaFilterAdjustment(still, &adjustments));
        EXPECT_OK(QZSetMediaChromaKey(still, 1, 0, 255, 0, 0, step, 2 * step, 0));
        EXPECT_OK(QZSetMediaContrast(video, 10 * step));
        EXPECT_OK(QZUpdateMediaLUTIntensity(video, value / 100));
        EXPECT_OK(QZUpdateGaussBlurIntensity(project, blur, value / 100));
        return project.snapshot(step / 10.0);
    };
    const Picture first = drag(1);
    drag(2);
    // The first two frames may make what they need. The count must be above 0 here, or the
    // wrappers were not reached and the zero below would prove nothing. The exchange also resets
    // it.
    ASSERT_GT(objectsMade.exchange(0), 0);
    // The pictures must differ from the first, which shows that the new values were really drawn
    // and not skipped.
    for (int step = 3; step < 9; ++step) EXPECT_GT(distance(drag(step), first), 10);
    EXPECT_EQ(objectsMade, 0);
}

}  // namespace
}  // namespace tervyn::test
