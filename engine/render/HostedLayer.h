#pragma once
// The layer of objects that a host draws instead of the scene pass: the scene pass leaves
// out a root on this layer with everything below it, and the host (a UI holder, say) draws
// that subtree in its own pass through RenderFrameBuilder::BuildForSubtree.

namespace engine {

constexpr int kHostedLayer = 31;

}  // namespace engine
