# Stops the configure step when a library links a target it may not, or when a header or
# source in its folder includes a header other than a standard one, one of its own folder
# or one of the allowed folders. For example
#   fpw_check_standalone(fpw_workbench_state FOLDER workbench/state ALLOW core)
# lets workbench/state/*.{h,cpp} include <string> and "core/OperandSlot.h" but not
# <QString>, and lets fpw_workbench_state link fpw::core and nothing else. The check runs
# once the whole project is configured, so that a link added from another folder is seen
# too.
function(fpw_check_standalone target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "ALLOW")
  cmake_language(EVAL CODE "
    cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\"
                   CALL fpw_check_standalone_now ${target} \"${arg_FOLDER}\" \"${arg_ALLOW}\")")
endfunction()

function(fpw_check_standalone_now target folder allowed_folders)
  set(allowed_links)
  foreach(allowed IN LISTS allowed_folders)
    string(REPLACE "/" "_" allowed_target "${allowed}")
    list(APPEND allowed_links "fpw::${allowed_target}")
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
      if(NOT link IN_LIST allowed_links)
        message(FATAL_ERROR "${target} may link only [${allowed_links}], but ${property} holds: ${link}")
      endif()
    endforeach()
  endforeach()

  set(header_pattern "<[a-z_]+>")
  foreach(allowed IN LISTS folder allowed_folders)
    string(APPEND header_pattern "|\"${allowed}/[A-Za-z0-9]+\\.h\"")
  endforeach()
  file(GLOB sources "${PROJECT_SOURCE_DIR}/${folder}/*.h" "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*(${header_pattern})")
        message(FATAL_ERROR "${source}: ${folder}/ includes only standard headers and those of "
                            "[${folder};${allowed_folders}]: ${line}")
      endif()
    endforeach()
  endforeach()
endfunction()
