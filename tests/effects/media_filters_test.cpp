/*
 * Builds the filter list of a media item from its settings and checks which nodes appear, in what
 * order and at what times. The fixture ties the media to a scene that runs from 10 to 20 s. A test
 * fills in fields, calls build() and compares the nodes by kind, time and text. Fields stay set
 * between two builds of one test.
 */
#include "effects/media_filters.h"

#include <gmock/gmock.h>

#include "core/scene.h"
#include "effects/filter_nodes.h"
#include "tests/support/files.h"

namespace tervyn::test {
namespace {

using testing::ElementsAre;

class MediaFiltersTest : public testing::Test {
protected:
    MediaFiltersTest() {
        scene.start = 10 * QZ_SECOND;
        scene.end = 20 * QZ_SECOND;
        media.scene = &scene;
    }

    // Walks media.filters into a vector. The nodes still belong to that list, so a test must read
    // them before it builds again.
    std::vector<const FilterNode*> build() {
        EXPECT_EQ(nkQZMediaBuildFilter(&media), 1);
        std::vector<const FilterNode*> nodes;
        for (const FilterNode* node = media.filters.get(); node; node = node->next) nodes.push_back(node);
        return nodes;
    }

    Scene scene;
    Media media;
};

auto IsKind(VideoFilterType kind) {
    return testing::Field(&FilterNode::kind, kind);
}

auto IsTimed(VideoFilterType kind, float start, float end) {
    return testing::AllOf(IsKind(kind), testing::Field(&FilterNode::startTime, start),
                          testing::Field(&FilterNode::endTime, end));
}

TEST_F(MediaFiltersTest, OnlyWhatIsSetGetsANodeInAFixedOrder) {
    // None of these three gives a node: blend mode 13, where 12 below does, effect mode 5, and a
    // table whose file is missing.
    media.effects.blendMode = 13;
    media.effects.effectMode = 5;
    media.effects.lut.path = scratchPath("missing.CUBE");
    EXPECT_THAT(build(), ElementsAre(IsKind(VFT_ID_NORMAL_SCENE)));

    scene.kind = SceneKind::PictureInPicture;
    scene.layerOrder = 3;
    scene.captionsBound = true;
    media.effects.keyFrames.emplace_back();
    media.chromaKey.enabled = true;
    media.effects.blendMode = 12;
    media.regions.zooms.emplace_back();
    media.beauty = {.blur = 10, .bright = 20, .tone = 30};
    media.adjustments.fade = 1;
    media.adjustments.bright = -5;
    const auto nodes = build();
    // The order is not that of the assignments: bright is set last and comes first. The lone key
    // frame gets a span without length at 10 s, the scene's start.
    ASSERT_THAT(nodes,
                ElementsAre(IsKind(VFT_ID_BRIGHT), IsKind(VFT_ID_FADE), IsKind(VFT_ID_SKIN_BEAUTY), IsKind(VFT_ID_ZOOM),
                            IsKind(VFT_ID_BLEND_MODE), IsKind(VFT_ID_CHROMA_KEY), IsTimed(VFT_ID_KEYFRAME, 10, 10),
                            IsKind(VFT_ID_SCENE_LEVEL), IsKind(VFT_ID_SCENE_CAPTION)));
    EXPECT_EQ(nodeText(*nodes[0]), "-5");
    EXPECT_EQ(nodeText(*nodes[2]), "660510");
}

TEST_F(MediaFiltersTest, AnimationsAreTimedOnTheTimeline) {
    const std::string plain = scratchFile("plain.json", "{}");
    media.timeline = {QZ_SECOND, 9 * QZ_SECOND};
    media.animations = {.in = {scratchFile("other.json", R"({"other": []})"), 0, 2 * QZ_SECOND},
                        .out = {plain, 0, 3 * QZ_SECOND},
                        .combined = {scratchPath("missing.json"), QZ_SECOND, 0},
                        .cycleDuration = QZ_SECOND / 2};
    media.specialEffect = {plain, 2 * QZ_SECOND, 4 * QZ_SECOND};
    scene.transition = {.mode = TransitionMode::Centered, .duration = QZ_SECOND};

    const auto nodes = build();
    // The media runs from 10 + 1 = 11 s to 10 + 9 = 19 s. The out animation takes the last 3 s of
    // that, and the combined one starts 1 s in and, with a length of 0, runs to the end. It gets
    // its node although its file is missing. The "other" key adds a second node with the times of
    // the first.
    ASSERT_THAT(nodes, ElementsAre(IsKind(VFT_ID_NORMAL_SCENE), IsTimed(VFT_ID_ANIMATION, 11, 13),
                                   IsTimed(VFT_ID_ANIMATION_OTHER, 11, 13), IsTimed(VFT_ID_ANIMATION, 12, 19),
                                   IsTimed(VFT_ID_ANIMATION, 16, 19), IsTimed(VFT_ID_SPECIAL_EFFECT, 13, 15)));
    EXPECT_EQ(nodeData<AnimationData>(nodes[3])->cycleSeconds, 0.5f);
    EXPECT_EQ(nodeText(*nodes[4]), plain);
    // Half of the centred transition of 1 s.
    EXPECT_EQ(nodes[4]->transitionOut, 0.5f);

    // Without a scene there is no scene node, and the times that remain are 0.
    media.scene = nullptr;
    EXPECT_THAT(build(), ElementsAre(IsTimed(VFT_ID_ANIMATION, 0, 0), IsTimed(VFT_ID_SPECIAL_EFFECT, 0, 0)));
}

}  // namespace
}  // namespace tervyn::test
