// What the device itself says of its network, where it says anything.
#pragma once

#include <optional>

namespace engine {

// In a web page, the browser's own word (navigator.onLine), and the page sends no request
// to find out; elsewhere nothing: the app asks the network (Http).
std::optional<bool> DeviceOnline();

}  // namespace engine
