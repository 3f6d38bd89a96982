# Third-party libraries, all from Debian packages installed by scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
# Single-precision Bullet (never bullet-float64: its headers and libraries must not mix).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(glm REQUIRED)
# Images (stb_image, stb_image_write) for textures and screenshots.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Window, GL context and events (engine_sdl only; never linked by tests).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# Sound mixing and WAV/OGG/MP3 decoding for the window run (engine_sdl only).
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# TrueType text (HarfBuzz shaping, right-to-left) for the UI in window runs (engine_sdl only).
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
if(ROLL_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(ROLL_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
