// What the calls that do not refuse every handle answer for a null one and for one whose record is gone.
#include <functional>

#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

// Each member starts as null, so an empty Handles{} is the set of null handles that the table runs
// with.
struct Handles {
    QZProject* project = nullptr;
    QZScene* scene = nullptr;  // of the main track
    QZScene* pictureInPicture = nullptr;
    QZScene* effect = nullptr;
    QZMedia* media = nullptr;
    QZCaption* caption = nullptr;
};

// 1 stands for "nothing to do", QZ_ERROR_INVALID for a refusal of that kind.
struct Row {
    const char* call;
    // Makes the call with whichever members it needs, so one row serves for null handles and for
    // dead ones.
    std::function<int32_t(const Handles&)> run;
    int32_t forNull;
    int32_t forDead;
};

// A failure is cut down to its kind, to be compared with QZ_ERROR_INVALID. Results from 0 up pass
// through as they are, so "nothing to do" stays apart from a refusal.
int32_t answer(int32_t result) {
    return result < 0 ? errorKindOf(result) : result;
}

// Everything of the project goes with it.
Handles deadHandles(const std::string& still) {
    TestProject project;
    Handles handles{.project = project};
    handles.scene = project.add(still).scene;
    handles.media = QZGetStickerMedia(handles.scene);
    handles.pictureInPicture = project.addPictureInPicture(still, {0.5f, 0.5f, 1, 1}).scene;
    const QZRect half{0, 0, 0.5f, 1};
    handles.effect = QZAddGaussBlur(project, &half, 0.5f, 0, QZ_SECOND);
    // Fields not named here are zero. The end time, scale and opacity are given so that the
    // caption has a length, a size and is visible.
    const CaptionParam param{.nEndTime = QZ_SECOND, .bStretch = 1, .fScale = 1, .fOpacity = 1};
    handles.caption = QZCreateCaption(&param);
    EXPECT_OK(QZAddCaption(project, handles.caption));
    // A handle that is null here would make its dead rows test the null case a second time, so the
    // ones made by these calls are checked while the project still lives.
    EXPECT_TRUE(handles.media && handles.pictureInPicture && handles.effect && handles.caption);
    // release() takes the project away from its wrapper, so it is destroyed here and not a second
    // time when the wrapper goes out of scope. The pointers returned keep their values, while what
    // they stood for is gone.
    EXPECT_OK(QZVirtualVideoDestory(project.release()));
    return handles;
}

