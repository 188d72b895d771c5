# Every source file is named in a list of the platforms it builds for, never
# picked by a pattern: a file of one platform's backend must not be compiled
# for another, whatever its name.
#
# quadrelo_sources(TARGET FOLDER [EVERYWHERE files...] [POSIX files...]
#                  [WINDOWS files...] [BROWSER files...])
# adds to TARGET the files of FOLDER listed for every platform and for this
# one (QUADRELO_PLATFORM), and notes every file listed, for
# quadrelo_check_listed. TARGET may be "" for a folder that builds nothing
# on this platform.
function(quadrelo_sources target folder)
  cmake_parse_arguments(PARSE_ARGV 2 list "" "" "EVERYWHERE;POSIX;WINDOWS;BROWSER")
  string(TOUPPER "${QUADRELO_PLATFORM}" platform)
  foreach(kind EVERYWHERE POSIX WINDOWS BROWSER)
    foreach(file ${list_${kind}})
      set(path ${PROJECT_SOURCE_DIR}/${folder}/${file})
      set_property(GLOBAL APPEND PROPERTY QUADRELO_LISTED ${path})
      if(target AND (kind STREQUAL EVERYWHERE OR kind STREQUAL platform))
        target_sources(${target} PRIVATE ${path})
      endif()
    endforeach()
  endforeach()
endfunction()

# quadrelo_library(NAME FOLDER [DEPENDS libraries...] lists...): the static
# library of one folder, from its lists as quadrelo_sources takes them. A
# folder with nothing for this platform (the POSIX terminal elsewhere) makes
# no library.
function(quadrelo_library name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "DEPENDS;EVERYWHERE;POSIX;WINDOWS;BROWSER")
  string(TOUPPER "${QUADRELO_PLATFORM}" platform)
  if(arg_EVERYWHERE OR arg_${platform})
    add_library(${name} STATIC)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${arg_DEPENDS})
    if(EMSCRIPTEN)
      # The libraries throw and catch, and clear and copy with bulk memory
      # instructions; em++ leaves both out of a program unless its link
      # asks, whoever's program it is.
      target_link_options(${name} INTERFACE ${QUADRELO_WASM_OPTIONS})
    endif()
  else()
    set(name "")
  endif()
  quadrelo_sources("${name}" ${folder} EVERYWHERE ${arg_EVERYWHERE} POSIX ${arg_POSIX} WINDOWS ${arg_WINDOWS}
    BROWSER ${arg_BROWSER})
endfunction()

# quadrelo_check_listed(FOLDER [EXCEPT FOLDER...]): configuring stops at a
# source file under FOLDER, but for the folders after EXCEPT, that no list
# names; it would otherwise build nowhere without a word.
function(quadrelo_check_listed folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCEPT")
  get_property(listed GLOBAL PROPERTY QUADRELO_LISTED)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  set(missing "")
  foreach(path ${found})
    file(RELATIVE_PATH file ${PROJECT_SOURCE_DIR} ${path})
    set(excepted FALSE)
    foreach(except ${arg_EXCEPT})
      string(FIND "${file}" "${except}/" at)
      if(at EQUAL 0)
        set(excepted TRUE)
      endif()
    endforeach()
    if(NOT excepted AND NOT path IN_LIST listed)
      list(APPEND missing ${file})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing "\n  " report)
    message(FATAL_ERROR "Source files in no platform's list (add each to its folder's list in CMakeLists.txt):\n  ${report}")
  endif()
endfunction()
