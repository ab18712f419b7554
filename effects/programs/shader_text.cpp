/*
 * Builds the final GLSL for a filter program by loading its vertex and fragment sources,
 * deciphering them where needed and patching them as strings. Both entry points start from
 * plainText. The vertex path then mostly strips or rewrites declarations, while the fragment path
 * adds a default precision, an alpha wrapper for masks and the program's macros. Those additions
 * go in near the top of the text, each above the ones made before it, so the order of the calls
 * decides the order of the lines. Nothing is kept between calls.
 */
#include "effects/programs/shader_text.h"

#include "effects/embedded.h"
#include "platform/cipher.h"
#include "platform/files.h"
#include "platform/text.h"

namespace tervyn {
namespace {

constexpr size_t kMaxShaderFileSize = 81920;
constexpr std::string_view kHighPrecision = "precision highp float;";
constexpr std::string_view kMediumPrecision = "precision mediump float;";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A text that holds `plainWord` is plain, whatever its package says.
std::optional<std::string> plainText(const ShaderSource& source, std::string_view plainWord) {
    auto text = source.text.empty() ? QZReadFileToBuffer(source.path) : source.text;
    if (!text) return std::nullopt;
    // The search for the plain word comes first, so text marked as enciphered by mistake is not
    // run through the cipher. Text that fails to decipher is used as it is.
    if (source.enciphered && !contains(*text, plainWord)) text = NkCipherDecrypt2(*text).value_or(*text);
    // This has to follow the deciphering, since the mark may only show up in the deciphered text.
    if (text->starts_with(kByteOrderMark)) text->erase(0, kByteOrderMark.size());
    return text;
}

// Where the line after the last use of a directive starts; 0 without one.
size_t afterDirective(std::string_view text, std::string_view directive) {
    size_t after = 0;
    for (size_t start = 0; start < text.size();) {
        // A last line without a newline makes find return npos, and the minimum turns that into
        // the end of the text. In "a\nb" the lines end at 2 and at 3.
        const size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        if (trimmed(text.substr(start, end - start)).starts_with(directive)) after = end;
        start = end;
    }
    return after;
}

void addDefaultPrecision(std::string& text) {
    const std::string line = std::string(kHighPrecision) + '\n';
    if (contains(text, line) || contains(text, kMediumPrecision) || contains(text, "#version 300 es")) return;
    // No statement may come before these directives.
    text.insert(std::max(afterDirective(text, "#version"), afterDirective(text, "#extension")), line);
}

void addMacros(std::string& text, const std::vector<ShaderMacro>& macros) {
    std::string lines;
    for (const ShaderMacro& macro : macros) lines += formatText("#define %s %d\n", macro.name.c_str(), macro.value);
    // GLSL wants #version ahead of everything else, so the macros go right below it, or at the
    // very top without one. A macro blendType of 5 becomes "#define blendType 5".
    text.insert(afterDirective(text, "#version"), lines);
}

// Targets hold premultiplied colours, and a mask shader may well lower nothing but the alpha.
void limitColorToAlpha(std::string& text) {
    if (!contains(text, "gl_FragColor")) return;
    // The preprocessor renames the shader's own main to maskMain, so the epilogue appended below
    // has to supply the entry point.
    text.insert(afterDirective(text, "#version"), "#define main maskMain\n");
    text += embedded::kMaskEpilogue;
}

}  // namespace

std::optional<std::string> QZReadFileToBuffer(const std::string& path) {
    auto bytes = readFile(path, kMaxShaderFileSize);
    return bytes && !bytes->empty() ? bytes : std::nullopt;
}

std::string QZStringReplaceAll(std::string text, std::string_view pattern, std::string_view replacement) {
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again. An empty pattern would match at every step and the loop would never end.
    for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + replacement.size())) {
        text.replace(at, pattern.size(), replacement);
    }
    return text;
}

std::optional<std::string> vertexTextOf(const FilterProgram& program) {
    if (program.kind == VFT_ID_ANIMATION && contains(program.vertex.path, "General.vsh")) {
        return std::string(embedded::kGeneralVert);
    }
    auto text = plainText(program.vertex, "attribute");
    if (!text) return std::nullopt;
    // GLSL ES gives floats in a vertex shader high precision by default, so these statements can
    // go.
    text = QZStringReplaceAll(*text, kHighPrecision, "");
    text = QZStringReplaceAll(*text, kMediumPrecision, "");
    text =
        QZStringReplaceAll(*text, "attribute vec4 inputTextureCoordinate;", "attribute vec2 inputTextureCoordinate;");
    return QZStringReplaceAll(*text, "v_TexturePosition.y = 1.0 - v_TexturePosition.y;", "");
}

std::optional<std::string> fragmentTextOf(const FilterProgram& program) {
    std::optional<std::string> text;
    if (!program.fragment.text.empty() || !program.fragment.path.empty()) {
        text = plainText(program.fragment, "uniform");
    } else {
        const bool animation = program.kind == VFT_ID_ANIMATION || program.kind == VFT_ID_ANIMATION_OTHER;
        text = animation ? embedded::kPassThroughFrag : std::string_view();
    }
    if (!text) return std::nullopt;
    addDefaultPrecision(*text);
    text = QZStringReplaceAll(*text, "#ifdef GL_FRAGMENT_PRECISION_HIGH\r\r#else\r\r#endif\r", "");
    if (program.kind == VFT_ID_MASK) limitColorToAlpha(*text);
    // Macros go in last and so land above the mask's rename of main and the precision line.
    addMacros(*text, program.macros);
    return text;
}

}  // namespace tervyn
