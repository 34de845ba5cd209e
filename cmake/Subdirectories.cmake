# Adds every folder below ROOT that holds a CMakeLists.txt, depth first, in sorted order,
# so that a new subsystem needs no edit of a shared file. With LABEL_BY_FOLDER every test of a
# folder carries the name of its first folder below ROOT as ctest label (tests/net/... is
# `ctest -L net`), discovered GoogleTest cases included.
function(add_all_subdirectories root)
    cmake_parse_arguments(ARG "LABEL_BY_FOLDER" "" "" ${ARGN})
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS LIST_DIRECTORIES false "${root}/*/CMakeLists.txt")
    list(SORT lists)
    foreach(list_file IN LISTS lists)
        get_filename_component(dir "${list_file}" DIRECTORY)
        add_subdirectory("${dir}")
        if(ARG_LABEL_BY_FOLDER)
            file(RELATIVE_PATH relative "${root}" "${dir}")
            string(REGEX REPLACE "/.*" "" label "${relative}")
            set_property(DIRECTORY "${dir}" APPEND PROPERTY LABELS "${label}")
        endif()
    endforeach()
endfunction()

# hh_test(NAME sources... LIBS libs... [PROPERTIES ctest properties...]): one GoogleTest
# executable registered with ctest.
function(hh_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    if(HOOKHAMMER_SANITIZE)
        # Test bodies cost little to run but much to compile optimised with the sanitizers.
        target_compile_options(${name} PRIVATE -O0)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 ${ARG_PROPERTIES})
endfunction()
