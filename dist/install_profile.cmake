# Run at install time: writes the profile script that points COMSPEC at the installed
# command.com. Both follow the prefix given then: /etc/profile.d for the system prefix /usr,
# <prefix>/etc/profile.d for any other.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(profile_dir "/etc/profile.d")
else()
  set(profile_dir "${CMAKE_INSTALL_PREFIX}/${treetools_sysconfdir}/profile.d")
endif()
set(COMMAND_COM "${CMAKE_INSTALL_PREFIX}/${treetools_bindir}/command.com")
# The path as one shell word, whatever the prefix holds.
string(REPLACE "'" "'\\''" command_com_word "${COMMAND_COM}")
set(COMMAND_COM_WORD "'${command_com_word}'")
set(profile_script "$ENV{DESTDIR}${profile_dir}/treetools.sh")
message(STATUS "Installing: ${profile_script}")
configure_file("${treetools_profile_template}" "${profile_script}" @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${profile_script}")

# A plain install ends with the line that sets COMSPEC: no shell reads the profile script under
# another prefix, and a login shell reads /etc/profile.d only from its next start. A staged
# install (DESTDIR, as for the package) is not where the programs run.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(when "a login shell sets it from ${profile_dir}/treetools.sh; to set it now, run")
else()
  set(when "no shell reads ${profile_dir}/treetools.sh; to set it, add to your shell's profile")
endif()
if("$ENV{DESTDIR}" STREQUAL "")
  message(NOTICE "COMSPEC names the interpreter of the treetools utilities: ${when}\n"
    "export COMSPEC=${COMMAND_COM_WORD}")
endif()
