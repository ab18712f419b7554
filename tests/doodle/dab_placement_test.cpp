// Where dabs go: spacing, curves, fans, the brush op and the painter. Nothing here draws.
#include "doodle/brush/brush_math.h"
#include "doodle/brush/brush_op.h"
#include "doodle/brush/paint_op_registry.h"
#include "doodle/brush/painter.h"
#include "tests/doodle/settings_support.h"

namespace tervyn::test {
namespace {

using brush_math::kPi;
using testing::ElementsAre;

// Notes where the base class asks for dabs and answers with a fixed spacing and timing, so the
// positions depend on nothing but the placement under test.
class RecordingOp : public KisPaintOp {
public:
    explicit RecordingOp(DabSpacing spacing, DabTiming timing = {}) : spacing_(spacing), timing_(timing) {}
    using KisPaintOp::setFanCornersStep;

    DabSpacing paintAt(const PaintingInfo& info) override {
        positions.push_back(info.position);
        angles.push_back(info.drawingAngle());
        return spacing_;
    }
    DabSpacing updateSpacing(const PaintingInfo&) const override { return spacing_; }
    DabTiming updateTiming(const PaintingInfo&) const override { return timing_; }
    void clearDabs() override {}

    // Paints a dab at the first point and lines through the rest, 100 ms each.
    void follow(const std::vector<Vec2>& points) {
        // One distance serves all segments, since it carries the part of the spacing that is left
        // at a corner. The list needs at least one point.
        StrokeDistance distance(points[0], 0);
        PaintingInfo last(points[0]);
        placeDab(last, distance);
        for (const Vec2 point : std::span(points).subspan(1)) {
            PaintingInfo next(point);
            next.time = last.time + 100;
            // The old point goes in as the start of the line while the new one takes its place for
            // the next round.
            paintLine(std::exchange(last, next), next, distance);
        }
    }

