# Writes and installs the desktop entry; included by the install script, where
# CMAKE_INSTALL_PREFIX is the prefix of the install under way.
foreach(_vz_dir BINDIR DATADIR)
  if(IS_ABSOLUTE "${VZ_${_vz_dir}}")
    set(_vz_${_vz_dir} "${VZ_${_vz_dir}}")
  else()
    set(_vz_${_vz_dir} "${CMAKE_INSTALL_PREFIX}/${VZ_${_vz_dir}}")
  endif()
endforeach()
set(_vz_executable "${_vz_BINDIR}/${VZ_EXECUTABLE_NAME}")

# TryExec is a plain string: only its backslashes are escaped. Exec is the path in double quotes
# (so blanks and other reserved characters stay part of it) with ", `, $ and \ escaped inside
# them and every % doubled; then, as in every string value, each backslash is escaped again.
string(REPLACE "\\" "\\\\" VZ_DESKTOP_TRY_EXEC "${_vz_executable}")
set(_vz_exec "${_vz_executable}")
foreach(_vz_char "\\" "\"" "`" "$")
  string(REPLACE "${_vz_char}" "\\${_vz_char}" _vz_exec "${_vz_exec}")
endforeach()
string(REPLACE "%" "%%" _vz_exec "${_vz_exec}")
string(REPLACE "\\" "\\\\" VZ_DESKTOP_EXEC "\"${_vz_exec}\"")

configure_file("${VZ_DESKTOP_TEMPLATE}" "${VZ_STAGING_DIR}/${VZ_APP_ID}.desktop" @ONLY)
file(INSTALL DESTINATION "${_vz_DATADIR}/applications" TYPE FILE
  FILES "${VZ_STAGING_DIR}/${VZ_APP_ID}.desktop")
