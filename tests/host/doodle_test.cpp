// Doodles over the frame: the exports, the two lists, placement and fills.
#include <atomic>
#include <cmath>
#include <cstring>

#include "tests/support/doodle_builder.h"
#include "tests/support/oriented_stills.h"
#include "tests/support/test_project.h"

namespace tervyn::test {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 120;
// Has no red or green, so paint shows clearly against it, and its blue tells how much of it shines
// through: at half cover 50 is left.
constexpr Rgba kPaper{0, 0, 100};

// The project has one still and an empty block that was added before any operation. Tests edit the
// lists of the block and then call shown(), which reports the edit before it takes the picture.
// The builder is declared first, so the block outlives the project that points to it.
class Doodles : public testing::Test {
protected:
    Doodles() {
        project_.add(kPaper);
        EXPECT_OK(QZAddDoodle(project_, &doodle_.block));
    }

    Picture shown() {
        EXPECT_OK(QZUpdateDoodleParam(project_, &doodle_.block));
        return project_.snapshot();
    }
    // The box around everything that is not bare paper, whatever its colour, and an empty one when
    // nothing was painted.
    Box painted() {
        return shown().boundsWhere([](Rgba color) { return distance(color, kPaper) > 2; });
    }
    // Only sets the pointer. An operation that is already in the batch stays there too, which some
    // tests use on purpose.
    DoodleOperation& goLive(DoodleOperation& operation) { return *(doodle_.block.pLiveOps = &operation); }

