#pragma once

#include "doodle/brush/brushes_pipe.h"
#include "doodle/brush/gbr_brush.h"

namespace tervyn {

// A brush in the GIH format: a line with its name, a line with the cell count and the pipe parameters, and one GBR
// block for each cell. The cells are put side by side on one sheet.
class KisImagePipeBrush final : public WithBrushesPipe<KisGbrBrush> {
public:
    explicit KisImagePipeBrush(std::string fileName) : WithBrushesPipe(std::move(fileName)) {}

    BrushPtr clone() const override { return makeIntrusive<KisImagePipeBrush>(*this); }
    bool loadFile(CoreResourceInterface& resources) override;

private:
    bool loadCells(const std::vector<GbrBlock>& blocks, CoreResourceInterface& resources);
};

}  // namespace tervyn
