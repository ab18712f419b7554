/*
 * Finds faces with dlib and places landmarks in each face's box. Both public searches copy the
 * pixels into one reused image through `loadImage` and then run `detect`. That looks around the
 * faces left in `faces_` by the last call, falls back to the whole picture, and stores the new
 * faces for the next call. The order of calls therefore affects the result.
 */
#include "effects/face/face_detector.h"

#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/image_processing/shape_predictor.h>

#include "effects/face/shape_model.h"
#include "platform/files.h"
#include "platform/image_file.h"
#include "platform/system.h"

namespace tervyn {
namespace {

constexpr const char* kModelFile = "face_small.dat";
constexpr int kTrackedFaceSide = 96;

using RgbImage = dlib::array2d<dlib::rgb_pixel>;
using Shape = dlib::matrix<float, 0, 1>;

// dlib's shape predictor cannot be given its anchors, so this holds its parts and runs them as it does.
class LandmarkPredictor {
public:
    // Has an empty shape and no levels, so `predict` returns no landmarks.
    LandmarkPredictor() = default;

    explicit LandmarkPredictor(ShapeModel model) : initialShape_(dlib::mat(model.initialShape)) {
        for (ShapeModel::Level& stored : model.levels) {
            Level& level = levels_.emplace_back();
            level.anchors.assign(stored.anchors.begin(), stored.anchors.end());
            for (const auto [x, y] : stored.offsets) level.offsets.emplace_back(x, y);
            for (const ShapeModel::Tree& tree : stored.trees) level.trees.push_back(treeOf(tree));
            // Frees each level once it is converted, so that a large model is not held twice. The
            // converted level must own copies of everything.
            stored = {};
        }
    }

    // Starts from the initial shape and lets each level correct it. The pixel features are sampled
    // once per level, around the shape that the levels before it left, so the order of levels
    // matters; within a level the trees' corrections add up. Coordinates are relative to the box
    // until `toImage`, and a landmark may fall outside the picture.
    std::vector<GridPoint> predict(const RgbImage& image, const dlib::rectangle& box) const {
        Shape shape = initialShape_;
        std::vector<float> features;
        for (const Level& level : levels_) {
            dlib::impl::extract_feature_pixel_values(image, box, shape, initialShape_, level.anchors, level.offsets,
                                                     features);
            unsigned long leaf = 0;
            for (const auto& tree : level.trees) shape += tree(features, leaf);
        }
        const dlib::point_transform_affine toImage = dlib::impl::unnormalizing_tform(box);
        std::vector<GridPoint> landmarks;
        for (long i = 0; i < shape.size() / 2; ++i) {
            const dlib::point point = toImage(dlib::impl::location(shape, i));
            landmarks.push_back({static_cast<int>(point.x()), static_cast<int>(point.y())});
        }
        return landmarks;
    }

private:
    struct Level {
        std::vector<unsigned long> anchors;
        std::vector<dlib::vector<float, 2>> offsets;
        std::vector<dlib::impl::regression_tree> trees;
    };

    dlib::impl::regression_tree treeOf(const ShapeModel::Tree& stored) const {
        dlib::impl::regression_tree tree;
        for (const auto& split : stored.splits) tree.splits.push_back({split.first, split.second, split.threshold});
        // Leaves are stored end to end, each as long as the shape: with a shape of 10 numbers, 40
        // values make four leaves. `initialShape_` must be set before this runs.
        for (size_t first = 0; first < stored.leaves.size(); first += initialShape_.size()) {
            tree.leaf_values.emplace_back(dlib::mat(&stored.leaves[first], initialShape_.size()));
        }
        return tree;
    }

    Shape initialShape_;
    std::vector<Level> levels_;
};

// The surroundings of a face of the last picture, reduced until the face is just large enough to be found.
struct Crop {
    // Adds half a face on each side and cuts at the picture's edges. A square face from 100 to 291
    // is 192 wide, so in a picture 1000 wide the crop starts at 4, is 383 wide and has scale 2. A
    // box outside the picture can give a width or height of zero or less, which `detect` must
    // skip.
    Crop(const FaceBox& face, const RgbImage& image) {
        const bool empty = face.right < face.left || face.bottom < face.top;
        const int faceWidth = empty ? 0 : face.right - face.left + 1;
        const int faceHeight = empty ? 0 : face.bottom - face.top + 1;
        left = std::max(0, face.left - faceWidth / 2);
        top = std::max(0, face.top - faceHeight / 2);
        width = std::min<int>(face.right + faceWidth / 2, image.nc()) - left;
        height = std::min<int>(face.bottom + faceHeight / 2, image.nr()) - top;
        scale = std::max(1.0f, static_cast<float>(std::min(faceWidth, faceHeight)) / kTrackedFaceSide);
    }