// The rows fall into groups. Most setters of a scene, effect, media or caption have nothing to do
// for null but refuse a dead handle. Preview controls, and the project's background colour, do the
// opposite: null is refused and a dead project has nothing to do. Stopping a snapshot and reading
// the preview or the draw elements answer both with "done". A scene's background colour,
// QZPreviewInit and QZDeleteCaption refuse both. A change to how one of these calls checks its
// handle should change its row here.
TEST(HandleAnswers, NullAndDeadHandlesGetNothingToDoOrKind17AsEachCallSays) {
    constexpr int32_t kDone = QZ_OK;
    constexpr int32_t kRefused = QZ_ERROR_INVALID;
    // A real picture file, so that a refusal can come from the handle and not from a path that
    // cannot be read.
    const std::string still = stillFile(Picture::quadrants(32, 18));
    const QZColor green{0, 1, 0, 1};
    // Room for 64 by 36 pixels of four bytes each, 9216 in all, so the buffer for the preview
    // image is neither null nor empty.
    std::vector<uint8_t> pixels(64 * 36 * 4);
    const Row rows[] = {
        {"QZSetSceneRepeat", [](const Handles& h) { return QZSetSceneRepeat(h.scene, 1); }, kDone, kRefused},
        {"QZSetSceneStatus", [](const Handles& h) { return QZSetSceneStatus(h.scene, 0); }, kDone, kRefused},
        {"QZSetSceneBackGroundColor", [&](const Handles& h) { return QZSetSceneBackGroundColor(h.scene, &green); },
         kRefused, kRefused},
        {"QZSetSceneBackGroundImage",
         [&](const Handles& h) { return QZSetSceneBackGroundImage(h.scene, still.c_str()); }, kDone, kRefused},
        {"QZSetSceneBackGroundImage with a null path",
         [](const Handles& h) { return QZSetSceneBackGroundImage(h.scene, nullptr); }, kDone, kRefused},
        {"QZSetSceneBackGroundGaussBlur", [](const Handles& h) { return QZSetSceneBackGroundGaussBlur(h.scene, 0.5f); },
         kDone, kRefused},
        {"QZClearSceneBackGround", [](const Handles& h) { return QZClearSceneBackGround(h.scene); }, kDone, kRefused},
        {"QZSetPIPSceneLevel", [](const Handles& h) { return QZSetPIPSceneLevel(h.project, h.pictureInPicture, 2); },
         kDone, kRefused},
        {"QZSetPIPSceneLevel below level 0",
         [](const Handles& h) { return QZSetPIPSceneLevel(h.project, h.pictureInPicture, -1); }, kDone, kRefused},
        {"QZUpdatePIPSceneLevel",
         [](const Handles& h) { return QZUpdatePIPSceneLevel(h.project, h.pictureInPicture, 2); }, kDone, kRefused},
        {"QZUpdateEffectLevel", [](const Handles& h) { return QZUpdateEffectLevel(h.effect, 2); }, kDone, kRefused},
        {"QZSetSceneTransitionMode",
         [](const Handles& h) { return QZSetSceneTransitionMode(h.project, h.scene, QZ_TRANSITION_AFTER_CUT); }, kDone,
         kRefused},
        {"QZSetSceneTransitionWithGrayImage",
         [&](const Handles& h) {
             // The row after this one passes an empty path and expects the same answers, so for
             // null and dead handles the path makes no difference.
             return QZSetSceneTransitionWithGrayImage(h.project, h.scene, still.c_str(), QZ_SECOND);
         },
         kDone, kRefused},
        {"QZSetSceneTransitionWithGrayImage with an empty path",
         [](const Handles& h) { return QZSetSceneTransitionWithGrayImage(h.project, h.scene, "", QZ_SECOND); }, kDone,
         kRefused},
        {"QZSetMediaCaptionAnimation",
         [](const Handles& h) { return QZSetMediaCaptionAnimation(h.media, QZ_ENTER_RISE_MIRRORED); }, kDone, kRefused},
        {"QZSetMediaCaptionAnimationTime",
         [](const Handles& h) { return QZSetMediaCaptionAnimationTime(h.media, QZ_SECOND / 2); }, kDone, kRefused},
        {"QZSetCaptionStickerAnimation",
         [](const Handles& h) {
             // The next row asks for slot 7 and expects the same two answers: the handle decides
             // before the slot does.
             return QZSetCaptionStickerAnimation(h.caption, nullptr, QZ_ANIMATION_SLOT_IN, 0, QZ_SECOND);
         },
         kDone, kRefused},
        {"QZSetCaptionStickerAnimation in slot 7",
         [](const Handles& h) { return QZSetCaptionStickerAnimation(h.caption, nullptr, 7, 0, QZ_SECOND); }, kDone,
         kRefused},
        {"QZSetCaptionStickerAnimationCycleDuration",
         [](const Handles& h) { return QZSetCaptionStickerAnimationCycleDuration(h.caption, QZ_SECOND); }, kDone,
         kRefused},
        {"QZStopSnapShot", [](const Handles& h) { return QZStopSnapShot(h.project); }, kDone, kDone},
        {"QZGetPreviewingImageData",
         [&](const Handles& h) {
             int32_t width = 0;
             int32_t height = 0;
             return QZGetPreviewingImageData(h.project, QZ_FRAME_RGBA, &width, &height, pixels.data(),
                                             static_cast<int32_t>(pixels.size()));
         },
         kDone, kDone},
        {"QZGetDrawElements",
         [](const Handles& h) {
             // With a null list and a count of 0 there is nowhere to put elements, so the row is
             // about the answer alone.
             int32_t count = 0;
             return QZGetDrawElements(h.project, nullptr, &count);
         },
         kDone, kDone},
        {"QZPreview", [](const Handles& h) { return QZPreview(h.project); }, kRefused, kDone},
        {"QZPreviewPause", [](const Handles& h) { return QZPreviewPause(h.project); }, kRefused, kDone},
        {"QZPreviewConintue", [](const Handles& h) { return QZPreviewConintue(h.project); }, kRefused, kDone},
        {"QZPreviewStop", [](const Handles& h) { return QZPreviewStop(h.project); }, kRefused, kDone},
        {"QZPreviewSeek", [](const Handles& h) { return QZPreviewSeek(h.project, 0); }, kRefused, kDone},
        {"QZPreviewSeek2", [](const Handles& h) { return QZPreviewSeek2(h.project, 0, 1); }, kRefused, kDone},
        {"QZPreviewLock", [](const Handles& h) { return QZPreviewLock(h.project, 1); }, kRefused, kDone},
        {"QZPreviewRefresh", [](const Handles& h) { return QZPreviewRefresh(h.project); }, kRefused, kDone},
        {"QZSetPreviewFullScreen", [](const Handles& h) { return QZSetPreviewFullScreen(h.project, 1); }, kRefused,
         kDone},
        {"QZSetBackGroundColor", [](const Handles& h) { return QZSetBackGroundColor(h.project, 0, nullptr); }, kRefused,
         kDone},
        // Any other call refuses both, as these do.
        {"QZPreviewInit", [](const Handles& h) { return QZPreviewInit(h.project); }, kRefused, kRefused},
        {"QZDeleteCaption", [](const Handles& h) { return QZDeleteCaption(h.caption); }, kRefused, kRefused},
    };
    // Made once and shared by the rows, which is possible because no call may bring a dead handle
    // back or change it. The rows take handles as an argument, so the table could be written
    // before these existed.
    const Handles dead = deadHandles(still);
    for (const Row& row : rows) {
        // The braces make a Handles with null in each member, the project included.
        EXPECT_EQ(answer(row.run({})), row.forNull) << row.call << " with null handles";
        EXPECT_EQ(answer(row.run(dead)), row.forDead) << row.call << " with the handles of a destroyed project";
    }
}

