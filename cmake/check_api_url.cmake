# The backend receives passwords, tokens and connector secrets: plain http is allowed only to this
# machine's loopback (the fake backend of the test tree). The program takes updates over https
# only, so an update endpoint of another scheme is refused here rather than at the first check.
# Included by settings.cmake; run alone with -DVZ_CHECK_URL=... or -DVZ_CHECK_UPDATE_ENDPOINT=...
# -P by the tests.
include(${CMAKE_CURRENT_LIST_DIR}/loopback_authority.cmake)

function(vz_check_api_url url)
  string(TOLOWER "${url}" lower)
  if(NOT lower MATCHES "^http://")
    return()
  endif()
  string(REGEX REPLACE "^http://([^/@]*@)?" "" authority "${lower}")
  string(REGEX REPLACE "[/?#].*$" "" authority "${authority}")
  vz_is_loopback_authority("${authority}" loopback)
  if(loopback)
    return()
  endif()
  message(FATAL_ERROR "VZ_API_BASE_URL (${url}) is plain http to ${authority}, which is not this "
    "machine's loopback: the backend receives passwords, tokens and connector secrets, so use an "
    "https address (plain http only to localhost, 127.x.x.x or [::1]).")
endfunction()

function(vz_check_update_endpoint url)
  string(TOLOWER "${url}" lower)
  if(NOT lower MATCHES "^https://[^/?#]")
    message(FATAL_ERROR "VZ_UPDATE_ENDPOINT (${url}) is not an https address: the program takes "
      "updates over https only.")
  endif()
endfunction()

if(DEFINED VZ_CHECK_URL)
  vz_check_api_url("${VZ_CHECK_URL}")
  message(STATUS "accepted: ${VZ_CHECK_URL}")
endif()
if(DEFINED VZ_CHECK_UPDATE_ENDPOINT)
  vz_check_update_endpoint("${VZ_CHECK_UPDATE_ENDPOINT}")
  message(STATUS "accepted: ${VZ_CHECK_UPDATE_ENDPOINT}")
endif()
