/*
 * Binds the label's settings, along with the colour and raycast flag it inherits from Graphic, to
 * the names used in data, and gives both text enums their value names in the order the enumerators
 * are declared.
 */
#include "engine/ui/text_label.h"

#include "engine/data/fields.h"

WK_ENUM_NAMES(eng::ui::TextAlign, "left", "centre", "right");
WK_ENUM_NAMES(eng::ui::TextOverflow, "shrink", "wrap", "overflow");
WK_COMPONENT(eng::ui::TextLabel, "Engine.UI.TextLabel") {
    f.field("colour", &eng::ui::TextLabel::colour);
    f.field("raycastTarget", &eng::ui::TextLabel::raycast_target);
    f.field("text", &eng::ui::TextLabel::text);
    f.field("fontSize", &eng::ui::TextLabel::font_size);
    f.field("minFontSize", &eng::ui::TextLabel::min_font_size);
    f.field("alignment", &eng::ui::TextLabel::alignment);
    f.field("overflow", &eng::ui::TextLabel::overflow);
    f.field("bold", &eng::ui::TextLabel::bold);
    f.field("richText", &eng::ui::TextLabel::rich_text);
}
