# Links with mold where it is installed (scripts/setup installs it): a test executable
# with its debug information links in a fraction of the time GNU ld takes. Without mold
# the compiler's default linker is used.
find_program(ROLL_MOLD mold)
if(ROLL_MOLD)
  add_link_options(-fuse-ld=mold)
endif()
