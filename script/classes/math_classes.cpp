/*
 * Publishes the value types of math_types.h as script classes, one registration chain per type,
 * into the module that the caller passes. A chain ties a script name to a native type and then
 * gives the constructor's argument types, the methods and the properties. The quoted names are the
 * interface that effect scripts use, so renaming one breaks scripts even though the native code
 * still compiles.
 */
#include "script/classes/classes.h"
#include "script/math_types.h"
#include "script/runtime/binding.h"

namespace tervyn::qjs {

void registerMathClasses(Context& context, Context::Module& module) {
    ClassRegistrar<Vector2>(context, "Vec2")
        .constructor<float, float>(module)
        .method("mix", &Vector2::mix)
        .method("add", &Vector2::add)
        .chainedMethod("set", &Vector2::set)
        .property("x", &Vector2::x)
        .property("y", &Vector2::y)
        .method("toString", &Vector2::toString);

    ClassRegistrar<Vector3>(context, "Vec3")
        .constructor<float, float, float>(module)
        .method("mix", &Vector3::mix)
        .method("add", &Vector3::add)
        .chainedMethod("set", &Vector3::set)
        .property("x", &Vector3::x)
        .property("y", &Vector3::y)
        .property("z", &Vector3::z)
        .method("toString", &Vector3::toString);

    ClassRegistrar<Vector4>(context, "Vec4")
        .constructor<float, float, float, float>(module)
        .method("mix", &Vector4::mix)
        .method("add", &Vector4::add)
        .method("set", &Vector4::set)
        .property("x", &Vector4::x)
        .property("y", &Vector4::y)
        .property("z", &Vector4::z)
        .property("w", &Vector4::w)
        .method("toString", &Vector4::toString);

    // No x, y, width or height property is registered: scripts reach the numbers through
    // getPosition and getSize, which return the rectangle's own vectors. Writes to those count
    // wherever native code reads mirrored(), as NormalFilter::sendGeometry does.
    ClassRegistrar<RectJs>(context, "Rect")
        .constructor<float, float, float, float>(module)
        .method("set", &RectJs::set)
        .method("setPosition", &RectJs::setPosition)
        .method("setSize", &RectJs::setSize)
        .method("getPosition", &RectJs::getPosition)
        .method("getSize", &RectJs::getSize)
        .method("toString", &RectJs::toString);

    ClassRegistrar<Quaternionf>(context, "Quaternion")
        .constructor(module)
        .chainedMethod("euler", &Quaternionf::euler)
        .method("toString", &Quaternionf::toString);

    // The constructor takes no arguments. TRS overwrites the whole matrix, so a second call does
    // not build on the first.
    ClassRegistrar<Mat4f>(context, "Mat4")
        .constructor(module)
        .method("setIdentity", &Mat4f::setIdentity)
        .chainedMethod("TRS", &Mat4f::TRS)
        .method("transformVec4", &Mat4f::transformVec4)
        .method("transformVec3", &Mat4f::transformVec3)
        .method("toString", &Mat4f::toString);
}

}  // namespace tervyn::qjs
