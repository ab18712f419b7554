/*
 * Reshapes and retouches faces with shaders that are steered by landmarks found on the CPU. Both
 * face effects go through renderFaces, which walks the filter list, asks the caller's locate
 * function for landmarks and draws one pass per node on the result of the pass before. The
 * overloads of reachOf and setUniforms, chosen by the node's data type, supply the region that a
 * pass may change and the shader's inputs. Nodes without landmarks are skipped, so the input
 * itself comes back when no face is found. The skin effect needs no landmarks and draws straight
 * into the caller's target.
 */
#include <bit>
#include <cmath>

#include "core/log.h"
#include "effects/face/landmarks.h"
#include "effects/renders/pass.h"
#include "effects/retouch_data.h"
#include "effects/retouch_renders.h"
#include "platform/units.h"
#include "render/base/pixel_scaling.h"

namespace tervyn {
namespace {

constexpr int kMostLivePixels = 230400;
constexpr int kLiveSide = 640;

// A preview goes on without the effect until the detector is there; what is kept must not lose it.
bool canDetect(const OpenglCtx& ctx) {
    // The real-time branch only asks whether the detector is ready, so it does not hold up the
    // frame. The other one waits for it.
    return ctx.realTime ? isFaceDetectorReady() : waitForFaceDetector();
}

Image reducedForDetection(Image frame) {
    if (frame.width * frame.height <= kMostLivePixels) return frame;
    const int longer = std::max(frame.width, frame.height);
    // 1280x720 has 921600 pixels, above the limit, and becomes 640x360. The minimum of 1 keeps a
    // very narrow frame from losing a side altogether.
    Image small{std::max(frame.width * kLiveSide / longer, 1), std::max(frame.height * kLiveSide / longer, 1)};
    small.pixels.resize(static_cast<size_t>(small.stride()) * small.height);
    scalePixels(frame.pixels.data(), {{frame.width, frame.height}, frame.stride()}, small.pixels.data(),
                {{small.width, small.height}, small.stride()});
    return small;
}

// Reads the frame back from the GPU, which makes the CPU wait for the drawing so far. A detector
// that is not ready ends the same way as a frame without a face.
std::optional<Landmarks> detectLive(const OpenglCtx& ctx, const FrameBufferNode& input) {
    Landmarks landmarks{};
    if (canDetect(ctx)) {
        landmarks =
            nkQZDlibFaceBuffGetPointRGB(reducedForDetection({input.width, input.height, apiOpenGLReadPixels(input)}));
    }
    if (isFound(landmarks)) return landmarks;
    QZLogWrite(SdkLogLevel::Debug, "face no detect(video)!");
    return std::nullopt;
}

std::optional<Landmarks> stillLandmarks(const OpenglCtx& ctx, const FrameElement& element, const FaceChoice& face) {
    const auto search = face.search.lock();
    // The search is used only while its owner is alive and the detector can be used. Otherwise the
    // landmarks stored with the face serve.
    const Landmarks stored = search && canDetect(ctx) ? search->CB_LoadDlibFaceData_IMP() : face.landmarks;
    // Stored landmarks belong to the unturned source, so they are turned to match the picture
    // being drawn.
    if (isFound(stored)) return turned(stored, element.sourceRotation);
    QZLogWrite(SdkLogLevel::Debug, "face no detect!\n");
    return std::nullopt;
}

// Both ends are included: 36 to 41 averages six points, and equal ends give the point itself.
Landmark meanOf(const Landmarks& points, int first, int last) {
    Landmark sum;
    for (int i = first; i <= last; ++i) sum = {sum.x + points[i].x, sum.y + points[i].y};
    const auto count = static_cast<float>(last - first + 1);
    return {sum.x / count, sum.y / count};
}

float distanceBetween(Landmark a, Landmark b, float scaleX, float scaleY) {
    return std::hypot((a.x - b.x) * scaleX, (a.y - b.y) * scaleY);
}

// What face_reshape.frag.glsl can change: its widest pull around every landmark, and its eyes.
QZRect reachOf(const FaceReshapeData&, const Landmarks& points, float /*aspect*/) {
    constexpr float kScaleX = 0.72f, kScaleY = 1.28f, kEyeScaleX = 0.5625f;
    // The pull grows with the distance between the centres of the two eyes. Eyes 0.2 apart on a
    // level line give 1.5 * 0.2 * 0.72 = 0.216.
    const float pull = 1.5f * distanceBetween(meanOf(points, 36, 41), meanOf(points, 42, 47), kScaleX, kScaleY);
    // A face 0.4 wide gives 0.25 * 0.4 * 0.72 / 0.5625 = 0.128 here, so with the eyes above the
    // pull of 0.216 sets the margin. Dividing by the x scale gives the wider extent of the two
    // axes, as one margin serves both.
    const float eye = 0.25f * distanceBetween(points[0], points[16], kScaleX, kScaleY) / kEyeScaleX;
    const float margin = std::max(pull, eye);
    const QZRect face = boundsOf(points);
    return {face.left - margin, face.top - margin, face.right + margin, face.bottom + margin};
}

// What face_shape.frag.glsl can change: twice the face's radius around its centre.
QZRect reachOf(const FaceBeautyData&, const Landmarks& points, float aspect) {
    const Landmark centre{(points[39].x + points[42].x + points[2].x + points[14].x) / 4,
                          (points[39].y + points[42].y + points[2].y + points[14].y) / 4};
    const float reach =
        1.5f * (distanceBetween(centre, points[0], aspect, 1) + distanceBetween(centre, points[16], aspect, 1));
    // The reach is measured in picture heights, so it is divided by the aspect to become a
    // fraction of the width. A reach of 0.32 at an aspect of 1.6 is 0.2 of the width.
    return {centre.x - reach / aspect, centre.y - reach, centre.x + reach / aspect, centre.y + reach};
}

void setUniforms(FilterProgram& program, const FaceReshapeData& data, const Landmarks& points, float /*aspect*/) {
    // Each anchor is the mean of a run of landmarks, given by its first and its last.
    constexpr std::pair<int, int> kAnchors[] = {{2, 3}, {8, 8},   {13, 14}, {30, 30}, {36, 41}, {42, 47},
                                                {0, 0}, {16, 16}, {4, 4},   {12, 12}, {5, 6},   {10, 11}};
    std::array<Landmark, std::size(kAnchors)> at;
    for (size_t i = 0; i < at.size(); ++i) {
        at[i] = meanOf(points, kAnchors[i].first, kAnchors[i].second);
        // The position in kAnchors is the number in the uniform's name, location0 to location11,
        // so the entries must not be reordered without the shader.
        program.set("location" + std::to_string(i), at[i].x, at[i].y);
    }
    QZLogPrint(SdkLogLevel::Debug,
               "FaceDetector cx0:%.3f cy0:%.3f cx1:%.3f cy1:%.3f cx2:%.3f cy2:%.3f cx3:%.3f cy3:%.3f\n", at[0].x,
               at[0].y, at[1].x, at[1].y, at[2].x, at[2].y, at[3].x, at[3].y);
    program.set("thinface", static_cast<float>(data.thinFace));
    program.set("bigeye", static_cast<float>(data.bigEye));
}

void setUniforms(FilterProgram& program, const FaceBeautyData& data, const Landmarks& points, float aspect) {
    const auto setPoints = [&](std::string_view name, std::initializer_list<int> indices) {
        std::vector<float> coordinates;
        for (const int i : indices) {
            // Scaling x by the aspect puts both axes in units of the picture's height, so
            // distances in the shader are not stretched.
            coordinates.push_back(points[i].x * aspect);
            coordinates.push_back(points[i].y);
        }
        program.setVectors(name, 2, coordinates);
    };
    // The order within each list is the order of the shader's array. The left and right lists
    // mirror each other, both eyes starting at the inner corner, 39 and 42.
    setPoints("p_eyeLeft", {39, 38, 37, 36, 41, 40});
    setPoints("p_eyeRight", {42, 43, 44, 45, 46, 47});
    setPoints("p_cheekLeft", {0, 2, 4, 6});
    setPoints("p_cheekRight", {16, 14, 12, 10});
    setPoints("p_chinLower", {8});
    setPoints("p_lipOuter", {48, 50, 52, 54, 56, 58});
    setPoints("p_lipUpperLow", {62});
    setPoints("p_lipLowerUpp", {66});
    setPoints("p_nose", {31, 35});
    program.set("aspectRatio", aspect);

    constexpr std::array kNames = {"faceWidth",  "forehead", "chinWidth",   "chinHeight", "eyeWidth",
                                   "eyeHeight",  "eyeSlant", "eyeDistance", "noseWidth",  "noseHeight",
                                   "mouthWidth", "lipUpper", "lipLower",    "smile"};
    // The fields are read by position, so kNames must follow their order in the shape struct. A
    // struct of another size does not compile, but two swapped fields would go unnoticed.
    const auto values = std::bit_cast<std::array<int32_t, kNames.size()>>(data.shape);
    for (size_t i = 0; i < kNames.size(); ++i) program.set(kNames[i], static_cast<float>(values[i]) / kPercent);
}

// One pass for each node of a kind whose face `locate` finds, each on the result of the one before.
template <typename Data, typename Locate>
const FrameBufferNode* renderFaces(OpenglCtx& ctx, const FilterNode* list, VideoFilterType kind,
                                   const FrameBufferNode& input, Locate&& locate, int32_t& code) {
    const float aspect = static_cast<float>(input.width) / static_cast<float>(input.height);
    const FrameBufferNode* picture = &input;
    for (const FilterNode* node = findFilterNode(list, kind); node; node = findFilterNode(node->next, kind)) {
        const Data* data = nodeData<Data>(node);
        const std::optional<Landmarks> landmarks = data ? locate(data->face) : std::nullopt;
        if (!landmarks) continue;
        const FrameBufferNode* target = pingPongTarget(ctx, input.width, input.height, picture->texture);
        const ProgramInUse program = useBuiltinProgram(ctx, kind);
        // A failure gives up the whole chain, including the passes already drawn. The code is
        // written only here, so the caller must set it beforehand.
        if (!target || !program) {
            code = target ? program.code : invalidError();
            return nullptr;
        }
        program->setTexture("inputImageTexture", 0, picture->texture);
        setUniforms(*program, *data, *landmarks, aspect);
        drawRegionPass(ctx, *program, picture->texture, reachOf(*data, *landmarks, aspect), *target);
        // The next node reads this target, so effects on several faces add up.
        picture = target;
    }
    return picture;
}

}  // namespace

const FrameBufferNode* QZFaceReshapeFilterRender(OpenglCtx& ctx, const FrameElement& element,
                                                 const FrameBufferNode& input, int32_t& code) {
    const bool still = element.cacheKey > 0;
    const auto locate = [&](const FaceChoice& face) {
        // Live detection looks at the original input for each node, not at the result of earlier
        // passes, so one reshape does not shift the landmarks of the next.
        return still ? stillLandmarks(ctx, element, face) : detectLive(ctx, input);
    };
    return renderFaces<FaceReshapeData>(ctx, element.filters, VFT_ID_DLIB_DY, input, locate, code);
}

const FrameBufferNode* QZFaceBeautyFilterRender(OpenglCtx& ctx, const FrameElement& element,
                                                const FrameBufferNode& input, int32_t& code) {
    // Landmarks come from the stored face or its search here, even for an element without a cache
    // key.
    const auto locate = [&](const FaceChoice& face) { return stillLandmarks(ctx, element, face); };
    return renderFaces<FaceBeautyData>(ctx, element.filters, VFT_ID_DLIB_FACE, input, locate, code);
}

int32_t QZSkinBeautyFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                 const FrameBufferNode& target) {
    const FilterNode* node = findFilterNode(list, VFT_ID_SKIN_BEAUTY);
    if (width < 1 || height < 1 || !node) return invalidError();
    const ProgramInUse program = useBuiltinProgram(ctx, VFT_ID_SKIN_BEAUTY);
    if (!program) return program.code;
    // Three strengths share one number: red in the low byte, white in the next and smoothing above
    // them. 3281930 is 50 * 65536 + 20 * 256 + 10, so it unpacks to 50, 20 and 10. The unsigned
    // type makes the shift fill with zeros.
    const auto packed = static_cast<uint32_t>(nodeNumber(*node));
    program->setTexture("inputImageTexture", 0, input);
    program->set("texutreSize", static_cast<float>(width), static_cast<float>(height));
    program->set("skinBeauty", static_cast<float>(packed >> 16) / kPercent);
    program->set("skinWhite", static_cast<float>((packed >> 8) & UINT8_MAX) / kPercent);
    program->set("skinRed", static_cast<float>(packed & UINT8_MAX) / kPercent);
    return drawPass(ctx, *program, target);
}

}  // namespace tervyn