    std::vector<Vec2> positions;
    std::vector<float> angles;

private:
    DabSpacing spacing_;
    DabTiming timing_;
};

TEST(DabPlacement, SpacingCarriesOverFromSegmentToSegment) {
    RecordingOp op({true, 10, 10});
    op.follow({{0, 0}, {14, 0}, {14, 0}, {14, 3}, {14, 20}});
    // Four pixels remain after the dab at x = 10, the segment without length adds none, and the
    // next one brings the sum to 7. The last segment therefore puts its first dab 3 pixels in, at
    // y = 6, and the next at 16.
    EXPECT_THAT(op.positions, ElementsAre(IsAt(0, 0), IsAt(10, 0), IsAt(14, 6), IsAt(14, 16)));

    // A spacing of 0.2 is raised to half a pixel, so 1.2 pixels hold dabs at 0, 0.5 and 1.
    RecordingOp dense({true, 0.2f, 0.2f});
    dense.follow({{0, 0}, {1.2f, 0}});
    EXPECT_THAT(dense.positions, ElementsAre(IsAt(0, 0), IsAt(0.5, 0), IsAt(1, 0)));
}

TEST(DabPlacement, UnevenSpacingTurnsWithTheDab) {
    const auto secondDab = [](float rotation, Vec2 towards) {
        RecordingOp op({true, 20, 5, rotation});
        op.follow({{0, 0}, towards});
        return op.positions.at(1);
    };
    // The spacing is 20 along the dab's own x axis and 5 along its y axis. A dab turned by a
    // quarter therefore moves on by 5 where an upright one moves by 20.
    EXPECT_THAT(secondDab(0, {50, 0}), IsAt(20, 0));
    EXPECT_THAT(secondDab(0, {0, 50}), IsAt(0, 5));
    EXPECT_THAT(secondDab(kPi / 2, {50, 0}), IsAt(5, 0));
}

TEST(DabPlacement, TimedDabsFallWhileThePointerRests) {
    RecordingOp op({true, 10, 10}, {true, 45});
    op.follow({{5, 5}, {5, 5}, {5, 5}});
    // The pointer rests for 200 ms, so dabs fall at 45, 90, 135 and 180 ms after the first one.
    // The 10 ms left over from the first segment must carry into the second, or there would be
    // four.
    EXPECT_EQ(op.positions.size(), 5u);
}

// The stroke starts out with a spacing of 100, which its 25 pixels never reach. When the interval
// of 50 ms has passed within the first 60, the op is asked again and answers 10, which fits twice.
TEST(DabPlacement, SpacingIsRenewedBetweenDabsAfterItsInterval) {
    for (const auto& [interval, dabs] : {std::pair{kNeverMilliseconds, 0u}, {50.0f, 2u}}) {
        RecordingOp op({true, 10, 10});
        StrokeDistance distance;
        distance.updateSpacing({true, 100, 100});
        distance.setUpdateIntervals(interval, kNeverMilliseconds);
        PaintingInfo later({5, 0});
        later.time = 60;
        op.paintLine(PaintingInfo(), later, distance);
        op.paintLine(later, PaintingInfo({25, 0}), distance);
        EXPECT_EQ(op.positions.size(), dabs) << interval;
    }
}

TEST(DabPlacement, AFanFillsASharpTurn) {
    RecordingOp op({true, 10, 10});
    op.setFanCornersStep(brush_math::toRadians(25));
    op.follow({{0, 0}, {10, 0}, {10, 10}});
    std::vector<long> degrees;
    for (const float angle : op.angles) degrees.push_back(std::lround(brush_math::toDegrees(angle)));
    // The turn of 90 degrees is filled in steps of 25, giving 25, 50 and 75, before the dab at the
    // end of the second line takes 90. The two zeros are the first dab and the one at the corner.
    EXPECT_THAT(degrees, ElementsAre(0, 0, 25, 50, 75, 90));
}

TEST(DabPlacement, ABezierCurveIsFollowedAtEvenSpacing) {
    RecordingOp op({true, 2, 2});
    StrokeDistance distance;
    // The parabola y = x^2 / 100.
    op.paintBezierCurve(PaintingInfo({0, 0}), {100 / 3.0f, 0}, {200 / 3.0f, 100 / 3.0f}, PaintingInfo({100, 100}),
                        distance);
    // The curve is about 147.9 pixels long. A spacing of 2 fits into it 73 times, and the dab that
    // begins the stroke makes 74.
    EXPECT_EQ(op.positions.size(), 74u);
    for (const Vec2 dab : op.positions) EXPECT_NEAR(dab.y, dab.x * dab.x / 100, 0.1);
}

TEST(PaintingInfo, RotationsMixAlongTheShorterArc) {
    PaintingInfo from, to;
    from.rotation = 350;
    to.rotation = 10;
    // From 350 to 10 it is 20 degrees across the full circle, so the middle is 360, not the plain
    // mean of 180. The result is not wrapped back to 0.
    EXPECT_NEAR(PaintingInfo::mix({}, 0.5f, from, to).rotation, 360, 0.01);
}

TEST(KisPaintOpRegistry, ALaterFactoryTakesTheId) {
    KisPaintOpRegistry registry;
    registry.registerPaintOpFactories();
    // This pointer is used again after the id has a new factory, so the registry must keep the
    // replaced one alive.
    const KisPaintOpFactory* first = registry.get(kBrushOpId);
    registry.add(std::make_unique<KisSimplePaintOpFactory<KisBrushOp>>(kBrushOpId, "Other"));
    EXPECT_EQ(registry.get(kBrushOpId)->name(), "Other");
    EXPECT_EQ(first->name(), "Pixel paintbrush");
    EXPECT_THAT(registry.keys(), ElementsAre(kBrushOpId));
}

// An op with a round brush of 16 pixels.
IntrusivePtr<KisBrushOp> brushOp(const ValueMap& values, bool autoSpacing = false) {
    // The size and spacing are set after the values and so win over them. The settings end with
    // this function while the op paints later, so the op must not refer to them.
    KisBrushPaintOpSettings settings(nullptr);
    settings.assignFrom(values);
    settings.setBrushSize(16);
    settings.setAutoSpacing(autoSpacing, 2);
    return makeIntrusive<KisBrushOp>(settings);
}

TEST(KisBrushOp, OptionsShapeADabAboutItsPosition) {
    const ValueMap checked = mapOf({{"Checked", true}});
    PaintingInfo info({20.25f, 30.25f});
    info.pressure = 0.5f;
    // The position is the centre of each dab: 20.25 - 16 / 2 = 12.25. At half pressure, size,
    // ratio and spacing are each halved by their own option, and sharpness goes half of the way to
    // the whole pixel, from 12.25 to 12.125. Rotation leaves the rectangle as it is, since a dab
    // carries its turn separately.
    const struct {
        ValueMap settings;
        Rect rect;
        float spacing;
    } cases[] = {
        {{}, {12.25f, 22.25f, 16, 16}, 4},
        {mapOf({{"SizeOption", checked}}), {16.25f, 26.25f, 8, 8}, 2},
        {mapOf({{"RatioOption", checked}}), {12.25f, 26.25f, 16, 8}, 4},
        {mapOf({{"SpacingOption", checked}}), {12.25f, 22.25f, 16, 16}, 2},
        {mapOf({{"SharpnessOption", checked}}), {12.125f, 22.125f, 16, 16}, 4},
        {mapOf({{"RotationOption", mapOf({{"Checked", true}, {"commonCurve", "0,0;1,0.75;"}})}}),
         {12.25f, 22.25f, 16, 16},
         4},
    };
    for (const auto& [settings, rect, spacing] : cases) {
        const auto op = brushOp(settings);
        op->paintColor = {255, 0, 0, 255};
        EXPECT_NEAR(op->paintAt(info).x, spacing, 0.01);
        const DabRequest& dab = op->pendingDabs().at(0);
        // Origin and centre together also fix the size.
        EXPECT_THAT(dab.rect.origin(), IsAt(rect.x, rect.y));
        EXPECT_THAT(dab.rect.center(), IsAt(rect.center().x, rect.center().y));
        EXPECT_EQ(dab.opacity, 127);
    }
    // The colour's alpha joins the opacity, which the stroke takes as a whole, and leaves the dab's colour opaque.
    const auto halfRed = brushOp({});
    halfRed->paintColor = {255, 0, 0, 128};
    halfRed->paintAt(info);
    EXPECT_NEAR(halfRed->pendingDabs().at(0).opacity, 64, 1);
    EXPECT_EQ(halfRed->pendingDabs().at(0).color, (Color4B{255, 0, 0, 255}));
    EXPECT_FLOAT_EQ(brushOp({}, true)->paintAt(info).x, 8);

    // Without pressure the size option leaves nothing to paint, so no dab is queued and the
    // spacing is 0.
    info.pressure = 0;
    const auto tiny = brushOp(mapOf({{"SizeOption", checked}}));
    EXPECT_EQ(tiny->paintAt(info).x, 0);
    EXPECT_TRUE(tiny->pendingDabs().empty());
}

// Replays an operation on a canvas of 100 x 100 with a brush of 10 pixels, whose spacing of 0.1 is
// one pixel. The number of dabs is thus about the length of the path.
class Painter : public testing::Test {
protected:
    bool replay(const std::vector<Vec2>& points, const ValueMap& settings = {}) {
        DoodleBatchOp operation;
        for (const Vec2 point : points) operation.points.push_back({point});
        operation.settings = settings;
        operation.brushSize = 10;
        operation.spacing = 0.1f;
        // A new painter for each replay, so dabs never add up. One must exist before they are
        // read.
        painter_ = makeIntrusive<KisPainter>(nullptr, Size{100, 100});
        return painter_->paintOperation(operation, false);
    }
    const std::vector<DabRequest>& dabs() const {
        return dynamic_cast<const KisBrushOp&>(*painter_->paintOp()).pendingDabs();
    }

