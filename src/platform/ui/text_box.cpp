/*
 * Edits a label's text at its end and draws it wrapped, with a caret. One handle shared by the
 * boxes records which has the keyboard; focus and blur change it, swap the placeholder out and in,
 * and switch SDL's text input. The text itself stays in the label, so insert, erase_back and draw
 * each fetch it through target and do nothing without one. Editing and wrapping step by whole
 * UTF-8 sequences, so that no character is split.
 */
#include "platform/ui/text_box.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/engine/transform.h"

namespace brimwell {
namespace {

// Being the only record of focus, this allows at most one focused box at a time.
Handle<UiTextBox> focused_handle;

// UTF-8 continuation bytes have 10 as their top two bits: "é" is C3 A9, and A9 masked with C0
// gives 80.
bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Counts the bytes that start a character, so "né", three bytes long, counts 2.
std::size_t code_points(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return !continuation(c); }));
}

// The length of the UTF-8 sequence that starts at s[i] (1 for a stray byte).
std::size_t sequence_length(std::string_view s, std::size_t i) {
    // Starting at 1 means that a caller stepping by the result moves forward even on malformed
    // text.
    std::size_t n = 1;
    while (i + n < s.size() && continuation(s[i + n]))
        ++n;
    return n;
}

// SDL's text input is turned on and off only when SDL has a video driver running (the window);
// headless there is no keyboard to ask for.
void keyboard(bool on) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// Cuts one paragraph (no line breaks) into lines no wider than `width`, at spaces where it
// can and inside a word that is wider than a line on its own.
void wrap_paragraph(std::string_view text, float width, float height, const Canvas& canvas,
                    std::vector<std::string>& out) {
    const auto fits = [&](const std::string& s) {
        return canvas.measure_text(s, height).x <= width;
    };
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t space = text.find(' ', i);
        const std::size_t end = space == std::string_view::npos ? text.size() : space;
        const std::string word(text.substr(i, end - i));
        const std::string joined = line.empty() ? word : line + " " + word;
        if (fits(joined)) {
            line = joined;
        } else {
            // The unfinished line goes out first, then the word starts a new one. If four letters
            // fit, "ab cdefgh" becomes "ab", "cdef" and "gh"; the last piece stays in line so that
            // the next word may join it.
            if (!line.empty()) out.push_back(std::exchange(line, {}));
            // A word wider than a line goes in pieces.
            std::size_t k = 0;
            while (k < word.size()) {
                const std::size_t n = sequence_length(word, k);
                // An empty line takes its first character even when that alone is too wide;
                // otherwise empty lines would be put out.
                if (!line.empty() && !fits(line + word.substr(k, n)))
                    out.push_back(std::exchange(line, {}));
                line += word.substr(k, n);
                k += n;
            }
        }
        // Steps over the one space that ended the word; at the end of the text there is none to
        // skip.
        i = end == text.size() ? end : end + 1;
    }
    // Runs for an empty paragraph too, so blank lines are kept and wrap returns at least one line.
    out.push_back(line);
}

}  // namespace

UiTextBox* UiTextBox::focused_box() {
    return focused_handle.get();
}

void UiTextBox::awake() {
    // A label linked by data gets the same treatment as one set from code: its text is taken as
    // the placeholder and it is disabled.
    set_label(label.get());
}

void UiTextBox::set_label(UiLabel* l) {
    label = l != nullptr ? l->game_object().get_handle<UiLabel>() : Handle<UiLabel>();
    // The label must be assigned before this, as target reads it; with a null argument target
    // falls back to the label on the box's own object.
    if (const UiLabel* t = target()) placeholder_ = t->text();
    // The box draws the label's text; the label itself would draw it a second time.
    if (l != nullptr) l->set_enabled(false);
}

UiLabel* UiTextBox::target() const {
    if (UiLabel* l = label.get()) return l;
    return game_object().get_component<UiLabel>();
}

std::string UiTextBox::text() const {
    const UiLabel* l = target();
    return l != nullptr ? l->text() : std::string();
}

void UiTextBox::focus() {
    if (focused()) return;
    // The other box must blur while the handle still names it, since blur returns early for an
    // unfocused box. Its blur also turns text input off, so turning it on comes last.
    if (UiTextBox* other = focused_box()) other->blur();
    focused_handle = game_object().get_handle<UiTextBox>();
    if (UiLabel* l = target(); l != nullptr && l->text() == placeholder_) l->set_text("");
    keyboard(true);
}

