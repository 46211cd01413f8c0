// Outside a web page the files of the store say themselves whether they are written.
#include "engine/storage/device_storage.h"

namespace engine {

DeviceStorage DeviceStorageState() { return DeviceStorage::Kept; }

}  // namespace engine
