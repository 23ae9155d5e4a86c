// Keeps memory the process frees for its own reuse instead of handing it back to the system.
// A software GL driver builds each frame's vertex and triangle data in fresh blocks of memory
// and frees them when the frame is drawn; with the C library's defaults the freed top of the
// heap goes back to the system every frame, and every page of the next frame's blocks costs a
// page fault and a clear. Call once, before the GL context is made.
#pragma once

namespace engine {

void keepFreedMemoryForReuse();

}  // namespace engine
