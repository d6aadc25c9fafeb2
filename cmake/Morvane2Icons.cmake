# SPDX-License-Identifier: GPL-3.0-or-later
# morvane2_add_icons(TARGET QRC): the button pictures of a resource file, compiled into TARGET.
# On Windows they are drawn to PNG first: the Qt built for Windows has no SVG plugin (Debian's qt6-svg source
# cannot be fetched for it). Each PNG keeps its picture's resource name (":/panes/icons/add.svg"), so the code
# names the same file on every system; Qt reads a picture by its contents, not by its name.
function(morvane2_add_icons target qrc)
  if(NOT WIN32)
    target_sources(${target} PRIVATE ${qrc})
    return()
  endif()
  find_program(MORVANE2_RSVG_CONVERT rsvg-convert REQUIRED)
  get_filename_component(_qrc ${qrc} ABSOLUTE)
  get_filename_component(_source_dir ${_qrc} DIRECTORY)
  get_filename_component(_name ${_qrc} NAME_WE)
  set(_out_dir ${CMAKE_CURRENT_BINARY_DIR}/${_name}-png)
  file(READ ${_qrc} _text)
  string(REGEX MATCHALL "<file>[^<]+</file>" _entries "${_text}")
  set(_generated "${_text}")
  foreach(_entry IN LISTS _entries)
    string(REGEX REPLACE "<file>([^<]+)</file>" "\\1" _file "${_entry}")
    set(_svg ${_source_dir}/${_file})
    string(REGEX REPLACE "\\.svg$" ".png" _png ${_out_dir}/${_file})
    # Drawn at twice the largest button picture (32 pixels), so that a screen scaled to 200 % stays sharp.
    if(NOT EXISTS ${_png} OR ${_svg} IS_NEWER_THAN ${_png})
      get_filename_component(_png_dir ${_png} DIRECTORY)
      file(MAKE_DIRECTORY ${_png_dir})
      execute_process(COMMAND ${MORVANE2_RSVG_CONVERT} -w 64 -h 64 ${_svg} -o ${_png}
        RESULT_VARIABLE _status)
      if(NOT _status EQUAL 0)
        message(FATAL_ERROR "rsvg-convert could not draw ${_svg}")
      endif()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_svg})
    string(REPLACE "${_entry}" "<file alias=\"${_file}\">${_png}</file>" _generated "${_generated}")
  endforeach()
  file(CONFIGURE OUTPUT ${_out_dir}/${_name}.qrc CONTENT "${_generated}" @ONLY)
  target_sources(${target} PRIVATE ${_out_dir}/${_name}.qrc)
endfunction()
