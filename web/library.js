// The page's drawing scale, asked by SDL for a window that allows high DPI: at most one
// canvas pixel to a CSS pixel. The app presents its whole picture every frame, so a canvas
// at the device's own ratio (2 or 3 on tablets) costs four to nine times the work of the
// same picture, which the browser scales up with no loss a child's eye would see.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio === "number" && devicePixelRatio > 0) ? devicePixelRatio : 1;
    return Math.min(ratio, 1);
  },
});
