# Library layers. Each layer is an object library compiled against an include
# tree of its own, made of symbolic links to the headers of its folders only;
# it sees the headers of the layers it depends on through their trees. An
# include of a header from a layer that is not below it therefore does not
# resolve, and the build fails.
#
#   orvalis_layer(<name> FOLDERS <folder>... [DEPS <layer>...] [LIBS <target>...]
#                 [TARGET <target>] [OUTSIDE])
#
# The object library is orvalis_<name> unless TARGET names it; OUTSIDE keeps
# it out of ORVALIS_LAYERS, the layers the shared library is made of.
# A folder (relative to src/) contributes its own .h, .def (X-macro lists) and
# .cpp files, not those of its sub-folders, which belong to the layers that
# name them.

set(ORVALIS_LAYER_TREES ${CMAKE_BINARY_DIR}/layers)
set_property(GLOBAL PROPERTY ORVALIS_LAYERS "")

function(orvalis_layer name)
  cmake_parse_arguments(L "OUTSIDE" "TARGET" "FOLDERS;DEPS;LIBS" ${ARGN})
  set(tree ${ORVALIS_LAYER_TREES}/${name})
  file(REMOVE_RECURSE ${tree})
  set(sources "")
  foreach(folder ${L_FOLDERS})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.h
         ${CMAKE_SOURCE_DIR}/src/${folder}/*.def)
    file(GLOB cpps CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    file(MAKE_DIRECTORY ${tree}/${folder})
    foreach(header ${headers})
      get_filename_component(file_name ${header} NAME)
      file(CREATE_LINK ${header} ${tree}/${folder}/${file_name} SYMBOLIC)
    endforeach()
    list(APPEND sources ${cpps})
  endforeach()
  set(target orvalis_${name})
  if(L_TARGET)
    set(target ${L_TARGET})
  endif()
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC ${tree} ${CMAKE_SOURCE_DIR}/include)
  set(deps "")
  foreach(dep ${L_DEPS})
    list(APPEND deps orvalis_${dep})
  endforeach()
  target_link_libraries(${target} PUBLIC ${deps} ${L_LIBS})
  target_compile_definitions(${target} PRIVATE ORVALIS_BUILDING_LIBRARY=1)
  if(NOT L_OUTSIDE)
    set_property(GLOBAL APPEND PROPERTY ORVALIS_LAYERS ${target})
  endif()
endfunction()
