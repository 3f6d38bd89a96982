#pragma once
// Gives the memory the process has freed back to the system. Loading a scene and compiling the
// GL driver's shaders free far more than they keep; the C library holds on to those pages
// otherwise. Takes a few milliseconds: for moments between loading and play, never each frame.
namespace app {

void ReturnFreedMemory();

}  // namespace app
