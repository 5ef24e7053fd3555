# The switch that trusts the fake media host's certificates belongs to the development build for
# the fakes: it is refused unless the upload and image hosts are this machine's loopback, so no
# build for a real media host can carry it. Included by the top-level CMakeLists.txt; run alone
# with -DVZ_CHECK_MEDIA_HOSTS=host[:port],... -P by the tests.
include(${CMAKE_CURRENT_LIST_DIR}/loopback_authority.cmake)

function(vz_check_fake_media_trust)
  foreach(entry ${ARGN})
    # The whole text is the host of the upload and image addresses, so all of it must be the
    # loopback, not only its beginning.
    vz_is_loopback_authority("${entry}" loopback)
    if(NOT loopback)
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
