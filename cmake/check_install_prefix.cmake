# The desktop entry names the installed executable by its full path, and its values cannot hold
# control characters: an install prefix that is relative (a path from wherever the install ran)
# or holds a line feed or another control character is refused before anything is installed. So
# is one holding a %: Exec must write it %%, and GLib's launcher looks for the program under the
# path as written, with %% in it, before it expands the field codes, so it refuses the entry.
# Included by the install script; run alone with -DVZ_CHECK_INSTALL_PREFIX=... -P by the tests.
function(vz_check_install_prefix prefix)
  # Not IS_ABSOLUTE, which takes a path beginning with ~ for absolute.
  if(NOT prefix MATCHES "^/")
    message(FATAL_ERROR "The install prefix (${prefix}) is not an absolute path: the desktop entry "
      "starts the program by its full path, so give --prefix a folder from the root (/...).")
  endif()
  string(FIND "${prefix}" "%" at)
  if(at GREATER_EQUAL 0)
    message(FATAL_ERROR "The install prefix (${prefix}) holds a %, which the desktop's launcher "
      "cannot start a program from: install under a folder whose path has none.")
  endif()
  # A CMake text holds no NUL: the codes 1 to 31 and DEL are the ones to look for.
  foreach(code RANGE 1 32)
    if(code EQUAL 32)
      set(code 127)
    endif()
    string(ASCII ${code} control)
    string(FIND "${prefix}" "${control}" at)
    if(at GREATER_EQUAL 0)
      message(FATAL_ERROR "The install prefix holds a control character (code ${code}), which a "
        "desktop entry cannot carry: install under a folder whose path has none.")
    endif()
  endforeach()
endfunction()

if(DEFINED VZ_CHECK_INSTALL_PREFIX)
  vz_check_install_prefix("${VZ_CHECK_INSTALL_PREFIX}")
  message(STATUS "accepted: ${VZ_CHECK_INSTALL_PREFIX}")
endif()
