// What the device itself says of the storage that keeps the app's files between runs.
#pragma once

namespace engine {

// Kept: what is written is kept (as far as the device says). In a web page the browser can
// keep nothing (Refused: a private window, storage turned off) or stop keeping the latest
// changes (Full: its quota is used up, or its writes never finish), while the files in
// memory work on; the page tries again until the browser keeps them.
enum class DeviceStorage { Kept, Full, Refused };

// Elsewhere always Kept: the store's own file reports its trouble (KeyValueStore::trouble).
DeviceStorage DeviceStorageState();

}  // namespace engine
