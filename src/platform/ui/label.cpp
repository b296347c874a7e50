#include "platform/ui/label.h"

#include "platform/engine/transform.h"

namespace brimwell {

void UiLabel::draw(Canvas& canvas) {
    if (text_.empty() || !(font_size > 0) || (!shown() && !canvas.preparing())) return;
    canvas.text(text_, transform().world(), font_size, shown_color(), alignment);
}

}  // namespace brimwell
