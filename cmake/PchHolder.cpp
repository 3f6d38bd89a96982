// Compiles nothing: the build precompiles the shared headers through this source.
