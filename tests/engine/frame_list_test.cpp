// What the engine evaluates itself, and the shape of the lists that it hands over.
#include <cstring>

#include "platform/files.h"
#include "tests/engine/test_slide.h"

namespace tervyn::test {
namespace {

using testing::ElementsAre;

// Each test builds a slide out of stills, clips and groups, asks slide.at(time) for the list of
// elements at that moment, and compares the entries with values worked out by hand. The members
// are initialised in the order they stand, and png reads the file that quadrants has just written,
// so those two must not change places.
class FrameListTest : public testing::Test {
protected:
    // Joins the file names of the listed elements, without their folders, in list order. With
    // one-letter stills a whole stacking order becomes a short string, and "aed" means that a lies
    // at the bottom and d on top.
    std::string names(int64_t time) {
        std::string text;
        for (const Seen& seen : slide.at(time)) text += seen.path + std::string_view(seen.path).rfind('/') + 1;
        return text;
    }
    // A still whose name is one letter.
    std::string still(const char* name) { return scratchFile(name, png); }
    // Places a picture of a whole group as an element of the given group. The times count from the
    // start of that group, not from the start of the slide.
    SlideSource* addGroupPicture(SlideGroup* group, const ElementMoveParam& placement, int64_t start, int64_t end) {
        SlideSource* source = apiAddMediaSource(slide, kGroupVideoSource, 0, 0);
        slide.addElement(group, source, placement, start, end);
        return source;
    }

