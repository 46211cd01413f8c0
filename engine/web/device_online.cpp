// The web build's answer: the browser knows.
#include "engine/net/device_online.h"

#include "engine/web/browser.h"

namespace engine {

std::optional<bool> DeviceOnline() { return web::NavigatorOnline(); }

}  // namespace engine