void UiTextBox::blur() {
    // Disabling or destroying a box calls blur too; this test keeps an unfocused one from taking
    // the keyboard away from the box that has it.
    if (!focused()) return;
    focused_handle.reset();
    if (UiLabel* l = target(); l != nullptr && l->text().empty()) l->set_text(placeholder_);
    keyboard(false);
}

void UiTextBox::insert(std::string_view utf8) {
    UiLabel* l = target();
    if (l == nullptr) return;
    std::string t = l->text();
    std::size_t count = code_points(t);
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = sequence_length(utf8, i);
        // Checked before each character, so the part that fits is kept: with a limit of 5, adding
        // "éf" to "abcd" gives "abcdé". A text already over the limit is not shortened.
        if (max_length > 0 && count >= static_cast<std::size_t>(max_length)) break;
        t.append(utf8.substr(i, n));
        ++count;
        i += n;
    }
    l->set_text(std::move(t));
}

void UiTextBox::erase_back() {
    UiLabel* l = target();
    if (l == nullptr || l->text().empty()) return;
    std::string t = l->text();
    // The empty text was turned away above, so the subtraction cannot wrap. For "né" end moves
    // from 2 back to 1, the start of "é", and the erase leaves "n".
    std::size_t end = t.size() - 1;
    while (end > 0 && continuation(t[end]))
        --end;
    t.erase(end);
    l->set_text(std::move(t));
}

void UiTextBox::clear() {
    if (UiLabel* l = target()) l->set_text("");
}

std::vector<std::string> UiTextBox::wrap(std::string_view text, float width, float height,
                                         const Canvas& canvas, std::size_t max_lines) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t br = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, br == std::string_view::npos ? std::string_view::npos : br - start);
        // Drops the carriage return of a CR LF line break, which would otherwise be measured and
        // drawn.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        wrap_paragraph(paragraph, width, height, canvas, lines);
        // The test follows the wrapping so that the part after the last break counts: "ab\n" gives
        // "ab" and an empty line, where the caret then stands.
        if (br == std::string_view::npos) break;
        start = br + 1;
    }
    // Lines are dropped from the front, which keeps the end of the text, where typing happens, in
    // view.
    if (max_lines > 0 && lines.size() > max_lines)
        lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(max_lines));
    return lines;
}

void UiTextBox::draw(Canvas& canvas) {
    const UiLabel* l = target();
    if (l == nullptr || (!shown() && !canvas.preparing()) || !(l->font_size > 0)) return;
    const float height = l->font_size;
    const float line_height = height * 1.3f;
    const auto max_lines =
        static_cast<std::size_t>(std::max(1.0f, std::floor(size.y / line_height)));
    const std::string& t = l->text();
    // The colour is the label's, but the fading comes from the panels around the box, which may
    // sit elsewhere.
    Color color = l->color();
    color.a *= ui_panel_alpha(game_object());
    // The untouched placeholder reads as a hint, softer than typed text.
    if (!focused() && t == placeholder_) color.a *= 0.55f;

    const std::vector<std::string> lines = wrap(t, size.x, height, canvas, max_lines);
    const Placement world = transform().world();
    const float left = -size.x / 2;
    // The middle of the first line, half a line below the top edge: 50 - 15.6 = 34.4 for that same
    // box.
    float y = size.y / 2 - line_height / 2;
    for (const std::string& line : lines) {
        Placement at = world;
        at.position = world.apply({left, y, 0});
        canvas.text(line, at, height, color, TextAlign::Left);
        y -= line_height;
    }
    // The caret after the last character, blinking twice a second.
    if (focused() && std::fmod(engine().clock().unscaled_time, 1.0) < 0.5) {
        // The loop left y one step below the last line, hence line_height is added back.
        // lines.back() is valid even for an empty text, as wrap yields a line for it.
        const float x = left + canvas.measure_text(lines.back(), height).x + 1.5f;
        Placement at = world;
        at.position = world.apply({x, y + line_height, 0});
        canvas.text("|", at, height, color, TextAlign::Left);
    }
}

void register_ui_text_box(Registry& registry) {
    registry.add<UiTextBox>("UiTextBox")
        .field<UiLabel>("label", &UiTextBox::label, "UiLabel")
        .field("size", &UiTextBox::size)
        .field("max_length", &UiTextBox::max_length)
        .field<std::int32_t>("depth", &UiTextBox::depth)
        .op("focus", &UiTextBox::focus);
}

}  // namespace brimwell
