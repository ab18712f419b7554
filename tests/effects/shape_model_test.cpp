/*
 * Writes the smallest useful shape model byte by byte, then checks that it parses to the expected
 * numbers and that cut or damaged copies are refused. tinyModel takes the fields to damage as
 * arguments, and its defaults give a valid model.
 */
#include "effects/face/shape_model.h"

#include <gmock/gmock.h>

namespace tervyn::test {
namespace {

// Appends raw values. Callers name the type, since it sets how many bytes each value takes.
template <typename Stored>
void put(std::string& bytes, std::initializer_list<Stored> values) {
    bytes.append(reinterpret_cast<const char*>(values.begin()), values.size() * sizeof(Stored));
}

// One tree of depth 1 that places one landmark. The code 0 stands for 0.5, and 1 for -0.5.
std::string tinyModel(int8_t anchor = 0, uint16_t feature = 1, uint64_t trees = 1) {
    std::string bytes;
    const auto marker = [&] { put<uint64_t>(bytes, {0}); };
    put<uint64_t>(bytes, {0, 0, 1, trees, 1, 2, 1, 0});
    put<uint32_t>(bytes, {0});
    marker();
    put<float>(bytes, {0.25f, 0.75f});
    marker();
    put<int8_t>(bytes, {0, anchor});
    marker();
    put<float>(bytes, {0, 0, 0.1f, 0});
    marker();
    put<uint16_t>(bytes, {0, feature});
    put<float>(bytes, {3});
    marker();
    put<float>(bytes, {0.5f});
    put<uint64_t>(bytes, {2});
    put<int32_t>(bytes, {1});
    put<uint8_t>(bytes, {1, 0x00});
    put<int32_t>(bytes, {-1});
    put<uint8_t>(bytes, {1, 0x80});
    // The packed leaves follow: the top bits of the byte are the codes 0, 1, 0, 0, for two leaves
    // of two coordinates. The codes stand for 1 and -1, scaled by the 0.5 above.
    put<uint64_t>(bytes, {1});
    put<uint8_t>(bytes, {0x40});
    return bytes;
}

TEST(ShapeModel, DecodesItsLeavesAndTrustsNothing) {
    const std::string bytes = tinyModel();
    const auto model = parseShapeModel(bytes);
    ASSERT_TRUE(model);
    EXPECT_THAT(model->initialShape, testing::ElementsAre(0.25f, 0.75f));
    EXPECT_THAT(model->levels.at(0).trees.at(0).leaves, testing::ElementsAre(0.5f, -0.5f, 0.5f, 0.5f));

    for (size_t kept = 0; kept < bytes.size(); ++kept) EXPECT_FALSE(parseShapeModel(bytes.substr(0, kept))) << kept;
    // An anchor other than the one landmark, a feature past the two that exist, and a tree count
    // so large that multiplying it by an element size of 8 wraps to 0 in 64 bits.
    for (const std::string& damaged :
         {tinyModel(1), tinyModel(-1), tinyModel(0, 2), tinyModel(0, 1, uint64_t{1} << 61)}) {
        EXPECT_FALSE(parseShapeModel(damaged));
    }
}

}  // namespace
}  // namespace tervyn::test
