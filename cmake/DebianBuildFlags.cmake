# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature on:
# the linker's (read-only relocations, symbols bound at start) in every build, the
# compiler's (stack protector, fortified calls, format checks) in the release build only,
# since _FORTIFY_SOURCE needs optimization and the build type chooses -O and -g.
find_program(FPW_DPKG_BUILDFLAGS dpkg-buildflags)
if(FPW_DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${FPW_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(fpw_dpkg_${kind} UNIX_COMMAND "${flags}")
  endforeach()
  list(FILTER fpw_dpkg_CXXFLAGS EXCLUDE REGEX "^-O|^-g$|^-ffile-prefix-map=")
  add_link_options(${fpw_dpkg_LDFLAGS})
  add_compile_options("$<$<CONFIG:Release>:${fpw_dpkg_CPPFLAGS};${fpw_dpkg_CXXFLAGS}>")
endif()
