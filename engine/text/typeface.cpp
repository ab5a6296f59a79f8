/*
 * Gives each constructed typeface the next number from a shared counter.
 */
#include "engine/text/typeface.h"

namespace eng::text {
namespace {
std::uint32_t next_id = 1;
}  // namespace

Typeface::Typeface() : id_(next_id++) {}

}  // namespace eng::text
