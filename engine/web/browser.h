// What the runtime needs of the web page around it (WebAssembly builds only): the browser's
// animation frames as the main loop, word to the page's script, and what the browser says of
// the network and of the page's persistent storage.
//
// The page's script (web/pre.js) mounts the persistent folder on IndexedDB and loads it
// before main() runs, and writes it back after every change to a file in it.
#pragma once

#include <optional>
#include <string>

#include "engine/storage/device_storage.h"

namespace engine::web {

// The folder the page keeps between visits.
inline constexpr const char* kPersistentFolder = "/data";

// Calls `frame` once per animation frame of the page from now on; main() returns at once,
// and the runtime stays alive.
void RunMainLoop(void (*frame)());
void StopMainLoop();
// Tells the page's script that something happened: it calls window.wumblers.on(name).
void Signal(const char* name);
// The work of the frame just run, in milliseconds, for the page's figures
// (window.wumblers.frameTimes()).
void ReportFrameTime(double milliseconds);
// navigator.onLine: false only when the browser knows it has no network.
bool NavigatorOnline();
// Why the persistent folder could not be loaded (private mode, storage refused), if it could not.
std::optional<std::string> StorageProblem();
// Full screen: the page's, asked of the browser at once (within a tap's grace; no-op when it
// is so already); WantFullScreen asks for it on the tap that starts the page instead.
void SetFullScreen(bool on);
void WantFullScreen(bool on);
// Whether the browser keeps the persistent folder's latest changes.
DeviceStorage StorageState();

}  // namespace engine::web