    // The numbers in the tests below depend on this size: a quarter of the picture is 50 wide or
    // 25 high.
    const std::string quadrants = Picture::quadrants(200, 100).save(scratchPath("quadrants.png"));
    const std::string png = runCommand("cat " + quadrants);
    TestSlide slide;
};

TEST_F(FrameListTest, StacksGroupsAndElementsBottomFirst) {
    // The groups are a (0 to 2 s), b (1 to 2 s) and z (3 to 4 s). The group of c goes below that
    // of a and the group of d directly above it, while e joins the group of a itself.
    const auto a = slide.addClip(still("a"), 0, 2 * kSec);
    const auto b = slide.addClip(still("b"), kSec, 2 * kSec);
    slide.addClip(still("z"), 3 * kSec, 4 * kSec);
    slide.addElement(apiCreateSlideBeforeGroup(slide, a.group, 0, 2 * kSec, nullptr),
                     apiAddMediaSource(slide, still("c").c_str(), 0, 0), {}, kSec / 2, 0);
    slide.addElement(apiCreateSlideGroup2(slide, a.group, 0, 2 * kSec, nullptr),
                     apiAddMediaSource(slide, still("d").c_str(), 0, 0));
    SlideElement* e = slide.addElement(a.group, apiAddMediaSource(slide, still("e").c_str(), 0, 0));
    // At 0 s c is missing because it starts at half a second; its end of 0 does not cut it off,
    // since it shows at 1 s. An end is exclusive, so 2 s is empty. Times outside the slide are
    // pulled back into it: -1000 gives the first moment and 99 s the last one, where z is still
    // visible.
    EXPECT_EQ(names(0), "aed");
    EXPECT_EQ(names(kSec), "caedb");
    EXPECT_EQ(names(2 * kSec), "");
    EXPECT_EQ(names(-1000), "aed");
    EXPECT_EQ(names(99 * kSec), "z");

    // Level 1 puts e below a within their group, and the whole group then moves above b. The
    // groups of c and d stay where they were, hence "cdbea".
    apiUpdateElementLevel(slide, a.group, e, 1);
    apiChangeGroupOrderAfterGroup(slide, a.group, b.group);
    EXPECT_EQ(names(kSec), "cdbea");
    // A show status of 1 hides. With b and e hidden, "cdbea" shrinks to "cda".
    apiSetSlideGroupShowStatus(slide, b.group, 1);
    apiSetSlideEelementShowStatus(slide, a.group, e, 1);
    EXPECT_EQ(names(kSec), "cda");

    // Clearing the group takes its elements and sources along. The old handles to e and to the
    // source of a must then be refused with an error, not followed.
    ASSERT_EQ(apiClearSlideGroup(slide, a.group, 1), kOk);
    EXPECT_EQ(names(kSec), "cd");
    EXPECT_THAT(apiDeleteGroupElement(slide, a.group, e, 1), IsError(ErrorKind::Invalid));
    EXPECT_THAT(apiSetMediaFlip(slide, a.source, 1), IsError(ErrorKind::Invalid));
}

TEST_F(FrameListTest, RepeatingGroupStartsItsMediaOver) {
    SlideGroup* group = apiCreateSlideGroup(slide, kSec, 9 * kSec, nullptr);
    slide.addElement(group, apiAddMediaSource(slide, still("a").c_str(), 0, 0), {}, 0, kSec);
    slide.addElement(group, apiAddMediaSource(slide, still("b").c_str(), 0, 0), {}, kSec, 2 * kSec);
    // 4 s is 3 s into the group, and its content lasts just 2 s, so nothing shows until the group
    // repeats.
    EXPECT_EQ(names(4 * kSec), "");
    apiSlideGroupRepeatPlay2(slide, group, 1);
    // The repeat period is the 2 s of content. 3 s is 2 s into the group and wraps to 0, which is
    // a; 4 s wraps to 1 s, which is b.
    EXPECT_EQ(names(3 * kSec) + names(4 * kSec), "ab");
}

TEST_F(FrameListTest, EvaluatesMotionRotationAndFades) {
    slide.addClip(quadrants, kSec, 5 * kSec,
                  {.motion = MotionType::Move,
                   .clipEnd = {100, 0, 200, 60},
                   .displayStart = {-40, 0, 0, 20},
                   .displayEnd = {40, 8, 80, 28},
                   .rotationEnd = 360,
                   .transparency = 20,
                   .fadeIn = 2 * kSec,
                   .fadeOut = kSec,
                   .fadeInAmount = 100,
                   .fadeOutAmount = 50});
    // At 2 s a quarter of the 4 s clip has passed. Each edge moves on its own: the left edge of
    // the display goes from -40 to 40 and stands at -20, and the bottom edge of the clip goes from
    // 100 to 60 and stands at 90. With no start clip given, the motion begins at the whole
    // picture.
    const Seen early = slide.at(2 * kSec).at(0);
    EXPECT_THAT(early.show, IsRect(-20, 2, 20, 22));
    EXPECT_THAT(early.clip, IsRect(25, 0, 200, 90));
    // Fades multiply with the element's own transparency. Halfway through the fade in, half of the
    // 80 percent opacity is left, which is 40 percent, so the transparency is 60.
    EXPECT_EQ(std::tuple(early.rotation, early.progress, early.transparency), std::tuple(90, 25, 60));
    // At 3.5 s the fade in is over and the fade out, which covers the last second, has not begun,
    // so the plain value of 20 remains.
    EXPECT_EQ(slide.at(3 * kSec + kSec / 2).at(0).transparency, 20);
    // Halfway through a fade out to 50 the fade takes away 25 percent: 0.8 times 0.75 is 0.6, so
    // the transparency is 40. A straight blend from 20 to 50 would give 35.
    EXPECT_EQ(slide.at(4 * kSec + kSec / 2).at(0).transparency, 40);
    // An output of 192 by 24 in place of the slide's 96 by 48 doubles the horizontal positions and
    // halves the vertical ones.
    EXPECT_THAT(slide.at(2 * kSec, 192, 24).at(0).show, IsRect(-40, 1, 40, 11));
}

TEST_F(FrameListTest, WipesUncoverThePictureInPlace) {
    const auto clip = slide.addClip(quadrants, 0, 4 * kSec);
    // Replaces the wipe of the same element and evaluates it a quarter of the way through. The
    // shown area and the clip must shrink together, otherwise the picture would be squeezed and
    // not uncovered: 24 of 96 on the slide goes with 50 of 200 in the picture.
    const auto wipe = [&](WipeShape shape) {
        const WipeParam param{shape};
        const ElementMoveParam placement{.motion = MotionType::Wipe, .wipe = &param};
        apiUpdateElementMoveParam(slide, clip.group, clip.element, &placement);
        return slide.at(kSec).at(0);
    };
    EXPECT_THAT(wipe(WipeShape::Left).show, IsRect(0, 0, 24, 48));
    EXPECT_THAT(wipe(WipeShape::Left).clip, IsRect(0, 0, 50, 100));
    EXPECT_THAT(wipe(WipeShape::Bottom).show, IsRect(0, 36, 96, 48));
    EXPECT_THAT(wipe(WipeShape::CentreColumn).clip, IsRect(75, 0, 125, 100));
    // The clip counts in the unmirrored picture, so the left quarter on the slide now comes from
    // its right edge, 150 to 200.
    apiSetMediaFlip(slide, clip.source, kMirrorHorizontal);
    EXPECT_THAT(wipe(WipeShape::Left).clip, IsRect(150, 0, 200, 100));
    // At progress 0 nothing is uncovered, and the element is left out of the list; it does not
    // appear with an empty rectangle.
    EXPECT_TRUE(slide.at(0).empty());
}

TEST_F(FrameListTest, ClipListsAndZoomsEndUpInTheClip) {
    SlideSource* source = slide.addClip(quadrants, kSec, 9 * kSec).source;
    // The entries are given out of time order on purpose of the check: the later one stands first.
    // Their times count from the start of the clip, which is at 1 s.
    const ClipListEntry clips[] = {{{100, 50, 200, 100}, 2 * kSec}, {{0, 0, 100, 50}, 0}};
    apiSetMediaClipList(slide, source, 2, clips);
    // One second into the clip lies midway between the two entries, so each edge is the mean of
    // both. After the last entry its rectangle holds.
    EXPECT_THAT(slide.at(2 * kSec).at(0).clip, IsRect(50, 25, 150, 75));
    EXPECT_THAT(slide.at(8 * kSec).at(0).clip, IsRect(100, 50, 200, 100));
    apiSetMediaClipList(slide, source, 0, nullptr);

    ZoomItem zoom{kSec, kSec, 2 * kSec, 0.5f, 0, 1, 0.5f};
    FilterNode after{.kind = VFT_ID_BRIGHT};
    const FilterNode node{.kind = VFT_ID_ZOOM, .dataSize = sizeof zoom, .data = &zoom, .next = &after};
    apiSetMediaVideoFilter(slide, source, &node);
    // Both structures are wiped before the first evaluation, so the results below can be right
    // only if the call took over the whole chain, including the zoom data.
    zoom = {};
    after = {};
    // At 2 s the zoom is just starting and the clip is still unset. A quarter of a second later it
    // is halfway from the whole picture to the fractions 0.5, 0, 1, 0.5, which are (100, 0, 200,
    // 50) in pixels, so it stands at (50, 0, 200, 75).
    EXPECT_TRUE(slide.at(2 * kSec).at(0).clip.isZero());
    EXPECT_THAT(slide.at(2 * kSec + kSec / 4).at(0).clip, IsRect(50, 0, 200, 75));
    EXPECT_THAT(slide.at(3 * kSec).at(0).clip, IsRect(100, 0, 200, 50));
    EXPECT_THAT(slide.at(4 * kSec).at(0).filterKinds, ElementsAre(VFT_ID_ZOOM, VFT_ID_BRIGHT));
}

TEST_F(FrameListTest, TransitionHasBothSidesWithTheOutgoingOneFirst) {
    const std::string movie = makeNumberedClip("clip.mp4", 100);
    // Built against the order in time, and centred on the cut at 2 s.
    const auto next = slide.addClip(movie, 2 * kSec, 4 * kSec);
    // Starts the incoming clip at frame 60, so that its numbers cannot be confused with those of
    // the outgoing clip, which shows frames 0 to 49.
    apiSetMediaCutTime(slide, next.source, 2 * kSec + 10 * kFrame, 0);
    SlideGroup* before = apiCreateSlideGroup(slide, kSec, 2 * kSec, nullptr);
    const auto first = slide.addClip(movie, 0, 2 * kSec);
    SlideGroup* after = apiCreateSlideGroup(slide, 2 * kSec, 3 * kSec, nullptr);
    // Each side of the cut lacks one of the clips. Before the cut the incoming group stands still
    // on its first frame, and after it the outgoing group on its last.
    apiSetGroupSource(slide, before, next.group, HeldFrame::First);
    apiSetGroupSource(slide, after, first.group, HeldFrame::Last);
    GrayImageParam gray{};
    std::strcpy(gray.path, quadrants.c_str());
    // The half is given on the incoming pictures alone, yet the loop expects it on both sides.
    const int32_t halves[] = {1, 2};
    addGroupPicture(before, {.grayImage = &gray, .extra = &halves[0]}, 0, kSec);
    addGroupPicture(next.group, {.grayImage = &gray, .extra = &halves[1]}, 0, kSec);
    addGroupPicture(first.group, {}, kSec, 2 * kSec);
    addGroupPicture(after, {}, 0, kSec);

    // Just before the transition starts, elements carry no group key.
    EXPECT_EQ(slide.at(kSec - 1).at(0).groupKey, kNoGroupKey);
    // Ten frames into either second the progress is 10 of 25, or 40. In the first half the
    // outgoing clip runs at 25 + 10 = 35 and the incoming one is held at 60. In the second the
    // outgoing one is held at 49 and the incoming one runs at 60 + 10 = 70.
    for (const auto& [time, half, from, to] : {std::tuple{kSec + 10 * kFrame, TransitionHalf::First, 35, 60},
                                               {2 * kSec + 10 * kFrame, TransitionHalf::Second, 49, 70}}) {
        const std::vector<Seen> seen = slide.at(time);
        ASSERT_EQ(seen.size(), 4u);
        // Entries come in pairs, a group picture followed by the content of that group. Both share
        // a key, 1 for the outgoing pair and 2 for the incoming one.
        for (const int side : {0, 2}) {
            EXPECT_EQ(seen[side].kind, ElementKind::Group);
            EXPECT_EQ(std::pair(*seen[side].transitionHalf, seen[side].progress), std::pair(half, 40.0));
            EXPECT_EQ(std::pair(seen[side].groupKey, seen[side + 1].groupKey), std::pair(side / 2 + 1, side / 2 + 1));
        }
        EXPECT_EQ(std::pair(numberOf(seen[1].picture), numberOf(seen[3].picture)), std::pair(from, to));
        EXPECT_THAT(seen[2].gray, HasQuadrants());
        EXPECT_FALSE(seen[0].grayImage || seen[2].grayIsMask);
    }
}

TEST_F(FrameListTest, OverlappingGroupFadesDrawTheGroupOnce) {
    SlideGroup* group = slide.addClip(quadrants, 0, 2 * kSec).group;
    addGroupPicture(group, {.fadeIn = 2 * kSec, .fadeInAmount = 100}, 0, 2 * kSec);
    addGroupPicture(group, {.fadeOut = 2 * kSec, .fadeOutAmount = 100}, 0, 2 * kSec);
    const std::vector<Seen> seen = slide.at(kSec);
    // One group entry and one picture are expected, although two pictures of the group cover the
    // same time.
    ASSERT_EQ(seen.size(), 2u);
    // Each fade is half done and leaves 0.5 of the opacity. Together they leave 0.25, so the
    // transparency is 75.
    EXPECT_EQ(seen[0].transparency, 75);
}

TEST_F(FrameListTest, OpaqueMaskImageMasksByItsBrightness) {
    // The markers make this gray image a mask; the transition test above leaves them zero and gets
    // no mask.
    GrayImageParam mask{.markers = {kMaskImageMarker, kMaskImageMarker}};
    std::strcpy(mask.path, Picture(8, 8, kBlack).fill({0, 0, 4, 4}, kWhite).save(scratchPath("mask.png")).c_str());
    slide.addClip(quadrants, 0, kSec, {.grayImage = &mask});
    const Seen seen = slide.at(0).at(0);
    EXPECT_TRUE(seen.grayIsMask);
    // White keeps the picture and black removes it, even though every pixel of the image file is
    // opaque.
    EXPECT_THAT(seen.gray, HasQuadrants(kWhite, kClear, kClear, kClear));
}

TEST_F(FrameListTest, TreeMovesHidesAndGoesAsAWhole) {
    SlideGroup* top = slide.addClip(still("a"), 0, 9 * kSec).group;
    const PixelRect display{8, 8, 40, 24};
    SlideNode* base = apiAddLeftNode(slide, kMainPictureSource, MixMode::None, kSec, 5 * kSec, &display, nullptr);
    SlideNode* media = apiAddLeftNode(slide, makeNumberedClip("clip.mp4", 25).c_str(), MixMode::Screen, kSec, 5 * kSec,
                                      &display, nullptr);
    FilterNode tag{.kind = VFT_ID_SCENE_LEVEL};
    // The two filters are chained, but just the scene level one is expected in the first list
    // entry below.
    const FilterNode other{.kind = VFT_ID_BRIGHT, .next = &tag};
    apiSetMediaVideoFilter(slide, apiGetBlendNodeMedia(slide, media), &other);
    SlideNode* root = apiCreateFatherNode(slide, base, media, MixMode::None);
    apiSetNodeRepeat(slide, root);
    apiSetNodeBeforeGroup(slide, top);
    ASSERT_EQ(apiAddRootNode(slide, root), kOk);
    apiUpdateNodeTimeline(slide, root, 2 * kSec, 6 * kSec);

    int number = -1;
    slide.onEncode = [&](const FrameInfo& frame) {
        // Frames without a tree leave number alone. It starts at -1, so the later check for 3 also
        // proves that a tree was handed over.
        if (!frame.elements->trees) return kOk;
        const TreeNode& tree = *frame.elements->trees->root;
        const TreeNode& leaf = *tree.right;
        EXPECT_EQ(std::pair(tree.left->kind, leaf.mix), std::pair(ElementKind::MainPicture, MixMode::Screen));
        EXPECT_THAT(leaf.show, IsRect(8, 8, 40, 24));
        number = numberOf(pictureOf({.width = leaf.width, .height = leaf.height, .planar = leaf.planar}));
        return kOk;
    };
    // The move to 2 s puts this moment 3 s and 3 frames into the tree. The clip has 25 frames, one
    // second, so the repeat comes back to frame 3.
    EXPECT_THAT(slide.at(5 * kSec + 3 * kFrame).at(0).filterKinds, ElementsAre(VFT_ID_SCENE_LEVEL));
    EXPECT_EQ(number, 3);
    // 1 s was inside the old time range and is before the new one, so the tree must be gone here.
    EXPECT_EQ(slide.at(kSec).size(), 1u);
    apiSetNodeFlags(slide, root, 1);
    EXPECT_EQ(slide.at(3 * kSec).size(), 1u);
    ASSERT_EQ(apiDeleteNode(slide, root, 1), kOk);
    EXPECT_EQ(apiClearSlideGroup(slide, apiGetPreAddedSlideGroup(slide), 1), kOk);
}

TEST_F(FrameListTest, StillComesScaledFromTheOwnerOnceAndKeepsItsClip) {
    int loads = 0;
    // A plain function pointer is needed, so the counter comes in through the user pointer and not
    // by capture. The first pass reports sizes alone; counting after it means that loads grows
    // with real pixel loads.
    const auto load = [](const char*, int32_t pass, ImageDescription* image, void* count) {
        if (pass == kImageSizePass) {
            *image = {.sourceWidth = 200, .sourceHeight = 100, .width = 20, .height = 10};
            return kOk;
        }
        ++*static_cast<int*>(count);
        const std::vector<uint8_t> pixels = Picture(image->width, image->height, kClear).bgra();
        image->size = std::ssize(pixels);
        image->pixels = static_cast<uint8_t*>(std::memcpy(QZMemAlloc(image->size), pixels.data(), image->size));
        image->rotation = 90;
        image->premultiplied = 1;
        return kOk;
    };
    apiSetLoadImageCallback(slide, load, &loads);
    slide.addClip(quadrants, 0, kSec, {.clipStart = {50, 100, 0, 0}});
    const Seen seen = slide.at(0).at(0);
    // The quarter turn makes the 200 by 100 source 100 wide and 200 high. The clip starts at (50,
    // 100), and its zero right and bottom reach to the edges. The pixels come at a tenth of the
    // source size, so the clip becomes (5, 10, 10, 20).
    EXPECT_THAT(seen.clip, IsRect(5, 10, 10, 20));
    EXPECT_EQ(std::tuple(seen.sourceRotation, seen.sourceWidth, seen.premultiplied, seen.opaque),
              std::tuple(90, 100, 1, 0));
    EXPECT_NE(seen.cacheKey, 0);
    // The same key at another time, with the count still at 1, shows that the loaded pixels are
    // reused.
    EXPECT_EQ(slide.at(kSec / 2).at(0).cacheKey, seen.cacheKey);
    EXPECT_EQ(loads, 1);
}

TEST_F(FrameListTest, TwinFollowsItsSourceButHasItsOwnFilters) {
    const auto clip = slide.addClip(makeNumberedClip("clip.mp4", 50), 0, kSec);
    SlideSource* twin = apiDumpMediaSource(slide, clip.source);
    slide.addElement(clip.group, twin);
    const FilterNode blur{.kind = VFT_ID_BACKGROUND_BLUR};
    apiSetMediaVideoFilter(slide, twin, &blur);
    // The cut is changed after the twin was made, and the twin must still move to frame 25. The
    // blur set on the twin must not reach the original.
    apiSetMediaCutTime(slide, clip.source, kSec, 0);
    const std::vector<Seen> seen = slide.at(0);
    EXPECT_EQ(numberOf(seen.at(1).picture), 25);
    EXPECT_EQ(std::pair(seen[0].filterKinds.size(), seen[1].filterKinds.size()), std::pair(0ul, 1ul));
}

TEST_F(FrameListTest, UserDrawGetsPixelsOfItsOwn) {
    for (const std::string& path : {quadrants, makeClip("clip.mp4", {Picture::quadrants(64, 32)})}) {
        const auto clip = slide.addClip(path, 0, kSec);
        apiSetMediaUserDraw(
            slide, clip.source, [](void*, int32_t, int32_t, int32_t, uint8_t*, int64_t) {}, nullptr);
        slide.onEncode = [](const FrameInfo& frame) {
            const FrameElement& element = *frame.elements;
            // A user-drawn element has a cache key of 0, since its pixels may change from frame to
            // frame.
            EXPECT_TRUE(element.userDraw && element.cacheKey == 0);
            EXPECT_THAT(pictureOf(element), HasQuadrants(kRed, kGreen, kBlue, kYellow, 6));
            std::memset(element.pixels, 0, element.lineSize * element.height);
            return kOk;
        };
        // The callback blanks the pixels it gets. The second evaluation finds the quadrants again
        // only if the first one did not blank a shared picture.
        slide.at(0);
        slide.at(0);
        apiClearSlideGroup(slide, clip.group, 1);
    }
}

TEST_F(FrameListTest, FilterTextChangesVideosAndStills) {
    for (const std::string& path : {quadrants, makeClip("clip.mp4", {Picture::quadrants(64, 32)})}) {
        SlideSource* source = slide.addClip(path, 0, kSec).source;
        ASSERT_EQ(apiSetMediaVideoFFmpegFilter(slide, source, "yadif,vflip"), kOk);
        // A refused text leaves the earlier one in force: the picture below is still flipped, with
        // blue and yellow on top.
        EXPECT_THAT(apiSetMediaVideoFFmpegFilter(slide, source, "no_such_filter"), IsError(ErrorKind::Invalid));
        // The clip of the previous round stays on the slide, so the new one is the last entry.
        EXPECT_THAT(slide.at(0).back().picture, HasQuadrants(kBlue, kYellow, kRed, kGreen, 6));
        apiSetMediaVideoFFmpegFilter(slide, source, nullptr);
        EXPECT_THAT(slide.at(0).back().picture, HasQuadrants(kRed, kGreen, kBlue, kYellow, 6));
    }
}

TEST_F(FrameListTest, FilterTextCannotWriteFilesOpenMediaOrRunForEver) {
    SlideSource* source = slide.addClip(quadrants, 0, kSec).source;
    SlideAudio* audio = apiAddAudioStream(slide);
    const std::string victim = scratchFile("victim", "precious");
    // Each text names an output file or another medium in a different spelling: as a plain option,
    // behind link labels, quotes and escapes, after the scaler flags, with spaces around a quoted
    // option name, or as a bare positional argument. All must be refused before the graph runs.
    for (const std::string& text : {
             "metadata=print:file=" + victim,
             "[in] null [a]; [a] 'meta'd\\ata@x=print:file=" + victim,
             "sws_flags=';metadata=print:file=" + victim,
             "curves=vintage: 'plot'=" + victim,
             "deshake=-1:-1:-1:-1:16:16:3:8:125:0:" + victim,
             "movie=" + quadrants + "[logo];[in][logo]overlay",
         }) {
        EXPECT_THAT(apiSetMediaVideoFFmpegFilter(slide, source, text.c_str()), IsError(ErrorKind::Invalid)) << text;
    }
    EXPECT_THAT(apiSetAudioMediaFFmpegFilter(slide, audio, ("ametadata=print:file=" + victim).c_str()),
                IsError(ErrorKind::Invalid));
    EXPECT_EQ(readFile(victim), "precious");

    // These must pass. The first uses movie as a link label, so names have to be told apart by
    // their place in the text. The second repeats one frame without end, so evaluation has to stop
    // once it has its picture.
    for (const char* text : {"split[movie][b]; [movie]curves=none:all='0/0 1/1'[a]; [a][b]overlay", "loop=-1:1"}) {
        ASSERT_EQ(apiSetMediaVideoFFmpegFilter(slide, source, text), kOk);
        EXPECT_THAT(slide.at(0).back().picture, HasQuadrants(kRed, kGreen, kBlue, kYellow, 6)) << text;
    }
}

TEST_F(FrameListTest, ShowsMemoryCameraAndPushedPictures) {
    SlideGroup* group = apiCreateSlideGroup(slide, 0, kSec, nullptr);
    const uint8_t red[] = {255, 0, 0, 255};
    slide.addElement(group, apiAddMediaSource2(slide, 1, 1, ElementKind::Rgba, 4, red));
    const auto film = [](uint8_t* pixels, int32_t width, int32_t height, void*) {
        std::ranges::copy(Picture(width, height, {0, 255, 0, 0}).bgra(), pixels);
        return kOk;
    };
    slide.addElement(group, apiAddMediaCamera(slide, "Camera:0", 4, 2, film, nullptr));
    SlideSource* stream = apiAddMediaLiveStream(slide, 2, 2, ElementKind::Nv12);
    slide.addElement(group, stream);
    // The stream has no element in the list until a picture has been pushed.
    EXPECT_EQ(slide.at(0).size(), 2u);

    // NV12 at 2 by 2 needs four luma bytes and one pair of chroma bytes, six in all, so a size of
    // 5 is refused.
    const uint8_t blue[] = {41, 41, 41, 41, 240, 110};
    EXPECT_THAT(apiPushMediaStreamData(slide, stream, 2, 2, ElementKind::Nv12, blue, 5), IsError(ErrorKind::Invalid));
    ASSERT_EQ(apiPushMediaStreamData(slide, stream, 2, 2, ElementKind::Nv12, blue, 6), kOk);
    const std::vector<Seen> seen = slide.at(0);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_THAT(seen[0].picture.at(0, 0), IsColor(kRed));
    EXPECT_THAT(seen[1].picture.at(3, 1), IsColor(kGreen));
    EXPECT_THAT(seen[2].picture.at(1, 1), IsColor(kBlue));
    // The fixed memory picture can be cached by key; camera and stream pictures change and get 0.
    EXPECT_TRUE(seen[0].cacheKey && !seen[1].cacheKey && !seen[2].cacheKey);
}

TEST(ClipRect, IsTheLargestCentredRectangleOfTheShape) {
    // The largest square in 1920 by 1080 has a side of 1080, and (1920 - 1080) / 2 = 420 is left
    // on each side. A shape with a zero side or a ratio that is not a number gives an empty
    // rectangle.
    EXPECT_THAT(apiGetClipRect(1920, 1080, 1, 1), IsRect(420, 0, 1500, 1080));
    EXPECT_THAT(apiGetClipRect2(100, 100, 2), IsRect(0, 25, 100, 75));
    EXPECT_EQ(apiGetClipRect(1280, 720, 1920, 1080), (PixelRect{0, 0, 1280, 720}));
    EXPECT_TRUE(apiGetClipRect(100, 100, 1, 0).isZero() && apiGetClipRect2(100, 100, NAN).isZero());
}

}  // namespace
}  // namespace tervyn::test
