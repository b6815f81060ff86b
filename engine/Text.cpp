/*
 * Measures text for layout, through an installed measurer or else by an estimate from character
 * counts. preferredSize picks the wrapping width and passes it to whichever applies.
 */
#include "engine/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/RectTransform.h"

namespace engine {
namespace {
// Empty until SetMeasurer is called; installing an empty function brings the estimate back.
Text::Measurer& CurrentMeasurer() {
    static Text::Measurer measurer;
    return measurer;
}

// Code points, not bytes: Persian letters take two bytes each in UTF-8.
int CodePoints(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) {
        // Continuation bytes have the form 10xxxxxx, so skipping them counts each code point once.
        if ((c & 0xC0) != 0x80) {
            ++n;
        }
    }
    return n;
}
} // namespace

void Text::SetMeasurer(Measurer measurer) { CurrentMeasurer() = std::move(measurer); }

Vector2 Text::EstimateSize(const Text& t, float maxWidth) {
    const float charWidth = t.fontSize * 0.5f;
    const float lineHeight = t.fontSize * 1.2f;
    float width = 0;
    int lines = 0;
    size_t start = 0;
    while (true) {
        size_t end = t.text.find('\n', start);
        std::string_view line(t.text.data() + start, (end == std::string::npos ? t.text.size() : end) - start);
        float lineWidth = static_cast<float>(CodePoints(line)) * charWidth;
        int wrapped = 1;
        if (maxWidth > 0 && lineWidth > maxWidth) {
            // At font size 36 a character counts as 18 wide, so 10 characters need 180; at a width
            // of 100 that makes 2 lines, 86.4 high.
            wrapped = static_cast<int>(std::ceil(lineWidth / maxWidth));
            lineWidth = maxWidth;
        }
        width = std::max(width, lineWidth);
        lines += wrapped;
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    // The loop counts one line even for empty text, which should take no height.
    if (t.text.empty()) {
        lines = 0;
    }
    return {width, static_cast<float>(lines) * lineHeight};
}

Vector2 Text::preferredSize() const {
    float maxWidth = 0;
    if (wordWrapping) {
        if (auto* rt = GetComponent<RectTransform>()) {
            maxWidth = rt->rect().width;
        }
    }
    if (auto& m = CurrentMeasurer()) {
        return m(*this, maxWidth);
    }
    return EstimateSize(*this, maxWidth);
}

} // namespace engine