// Here the project lives on and the caption alone is gone, unlike in the table, where the caption
// went with its project. The refusal therefore has to come from the caption's own record.
TEST(HandleAnswers, ADeletedCaptionIsRefusedWhereANullOneHasNothingToDo) {
    TestProject project;
    const CaptionParam param{.nEndTime = QZ_SECOND, .bStretch = 1, .fScale = 1, .fOpacity = 1};
    QZCaption* caption = QZCreateCaption(&param);
    ASSERT_OK(QZAddCaption(project, caption));
    // Succeeds while the caption exists, which shows that the refusal of the same call below comes
    // from the deletion and not from its arguments.
    ASSERT_OK(QZSetCaptionStickerAnimationCycleDuration(caption, QZ_SECOND));
    ASSERT_OK(QZDeleteCaption(caption));
    // The variable still holds the old pointer, which is not null, so this must not get the
    // "nothing to do" that a null caption gets.
    EXPECT_ERROR(QZSetCaptionStickerAnimation(caption, nullptr, QZ_ANIMATION_SLOT_OUT, 0, QZ_SECOND), QZ_ERROR_INVALID);
    EXPECT_ERROR(QZSetCaptionStickerAnimationCycleDuration(caption, QZ_SECOND), QZ_ERROR_INVALID);
}

}  // namespace
}  // namespace tervyn::test
