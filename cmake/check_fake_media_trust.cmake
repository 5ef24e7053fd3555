# The switch that trusts the fake media host's certificates belongs to the development build for
# the fakes: it is refused unless the upload and image hosts are this machine's loopback, so no
# build for a real media host can carry it. Included by the top-level CMakeLists.txt; run alone
# with -DVZ_CHECK_MEDIA_HOSTS=host[:port],... -P by the tests.
function(vz_check_fake_media_trust)
  foreach(entry ${ARGN})
    string(TOLOWER "${entry}" authority)
    if(authority MATCHES "^\\[")
      string(REGEX REPLACE "^(\\[[^]]*\\]).*$" "\\1" host "${authority}")
    else()
      string(REGEX REPLACE ":[0-9]*$" "" host "${authority}")
    endif()
    if(NOT (host STREQUAL "localhost" OR host STREQUAL "[::1]"
            OR host MATCHES "^127\\.[0-9]+\\.[0-9]+\\.[0-9]+$"))
      message(FATAL_ERROR "VZ_TRUST_FAKE_MEDIA_HOST is for the development build against the fake "
        "media host on this machine, but the media host is ${entry}: configure with "
        "-DVZ_TRUST_FAKE_MEDIA_HOST=OFF.")
    endif()
  endforeach()
endfunction()

if(DEFINED VZ_CHECK_MEDIA_HOSTS)
  string(REPLACE "," ";" _vz_hosts "${VZ_CHECK_MEDIA_HOSTS}")
  vz_check_fake_media_trust(${_vz_hosts})
  message(STATUS "accepted: ${VZ_CHECK_MEDIA_HOSTS}")
endif()
