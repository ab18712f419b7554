#pragma once

#include <deque>

#include "engine/decode/picture.h"
#include "engine/frames/layer_geometry.h"

namespace tervyn::engine {

// Where a frame list gets its pixels. Null leaves the layer, or its gray image, out.
class PictureSupplier {
public:
    virtual PicturePtr pictureOf(const Layer& layer) = 0;
    virtual PicturePtr grayImageOf(const Layer& layer) = 0;

protected:
    ~PictureSupplier() = default;
};

// A plan as the records that the renderer takes. It keeps alive all that they point to.
class FrameList {
public:
    FrameList(FramePlan plan, PixelSize size, PictureSupplier& supplier);
    FrameList(const FrameList&) = delete;
    FrameList& operator=(const FrameList&) = delete;

    FrameInfo& info() { return info_; }

private:
    bool describeElement(const Layer& layer, FrameElement& element);
    bool describeTree(const Layer& root, FrameElement& element);
    TreeNode* addTreeNode(const Layer& layer);
    template <class Record>
    bool describeLeaf(const Layer& layer, Record& record);
    template <class Record>
    void attachPixels(const Picture& picture, Record& record);
    GrayImage* addGrayImage(const Layer& layer);

    FramePlan plan_;
    PixelSize size_;
    PictureSupplier& supplier_;
    FrameInfo info_;
    std::vector<PicturePtr> pictures_;
    std::deque<FrameElement> elements_;
    std::deque<PlanarFrame> planarFrames_;
    std::deque<GrayImage> grayImages_;
    std::deque<TreeNode> treeNodes_;
    std::deque<NodeTreeList> trees_;
    std::deque<FilterNode> layerTags_;
};

}  // namespace tervyn::engine
