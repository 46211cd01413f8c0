/*
 * Gives an empty optional, so callers must handle "unknown" besides true and false.
 */
#include "engine/net/device_online.h"

namespace engine {

std::optional<bool> DeviceOnline() { return std::nullopt; }

}  // namespace engine
