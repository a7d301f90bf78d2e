#include "engine/ui/Text.h"

#include "engine/render/Font.h"

namespace engine {
namespace {

std::size_t nextCodePoint(std::string_view s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Lead bytes of code points from U+2E80 up (CJK and beyond), where a line may break anywhere.
bool breaksAnywhere(std::string_view s, std::size_t i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b >= 0xF0) return true;
    if (b < 0xE0 || i + 1 >= s.size()) return false;
    unsigned cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6);
    return cp >= 0x2E80;
}

// A line as a piece of the text: where it begins and how many bytes it has.
struct LineSpan {
    std::size_t begin;
    std::size_t size;
};

// The paragraph p, which begins at byte base of the text, as lines no wider than maxWidth.
void wrapParagraph(Font& font, std::string_view p, std::size_t base, float px, float maxWidth, std::vector<LineSpan>& out) {
    std::size_t start = 0;
    while (true) {
        std::size_t fitEnd = start, lastBreak = std::string::npos;
        for (std::size_t i = start; i < p.size();) {
            std::size_t next = nextCodePoint(p, i);
            // Everything before a space fits, so a line may end there even if the space does not.
            if (p[i] == ' ') lastBreak = i;
            if (fitEnd > start && font.measure(p.substr(start, next - start), px).x > maxWidth) break;
            fitEnd = next;
            if (breaksAnywhere(p, i)) lastBreak = next;
            i = next;
        }
        if (fitEnd >= p.size()) {
            out.push_back({base + start, p.size() - start});
            return;
        }
        std::size_t end = (lastBreak != std::string::npos && lastBreak > start) ? lastBreak : fitEnd;
        std::size_t trimmed = end;
        while (trimmed > start && p[trimmed - 1] == ' ') --trimmed;
        out.push_back({base + start, trimmed - start});
        start = end;
        while (start < p.size() && p[start] == ' ') ++start;
        if (start >= p.size()) return;
    }
}

// The lines of text as drawn into a rectangle maxWidth pixels wide (no limit when maxWidth <= 0).
void lineSpans(Font& font, std::string_view text, float px, float maxWidth, std::vector<LineSpan>& out) {
    out.clear();
    std::size_t from = 0;
    while (true) {
        std::size_t nl = text.find('\n', from);
        std::string_view para = text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
        if (maxWidth > 0.0f && !para.empty()) wrapParagraph(font, para, from, px, maxWidth, out);
        else out.push_back({from, para.size()});
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
}

} // namespace

std::vector<std::string> Text::layoutLines(Font& font, const std::string& text, float px, float maxWidth) {
    std::vector<LineSpan> spans;
    lineSpans(font, text, px, maxWidth, spans);
    std::vector<std::string> lines;
    for (const LineSpan& l : spans) lines.push_back(text.substr(l.begin, l.size));
    return lines;
}

void Text::populate(DrawList2D& out, const UiRect& r, float pixelScale, glm::vec4 tint) const {
    if (text.empty() || fontSize <= 0.0f) return;
    float px = fontSize * pixelScale;
    if (!hasLayout_ || laidOut_.text != text || laidOut_.pixelSize != px || !(laidOut_.rect == r) ||
        laidOut_.alignment != alignment || laidOut_.wrap != wrap || laidOut_.lineSpacing != lineSpacing)
        layOut(r, px);
    glm::vec4 c = color * tint;
    for (Quad2D q : glyphs_.quads()) {
        q.color = c;
        out.add(q);
    }
}

void Text::layOut(const UiRect& r, float px) const {
    // Everything reused from the last layout, so text that changes allocates nothing.
    laidOut_.text.assign(text);
    laidOut_.pixelSize = px;
    laidOut_.rect = r;
    laidOut_.alignment = alignment;
    laidOut_.wrap = wrap;
    laidOut_.lineSpacing = lineSpacing;
    hasLayout_ = true;
    glyphs_.clear();
    Font& font = Font::ui();
    static std::vector<LineSpan> lines;
    lineSpans(font, text, px, wrap ? r.width() : 0.0f, lines);
    float lineH = font.lineHeight(px) * lineSpacing;
    float blockH = lineH * static_cast<float>(lines.size());
    int column = static_cast<int>(alignment) % 3;
    int row = static_cast<int>(alignment) / 3;
    float top = row == 0 ? r.max.y : row == 1 ? r.center().y + blockH * 0.5f : r.min.y + blockH;
    // Each line's glyph band (descent to ascent) is centred in its line box.
    float firstBaseline = top - lineH * 0.5f - (font.ascent(px) + font.descent(px)) * 0.5f;
    const std::string_view all(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size == 0) continue;
        const std::string_view line = all.substr(lines[i].begin, lines[i].size);
        float w = font.measure(line, px).x;
        float x = column == 0 ? r.min.x : column == 1 ? r.center().x - w * 0.5f : r.max.x - w;
        font.draw(glyphs_, line, {x, firstBaseline - lineH * static_cast<float>(i)}, px, glm::vec4(1.0f));
    }
}

} // namespace engine
