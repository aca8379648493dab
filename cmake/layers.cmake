# The layer check as a build step: what a file may #include is read from the link graph, so the
# rooms a library may use are the ones it links and nothing else is to keep in step. Every
# target of the project depends on the check, so a wrong-way include fails the build.
#
# A file's rooms are its target's own folder and the folders of every library the target links,
# with what those pass on to their users (their PUBLIC links), and the headers a library names
# in TREETOOLS_LAYER_HEADERS. The folder of a library takes that library's rooms; a source of
# another target in the same folder (a program's main.cc, a test program's file) takes its own
# target's. The folders of tests, fuzz targets and benchmarks may use every room.
#
# The host's own headers (POSIX's) are for platform/, the programs' main.cc and the tests only.

set(treetools_free_folders tests fuzz bench)

# The folder of `dir` below the source tree, "" when it lies outside it.
function(_layer_folder dir out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
  if(rel MATCHES "^\\.\\.")
    set(rel "")
  endif()
  set(${out} ${rel} PARENT_SCOPE)
endfunction()

# What a user of `lib` may include of it and of what it passes on.
function(_layer_exported lib out)
  set(rooms "")
  if(TARGET ${lib})
    get_target_property(imported ${lib} IMPORTED)
    if(NOT imported)
      get_target_property(dir ${lib} SOURCE_DIR)
      _layer_folder(${dir} folder)
      if(folder)
        list(APPEND rooms "${folder}/")
      endif()
      get_target_property(headers ${lib} TREETOOLS_LAYER_HEADERS)
      if(headers)
        list(APPEND rooms ${headers})
      endif()
      get_target_property(passed ${lib} INTERFACE_LINK_LIBRARIES)
      if(passed)
        foreach(next IN LISTS passed)
          if(NOT next MATCHES "^\\$<")
            _layer_exported(${next} more)
            list(APPEND rooms ${more})
          endif()
        endforeach()
      endif()
    endif()
  endif()
  list(REMOVE_DUPLICATES rooms)
  set(${out} ${rooms} PARENT_SCOPE)
endfunction()

# The rooms of the files of `target`.
function(_layer_rooms target out)
  get_target_property(dir ${target} SOURCE_DIR)
  _layer_folder(${dir} folder)
  set(rooms "${folder}/")
  get_target_property(headers ${target} TREETOOLS_LAYER_HEADERS)
  if(headers)
    list(APPEND rooms ${headers})
  endif()
  get_target_property(links ${target} LINK_LIBRARIES)
  if(links)
    foreach(lib IN LISTS links)
      if(NOT lib MATCHES "^\\$<")
        _layer_exported(${lib} more)
        list(APPEND rooms ${more})
      endif()
    endforeach()
  endif()
  list(REMOVE_DUPLICATES rooms)
  set(${out} ${rooms} PARENT_SCOPE)
endfunction()

# Every target defined in `dir` and the folders below it.
function(_layer_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _layer_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Writes the rules and adds the check that every target waits for. Called once every target is
# defined.
function(treetools_layer_check)
  _layer_targets(${CMAKE_SOURCE_DIR} targets)
  set(rules "")
  set(checked "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    _layer_folder(${dir} folder)
    _layer_rooms(${target} rooms)
    list(JOIN rooms " " room_text)
    if(type STREQUAL "STATIC_LIBRARY")
      string(APPEND rules "folder ${folder}/ ${room_text}\n")
    endif()
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${dir})
      _layer_folder(${source} file)
      if(NOT file OR NOT source MATCHES "\\.cc$")
        continue()
      endif()
      # Every source that is built is checked; headers are found in the folders below.
      list(APPEND checked ${source})
      get_filename_component(source_dir ${source} DIRECTORY)
      if(NOT type STREQUAL "STATIC_LIBRARY" AND source_dir STREQUAL dir)
        string(APPEND rules "file ${file} ${room_text}\n")
        # A program's main wires in the host, and a test may look at the host itself.
        if(source MATCHES "/(main|[a-z0-9_]+_test)\\.cc$")
          string(APPEND rules "host ${file}\n")
        endif()
      endif()
    endforeach()
  endforeach()
  foreach(free IN LISTS treetools_free_folders)
    string(APPEND rules "free ${free}/\n")
  endforeach()
  string(APPEND rules "host platform/\n")
  set(roots platform common interpreter sweeper spreader ${treetools_free_folders})
  foreach(root IN LISTS roots)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${root}/*.h)
    list(APPEND checked ${found})
  endforeach()
  list(REMOVE_DUPLICATES checked)
  list(SORT checked)
  foreach(source IN LISTS checked)
    _layer_folder(${source} file)
    string(APPEND rules "check ${file}\n")
  endforeach()
  list(JOIN roots " " root_text)
  string(APPEND rules "top ${root_text}\n")

  set(rules_file ${CMAKE_BINARY_DIR}/generated/layer_rules.txt)
  file(WRITE ${rules_file}.new "${rules}")
  file(COPY_FILE ${rules_file}.new ${rules_file} ONLY_IF_DIFFERENT)
  set(stamp ${CMAKE_BINARY_DIR}/generated/layer_check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/check_layers.sh ${rules_file} ${CMAKE_SOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${rules_file} ${checked} ${CMAKE_SOURCE_DIR}/scripts/check_layers.sh
    COMMENT "Checking every #include against the layers"
    VERBATIM)
  add_custom_target(layer_check DEPENDS ${stamp})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$")
      add_dependencies(${target} layer_check)
    endif()
  endforeach()
endfunction()