    RgbImage resample(const RgbImage& image) const {
        constexpr float kAlmostHalf = 0.499999f;
        const auto reduced = [this](int length) { return static_cast<int>(static_cast<float>(length) / scale + 0.5f); };
        // Picks the nearest pixel. At scale 2 a length of 3 is reduced to 2, whose pixels 0 and 1
        // come from 1 and 3; the limit cuts that 3 to 2.
        const auto source = [this](int index, int length) {
            return std::min(static_cast<int>((static_cast<float>(index) + kAlmostHalf) * scale + kAlmostHalf),
                            length - 1);
        };
        RgbImage small(reduced(height), reduced(width));
        forEachPoint(small.nc(), small.nr(), [&](GridPoint p) {
            small[p.y][p.x] = image[top + source(p.y, height)][left + source(p.x, width)];
        });
        return small;
    }

    // Undoes scale and offset: at scale 2, with the crop starting at 4, column 50 becomes 104.
    dlib::rectangle toImage(const dlib::rectangle& box) const {
        const auto back = [this](long value, int origin) {
            return static_cast<long>(static_cast<float>(value) * scale + static_cast<float>(origin));
        };
        return {back(box.left(), left), back(box.top(), top), back(box.right(), left), back(box.bottom(), top)};
    }

    int left, top, width, height;
    float scale;
};

}  // namespace

struct FaceDetector::Models {
    dlib::frontal_face_detector findFaces = dlib::get_frontal_face_detector();
    LandmarkPredictor predictor;
    RgbImage image;
};

FaceDetector::FaceDetector() : models_(std::make_unique<Models>()) {
    // Without either file the detector still finds boxes, but no landmarks.
    if (!loadShapeModel(executableFolder() / kModelFile)) loadShapeModel(libraryFolder() / kModelFile);
}

FaceDetector::~FaceDetector() = default;

bool FaceDetector::loadShapeModel(const std::string& path) {
    auto model = parseShapeModel(readFile(path).value_or(""));
    if (model) models_->predictor = LandmarkPredictor(std::move(*model));
    return model.has_value();
}

const std::vector<DetectedFace>& FaceDetector::detectBGR(const uint8_t* pixels, int width, int height, int stride) {
    loadImage(pixels, width, height, stride, true);
    return detect();
}

const std::vector<DetectedFace>& FaceDetector::detectRGB(const uint8_t* pixels, int width, int height, int stride) {
    loadImage(pixels, width, height, stride, false);
    return detect();
}

void FaceDetector::loadImage(const uint8_t* pixels, int width, int height, int stride, bool blueFirst) {
    RgbImage& image = models_->image;
    // Remembered boxes are in pixels of the last picture and mean nothing at another size. A
    // picture of the same size keeps them, so before an unrelated one the caller has to use
    // `forgetFaces`.
    if (image.nc() != width || image.nr() != height) {
        forgetFaces();
        image.set_size(height, width);
    }
    const int red = blueFirst ? 2 : 0;
    forEachPoint(width, height, [&](GridPoint p) {
        // `stride` counts bytes and may be more than a row of pixels needs; the fourth byte of a
        // pixel is ignored.
        const uint8_t* pixel = pixels + static_cast<size_t>(p.y) * stride + p.x * kBytesPerPixel;
        image[p.y][p.x] = dlib::rgb_pixel(pixel[red], pixel[1], pixel[2 - red]);
    });
}

const std::vector<DetectedFace>& FaceDetector::detect() {
    const RgbImage& image = models_->image;
    std::vector<dlib::rectangle> boxes;
    for (const DetectedFace& face : faces_) {
        const Crop crop(face.box, image);
        if (crop.width <= 0 || crop.height <= 0) continue;
        const std::vector<dlib::rectangle> found = models_->findFaces(crop.resample(image));
        // No result means the face is lost, and several leave open which one it was.
        if (found.size() == 1) boxes.push_back(crop.toImage(found.front()));
    }
    // One face found again is enough to skip the full search, so a newcomer away from the tracked
    // faces goes unnoticed until none of them is found or they are forgotten.
    if (boxes.empty()) boxes = models_->findFaces(image);

    faces_.clear();
    for (const dlib::rectangle& box : boxes) {
        faces_.push_back({{static_cast<int>(box.left()), static_cast<int>(box.top()), static_cast<int>(box.right()),
                           static_cast<int>(box.bottom())},
                          models_->predictor.predict(image, box)});
    }
    return faces_;
}

}  // namespace tervyn
