# Build settings of a deployment. The development defaults point at the fake backend and the
# fake media host of the test tree. The media host's API secret is never a build setting: the
# program reads it at run time.
set(VZ_API_BASE_URL "http://localhost:8000" CACHE STRING "Backend base address (apiBaseUrl)")
set(VZ_BACKEND_HOST "localhost" CACHE STRING "Backend host name of the two further allowed origins")
set(VZ_UPDATE_ENDPOINT "https://localhost:8443/version/latest.json" CACHE STRING "Update manifest URL (https)")
set(VZ_UPDATER_PUBKEY "" CACHE STRING "minisign public key of update packages (base64 of the key file)")
set(VZ_DESIGNATED_HR_EMAIL "hr@veraro.test" CACHE STRING "The designated HR account (designatedHrEmail)")
set(VZ_DEFAULT_SMTP_HOST "smtp.veraro.test" CACHE STRING "Mail server the e-mail settings offer before the backend names one")
set(VZ_TERMINAL_SERVER_URL "http://127.0.0.1:81" CACHE STRING "The attendance-terminal server's address the connection form starts with")
set(CLOUDINARY_API_HOST "localhost:8443" CACHE STRING "Media-hosting upload host[:port]")
set(CLOUDINARY_DELIVERY_HOST "localhost:8443" CACHE STRING "Media-hosting image delivery host[:port]")
set(CLOUDINARY_CLOUD_NAME "veraro-dev" CACHE STRING "Media-hosting cloud name")
set(CLOUDINARY_API_KEY "000000000000000" CACHE STRING "Media-hosting API key (15 digits)")

string(TOLOWER "${VZ_API_BASE_URL}" _vz_api)
string(REGEX MATCH "^[a-z]+://[^/]+" VZ_API_ORIGIN "${_vz_api}")
if(NOT VZ_API_ORIGIN)
  message(FATAL_ERROR "VZ_API_BASE_URL must be an absolute http or https URL")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/check_api_url.cmake)
vz_check_api_url("${VZ_API_BASE_URL}")
string(REGEX REPLACE "^http" "ws" VZ_API_WS_ORIGIN "${VZ_API_ORIGIN}")
string(REGEX REPLACE "/+$" "" VZ_API_BASE_URL_TRIMMED "${VZ_API_BASE_URL}")
