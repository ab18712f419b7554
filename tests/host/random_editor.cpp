/*
 * Makes random but repeatable edits to a project through the library's C interface and counts
 * which kinds succeed. EditingStock prepares the files and doodles that the edits draw on. Each
 * call of edit() picks one family of edits, and most families then pick one of several calls on a
 * recently made object. The handles of what was made are kept in lists, one for each kind, so
 * later edits can change or delete it; a handle has to leave its list when its object is deleted,
 * or a later edit would use a dead one.
 */
#include "tests/host/random_editor.h"

#include "tests/support/clips.h"
#include "tests/support/package.h"

namespace tervyn::test {
namespace {

// Besides a plain word, these cover a line break, right-to-left text mixed with left-to-right, and
// a longer line.
constexpr const char* kTexts[] = {"Harbour", "two\nlines", "שלום and hello", "A rather longer line of text"};

}  // namespace

EditingStock::EditingStock() : strokes(kWidth, kHeight), mosaic(kWidth, kHeight) {
    const Picture quadrants = Picture::quadrants(kWidth, kHeight);
    still = stillFile(quadrants);
    // The order matters: editMedia takes media[2], the silent clip, as its mask video, and
    // addCaption takes the last entry, the GIF, as its sticker.
    media = {still, makeClip("voiced.mp4", {quadrants, Picture(kWidth, kHeight, kBlue)}, 1, 10, 440),
             makeClip("silent.mp4", {Picture(kHeight, kWidth, kRed)}),
             makeWithFfmpeg("loop.gif", "-f lavfi -i testsrc=d=1:s=48x32:r=5")};
    transitions = {still, examplePackage("transitions/ripple"), examplePackage("transitions/left")};
    music = makeTone("music.wav", 2);
    // A cube file lists its entries with red changing fastest. The first entry, for black, is
    // white, and the second, for red, is cyan, so the table inverts each colour.
    lut = scratchFile("invert.cube", "LUT_3D_SIZE 2\n1 1 1\n0 1 1\n1 0 1\n0 0 1\n1 1 0\n0 1 0\n1 0 0\n0 0 0\n");
    strokes.stroke(kYellow, {{10, 10}, {50, 40}, {80, 10}}, 6, examplePreset("chalk"));
    strokes.floodFill(kGreen, {2, 50});
    // stroke() gives back the stroke it added, so its mask type can be changed in place.
    mosaic.stroke(kWhite, {{10, 27}, {80, 27}}).nStrokeMaskType = DOODLE_MASK_SQUARES;
}

RandomEditor::RandomEditor(QZProject* project, EditingStock& stock, unsigned seed)
    : project_(project), stock_(stock), random_(seed) {
    // Starts with one scene and one caption, so that the first edits have something to work on.
    addScene();
    addCaption();
}

void RandomEditor::edit(Tally& tally) {
    static constexpr std::pair<const char*, bool (RandomEditor::*)()> kFamilies[] = {
        {"new scene", &RandomEditor::addScene},        {"scene", &RandomEditor::editScene},
        {"media", &RandomEditor::editMedia},           {"look", &RandomEditor::editLook},
        {"transition", &RandomEditor::editTransition}, {"effect layer", &RandomEditor::editEffectLayer},
        {"sound", &RandomEditor::editSound},           {"new caption", &RandomEditor::addCaption},
        {"caption", &RandomEditor::editCaption},       {"image caption", &RandomEditor::editImageCaption},
        {"doodle", &RandomEditor::editDoodle},
    };
    const auto& [name, make] = kFamilies[below(std::size(kFamilies))];
    // The chosen member function returns a bool, so a success adds 1 to its family's count and a
    // failure adds 0.
    tally[name] += (this->*make)();
}

RandomEditor::Span RandomEditor::span() {
    // With fraction() from 0 to 1, the start lies in the first third of the busy time and the end
    // in its second half, so the start always comes before the end. For 6 busy seconds that is 0
    // to 2 and 3 to 6. Braces evaluate in order, so a seed always gives the same span.
    return {seconds(fraction() * kBusySeconds / 3), seconds((1 + fraction()) * kBusySeconds / 2)};
}

QZRect RandomEditor::rect() {
    // The left and top edges stay at or below 0.4 and the right and bottom edges at or above 0.6,
    // so the rectangle is never empty and never leaves the frame.
    return {fraction() * 0.4f, fraction() * 0.4f, 0.6f + fraction() * 0.4f, 0.6f + fraction() * 0.4f};
}

// Main-track scenes follow each other without a gap, so that transitions join them.
bool RandomEditor::addScene() {
    QZScene* scene = nullptr;
    // One-second scenes fill the main track until it reaches kBusySeconds; from then on new scenes
    // are picture-in-picture, at random times that may overlap.
    if (trackEnd_ < seconds(kBusySeconds)) {
        scene = QZCreateScene(trackEnd_, trackEnd_ + QZ_SECOND);
        trackEnd_ += QZ_SECOND;
    } else {
        const auto [start, end] = span();
        scene = QZCreatePIPScene(start, end);
    }
    // The scene is recorded before its media are added. If the media are refused, the project
    // never gets the scene, but later edits may still pick it.
    scenes_.push_back(scene);
    return keep(media_, QZSceneAddMedia(scene, anyOf(stock_.media))) && QZAddScene(project_, scene) > 0;
}

// An edit that finds no record of its kind makes one, so that every family gets its successes whatever the seed.

bool RandomEditor::editScene() {
    if (scenes_.empty()) return addScene();
    QZScene* scene = recent(scenes_);
    const Span time = span();
    QZRect place = rect();
    // The choices are lambdas, so only the chosen one calls the library. They return a bool or the
    // library's result code, and oneOf makes a single bool of either.
    return oneOf([&] { return QZUpdateSceneTimeline(scene, time.start, time.end); },
                 [&] { return QZSetSceneStatus(scene, below(3)); }, [&] { return QZSetSceneRepeat(scene, below(2)); },
                 [&] { return QZSetPIPSceneLevel(project_, scene, below(4)); },
                 [&] { return QZSetSceneBackGroundGaussBlur(scene, fraction()); },
                 [&] { return QZSetSceneBackGroundImage(scene, stock_.still.c_str()); },
                 [&] { return QZSetSceneTag(scene, "tagged"); },
                 [&] { return keep(media_, QZSceneAddMedia(scene, anyOf(stock_.media))); },
                 [&] { return QZAddOverlay(project_, anyOf(stock_.media), time.start, time.end) != nullptr; },
                 [&] { return QZAddSticker(project_, anyOf(stock_.media), time.start, time.end, &place) != nullptr; },
                 [&] { return QZClearOverlay(project_); },
                 [&] {
                     // Its media go with it, and their addresses may next belong to another thread's.
                     media_.clear();
                     // media_ does not record which scene a media belongs to, so the whole list is
                     // dropped, not only this scene's part. take() removes the scene from scenes_,
                     // so no later edit picks it again.
                     return QZDeleteScene(take(scenes_));
                 });
}

bool RandomEditor::editMedia() {
    if (media_.empty()) return addScene();
    QZMedia* media = recent(media_);
    QZRect place = rect();
    const QZSpeedPoint curve[] = {{0, 0.5}, {1, 2}};
    const QZKeyFrame keyFrame{.time = span().start, .angle = 90 * fraction(), .showRect = place, .alpha = 1};
    // Has to hold the 16x16 picture asked for below, at four bytes a pixel: 1024 bytes.
    std::vector<uint8_t> thumbnail(16 * 16 * sizeof(Rgba));
    return oneOf([&] { return QZSetMediaShowRect(media, &place); }, [&] { return QZSetMediaClip(media, &place); },
                 [&] { return QZSetMediaCutTime(media, seconds(fraction() / 2), 0); },
                 [&] { return QZSetMediaPlaySpeed(media, 0.5 + fraction()); },
                 [&] { return QZSetMediaCurvePoint(media, curve, 2); },
                 [&] { return QZSetMediaDisplayMode(media, below(4)); },
                 [&] { return QZSetMediaRotateAngle(media, 90 * below(4)); },
                 [&] { return QZSetMediaCaptionAnimation(media, below(QZ_ENTER_RISE_MIRRORED + 1)); },
                 [&] { return QZSetMediaMaskVideo(media, below(2) ? stock_.media[2].c_str() : nullptr); },
                 [&] { return QZSetMediaFFmpegFilter(media, below(2) ? "hflip" : nullptr); },
                 [&] { return QZMediaAddKeyFrameAnimation(media, &keyFrame) != nullptr; },
                 [&] { return QZGetMediaSnapshot(media, 16, 16, thumbnail.data()); },
                 [&] { return QZSceneDeleteMedia(take(media_)); });
}

bool RandomEditor::editLook() {
    if (media_.empty()) return addScene();
    QZMedia* media = recent(media_);
    const QZRect region = rect();
    const QZBlur blur{.type = QZ_BLUR_GAUSSIAN, .strength = fraction()};
    // Named here so that the string outlives the call that reads its c_str(). The packages named
    // inside a lambda last until the end of their own call, which is enough.
    const std::string animation = examplePackage("animations/pop_in");
    // below(n) stops at n - 1, so the + 1 at the blend mode lets the last mode,
    // QZ_BLEND_COLOR_DODGE, be drawn too.
    return oneOf([&] { return QZSetMediaBright(media, below(100)); },
                 [&] { return QZSetMediaSharp(media, below(100)); },
                 [&] { return QZSetMediaLUT(media, stock_.lut.c_str(), fraction()); },
                 [&] { return QZSetMediaBlur(media, &blur); },
                 [&] { return QZSetMediaBlendMode(media, below(QZ_BLEND_COLOR_DODGE + 1)); },
                 [&] { return QZSetMediaChromaKey(media, 1, 0, 255, 0, 40, 10, 10, below(4)); },
                 [&] { return QZSetMediaBeautyBlurIntensity(media, below(100)); },
                 [&] { return QZSetMediaSpecialEffect(media, examplePackage("effects/bloom").c_str(), 0, 0); },
                 [&] { return QZSetMediaAnimation(media, animation.c_str(), below(3), 0, QZ_SECOND); },
                 [&] { return QZAddMediaMaskFromConfig(media, examplePackage("masks/heart").c_str()) != nullptr; },
                 [&] { return QZMediaAddMosaic(media, &region) != nullptr; }, [&] { return QZMediaClearMask(media); });
}

bool RandomEditor::editTransition() {
    if (scenes_.empty()) return addScene();
    QZScene* scene = recent(scenes_);
    // One draw in four removes the transition instead of setting one.
    if (below(4) == 0) return QZDeleteSceneTransition(project_, scene) > 0;
    // The result of setting the mode is ignored; only setting the transition decides whether the
    // edit counts. Its 0.6 seconds are shorter than a main-track scene as first made, which lasts
    // one second.
    QZSetSceneTransitionMode(project_, scene, QZ_TRANSITION_BEFORE_CUT + below(3));
    return QZSetSceneTransition(project_, scene, anyOf(stock_.transitions), seconds(0.6)) > 0;
}

bool RandomEditor::editEffectLayer() {
    const Span time = span();
    const QZRect region = rect();
    const std::string package = examplePackage("effects/color_split");
    // Updating and deleting need an existing layer, so the first one is always a mosaic.
    if (layers_.empty()) return keep(layers_, QZAddMosaic(project_, &region, 0.1f, time.start, time.end));
    return oneOf([&] { return keep(layers_, QZAddLUT(project_, stock_.lut.c_str(), 1, time.start, time.end)); },
                 [&] { return keep(layers_, QZAddMosaic(project_, &region, 0.1f, time.start, time.end)); },
                 [&] { return keep(layers_, QZAddGaussBlur(project_, &region, 0.5f, time.start, time.end)); },
                 [&] { return keep(layers_, QZAddSpecialEffect(project_, package.c_str(), 0, time.start, time.end)); },
                 [&] { return QZUpdateEffectTimeline(recent(layers_), time.start, time.end); },
                 [&] { return QZUpdateEffectLevel(recent(layers_), below(4)); },
                 [&] { return QZDeleteEffect(take(layers_)); });
}

bool RandomEditor::editSound() {
    const Span time = span();
    // Used both to make the first sound and as one of the choices below.
    const auto add = [&] {
        return keep(sounds_, QZAddAudioMedia(project_, stock_.music.c_str(), 1, 0, 0, time.start, time.end));
    };
    if (sounds_.empty()) return add();
    return oneOf(
        add, [&] { return QZSetAudioMediaPlaySpeed(recent(sounds_), 0.5 + fraction()); },
        [&] { return QZSetAudioMediaEffect(recent(sounds_), below(4)); },
        [&] { return QZSetMediaAudioFactor(recent(media_), fraction()); },
        [&] { return QZDeleteAudioMedia(take(sounds_)); });
}

bool RandomEditor::addCaption() {
    const auto [start, end] = span();
    QZCaption* caption = nullptr;
    // About one caption in four is an animated sticker. It is created without times, so it gets
    // them from a separate call, whereas a text caption carries them in its block.
    if (below(4) == 0) {
        caption = QZCreateCaptionFromConfigure(stock_.media.back().c_str(), QZ_TEMPLATE_STICKER);
        QZUpdateCaptionTimeline(caption, start, end);
    } else {
        const CaptionParam block{.nStartTime = start,
                                 .nEndTime = end,
                                 .bStretch = 1,
                                 .fCenterX = fraction(),
                                 .fCenterY = fraction(),
                                 .fScale = 1,
                                 .fOpacity = 1};
        CaptionItemParam item{
            .szText = "Caption", .szFontName = "DejaVu Sans", .nFontSize = 14, .fAlpha = 1, .clrText = {1, 1, 1, 1}};
        caption = QZCreateCaption(&block);
        QZCreateCaptionItem(caption, &item);
    }
    // The caption is recorded before the project gets it, so one that the project refuses can
    // still be edited or deleted later. A caption that could not be made is never added.
    return keep(captions_, caption) && QZAddCaption(project_, caption) > 0;
}

bool RandomEditor::editCaption() {
    if (captions_.empty()) return addCaption();
    QZCaption* caption = recent(captions_);
    QZCaptionItem* item = QZCaptionGetItemCaption(caption, 0);
    const Span time = span();
    const CaptionItemStroke stroke{.fWidth = fraction(), .color = {1, 0, 0, 1}};
    // The selection begins at 0. The shortest text a caption can have here, such as "Harbour", has
    // seven letters, so an end of 3 lies inside all of them.
    const CaptionTextSelect selection{.nEnd = 3, .color = {0, 0, 1, 1}};
    const std::string letters = examplePackage(below(2) ? "animations/letter_wave" : "animations/karaoke");
    const std::string picture = examplePackage("animations/pop_in");
    return oneOf([&] { return QZUpdateCaptionItemText(item, kTexts[below(std::size(kTexts))]); },
                 [&] { return QZSetCaptionItemStroke(item, &stroke); },
                 [&] { return QZSetCaptionItemSelectText(item, &selection, 1); },
                 [&] { return QZSetCaptionItemEffectConfigure(item, examplePackage("text_effects/gold").c_str()); },
                 [&] { return QZSetCaptionItemAnimation(item, letters.c_str(), below(3), 0, QZ_SECOND); },
                 [&] { return QZSetCaptionStickerAnimation(caption, picture.c_str(), below(3), 0, QZ_SECOND); },
                 [&] { return QZSetCaptionScale(caption, 0.5f + fraction()); },
                 [&] { return QZUpdateCaptionTimeline(caption, time.start, time.end); },
                 [&] { return QZUpdateCaptionLevel(caption, below(4)); },
                 [&] { return QZCaptionBindScence(project_, caption, recent(scenes_)); },
                 [&] { return QZGetCaptionSize(caption).width > 0; }, [&] { return QZDeleteCaption(take(captions_)); },
                 [&] {
                     // QZClearCaptions ends the project's captions all at once, so the list is
                     // emptied with them and the next caption edit makes a new one.
                     captions_.clear();
                     return QZClearCaptions(project_);
                 });
}

bool RandomEditor::editImageCaption() {
    const Span time = span();
    const QZRect place = rect();
    // As with captions, the image caption is recorded first and then added to the project; the
    // edit succeeds only if both steps do.
    const auto create = [&] {
        QZMedia* added = QZCreateImageCaption(project_, stock_.still.c_str(), time.start, time.end, &place);
        return keep(imageCaptions_, added) && QZAddImageCaption(project_, added) > 0;
    };
    if (imageCaptions_.empty()) return create();
    return oneOf(
        create, [&] { return QZSetImageCaptionShowRect(project_, recent(imageCaptions_), &place); },
        [&] { return QZSetImageCaptionTimeLine(project_, recent(imageCaptions_), time.start, time.end); },
        [&] { return QZDeleteImageCaption(project_, take(imageCaptions_)); });
}

bool RandomEditor::editDoodle() {
    // Doodles have no list of their own. Adding, updating and clearing pass the same block of the
    // stock, so an update or a clear may come before any add and is then counted by whatever the
    // library answers. The last two choices do not check media_, which editScene may have emptied,
    // so recent() has to accept an empty list.
    return oneOf([&] { return QZAddDoodle(project_, &stock_.strokes.block); },
                 [&] { return QZUpdateDoodleParam(project_, &stock_.strokes.block); },
                 [&] { return QZClearDoodle(project_, &stock_.strokes.block); },
                 [&] { return QZAddMediaDoodleExMosaic(recent(media_), &stock_.mosaic.block); },
                 [&] { return QZClearMediaDoodleExMosaic(recent(media_)); });
}

}  // namespace tervyn::test
