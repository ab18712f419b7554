#pragma once

// Everything that scripts can see of native code. Classes with a constructor are exported by `module`;
// the others reach scripts only as objects that native code hands out.

#include "script/runtime/context.h"

namespace tervyn::qjs {

// The globals `console` and `print`.
void registerConsole(Context& context);
// Vec2, Vec3, Vec4, Rect, Quaternion and Mat4.
void registerMathClasses(Context& context, Context::Module& module);
// Transform, NormalFilter and Context.
void registerFilterClasses(Context& context);
// TervynCVResult and getCVResult.
void registerCVResult(Context& context, Context::Module& module);
// Color, TextDiffConfig and TextBaseConfig.
void registerTextConfigClasses(Context& context, Context::Module& module);
// TextFilter and Char.
void registerTextFilterClasses(Context& context);

}  // namespace tervyn::qjs
