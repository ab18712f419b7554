// The brush engine opens no file and wraps no texture by itself; it is handed these interfaces. GL thread only.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "doodle/core_image.h"
#include "platform/files.h"

namespace tervyn {

// A picture is read once for each path, and again once the path leads to another file or the file has changed.
// `maxSize` shrinks it as it is read; 0 keeps its size.
class CoreResourceInterface : public RefCountedObject {
public:
    // Each gives null, or nothing, on failure.
    virtual AutoPtr<CoreImage> loadOrPutResource(const std::string& path, int maxSize = 0) = 0;
    virtual AutoPtr<Texture2D> loadResourceTexture(const std::string& path, int maxSize = 0) = 0;
    virtual std::optional<std::vector<uint8_t>> loadResourceData(const std::string& path) = 0;
    virtual AutoPtr<CoreImage> bitmapToCoreImage(Bitmap bitmap) = 0;
};

class CoreResourceInterfaceImpl : public CoreResourceInterface {
public:
    AutoPtr<CoreImage> loadOrPutResource(const std::string& path, int maxSize = 0) override;
    AutoPtr<Texture2D> loadResourceTexture(const std::string& path, int maxSize = 0) override;
    // The bytes of a brush file, which is read again at every call.
    std::optional<std::vector<uint8_t>> loadResourceData(const std::string& path) override;
    AutoPtr<CoreImage> bitmapToCoreImage(Bitmap bitmap) override;

private:
    template <typename Value>
    struct Read {
        std::optional<FileStamp> file;  // as it was read
        AutoPtr<Value> value;
    };
    template <typename Value>
    using Reads = std::unordered_map<std::string, Read<Value>>;

    template <typename Value, typename Load>
    static AutoPtr<Value> readOnce(Reads<Value>& reads, const std::string& path, Load load);

    Reads<CoreImage> images_;
    Reads<Texture2D> textures_;
};

// A picture file as premultiplied pixels. With a maximum size its sides fit that and are even, but never 0.
std::optional<Bitmap> QZLoadResourceImage(const std::string& path, int maxSize);

// Hands out the picture that texture fills copy and that masked strokes reveal.
class FillTextureResource : public RefCountedObject {
public:
    // Null while there is none. It stays valid until releaseTexture.
    virtual Texture2D* acquireTexture() = 0;
    virtual void releaseTexture() = 0;
};

class FillTextureResourceImpl final : public FillTextureResource {
public:
    // The texture stays its owner's.
    void setTexture(GLuint id, int width, int height) { texture_.wrapTexture(id, width, height); }
    Texture2D* acquireTexture() override { return texture_.byteSize() > 0 ? &texture_ : nullptr; }
    void releaseTexture() override {}

private:
    Texture2D texture_;
};

}  // namespace tervyn