    DoodleBuilder doodle_{kWidth, kHeight};
    TestProject project_{kWidth, kHeight};
};

// Each edge may be off by one pixel, because a partly covered edge pixel may or may not count as
// the colour that is looked for.
MATCHER_P(IsAbout, box, "is within a pixel of " + testing::PrintToString(box)) {
    return std::max({std::abs(arg.left - box.left), std::abs(arg.top - box.top), std::abs(arg.right - box.right),
                     std::abs(arg.bottom - box.bottom)}) <= 1;
}

TEST_F(Doodles, ShowAlikeInSnapshotPreviewAndExport) {
    doodle_.stroke(kRed, {{30, 20}, {90, 20}}, 16);
    doodle_.stroke({0, 255, 0}, {{200, 60}, {200, 100}}, 16).fOpacity = 0.5f;
    const Picture snapshot = shown();
    // The line from x 30 to 90 with a radius of 8 gives x 22 to 98 and y 12 to 28.
    EXPECT_THAT(snapshot.boundsOf(kRed), IsAbout(Box{22, 12, 98, 28}));
    EXPECT_THAT(snapshot.at(200, 80), IsColor({0, 127, 50}));

    const std::vector<Picture> frames = project_.exportFrames();
    ASSERT_EQ(frames.size(), 10u);
    for (const Picture& frame : frames) {
        // The exported frames went through a video encoder, hence the wider tolerance; the preview
        // below must match to within 1.
        EXPECT_THAT(frame.at(60, 20), IsColor(kRed, 12));
        EXPECT_THAT(frame.at(200, 80), IsColor({0, 127, 50}, 12));
        EXPECT_THAT(frame.at(60, 100), IsColor(kPaper, 12));
    }
    project_.startPreview();
    EXPECT_LE(distance(project_.snapshot(), snapshot), 1);
}

TEST_F(Doodles, EveryKindOfOperationShowsInPreviewAndExport) {
    float y = 0;
    for (const char* brush : {"neon", "outline", "chalk", "confetti"}) {
        y += 24;
        doodle_.stroke(kYellow, {{16, y}, {90, y}}, 18, examplePreset(brush));
    }
    doodle_.stroke(kRed, {{110, 10}, {170, 50}}, 6).nShapeType = DOODLE_SHAPE_ELLIPSE;
    // Starts inside the ellipse drawn just before, whose outline has to hold the green. The order
    // of the calls matters.
    doodle_.floodFill(kGreen, {140, 30});
    doodle_.pictureFill(stillFile(Picture::quadrants(64, 64)), {110, 64, 174, 112});
    // Drawn last, this cuts through both the green fill and the picture, so the paper comes back
    // at (140, 30).
    doodle_.stroke(kWhite, {{140, 20}, {140, 100}}).nBlendFunc = DOODLE_BLEND_ERASE;
    DoodleBuilder live(kWidth, kHeight);
    live.block.pLiveOps = &live.trace(live.make(kWhite, 16), {{200, 20}, {220, 60}});
    // A second block on the same project, whose live stroke has to show along with the batch of
    // the first.
    ASSERT_OK(QZAddDoodle(project_, &live.block));
    const Picture snapshot = shown();
    ASSERT_THAT(snapshot.at(125, 30), IsColor(kGreen));
    ASSERT_THAT(snapshot.at(140, 30), IsColor(kPaper));
    ASSERT_THAT(snapshot.at(210, 40), IsColor(kWhite));

    // The encoder blurs the colours along edges, but keeps their brightness.
    const auto luma = [](Rgba color) { return (2 * color.r + 7 * color.g + color.b) / 10; };
    const Picture exported = project_.exportFrames().back();
    int strays = 0;
    for (size_t i = 0; i < snapshot.pixels.size(); ++i) {
        // Counts the pixels whose brightness is clearly off. A few may stray at edges, but an
        // operation left out of the export would give far more than 20.
        strays += std::abs(luma(snapshot.pixels[i]) - luma(exported.pixels.at(i))) > 48;
    }
    EXPECT_LT(strays, 20);
    project_.startPreview();
    EXPECT_LE(distance(project_.snapshot(), snapshot), 1);
    // This builder ends with the test, before the project does, so its block must be taken off
    // first or the project would keep a pointer to it.
    EXPECT_OK(QZClearDoodle(project_, &live.block));
}

// Half black over paper leaves a blue of 50, and over the white picture it leaves grey. A doodle
// drawn once per layer would darken these spots twice, to 25 and 64.
TEST_F(Doodles, AreDrawnOnceAboveEveryLayer) {
    project_.addPictureInPicture(stillFile(Picture(120, 120, kWhite)), {0.5f, 0, 1, 1});
    doodle_.stroke(kBlack, {{20, 30}, {220, 30}}).fOpacity = 0.5f;
    EXPECT_THAT(shown().at(60, 30), IsColor({0, 0, 50}));
    EXPECT_THAT(shown().at(180, 30), IsColor(kGrey));
}

TEST_F(Doodles, ExportsCheckTheirArguments) {
    DoodleParam stranger{};
    // Negates the code and takes its upper bits, which tell where the error was raised. An error
    // of another kind gives 0 and so matches none of the numbers.
    const auto site = [](int32_t code) { return errorKindOf(code) == QZ_ERROR_INVALID ? -code >> 16 : 0; };
    EXPECT_EQ(site(QZAddDoodle(nullptr, &stranger)), 19872);
    EXPECT_EQ(site(QZAddDoodle(project_, nullptr)), 19872);
    EXPECT_EQ(site(QZSetDoodleCallback(project_, nullptr, nullptr, nullptr)), 19935);
    EXPECT_EQ(site(QZSetDoodleCallback(project_, &stranger, nullptr, nullptr)), 19945);
    EXPECT_EQ(site(QZUpdateDoodleParam(nullptr, &doodle_.block)), 19960);
    EXPECT_EQ(site(QZUpdateDoodleParam(project_, &stranger)), 19970);
    EXPECT_EQ(site(QZClearDoodle(nullptr, &doodle_.block)), 20018);
    EXPECT_EQ(site(QZClearDoodle(project_, nullptr)), 20018) << "as its picture-editing twin refuses it";
    // Clearing a block that was never added is no error, and it must not disturb the one that was:
    // painted() still updates it successfully.
    EXPECT_OK(QZClearDoodle(project_, &stranger));
    EXPECT_TRUE(painted().empty());
}

TEST_F(Doodles, AreKeptButReportedWhenThePreviewDrawsNothing) {
    QZProject* sizeless = QZVirtualVideoCreate();
    EXPECT_OK(QZDisableAudioPlay(sizeless));
    EXPECT_OK(QZPreviewInit(sizeless));
    EXPECT_OK(QZPreview(sizeless));
    // The call fails, yet the block is kept. The next call shows this, as setting a callback for
    // an unknown block is refused in the test above.
    EXPECT_ERROR(QZAddDoodle(sizeless, &doodle_.block), QZ_ERROR_INVALID);
    EXPECT_OK(QZSetDoodleCallback(sizeless, &doodle_.block, nullptr, nullptr));
    EXPECT_OK(QZVirtualVideoDestory(sizeless));
}

// The constructor added the block once and this test adds it again, so the half black dot is laid
// on twice: a blue of 100 becomes 50 and then 25. Each clear takes off one of the two, and the
// values rise again.
TEST_F(Doodles, EachItemOfABlockIsLaidOverTheFrame) {
    doodle_.stroke(kBlack, {{40, 30}}).fOpacity = 0.5f;
    ASSERT_OK(QZAddDoodle(project_, &doodle_.block));
    for (const uint8_t blue : {25, 50, 100}) {
        EXPECT_THAT(project_.snapshot().at(40, 30), IsColor({0, 0, blue}));
        EXPECT_OK(QZClearDoodle(project_, &doodle_.block));
    }
}

TEST_F(Doodles, ABlockAddedAgainStartsBlank) {
    DoodleOperation& live = goLive(doodle_.trace(doodle_.make(kRed), {{30, 20}, {90, 20}}));
    ASSERT_THAT(shown().at(60, 20), IsColor(kRed));
    // While its first point stays, it is the stroke that the canvas holds already; only a new canvas shows the new way.
    for (DoodlePoint* point = live.pPoints->pNext; point; point = point->pNext) {
        // Moves every point but the first to (30, 80), so the stroke now runs down and no longer
        // to the right.
        point->fX = 30.0f / kWidth;
        point->fY = 80.0f / kHeight;
    }
    // Clearing and adding the same address must not bring the old canvas back, with its line still
    // at (60, 20).
    ASSERT_OK(QZClearDoodle(project_, &doodle_.block));
    ASSERT_OK(QZAddDoodle(project_, &doodle_.block));
    const Picture picture = shown();
    EXPECT_THAT(picture.at(60, 20), IsColor(kPaper));
    EXPECT_THAT(picture.at(30, 60), IsColor(kRed));
}

TEST_F(Doodles, EveryEditOfTheBatchShows) {
    DoodleOperation& first = doodle_.stroke(kRed, {{30, 20}});
    doodle_.stroke(kGreen, {{200, 90}});
    // A dot made without a thickness is 10 wide here, so it reaches 5 pixels around its point.
    EXPECT_THAT(painted(), IsAbout(Box{25, 15, 205, 95}));
    // Cuts the second dot out of the list, as an undo would. The edits below change a colour and a
    // point in place, and finally empty the list.
    first.pNext = nullptr;
    EXPECT_THAT(painted(), IsAbout(Box{25, 15, 35, 25}));
    first.fGreen = 1;
    EXPECT_THAT(shown().at(30, 20), IsColor(kYellow));
    // Points are fractions of the canvas: 0.25 * 240 moves the dot to x 60.
    first.pPoints->fX = 0.25f;
    EXPECT_THAT(painted(), IsAbout(Box{55, 15, 65, 25}));
    doodle_.block.pBatchOps = nullptr;
    EXPECT_TRUE(painted().empty());
}

// The stroke is half clear, so painting any stretch twice would show as a deeper red than {127, 0,
// 50}.
TEST_F(Doodles, ALiveStrokeGrowsOverTheBatchAndPaintsEachPointOnce) {
    DoodleOperation& earlier = doodle_.stroke(kGreen, {{200, 90}});
    shown();
    DoodleOperation& live = goLive(doodle_.make(kRed));
    live.fOpacity = 0.5f;
    constexpr Rgba kHalfRed{127, 0, 50};
    doodle_.addPoint(live, {30, 20}, DOODLE_POINT_DOWN);
    doodle_.addPoint(live, {60, 20}, DOODLE_POINT_MOVE);
    EXPECT_THAT(shown().boundsOf(kHalfRed), IsAbout(Box{25, 15, 65, 25}));

    // Changes the batch while the live stroke is still being drawn. The finished stroke must be
    // complete although the old dot still shows in green.
    earlier.fRed = 1;
    doodle_.addPoint(live, {60, 50}, DOODLE_POINT_MOVE);
    // Goes up where the last move ended, so the bounds must not grow beyond that point.
    doodle_.addPoint(live, {60, 50}, DOODLE_POINT_UP);
    const Picture finished = shown();
    EXPECT_THAT(finished.boundsOf(kHalfRed), IsAbout(Box{25, 15, 65, 55}));
    EXPECT_THAT(finished.at(200, 90), IsColor(kGreen));
    // Showing the same points again must not lay them on a second time.
    EXPECT_EQ(distance(shown(), finished), 0);

    // The change that was made during the stroke has waited for this.
    doodle_.block.pLiveOps = nullptr;
    EXPECT_THAT(shown().at(200, 90), IsColor(kYellow));
    doodle_.append(live);
    // Moving the stroke from the live list to the batch must not change how many pixels it covers.
    EXPECT_EQ(shown().count(kHalfRed), finished.count(kHalfRed));
}

TEST_F(Doodles, UndoTakesOffAStrokeThatOnlyEverShowedLive) {
    doodle_.stroke(kGreen, {{200, 90}});
    shown();
    // The stroke is in the batch and live at the same time, so the batch has not had to draw it
    // yet.
    goLive(doodle_.stroke(kRed, {{30, 20}, {60, 20}}));
    ASSERT_THAT(shown().at(45, 20), IsColor(kRed));
    // Assigns from the right: the stroke leaves the batch, then the live pointer is cleared, all
    // before one update. What is on the canvas must go as well.
    doodle_.block.pLiveOps = doodle_.block.pBatchOps->pNext = nullptr;
    EXPECT_THAT(painted(), IsAbout(Box{195, 85, 205, 95}));
}

TEST_F(Doodles, ACancelledLiveStrokeGoesAtOnce) {
    // With no batch left there is nothing to draw again, but the canvas still has to be emptied.
    for (const bool hasBatch : {true, false}) {
        doodle_.block.pBatchOps = nullptr;
        if (hasBatch) doodle_.stroke(kGreen, {{200, 90}});
        const Box batch = painted();
        goLive(doodle_.trace(doodle_.make(kRed), {{30, 20}, {60, 20}}));
        ASSERT_THAT(shown().at(45, 20), IsColor(kRed));
        doodle_.block.pLiveOps = nullptr;
        // Exact, because the picture has to return to what it was before the stroke, edge pixels
        // included.
        EXPECT_EQ(painted(), batch) << hasBatch;
    }
}

// The alpha of the colour and the opacity multiply, and they apply to the stroke as a whole. With
// 128 and 0.5 a quarter of the red is left, 64, over three quarters of the paper, 75.
TEST_F(Doodles, APaintColoursAlphaShowsTheFrameThroughTheWholeStroke) {
    // Its dabs overlap many times over along the line.
    const struct {
        uint8_t alpha;
        float opacity;
        Rgba shown;
    } cases[] = {{128, 1, {128, 0, 50}}, {255, 0.5f, {127, 0, 50}}, {128, 0.5f, {64, 0, 75}}};
    for (const auto& [alpha, opacity, expected] : cases) {
        for (const bool isLive : {false, true}) {
            doodle_.block.pBatchOps = doodle_.block.pLiveOps = nullptr;
            // Draws the empty lists once. Each new line starts at the same point as the one
            // before, and without this it could be taken for a stroke that is already on the
            // canvas.
            shown();
            DoodleOperation& line = doodle_.trace(doodle_.make({255, 0, 0, alpha}, 16), {{30, 40}, {200, 40}});
            line.fOpacity = opacity;
            isLive ? goLive(line) : doodle_.append(line);
            const Picture picture = shown();
            for (const int x : {60, 120, 180}) EXPECT_THAT(picture.at(x, 40), IsColor(expected, 2)) << x << isLive;
        }
    }
}

// One operation holds three strokes, each begun by a point that goes down, and all of them arrive
// in a single update. The second is a mere tap, and the third has not ended yet.
TEST_F(Doodles, StrokesThatEndAndBeginWithinAFrameAreAllKept) {
    DoodleOperation& live = goLive(doodle_.trace(doodle_.make(kRed), {{30, 20}, {60, 20}}));
    doodle_.addPoint(live, {100, 50}, DOODLE_POINT_DOWN);
    doodle_.addPoint(live, {100, 50}, DOODLE_POINT_UP);
    doodle_.addPoint(live, {150, 90}, DOODLE_POINT_DOWN);
    doodle_.addPoint(live, {180, 90}, DOODLE_POINT_MOVE);
    const Picture picture = shown();
    for (const auto& [x, y] : {std::pair{45, 20}, {100, 50}, {165, 90}}) EXPECT_THAT(picture.at(x, y), IsColor(kRed));
    // Halfway between the end of the first stroke and the tap: no line may join them.
    EXPECT_THAT(picture.at(80, 35), IsColor(kPaper));
}

TEST_F(Doodles, ANewLiveStrokeMayStartWhereTheLastOneDid) {
    DoodleOperation& last = goLive(doodle_.trace(doodle_.make(kRed), {{30, 20}, {60, 20}, {90, 20}}));
    shown();
    doodle_.block.pLiveOps = nullptr;
    doodle_.append(last);
    // This update has no live stroke and so marks the end of the last one. The next may then begin
    // at the very same point and still count as new.
    shown();
    goLive(doodle_.trace(doodle_.make(kGreen), {{30, 20}, {30, 80}}));
    EXPECT_THAT(shown().at(30, 70), IsColor(kGreen));
    EXPECT_THAT(shown().at(80, 20), IsColor(kRed));
}

TEST_F(Doodles, ALiveEraserShowsTheFrameAtOnce) {
    doodle_.stroke(kRed, {{20, 40}, {120, 40}}, 20);
    shown();
    DoodleOperation& eraser = goLive(doodle_.make(kWhite));
    eraser.nBlendFunc = DOODLE_BLEND_ERASE;
    doodle_.addPoint(eraser, {50, 10}, DOODLE_POINT_DOWN);
    doodle_.addPoint(eraser, {50, 70}, DOODLE_POINT_MOVE);
    // The eraser takes off the red but not the paper below the doodle, and it does so before the
    // pointer goes up. It is 10 wide, so at x 70 the red stays.
    EXPECT_THAT(shown().at(50, 40), IsColor(kPaper));
    EXPECT_THAT(shown().at(70, 40), IsColor(kRed));
}

TEST_F(Doodles, ShapesSpanFromTheFirstPointToTheLast) {
    // The middle point lies far outside all the expected bounds, so a shape that used it would
    // fail.
    DoodleOperation& shape = doodle_.stroke(kRed, {{60, 50}, {5, 110}, {100, 70}}, 4);
    // The shapes are outlines, 4 thick, so those between the corners (60, 50) and (100, 70) reach
    // 2 pixels further. The hexagon has its centre at the first point and a radius of 40, the
    // horizontal distance to the last: x 20 to 100, and 40 * 0.866, about 35, above and below.
    const struct {
        int32_t type;
        Box bounds;
        Spot on, off;
    } cases[] = {
        {DOODLE_SHAPE_LINE, {58, 48, 102, 72}, {80, 60}, {100, 50}},
        {DOODLE_SHAPE_POLYGON_RECTANGLE, {58, 48, 102, 72}, {100, 50}, {80, 60}},
        {DOODLE_SHAPE_RECTANGLE, {58, 48, 102, 72}, {60, 70}, {80, 60}},
        {DOODLE_SHAPE_ELLIPSE, {58, 48, 102, 72}, {80, 50}, {99, 51}},
        {DOODLE_SHAPE_HEXAGON, {18, 13, 102, 87}, {90, 67}, {60, 50}},
    };
    for (const auto& [type, bounds, on, off] : cases) {
        shape.nShapeType = type;
        const Picture picture = shown();
        EXPECT_THAT(picture.boundsOf(kRed), IsAbout(bounds)) << type;
        EXPECT_THAT(picture.at(on.x, on.y), IsColor(kRed)) << type;
        EXPECT_THAT(picture.at(off.x, off.y), IsColor(kPaper)) << type;
    }
}

TEST_F(Doodles, ALiveShapeFollowsThePointerUntilItGoesUp) {
    DoodleOperation& shape = goLive(doodle_.make(kRed, 4));
    shape.nShapeType = DOODLE_SHAPE_RECTANGLE;
    doodle_.addPoint(shape, {20, 10}, DOODLE_POINT_DOWN);
    // One point spans no shape yet.
    EXPECT_TRUE(painted().empty());
    doodle_.addPoint(shape, {200, 100}, DOODLE_POINT_MOVE);
    EXPECT_THAT(painted(), IsAbout(Box{18, 8, 202, 102}));
    // The shape shrinks when the pointer comes back, so the larger one from the update before must
    // leave no trace.
    doodle_.addPoint(shape, {80, 50}, DOODLE_POINT_UP);
    EXPECT_THAT(painted(), IsAbout(Box{18, 8, 82, 52}));
    goLive(doodle_.trace(doodle_.make(kGreen), {{150, 80}, {160, 80}}));
    // The rectangle was never put into the batch, but since its pointer went up it stays while the
    // next live stroke is drawn.
    EXPECT_THAT(shown().boundsOf(kRed), IsAbout(Box{18, 8, 82, 52}));
}

TEST_F(Doodles, TheBlockMovesTurnsScalesAndFadesItsLayer) {
    doodle_.stroke(kRed, {{150, 50}}, 20);
    DoodleParam& block = doodle_.block;
    block.fAlpha = 0.5f;
    EXPECT_THAT(shown().at(150, 50), IsColor({127, 0, 50}));
    block.fAlpha = 7;
    // A quarter turn about the middle of the frame, (120, 60). The dot lies 30 to the right of it
    // and 10 above; turned counterclockwise it comes to 10 left and 30 above, at (110, 30).
    block.nRotation = 90;
    EXPECT_THAT(painted(), IsAbout(Box{100, 20, 120, 40}));
    block.nRotation = 0;
    // A quarter of the frame, 60 across and 30 down, moves the dot from (150, 50) to (210, 80).
    block.fLeft = 0.25f;
    block.fTop = 0.25f;
    EXPECT_THAT(painted(), IsAbout(Box{200, 70, 220, 90}));
    // Writes all the values in the order in which the type declares them, so a new field in
    // between would shift them. The address stays the same, so the project still knows the block.
    // At half scale the dot of 20 pixels shrinks to 10.
    block = {block.pBatchOps, nullptr, 0, 0, 0.5f, 0.5f, 0, 0.5f, 1};
    EXPECT_THAT(painted(), IsAbout(Box{160, 64, 170, 74}));
}

// Plays the host of a live fill: it notes the result, ends the fill, and keeps it if asked to. It
// is passed as the user pointer and must live as long as the callback can be called.
struct FillReports {
    static int32_t hear(DoodleParam* block, DoodleOperation* operation, int32_t result, void* user,
                        DoodleFillReport* report) {
        auto& self = *static_cast<FillReports*>(user);
        EXPECT_EQ(operation, block->pLiveOps);
        EXPECT_EQ(report->nKind, DOODLE_REPORT_FILL);
        EXPECT_EQ(report->nResult, result);
        self.last = result;
        // A host ends the fill from here, and keeps one that was made.
        block->pLiveOps = nullptr;
        // Appending comes before the update, so one and the same update takes the fill from the
        // live list to the batch. A fill that failed is not kept.
        if (self.keeper && result > 0) self.keeper->append(*operation);
        // The callback calls back into the project. The live pointer is already null here, so this
        // update has no fill to report again.
        EXPECT_OK(QZUpdateDoodleParam(self.project, block));
        // Raised last, so whoever sees the count change also finds the result set and the update
        // done.
        ++self.count;
        return 0;
    }

