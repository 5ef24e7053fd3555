# Whether a host[:port] text names this machine's loopback and nothing else: `localhost`,
# 127.x.x.x or [::1], each with an optional port. The whole text is matched, so a host that only
# begins like the loopback (`[::1].example.com`, `[::1]@example.com`, `localhost/@example.com`),
# which an HTTP client would take for another host, is not one.
function(vz_is_loopback_authority authority out)
  string(TOLOWER "${authority}" text)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT text MATCHES "^(localhost|\\[::1\\]|127\\.([0-9]+)\\.([0-9]+)\\.([0-9]+))(:([0-9]+))?$")
    return()
  endif()
  # Each MATCHES below replaces CMAKE_MATCH_<n>: the parts are taken first.
  set(octets "${CMAKE_MATCH_2}" "${CMAKE_MATCH_3}" "${CMAKE_MATCH_4}")
  set(port "${CMAKE_MATCH_6}")
  foreach(number IN LISTS octets)
    if(number AND (number GREATER 255 OR number MATCHES "^0[0-9]"))
      return()
    endif()
  endforeach()
  if(NOT port STREQUAL "" AND (port MATCHES "^0" OR port GREATER 65535))
    return()
  endif()
  set(${out} TRUE PARENT_SCOPE)
endfunction()
