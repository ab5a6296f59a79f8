// Ease shapes in data files, by their snake-case names: "linear", "out_quad", "in_out_cubic", ...
#include "engine/data/fields.h"
#include "engine/tween/ease.h"

WK_ENUM_NAMES(eng::tween::EaseKind, "linear", "in_quad", "out_quad", "in_out_quad", "in_sine", "out_sine",
              "in_out_sine", "in_cubic", "out_cubic", "in_out_cubic", "curve");