    QZProject* project;
    // Null means that no fill is kept, even one that succeeded.
    DoodleBuilder* keeper = nullptr;
    // Atomic, like the count, because a test may poll it while the preview plays.
    std::atomic<int32_t> last = 0;
    std::atomic<int> count = 0;
};

TEST_F(Doodles, AFloodFillStaysInsideItsOutlineAndReportsWhenLive) {
    FillReports reports{project_};
    ASSERT_OK(QZSetDoodleCallback(project_, &doodle_.block, FillReports::hear, &reports));
    doodle_.stroke(kRed, {{20, 10}, {80, 40}}, 4).nShapeType = DOODLE_SHAPE_RECTANGLE;
    doodle_.stroke(kRed, {{120, 60}, {200, 100}}, 4).nShapeType = DOODLE_SHAPE_RECTANGLE;
    doodle_.floodFill(kGreen, {30, 20});
    // The rectangle's line is 4 thick and takes 2 pixels inwards, so the fill covers x 22 to 78
    // and y 12 to 38. A fill from the batch does not call the callback.
    EXPECT_EQ(shown().boundsOf(kGreen), (Box{22, 12, 78, 38}));
    EXPECT_EQ(reports.count, 0);

    // Starts outside both rectangles, where no outline encloses it. It is expected to paint
    // nothing and to report -1.
    DoodleOperation& fill = doodle_.trace(doodle_.make({255, 255, 0, 128}), {{220, 20}});
    fill.nType = DOODLE_OP_FLOOD_FILL;
    goLive(fill);
    EXPECT_THAT(shown().at(220, 20), IsColor(kPaper));
    EXPECT_EQ(reports.last, -1);

    *fill.pPoints = {0.6f, 0.7f, DOODLE_POINT_DOWN, nullptr};
    // Needed again, because the callback cleared the live pointer. The point is now at 0.6 * 240 =
    // 144 and 0.7 * 120 = 84, inside the second rectangle.
    goLive(fill);
    EXPECT_EQ(shown().boundsOf({128, 128, 50}), (Box{122, 62, 198, 98}));
    EXPECT_EQ(reports.last, 1);
    EXPECT_EQ(reports.count, 2);
    EXPECT_TRUE(shown().boundsOf({128, 128, 50}).empty()) << "one that was not kept goes with the next frame";

    reports.keeper = &doodle_;
    goLive(fill);
    // The first picture lets the callback run and append the fill; the second shows the fill from
    // the batch, with no further report.
    shown();
    EXPECT_EQ(shown().boundsOf({128, 128, 50}), (Box{122, 62, 198, 98}));
    EXPECT_EQ(reports.count, 3);
}

// Both blocks have a live fill to report in the same frame. The callback of the first clears the
// second, whose own callback must then stay silent.
TEST_F(Doodles, ABlockThatAnEarlierCallbackClearedIsNotReported) {
    DoodleBuilder second(kWidth, kHeight);
    goLive(doodle_.floodFill(kRed, {50, 50}));
    second.block.pLiveOps = &second.floodFill(kRed, {50, 50});
    ASSERT_OK(QZAddDoodle(project_, &second.block));
    FillReports reports{project_};
    ASSERT_OK(QZSetDoodleCallback(project_, &second.block, FillReports::hear, &reports));

    std::function<int32_t()> clearSecond = [&] { return QZClearDoodle(project_, &second.block); };
    // Captures nothing, so it can be passed as a plain function pointer; the real work comes
    // through the user pointer, which must outlive the calls.
    const auto call = [](DoodleParam*, DoodleOperation*, int32_t, void* user, DoodleFillReport*) {
        return (*static_cast<std::function<int32_t()>*>(user))();
    };
    ASSERT_OK(QZSetDoodleCallback(project_, &doodle_.block, call, &clearSecond));
    shown();
    // Being refused as unknown shows that the clear inside the callback really took effect.
    EXPECT_ERROR(QZUpdateDoodleParam(project_, &second.block), QZ_ERROR_INVALID);
    EXPECT_EQ(reports.count, 0);
}

TEST_F(Doodles, APlayingPreviewGoesOnThroughEditsAndReports) {
    project_.add(kPaper, 1, 600);
    ASSERT_OK(QZClearDoodle(project_, &doodle_.block));
    project_.startPreview();
    ASSERT_OK(QZPreview(project_));
    for (int round = 0; round < 5; ++round) {
        // A new builder for each round, which is gone at its end. The block must be cleared before
        // that, while the preview is still running.
        DoodleBuilder doodle(kWidth, kHeight);
        doodle.block.pLiveOps = &doodle.stroke(kRed, {{20, 10}, {80, 40}});
        ASSERT_OK(QZAddDoodle(project_, &doodle.block));
        const int64_t added = QZGetCurrentPlaybackTime(project_);
        // Playback has to move 0.1 seconds past the moment of the edit, so a preview that stops at
        // an edit fails here.
        EXPECT_TRUE(eventually([&] { return QZGetCurrentPlaybackTime(project_) > added + seconds(0.1); }));
        ASSERT_OK(QZClearDoodle(project_, &doodle.block));
    }

    FillReports reports{project_};
    ASSERT_OK(QZPreviewPause(project_));
    project_.snapshot();
    goLive(doodle_.trace(doodle_.make(kRed), {{50, 50}})).nType = DOODLE_OP_FLOOD_FILL;
    ASSERT_OK(QZAddDoodle(project_, &doodle_.block));
    // Set while the preview is paused, so the callback is in place before playback goes on.
    ASSERT_OK(QZSetDoodleCallback(project_, &doodle_.block, FillReports::hear, &reports));
    ASSERT_OK(QZPreviewConintue(project_));
    EXPECT_TRUE(eventually([&] { return reports.count > 0; }));
    // The callback updates the doodle from within the report. Playback must still move on
    // afterwards, which it could not if the two waited for each other.
    const int64_t reported = QZGetCurrentPlaybackTime(project_);
    EXPECT_TRUE(eventually([&] { return QZGetCurrentPlaybackTime(project_) > reported + seconds(0.1); }));
}

TEST_F(Doodles, AnImageFillDrawsItsClipUprightIntoItsRegion) {
    doodle_.pictureFill(stillFile(Picture::quadrants(64, 64)), {20, 10, 100, 70});
    // This one is shrunk as it is loaded. Its points paint no stroke.
    DoodleOperation& clipped =
        doodle_.pictureFill(stillFile(Picture::quadrants(1000, 600)), {150, 80, 200, 110}, {0.6f, 0.1f, 0.9f, 0.4f});
    doodle_.trace(clipped, {{120, 20}, {140, 20}});
    // Would cover the whole frame, but a picture that cannot be loaded must leave the others as
    // they are.
    doodle_.pictureFill(scratchPath("missing.png"), {0, 0, kWidth, kHeight});
    const Picture picture = shown();
    EXPECT_THAT(picture.boundsOf(kRed), IsAbout(Box{20, 10, 60, 40}));
    EXPECT_THAT(picture.boundsOf(kYellow), IsAbout(Box{60, 40, 100, 70}));
    EXPECT_THAT(picture.at(151, 81), IsColor(kGreen));
    EXPECT_THAT(picture.at(198, 108), IsColor(kGreen));
    EXPECT_THAT(picture.at(130, 20), IsColor(kPaper));

    doodle_.block.pBatchOps = nullptr;
    shown();
    // The same operation also works live, and still without painting the points that were traced
    // on it.
    goLive(clipped);
    EXPECT_EQ(painted(), (Box{150, 80, 200, 110}));
}

// The picture is stored 32 wide and 64 high and stands 64 by 32 once turned. The probes lie in the
// middle of the four quarters of its region.
TEST_F(Doodles, AnImageFillStandsAsItsExifOrientationAsks) {
    doodle_.pictureFill(orientedStill(Picture::quadrants(32, 64), "turned.jpg", 6), {20, 10, 100, 70});
    const Picture picture = shown();
    // Stored red, green over blue, yellow: turned a quarter clockwise, blue comes to the top left.
    constexpr int kJpegTolerance = 8;
    EXPECT_THAT(picture.at(40, 25), IsColor(kBlue, kJpegTolerance));
    EXPECT_THAT(picture.at(80, 25), IsColor(kRed, kJpegTolerance));
    EXPECT_THAT(picture.at(40, 55), IsColor(kYellow, kJpegTolerance));
    EXPECT_THAT(picture.at(80, 55), IsColor(kGreen, kJpegTolerance));
}

TEST_F(Doodles, AnImageFillWrittenAgainAtItsPathShowsTheNewPicture) {
    const std::string path = scratchPath("fill.png");
    Picture(64, 64, kRed).save(path);
    doodle_.pictureFill(path, {20, 10, 100, 70});
    ASSERT_THAT(shown().at(60, 40), IsColor(kRed));
    // Writes a different size and colour to the same path. Remembering the picture by its path
    // alone would show red again.
    Picture(96, 96, kGreen).save(path);
    doodle_.pictureFill(path, {140, 10, 220, 70});
    EXPECT_THAT(shown().at(180, 40), IsColor(kGreen));
}

TEST_F(Doodles, BadOperationsAreSkippedOrClamped) {
    doodle_.append(doodle_.make(kRed));
    doodle_.append(doodle_.make(kRed)).nType = DOODLE_OP_FLOOD_FILL;
    doodle_.pictureFill("", {0, 0, kWidth, kHeight});
    DoodleOperation& endless = doodle_.stroke(kRed, {{10, 100}, {50, 100}});
    // Links the last point back to the first, so the list never ends. The expected bounds leave
    // this stroke out, so it has to be skipped and not walked for ever.
    endless.pPoints->pNext->pNext = endless.pPoints;
    doodle_.stroke(kRed, {{-1e9f, -1e9f}, {-1e9f, 1e9f}}).fSize = INFINITY;

    DoodleOperation& wild = doodle_.stroke(kRed, {{200, 30}, {NAN, 0}, {1e30f, 30}});
    // Leaves no terminating zero, so the name must not be read beyond its array.
    std::memset(wild.szBrushPreset, 'x', sizeof wild.szBrushPreset);
    // These values come down to plain red at full strength: 300 to 1, -4 and NAN to 0, and an
    // opacity of 2 to 1. The size of 0 gives the 10 pixels that strokes here have without a
    // thickness.
    wild.fRed = 300;
    wild.fGreen = -4;
    wild.fBlue = NAN;
    wild.fOpacity = 2;
    wild.fSize = 0;
    const Picture picture = shown();
    // The point with NAN is left out, and the one at 1e30 pulls the line to the right edge of the
    // frame, so red runs from 195 to 240.
    EXPECT_THAT(picture.boundsOf(kRed), IsAbout(Box{195, 25, kWidth, 35}));
    // Red over the paper, in the share of each pixel that the stroke covers.
    const auto isRedOverPaper = [](Rgba pixel) {
        // The red tells how far a pixel is covered, and the blue must be what remains of the
        // paper: with red at 128 about half is uncovered and blue is 50. Bare paper fits too, with
        // no red and a blue of 100.
        const double uncovered = 1 - pixel.r / 255.0;
        return pixel.g == 0 && std::abs(pixel.b - kPaper.b * uncovered) <= 2;
    };
    // Every pixel of the frame is either paper, red or a clean mix of the two, so none of the
    // skipped operations left a mark.
    EXPECT_EQ(std::ranges::count_if(picture.pixels, isRedOverPaper), kWidth * kHeight);

    // A batch operation made live is drawn again over itself, which deepens only the shares of its edge.
    const auto isPartlyCovered = [](Rgba pixel) { return distance(pixel, kRed) > 2 && distance(pixel, kPaper) > 2; };
    for (DoodleOperation* operation = doodle_.block.pBatchOps; operation; operation = operation->pNext) {
        goLive(*operation);
        const Picture live = shown();
        for (size_t i = 0; i < live.pixels.size(); ++i) {
            if (isPartlyCovered(picture.pixels[i])) {
                EXPECT_TRUE(isRedOverPaper(live.pixels[i])) << i;
                EXPECT_GE(live.pixels[i].r, picture.pixels[i].r) << i;
            } else {
                // Bare paper cannot change and full red cannot get redder, so outside the edge the
                // picture must stay exactly the same.
                EXPECT_EQ(distance(live.pixels[i], picture.pixels[i]), 0) << i;
            }
        }
    }
}

}  // namespace
}  // namespace tervyn::test
