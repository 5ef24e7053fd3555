# The backend receives passwords, tokens and connector secrets: plain http is allowed only to this
# machine's loopback (the fake backend of the test tree). Included by settings.cmake; run alone
# with -DVZ_CHECK_URL=... -P by the tests.
function(vz_check_api_url url)
  string(TOLOWER "${url}" lower)
  if(NOT lower MATCHES "^http://")
    return()
  endif()
  string(REGEX REPLACE "^http://([^/@]*@)?" "" authority "${lower}")
  string(REGEX REPLACE "[/?#].*$" "" authority "${authority}")
  if(authority MATCHES "^\\[")
    string(REGEX REPLACE "^(\\[[^]]*\\]).*$" "\\1" host "${authority}")
  else()
    string(REGEX REPLACE ":[0-9]*$" "" host "${authority}")
  endif()
  if(host STREQUAL "localhost" OR host STREQUAL "[::1]"
     OR host MATCHES "^127\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
    return()
  endif()
  message(FATAL_ERROR "VZ_API_BASE_URL (${url}) is plain http to ${host}, which is not this "
    "machine's loopback: the backend receives passwords, tokens and connector secrets, so use an "
    "https address (plain http only to localhost, 127.x.x.x or [::1]).")
endfunction()

if(DEFINED VZ_CHECK_URL)
  vz_check_api_url("${VZ_CHECK_URL}")
  message(STATUS "accepted: ${VZ_CHECK_URL}")
endif()
