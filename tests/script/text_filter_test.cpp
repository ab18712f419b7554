/*
 * Checks how the text filter drives a label and its letters, with fakes that record what they are
 * given. A label is bound to the controller before start; during a seek the script reads it and
 * changes filter properties, which are then pushed to the letters and the label, or to the host as
 * uniforms in merge mode. Letters and labels start with values such as -1, so a test can tell a
 * pushed default from a call that never came.
 */
#include "script/label_anim_interface.h"
#include "tests/script/script_fixture.h"

namespace tervyn::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Keeps the last value of the setters the tests look at; the others do nothing.
struct FakeLetter final : qjs::CharAnimInterface {
    void selectTransformSet(int32_t index) override { transformSet = index; }
    const Rect& original() const override { return box; }
    const Rect& originalLocal() const override { return box; }
    void setPosition(float x, float y, float z) override { position = {x, y, z}; }
    void setScale(float x, float y, float z) override { scale = {x, y, z}; }
    void setRotation(float x, float y, float z) override { rotation = {x, y, z}; }
    void setAnchorPoint(float, float) override {}
    void setAlpha(float value) override { alpha = value; }
    void setKokOffset(float offset, TextDirection) override { kokOffset = offset; }
    void setWriting(bool, float) override {}
    void setKokConfig(const TextBaseConfig*) override {}
    void setTextConfig(const TextBaseConfig*) override {}

    Rect box{1, 2, 30, 40};
    int32_t transformSet = -1;
    Vec3 position, scale, rotation;
    float alpha = -1;
    float kokOffset = -1;
};

struct FakeLabel final : qjs::LabelAnimInterface {
    // The letter count is taken from text after the move, which works because text is declared
    // before letters and so is initialised first.
    explicit FakeLabel(std::u32string content) : text(std::move(content)), letters(text.size()) {}

    // The label belongs to the test's stack, so reference counting must have no effect on it.
    void retain() const override {}
    void release() const override {}
    // An index that the filter failed to check would throw here instead of reading past the
    // letters.
    qjs::CharAnimInterface* letterAt(int32_t index) override { return &letters.at(index); }
    uint32_t charCodeAt(int32_t index) const override { return text.at(index); }
    int32_t letterCount() const override { return static_cast<int32_t>(text.size()); }
    bool letterDrawsNothing(int32_t index) const override { return text.at(index) == U'_'; }
    void setMergeRender(bool value) override { merge = value; }
    bool isMergeRender() const override { return merge; }
    void setTransform(const Matrix3& newMatrix, float newAlpha, uint32_t) override {
        matrix = newMatrix;
        alpha = newAlpha;
    }
    TextDirection textDirection() const override { return TextDirection::Vertical; }
    void setKokEnabled(bool value) override { kok = value; }
    bool isKokEnabled() const override { return kok; }
    // Adds an entry on each call, so both the order and repeated settings can be checked.
    void setTextBaseConfig(const TextBaseConfig* config) override { kokImages.push_back(config->diff.imagePath); }
    const Mat4& nodeTransform() const override { return kIdentityMat4; }
    bool writingTouchPoint(int32_t index, float progress, Vec2& point) override {
        // Returns the index as x, which shows which letter the script's request was made for.
        point = {static_cast<float>(index), progress};
        return true;
    }
    float nodeScale() const override { return 2; }

    std::u32string text;
    std::vector<FakeLetter> letters;
    bool merge = false;
    bool kok = false;
    Matrix3 matrix;
    float alpha = -1;
    std::vector<std::string> kokImages;
};

using TextFilter = ScriptTest;

TEST_F(TextFilter, RestartsTheScriptWhenTheNumberOfLettersChanges) {
    const auto controller = controllerWith(
        "log = globalThis.log = [];"
        "onStart(ctx) { const text = ctx.getFilter('text'); this.first = text.getChar(0);"
        "               this.log.push('start ' + text.getCharsSize()); }"
        "onSeek() { this.log.push(this.first?.getWidth() ?? 'none'); }");
    FakeLabel two(U"ab");
    FakeLabel wider(U"cd");
    FakeLabel three(U"abc");
    wider.letters[0].box.width = 31;
    // Two labels with two letters share one start: the letter object kept from onStart then reads
    // 31, the width in the new label. Three letters bring a second start. No label counts as zero
    // letters, so getChar(0) gives null and the script logs 'none'.
    for (FakeLabel* label : {&two, &wider, &three, static_cast<FakeLabel*>(nullptr)}) {
        controller->bindTextLabel(label);
        controller->start(&host);
        controller->seek(0);
    }
    EXPECT_EQ(evaluate("log"), "start 2,30,31,start 3,30,start 0,none");
}

