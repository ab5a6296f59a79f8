#pragma once
/// The window's names for the projection conventions of engine/render/camera_math.h.
#include "engine/render/camera_math.h"

namespace eng::window {

using Camera = render::CameraView;
using render::aspect_ratio;
using render::camera_forward;
using render::camera_right;
using render::camera_up;
using render::projection_matrix;
using render::Ray;
using render::screen_to_ray;
using render::view_matrix;
using render::Viewport;
using render::world_to_screen;

}  // namespace eng::window
