#include <libyuv/scale_argb.h>

#include <bit>

#include "core/log.h"
#include "effects/face/landmarks.h"
#include "effects/renders/pass.h"
#include "effects/retouch_data.h"
#include "effects/retouch_renders.h"

namespace tervyn {
namespace {

constexpr float kPercent = 100;
constexpr int kMostLivePixels = 230400;
constexpr int kLiveSide = 640;

// A preview goes on without the effect until the detector is there; what is kept must not lose it.
bool canDetect(const OpenglCtx& ctx) {
    return ctx.realTime ? isFaceDetectorReady() : waitForFaceDetector();
}

Image reducedForDetection(Image frame) {
    if (frame.width * frame.height <= kMostLivePixels) return frame;
    const int longer = std::max(frame.width, frame.height);
    Image small{std::max(frame.width * kLiveSide / longer, 1), std::max(frame.height * kLiveSide / longer, 1)};
    small.pixels.resize(static_cast<size_t>(small.stride()) * small.height);
    libyuv::ARGBScale(frame.pixels.data(), frame.stride(), frame.width, frame.height, small.pixels.data(),
                      small.stride(), small.width, small.height, libyuv::kFilterBox);
    return small;
}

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
    const Landmarks stored = search && canDetect(ctx) ? search->CB_LoadDlibFaceData_IMP() : face.landmarks;
    if (isFound(stored)) return turned(stored, element.sourceRotation);
    QZLogWrite(SdkLogLevel::Debug, "face no detect!\n");
    return std::nullopt;
}

void setReshapeUniforms(FilterProgram& program, const FaceReshapeData& data, const Landmarks& points,
                        float /*aspect*/) {
    // Each anchor is the mean of a run of landmarks, given by its first and its last.
    constexpr std::pair<int, int> kAnchors[] = {{2, 3}, {8, 8},   {13, 14}, {30, 30}, {36, 41}, {42, 47},
                                                {0, 0}, {16, 16}, {4, 4},   {12, 12}, {5, 6},   {10, 11}};
    for (int index = 0; const auto& [first, last] : kAnchors) {
        Landmark sum;
        for (int i = first; i <= last; ++i) sum = {sum.x + points[i].x, sum.y + points[i].y};
        const auto count = static_cast<float>(last - first + 1);
        program.set("location" + std::to_string(index++), sum.x / count, sum.y / count);
    }
    program.set("thinface", static_cast<float>(data.thinFace));
    program.set("bigeye", static_cast<float>(data.bigEye));
}

void setBeautyUniforms(FilterProgram& program, const FaceBeautyData& data, const Landmarks& points, float aspect) {
    const auto setPoints = [&](std::string_view name, std::initializer_list<int> indices) {
        std::vector<float> coordinates;
        for (const int i : indices) {
            coordinates.push_back(points[i].x * aspect);
            coordinates.push_back(points[i].y);
        }
        program.setVectors(name, 2, coordinates);
    };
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
    const auto values = std::bit_cast<std::array<int32_t, kNames.size()>>(data.shape);
    for (size_t i = 0; i < kNames.size(); ++i) program.set(kNames[i], static_cast<float>(values[i]) / kPercent);
}

// One pass for each node of a kind whose face `locate` finds, each on the result of the one before.
template <typename Data, typename Locate>
const FrameBufferNode* renderFaces(OpenglCtx& ctx, const FilterNode* list, VideoFilterType kind,
                                   const FrameBufferNode& input, Locate&& locate,
                                   void (*setUniforms)(FilterProgram&, const Data&, const Landmarks&, float),
                                   int32_t& code) {
    const FrameBufferNode* picture = &input;
    for (const FilterNode* node = findFilterNode(list, kind); node; node = findFilterNode(node->next, kind)) {
        const Data* data = nodeData<Data>(node);
        const std::optional<Landmarks> landmarks = data ? locate(data->face) : std::nullopt;
        if (!landmarks) continue;
        const FrameBufferNode* target = pingPongTarget(ctx, input.width, input.height, picture->texture);
        const ProgramInUse program = useBuiltinProgram(ctx, kind);
        if (!target || !program) {
            code = target ? program.code : invalidError();
            return nullptr;
        }
        program->setTexture("inputImageTexture", 0, picture->texture);
        setUniforms(*program, *data, *landmarks, static_cast<float>(input.width) / static_cast<float>(input.height));
        drawPass(ctx, *program, *target);
        picture = target;
    }
    return picture;
}

}  // namespace

const FrameBufferNode* QZFaceReshapeFilterRender(OpenglCtx& ctx, const FrameElement& element,
                                                 const FrameBufferNode& input, int32_t& code) {
    const bool still = element.cacheKey > 0;
    const auto locate = [&](const FaceChoice& face) {
        return still ? stillLandmarks(ctx, element, face) : detectLive(ctx, input);
    };
    return renderFaces(ctx, element.filters, VFT_ID_DLIB_DY, input, locate, setReshapeUniforms, code);
}

const FrameBufferNode* QZFaceBeautyFilterRender(OpenglCtx& ctx, const FrameElement& element,
                                                const FrameBufferNode& input, int32_t& code) {
    const auto locate = [&](const FaceChoice& face) { return stillLandmarks(ctx, element, face); };
    return renderFaces(ctx, element.filters, VFT_ID_DLIB_FACE, input, locate, setBeautyUniforms, code);
}

int32_t QZSkinBeautyFilterRender(OpenglCtx& ctx, GLuint input, int width, int height, const FilterNode* list,
                                 const FrameBufferNode& target) {
    const FilterNode* node = findFilterNode(list, VFT_ID_SKIN_BEAUTY);
    if (width < 1 || height < 1 || !node) return invalidError();
    const ProgramInUse program = useBuiltinProgram(ctx, VFT_ID_SKIN_BEAUTY);
    if (!program) return program.code;
    const auto packed = static_cast<uint32_t>(nodeNumber(*node));
    program->setTexture("inputImageTexture", 0, input);
    program->set("texutreSize", static_cast<float>(width), static_cast<float>(height));
    program->set("skinBeauty", static_cast<float>(packed >> 16) / kPercent);
    program->set("skinWhite", static_cast<float>((packed >> 8) & UINT8_MAX) / kPercent);
    program->set("skinRed", static_cast<float>(packed & UINT8_MAX) / kPercent);
    return drawPass(ctx, *program, target);
}

}  // namespace tervyn