TEST_F(TextFilter, PushesEachLetterAndTheWholeLabel) {
    FakeLabel label(U"a\u3000");
    // The scale object is fetched before reset() and changed after it. Reset gives the letter a
    // new scale, so the 9 written to the old object must not reach the label.
    const auto controller = seekOnce(
        "const text = ctx.getFilter('text'), letter = text.getChar(1), detached = letter.scale;"
        "letter.reset(); detached.x = 9;"
        "letter.position.set(0.1, 0.5, 2); letter.rotate.z = 45; letter.alpha = 0.25; letter.kokOffset = 0.5;"
        "letter.writingEnabled = true; letter.writingProgress = 0.5;"
        "text.kokEnabled = true; text.alpha = 0.5; text.getComponent('Transform').targetScale.x = 2;"
        "globalThis.seen = [letter.code, letter.isSpace(), letter.getWritingTouchPoint().x, text.getChar(2) === null,"
        "                   text.getTextDirection(), text.getScale(), typeof text.visible];",
        &label);
    // 12288 is the code of U+3000, which counts as a space. Index 2 is past the last letter and
    // gives null, and a text filter has no visible property.
    EXPECT_EQ(evaluate("seen"), "12288,true,1,true,1,2,undefined");
    const FakeLetter& letter = label.letters[1];
    // x and y are fractions of the screen: 0.1 * 1920 = 192 and 0.5 * 1080 = 540. z is passed on
    // unscaled.
    EXPECT_EQ(letter.position, (Vec3{192, 540, 2}));
    EXPECT_EQ(letter.scale, (Vec3{1, 1, 1}));
    EXPECT_EQ(letter.rotation, (Vec3{0, 0, 45}));
    EXPECT_EQ(letter.alpha, 0.25f);
    EXPECT_EQ(letter.kokOffset, 0.5f);
    // The script never touched this letter, but it still receives the default alpha of 1 in place
    // of the fake's -1.
    EXPECT_EQ(label.letters[0].alpha, 1);
    EXPECT_TRUE(label.kok);
    EXPECT_EQ(label.alpha, 0.5f);
    // The scale is centred on half the 100 by 50 rectangle.
    EXPECT_EQ(label.matrix, Matrix3::scaling(2, 1, {50, 25}));  // the rectangle's position does not count
    EXPECT_THAT(host.uniforms, IsEmpty());

    // The label is only lent for one seek.
    EXPECT_EQ(evaluate("(t => [t.getScale(), t.getCharCode(0), t.getChar(1).getWritingTouchPoint() === null])"
                       "(ctx.getFilter('text'))"),
              "1,0,true");
}

TEST_F(TextFilter, MergeModeSendsUniformsInsteadOfLetters) {
    FakeLabel label(U"ab");
    const auto controller = seekOnce(
        "const text = ctx.getFilter('text');"
        "text.mergeRender = true; text.blur = 3; text.getComponent('Transform').targetPosition.y = 0.5;",
        &label);
    EXPECT_TRUE(label.merge);
    EXPECT_TRUE(label.matrix.isIdentity());
    // Still the initial value, so no letter was handed a transform.
    EXPECT_EQ(label.letters[0].transformSet, -1);
    EXPECT_THAT(host.uniforms["text.blur"], ElementsAre(3));
    // The matrix is sent by rows, with the vertical offset 0.5 * 1080 = 540 as its sixth element.
    EXPECT_THAT(host.uniforms["text.targetMatrix"], ElementsAre(1, 0, 0, 0, 1, 540, 0, 0, 1));
}

TEST_F(TextFilter, KaraokeImagesAreResolvedOnceAndInsideThePackage) {
    const std::string root = scratchPath("package") + "/";
    // The root has to be in place before seekOnce, whose single seek already resolves the paths.
    host.configuration[std::string(qjs::kScriptRootPathKey)] = Value(root);
    FakeLabel label(U"a");
    const auto controller = seekOnce(
        "const text = ctx.getFilter('text'), style = path => new Tervyn.TextBaseConfig().setDiff(path, 1, 1);"
        "const inside = style('img/a.png');"
        "[inside, inside, style('../a.png'), style('/etc/a.png')].forEach(config => text.setKokConfig(config));",
        &label);
    // The same config is set twice and must give the same path, not one with the root added again.
    // A path that climbs out of the package and an absolute one both become empty, though the
    // config itself is still passed on.
    EXPECT_THAT(label.kokImages, ElementsAre(root + "img/a.png", root + "img/a.png", "", ""));
}

}  // namespace
}  // namespace tervyn::test
