// Calls each export of the linker's list with zeros and nulls. The list is generated, so none can be missed.
#include <tuple>

#include "tests/support/package.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

// One handle of each kind that an export can take first, and those that hang from them.
using Handles = std::tuple<QZProject*, PEPicture*, QZScene*, QZMedia*, QZAudioMedia*, QZCaption*, QZCaptionItem*,
                           QZCaptionItemAnimation*, QZCaptionKeyFrame*, QZMask*, QZMaskKeyFrameHandle*,
                           QZKeyFrameHandle*, QZMosaic*, QZDeLogo*, QZZoom*, QZMediaReader*, QZMediaReverse*>;

// Chooses the argument for one parameter by its exact type. A QZMedia* parameter gets the tuple's
// media, while an int32_t, a float or a pointer type that the tuple lacks gets zero or null.
// std::get by type compiles only while each type stands in Handles once, so a second handle of the
// same kind cannot be added.
template <typename Parameter, typename... Handle>
Parameter handleOrZero(const std::tuple<Handle...>& handles) {
    if constexpr ((std::is_same_v<Parameter, Handle> || ...)) {
        return std::get<Parameter>(handles);
    } else {
        return {};
    }
}

// The parameter types are deduced from the function pointer, so one template serves exports of any
// signature. An export without parameters expands to an empty pack that never reads handles, hence
// the maybe_unused.
template <typename Result, typename... Parameters>
void callWithZeros(Result (*function)(Parameters...), [[maybe_unused]] const Handles& handles) {
    function(handleOrZero<Parameters>(handles)...);
}

struct Export {
    const char* name;
    // A lambda without captures converts to this plain pointer, which gives exports of different
    // signatures one common type for the table.
    void (*call)(const Handles&);
};

const Export kExports[] = {
#define EXPORT(name) {#name, [](const Handles& handles) { callWithZeros(name, handles); }},
#include "tests/exports.inc"
#undef EXPORT
};

class EveryExport : public testing::Test {
protected:
    // Parents come before what hangs from them: the item needs the caption, and the mask key frame
    // needs both media and mask. The braced list in the return is evaluated from left to right.
    Handles makeHandles(TestProject& project) const {
        const QZRect rect{0.25f, 0.25f, 0.75f, 0.75f};
        const CaptionParam captionParam{.nEndTime = QZ_SECOND, .bStretch = 1, .fScale = 1, .fOpacity = 1};
        CaptionItemParam itemParam{.szText = "a", .szFontName = "DejaVu Sans", .nFontSize = 10, .fAlpha = 1};
        const CaptionKeyFrame captionKey{.fScale = 1};
        const QZMaskKeyFrame maskKey{};
        const QZKeyFrame key{.alpha = 1};

        const auto [scene, media] = project.add(still);
        QZCaption* caption = QZCreateCaption(&captionParam);
        QZCaptionItem* item = QZCreateCaptionItem(caption, &itemParam);
        EXPECT_OK(QZAddCaption(project, caption));
        QZMask* mask = QZAddMediaMaskFromConfig(media, examplePackage("masks/linear").c_str());
        return {project,
                PEVirtualImageCreate(),
                scene,
                media,
                QZAddAudioStream(project),
                caption,
                item,
                QZAddCaptionItemAnimation(item, examplePackage("animations/letter_wave").c_str(), 0, QZ_SECOND),
                QZCreateCaptionKeyFrameAniamtion(caption, &captionKey),
                mask,
                QZMediaAddMaskKeyFrameAnimation(media, mask, &maskKey),
                QZMediaAddKeyFrameAnimation(media, &key),
                QZMediaAddMosaic(media, &rect),
                QZMediaAddDeLogo(media, &rect),
                QZMediaAddZoom(media, 0, QZ_SECOND, &rect),
                QZMediaSnapshotOpen(still.c_str()),
                QZMediaReverseCreate()};
    }

    // Everything but the project.
    static void release(const Handles& handles) {
        // The project has to be alive here, since the three clear calls take it. The picture, the
        // reader and the reverse were made without a project and are closed one by one.
        QZProject* project = std::get<QZProject*>(handles);
        QZClearScenes(project);
        QZClearCaptions(project);
        QZClearAudioMedias(project);
        PEVirtualImageDestory(std::get<PEPicture*>(handles));
        QZMediaSnapshotClose(std::get<QZMediaReader*>(handles));
        QZMediaReverseClose(std::get<QZMediaReverse*>(handles));
    }

    const std::string still = stillFile(Picture(128, 72, kRed));
};

// Each export gets a fresh project, because a call may destroy or clear what the next one needs.
// The last call passes pointers whose objects have been released.
TEST_F(EveryExport, SurvivesZerosWithoutHandlesAndWithLiveAndStaleOnes) {
    for (const auto& [name, call] : kExports) {
        SCOPED_TRACE(name);
        TestProject project;
        const Handles handles = makeHandles(project);
        // A handle that could not be made would be null and turn the live call into another call
        // with zeros.
        ASSERT_TRUE(std::apply([](auto*... handle) { return (handle && ...); }, handles));
        call({});
        call(handles);
        release(handles);
        QZVirtualVideoDestory(project.release());
        call(handles);
    }
}

// One project serves the whole loop, so whatever a call leaves behind is carried into the
// following rounds.
TEST_F(EveryExport, LeavesAPreviewDrawingAfterZeros) {
    TestProject project;
    project.startPreview();
    for (const auto& [name, call] : kExports) {
        // Later rounds still need this project and its preview. The names are compared as strings
        // because comparing two const char* would compare addresses.
        if (name == std::string("QZVirtualVideoDestory") || name == std::string("QZCloseMediaEditor")) continue;
        SCOPED_TRACE(name);
        const Handles handles = makeHandles(project);
        call(handles);
        project.addPictureInPicture(still, {0.5f, 0.5f, 1, 1});
        // The pixel lies near the lower right corner, inside the rectangle that starts at half the
        // width and height.
        ASSERT_THAT(project.snapshot().at(120, 66), IsColor(kRed));
        release(handles);
    }
}

}  // namespace
}  // namespace tervyn::test
