#pragma once
// Gives the memory the process has freed back to the system. Loading a scene and compiling the
// GL driver's shaders free far more than they keep; the C library holds on to those pages
// otherwise. Takes a few milliseconds: for moments between loading and play, never each frame.
namespace app {

void ReturnFreedMemory();

// From now on the C library keeps freed memory for the next request instead of mapping
// and unmapping it: the GL driver's buffers of each frame reuse the last frame's pages
// rather than fault fresh ones in. Keeps at most `heldBytes` of freed memory at the top of
// the heap, and serves requests below that size from the heap too.
void KeepFreedMemoryForReuse(int heldBytes);

}  // namespace app
