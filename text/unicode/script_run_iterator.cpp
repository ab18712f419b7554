/*
 * Converts a UTF-8 text to UTF-16 and finds its cluster ends once, so that each step only cuts out
 * the next cluster and derives its script from its code points.
 */
#include "text/unicode/script_run_iterator.h"

#include <hb.h>

#include "text/unicode/grapheme.h"

namespace tervyn {
namespace {

// Marks and joiners have no script of their own: they take that of the letter they follow.
ScriptTag clusterScript(std::u32string_view cluster) {
    // Backwards, so the last letter decides: an accent after its base letter is inherited and
    // skipped.
    for (auto codePoint = cluster.rbegin(); codePoint != cluster.rend(); ++codePoint) {
        const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), *codePoint);
        if (script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_COMMON) {
            return script;
        }
    }
    return HB_SCRIPT_COMMON;
}

}  // namespace

TervynSkUnicodeHbScriptRunIterator::TervynSkUnicodeHbScriptRunIterator(std::string_view utf8, ScriptTag initialScript)
    : text_(toUtf16(utf8)), clusterEnds_(graphemeClusterEnds(text_.units)), script_(initialScript) {}

void TervynSkUnicodeHbScriptRunIterator::advance() {
    // The old end is the new start; on the first call unitEnd_ is still 0.
    const size_t start = unitEnd_;
    unitEnd_ = clusterEnds_[nextCluster_++];
    codePoints_ = toCodePoints(std::u16string_view(text_.units).substr(start, unitEnd_ - start));
    script_ = clusterScript(codePoints_);
}

}  // namespace tervyn