    IntrusivePtr<KisPainter> painter_;
};

TEST_F(Painter, RefusesWhatItCannotPaint) {
    EXPECT_FALSE(replay({}));
    // NaN is no position, so a stroke of this one point has nothing to paint.
    EXPECT_FALSE(replay({{NAN, 1}}));
    EXPECT_FALSE(replay({{5, 5}}, mapOf({{"paintOp", kShapeOpId}})));
    EXPECT_FALSE(replay({{5, 5}, {9, 9}}, mapOf({{"paintOp", "Paintbrush_Shape"}})));
}

TEST_F(Painter, WalksOnlyWhatCanTouchTheCanvas) {
    ASSERT_TRUE(replay({{50, 50}, {INFINITY, 0}, {1e30f, 50}, {1e30f, -3e38f}, {-3e38f, 3e38f}}));
    // The line to the right needs about 55 dabs, 50 to the edge and 5 for the brush's radius. The
    // last, huge segment may cross the canvas and add more, but walking all of it pixel by pixel
    // would never end.
    EXPECT_THAT(dabs().size(), testing::AllOf(testing::Ge(55u), testing::Le(300u)));
    for (const int kind : {0, 1, 2, 3, 4}) {
        // The outlines of shapes must be cut in the same way; a drag to 3e38 still yields at most
        // 300 dabs.
        ASSERT_TRUE(replay({{50, 50}, {3e38f, 3e38f}}, mapOf({{"paintOp", kShapeOpId}, {"paintOpSub", kind}})));
        EXPECT_LE(dabs().size(), 300u) << kind;
    }
}

TEST_F(Painter, StretchesACustomPathOverTheDrag) {
    const Path triangle = Path().moveTo({0, 0}).lineTo({2, 0}).lineTo({0, 1}).close();
    ValueMap settings = mapOf({{"paintOp", kShapeOpId}, {"paintOpSub", 5}});
    ASSERT_TRUE(replay({{10, 20}, {50, 50}}, settings));
    // Without an address there is no path to follow. The operation counts as handled and paints
    // nothing.
    EXPECT_TRUE(dabs().empty());

    // The settings hold just the address, so the path has to live until the replay is done.
    settings["paintOpSub1"] = addressValue(&triangle);
    ASSERT_TRUE(replay({{10, 20}, {50, 50}}, settings));
    // The path of 2 x 1 is stretched to the drag's 40 x 30. Its sides become 40, 50 and 30 pixels
    // long, at one dab for each pixel.
    EXPECT_NEAR(dabs().size(), 40 + 50 + 30, 2);
    // The first dab falls half a pixel into the path, so number 20 lies at 10 + 0.5 + 20.
    EXPECT_THAT(dabs().at(20).rect.center(), IsAt(30.5, 20));
}

TEST_F(Painter, TheFirstDabPointsAlongTheStroke) {
    const ValueMap rotation = mapOf({{"Checked", true}, {"SensorList", sensorList({SensorType::DrawingAngle})}});
    ASSERT_TRUE(replay({{80, 20}, {80, 40}}, mapOf({{"RotationOption", rotation}})));
    // No movement comes before the first dab, so its angle has to be taken from the point ahead.
    // Downwards is a drawing angle of a quarter turn, and the dab's rotation counts the other way,
    // which gives three quarters.
    EXPECT_NEAR(dabs().front().rotation, 3 * kPi / 2, 0.01);
}

}  // namespace
}  // namespace tervyn::test
