# Stops the configure step when a library links a target it may not, or when a header or
# source in its folder includes a header other than a standard one, one of its own folder
# or one of the allowed folders. For example
#   fpw_check_standalone(fpw_workbench_state FOLDER workbench/state ALLOW core)
# lets workbench/state/*.{h,cpp} include <string> and "core/window/OperandSlot.h" but not
# <QString>, and lets fpw_workbench_state link fpw::core and nothing else. The check runs
# once the whole project is configured, so that a link added from another folder is seen
# too. QT names the Qt modules a folder may use, as in
#   fpw_check_standalone(fpw_check_link FOLDER check/link ALLOW core QT Core SerialPort)
# which lets it link Qt6::Core and Qt6::SerialPort and include Qt's headers (<QTimer>).
# POSIX lets it include the system's C headers as well (<unistd.h>), and LIBS names
# imported targets of system libraries it may link (ZLIB::ZLIB), and SYSTEM the folders of
# system headers it may include (X11 lets it include <X11/Xlib.h>).
function(fpw_check_standalone target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "POSIX" "FOLDER" "ALLOW;QT;LIBS;SYSTEM")
  cmake_language(EVAL CODE "
    cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\"
                   CALL fpw_check_standalone_now ${target} \"${arg_FOLDER}\" \"${arg_ALLOW}\"
                                                 \"${arg_QT}\" \"${arg_LIBS}\"
                                                 \"${arg_SYSTEM}\" ${arg_POSIX})")
endfunction()

function(fpw_check_standalone_now target folder allowed_folders qt_modules libs system_folders
         posix)
  set(allowed_links ${libs})
  foreach(allowed IN LISTS allowed_folders)
    string(REPLACE "/" "_" allowed_target "${allowed}")
    list(APPEND allowed_links "fpw::${allowed_target}")
  endforeach()
  foreach(module IN LISTS qt_modules)
    list(APPEND allowed_links "Qt6::${module}")
  endforeach()
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(links ${target} ${property})
    if(NOT links)
      continue()
    endif()
    foreach(link IN LISTS links)
      # A link added from another folder comes between markers of that folder.
      if(link MATCHES "^::@")
        continue()
      endif()
      # A private link of a static library is named in its interface too, for linking only.
      if(link MATCHES "^\\$<LINK_ONLY:(.+)>$")
        set(link "${CMAKE_MATCH_1}")
      endif()
      if(NOT link IN_LIST allowed_links)
        message(FATAL_ERROR "${target} may link only [${allowed_links}], but ${property} holds: ${link}")
      endif()
    endforeach()
  endforeach()

  set(header_pattern "<[a-z_]+>")
  if(qt_modules)
    string(APPEND header_pattern "|<Q[A-Za-z]+>")
  endif()
  if(posix)
    string(APPEND header_pattern "|<[a-z/]+\\.h>")
  endif()
  foreach(system_folder IN LISTS system_folders)
    string(APPEND header_pattern "|<${system_folder}/[A-Za-z0-9/]+\\.h>")
  endforeach()
  foreach(allowed IN LISTS folder allowed_folders)
    string(APPEND header_pattern "|\"${allowed}/[A-Za-z0-9]+\\.h\"")
  endforeach()
  file(GLOB sources "${PROJECT_SOURCE_DIR}/${folder}/*.h" "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*(${header_pattern})")
        message(FATAL_ERROR "${source}: ${folder}/ includes only standard headers, Qt's of "
                            "[${qt_modules}] and those of [${folder};${allowed_folders}]: ${line}")
      endif()
    endforeach()
  endforeach()
endfunction()
