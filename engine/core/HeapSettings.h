#pragma once
// The C library's heap for a game's frames. glibc's allocator gives the top of its heap back to
// the system whenever more than its trim threshold lies free there, and it moves that threshold
// with the sizes last freed. The GL driver frees megabytes of per-frame blocks at the end of a
// frame and asks for them again in the next, so in some runs every frame moved the heap's end
// down and up a dozen times (brk), with fresh pages to fault in each time. Fixed thresholds keep
// up to 64 MiB free at the heap's top and serve blocks under 32 MiB from the heap. Nothing
// changes with other C libraries (Android's has neither setting).
namespace engine {

void keepHeapForFrames();

} // namespace engine
