# Run at install time: writes the profile script that points COMSPEC at the installed
# command.com. Both follow the prefix given then: /etc/profile.d for the system prefix /usr,
# <prefix>/etc/profile.d for any other.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(profile_dir "/etc/profile.d")
else()
  set(profile_dir "${CMAKE_INSTALL_PREFIX}/${treetools_sysconfdir}/profile.d")
endif()
set(COMMAND_COM "${CMAKE_INSTALL_PREFIX}/${treetools_bindir}/command.com")
set(profile_script "$ENV{DESTDIR}${profile_dir}/treetools.sh")
message(STATUS "Installing: ${profile_script}")
configure_file("${treetools_profile_template}" "${profile_script}" @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${profile_script}")
