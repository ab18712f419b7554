/*
 * Generates effect packages and the shader and script sources that go into them, by pasting a
 * test's fragment into fixed surroundings.
 */
#include "tests/support/package.h"

#include <atomic>

#include "tests/support/files.h"

namespace tervyn::test {

std::string writePackage(const std::string& config, const std::map<std::string, std::string>& files) {
    // Numbers the folders from 1, so that packages written by one process do not overwrite each
    // other.
    static std::atomic<int> count = 0;
    const std::string folder = "package" + std::to_string(++count) + "/";
    for (const auto& [name, bytes] : files) scratchFile(folder + name, bytes);
    return scratchFile(folder + "config.json", config);
}

std::string fragmentShader(const std::string& declarations, const std::string& color) {
    return "varying vec2 textureCoordinate;\nuniform sampler2D inputImageTexture;\n" + declarations +
           "\nvoid main() { vec2 uv = textureCoordinate; vec4 picture = texture2D(inputImageTexture, uv);\n"
           "gl_FragColor = " +
           color + "; }\n";
}

// The closing braces follow the body on its last line, so a `//` comment there would swallow them.
// `duration` is undefined until `setDuration` has run.
std::string seekScript(const std::string& body) {
    return "Object.assign(globalThis, Tervyn); let duration;"
           "export const exports = { Transform: class { setDuration(d) { duration = d; } onStart() {} onClear() {}"
           "onSeek(t, context) { const filter = context.getFilter();" +
           body + "} } };";
}

std::string examplePackage(const std::string& name) {
    return sourcePath("examples/packages/" + name + "/config.json");
}

}  // namespace tervyn::test
