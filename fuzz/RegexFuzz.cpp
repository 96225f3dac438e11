// Patterns and texts from outside (a pattern typed in the settings, titles, notes) must never
// crash the regular-expression layer, hang it, or yield a range outside the text.
//
// Input: one byte of options, then the pattern as UTF-8 up to a zero byte, then the text as
// raw UTF-16 (so unpaired surrogates reach the engine too).
#include "fuzz/FuzzInput.h"
#include "platform/foundation/Regex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvo::platform;

namespace {

void requireInside(const RegexMatch& match, const QString& text) {
    if (match.ranges.empty())
        std::abort();
    for (const TextRange& range : match.ranges) {
        if (!range.isFound())
            continue;
        if (range.location < 0 || range.length < 0 || range.end() > text.size())
            std::abort();
    }
    if (!match.range().isFound())
        std::abort();
}

RegexOptions optionsFrom(std::uint8_t bits) {
    return {.caseInsensitive = (bits & 1) != 0,
            .allowCommentsAndWhitespace = (bits & 2) != 0,
            .dotMatchesLineSeparators = (bits & 4) != 0,
            .anchorsMatchLines = (bits & 8) != 0,
            .useUnicodeWordBoundaries = (bits & 16) != 0};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 8192)
        return 0;
    const std::uint8_t bits = data[0];
    const auto* rest = data + 1;
    const std::size_t restSize = size - 1;
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(rest, 0, restSize));
    const std::size_t patternSize = zero ? static_cast<std::size_t>(zero - rest) : restSize;
    const QString pattern =
        QString::fromUtf8(reinterpret_cast<const char*>(rest), static_cast<qsizetype>(patternSize));
    const QString text = zero ? utf16From(zero + 1, restSize - patternSize - 1) : QString();

    const auto regex =
        Regex::compiled(pattern, optionsFrom(bits), {.maxInputLength = 2048, .timeLimitSteps = 20});
    if (!regex)
        return 0;

    for (const RegexMatch& match : regex->matches(text))
        requireInside(match, text);

    const qsizetype offset = text.isEmpty() ? 0 : (bits * 7) % text.size();
    const TextRange range{offset, text.size() / 2};
    const MatchOptions options{.anchored = (bits & 32) != 0,
                               .withTransparentBounds = (bits & 64) != 0,
                               .withoutAnchoringBounds = (bits & 128) != 0};
    for (const RegexMatch& match : regex->matches(text, range, options))
        requireInside(match, text);
    if (const auto match = regex->matchAt(text, offset)) {
        requireInside(*match, text);
        if (match->range().location != offset)
            std::abort();
    }
    (void)regex->numberOfMatches(text, range);

    // A template built from the text itself, both literally and as written.
    (void)regex->replacingMatches(text, Regex::escapedTemplate(text.left(16)));
    try {
        (void)regex->replacingMatches(text, range, text.left(8));
    } catch (const RegexError&) {
        // A template naming a group the pattern lacks is refused; that is the expected answer.
    }
    return 0;
}
