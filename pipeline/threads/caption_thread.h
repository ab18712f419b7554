#pragma once

namespace tervyn {

struct OpenglCtx;

// The body of a preview's second thread. Between frames it opens the fonts of the captions that are about to
// show, on a GL context that shares its objects with the render thread's. It returns when the loop is asked to end.
void QZCaptionContextThread(OpenglCtx& ctx);

}  // namespace tervyn
