// The web build's answer: the page's script knows whether the browser keeps its writes.
#include "engine/storage/device_storage.h"

#include "engine/web/browser.h"

namespace engine {

DeviceStorage DeviceStorageState() { return web::StorageState(); }

}  // namespace engine
